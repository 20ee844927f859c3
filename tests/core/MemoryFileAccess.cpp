/*
 * Hands out handles that read and write byte buffers kept in a map by path, in place and without a
 * copy. Both ways of opening go through one function and differ only in whether the handle may
 * write; a path not in the map fails and gains no entry. Each handle adds one to the owner's count
 * of open files when built and takes it off once, on close or on destruction. A handle refers to
 * the map's bytes and to that count, so the map entry and the owner must outlive it.
 */
#include "MemoryFileAccess.h"

#include <algorithm>

namespace {

Failure missing() { return Failure{"No such file or directory"}; }

class MemoryOpenFile : public OpenFile {
public:
    MemoryOpenFile(Bytes& bytes, FileIdentity identity, bool writable, int& openFiles)
        : bytes_(bytes), identity_(identity), writable_(writable), openFiles_(openFiles) {
        ++openFiles_;
    }
    ~MemoryOpenFile() override {
        // A handle already closed has lowered the count, so only one still open lowers it here.
        if (open_) --openFiles_;
    }
    MemoryOpenFile(const MemoryOpenFile&) = delete;
    MemoryOpenFile& operator=(const MemoryOpenFile&) = delete;

    Result<std::uint64_t> length() override {
        if (!open_) return closed();
        return static_cast<std::uint64_t>(bytes_.size());
    }

    FileIdentity identity() const override { return identity_; }

    Status readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
        if (!open_) return closed();
        // The subtraction is reached only with the offset in range, so it cannot wrap: of 820
        // bytes, a read of 10 at 815 fails because 10 > 5.
        if (offset > bytes_.size() || buffer.size() > bytes_.size() - offset)
            return Failure{"the file ended before the data the editor needs"};
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
        return {};
    }

    Status writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (!open_) return closed();
        if (!writable_) return Failure{"Bad file descriptor"};
        if (offset + data.size() > bytes_.size()) bytes_.resize(offset + data.size());
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
        return {};
    }

    Status flush() override {
        if (!open_) return closed();
        return {};
    }

    Status close() override {
        if (!open_) return closed();
        open_ = false;
        --openFiles_;
        return {};
    }

private:
    static Failure closed() { return Failure{"the file is already closed"}; }

    Bytes& bytes_;
    FileIdentity identity_;
    bool writable_;
    int& openFiles_;
    bool open_ = true;
};

}  // namespace

Result<std::uint64_t> MemoryFileAccess::lengthOf(const std::string& path) {
    const auto found = files.find(path);
    if (found == files.end()) return missing();
    return static_cast<std::uint64_t>(found->second.size());
}

Result<std::unique_ptr<OpenFile>> MemoryFileAccess::openForReading(const std::string& path) {
    return open(path, false);
}

Result<std::unique_ptr<OpenFile>> MemoryFileAccess::openForWriting(const std::string& path) {
    return open(path, true);
}

Result<std::unique_ptr<OpenFile>> MemoryFileAccess::open(const std::string& path, bool writable) {
    const auto found = files.find(path);
    if (found == files.end()) return missing();
    const auto number = numbers.find(path);
    // The identity is fixed at open: a number changed later shows only in handles opened after
    // that.
    const FileIdentity identity{
        .volume = 1, .file = number == numbers.end() ? 0 : number->second, .trusted = numbersTrusted};
    return std::unique_ptr<OpenFile>(
        std::make_unique<MemoryOpenFile>(found->second, identity, writable, openFiles));
}
