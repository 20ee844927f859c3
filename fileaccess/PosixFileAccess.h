/*
 * Opens and measures regular files through a replaceable table of system calls, both opens sharing
 * one checked path.
 */
#pragma once

#include "FileAccess.h"
#include "SystemCalls.h"
#include "SystemFileAccess.h"

class PosixFileAccess : public FileAccess {
public:
    explicit PosixFileAccess(const SystemCalls& calls = realSystemCalls()) : calls_(calls) {}

    Result<std::uint64_t> lengthOf(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForReading(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForWriting(const std::string& path) override;

private:
    Result<std::unique_ptr<OpenFile>> openRegular(const std::string& path, int accessFlags);
    FileIdentity identityOf(int fd, const struct stat& info) const;

    /* Only a reference, which opened files keep too: the table must outlive them. */
    const SystemCalls& calls_;
};
