// A file system held in memory that behaves like the POSIX file access:
// lengths by path, no file is ever created by an open, none is cut, and a
// write past the end extends the file as a real one would, so a test sees it.
// It lets round trips run by the hundred thousand without touching the disk.
#pragma once

#include <map>
#include <string>

#include "FileAccess.h"
#include "TestSupport.h"

class MemoryFileAccess : public FileAccess {
public:
    std::map<std::string, Bytes> files;
    // The number of the file at a path (0 unless given): another number
    // stands for another file put in its place. Whether the numbers are to
    // be trusted is up to the test.
    std::map<std::string, std::uint64_t> numbers;
    bool numbersTrusted = true;

    Result<std::uint64_t> lengthOf(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForReading(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForWriting(const std::string& path) override;

    // How many files are open now; every Load and Save must close its own.
    int openFiles = 0;

private:
    Result<std::unique_ptr<OpenFile>> open(const std::string& path, bool writable);
};
