#include "PosixFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "Messages.h"

namespace {

Failure systemFailure(int error) { return Failure{std::generic_category().message(error)}; }

Failure notRegularFailure() { return Failure{Messages::kNotRegularFile}; }

// File systems whose numbers for a file last only while the system holds the
// file in its memory: FUSE hands out node numbers of its own (fusefat gave a
// save on a FAT image the number 2 at every open, and 3 once the kernel had
// dropped its caches), the kernel's FAT and exFAT drivers number files as
// they come into memory, an SMB share mounted without the server's numbers
// gets the client's, and an overlay whose layers lie on different file
// systems may give a file the upper layer's number once it is written.
bool numbersLastWhileFilesAreKnown(const struct statfs& info) {
    constexpr std::uint32_t kFuse = 0x65735546, kFat = 0x4d44, kExfat = 0x2011bab0, kSmb = 0x517b,
                            kCifs = 0xff534d42, kSmb2 = 0xfe534d42, kOverlay = 0x794c7630;
    switch (static_cast<std::uint32_t>(info.f_type)) {
        case kFuse:
        case kFat:
        case kExfat:
        case kSmb:
        case kCifs:
        case kSmb2:
        case kOverlay:
            return true;
        default:
            return false;
    }
}

class PosixOpenFile : public OpenFile {
public:
    PosixOpenFile(const SystemCalls& calls, int fd, std::uint64_t length, FileIdentity identity)
        : calls_(calls), fd_(fd), length_(length), identity_(identity) {}
    ~PosixOpenFile() override {
        if (fd_ >= 0) calls_.close(fd_);
    }
    PosixOpenFile(const PosixOpenFile&) = delete;
    PosixOpenFile& operator=(const PosixOpenFile&) = delete;

    Result<std::uint64_t> length() override {
        if (fd_ < 0) return closedFailure();
        return length_;
    }

    FileIdentity identity() const override { return identity_; }

    Status readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
        if (fd_ < 0) return closedFailure();
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = calls_.pread(fd_, buffer.data() + done, buffer.size() - done,
                                           static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return systemFailure(errno);
            if (n == 0) return Failure{Messages::kEndedEarly};
            done += static_cast<std::size_t>(n);
        }
        return {};
    }

    Status writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (fd_ < 0) return closedFailure();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = calls_.pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                            static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return systemFailure(errno);
            if (n == 0) return Failure{Messages::kWroteNothing};
            done += static_cast<std::size_t>(n);
        }
        return {};
    }

    Status flush() override {
        if (fd_ < 0) return closedFailure();
        while (calls_.fsync(fd_) != 0) {
            if (errno != EINTR) return systemFailure(errno);
        }
        return {};
    }

    Status close() override {
        if (fd_ < 0) return closedFailure();
        const int fd = fd_;
        fd_ = -1;
        // After an interrupted close the descriptor is already released on
        // Linux, so it is never closed a second time.
        if (calls_.close(fd) != 0 && errno != EINTR) return systemFailure(errno);
        return {};
    }

private:
    static Failure closedFailure() { return Failure{Messages::kAlreadyClosed}; }

    const SystemCalls& calls_;
    int fd_;
    std::uint64_t length_;  // as the open found it
    FileIdentity identity_;
};

}  // namespace

FileIdentity PosixFileAccess::identityOf(int fd, const struct stat& info) const {
    FileIdentity identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    // Where the file system cannot be told, its numbers are not relied on.
    struct statfs system = {};
    int status = 0;
    do {
        status = calls_.fstatfs(fd, &system);
    } while (status != 0 && errno == EINTR);
    identity.trusted = status == 0 && !numbersLastWhileFilesAreKnown(system);
    // A file system's own identity (from its UUID on ext4, btrfs and xfs)
    // stays when its disk comes back under another device number; one that
    // gives none is known by its device.
    std::uint64_t fileSystem = 0;
    static_assert(sizeof system.f_fsid == 2 * sizeof(std::uint32_t));
    std::memcpy(&fileSystem, &system.f_fsid, sizeof fileSystem);
    if (status == 0 && fileSystem != 0) identity.volume = fileSystem;
    // A deleted file's inode number goes to the next file made there; its
    // creation time, or else its generation, tells the two apart.
    struct statx extended = {};
    do {
        status = calls_.fstatx(fd, STATX_BTIME, &extended);
    } while (status != 0 && errno == EINTR);
    if (status == 0 && (extended.stx_mask & STATX_BTIME))
        identity.created =
            static_cast<std::uint64_t>(extended.stx_btime.tv_sec) * 1000000000u + extended.stx_btime.tv_nsec;
    unsigned generation = 0;
    do {
        status = calls_.generation(fd, &generation);
    } while (status != 0 && errno == EINTR);
    if (status == 0) identity.generation = generation;
    return identity;
}

Result<std::uint64_t> PosixFileAccess::lengthOf(const std::string& path) {
    struct stat info = {};
    // Some file systems (FUSE, NFS) let a signal interrupt even a stat; it is
    // tried again like every other call, so a valid save is not turned away.
    int status = 0;
    do {
        status = calls_.stat(path.c_str(), &info);
    } while (status != 0 && errno == EINTR);
    if (status != 0) return systemFailure(errno);
    if (!S_ISREG(info.st_mode)) return notRegularFailure();
    return static_cast<std::uint64_t>(info.st_size);
}

Result<std::unique_ptr<OpenFile>> PosixFileAccess::openForReading(const std::string& path) {
    return openRegular(path, O_RDONLY);
}

Result<std::unique_ptr<OpenFile>> PosixFileAccess::openForWriting(const std::string& path) {
    // No O_CREAT and no O_TRUNC: a missing file is never made, a present one
    // never cut. Reading as well, for the bytes a save puts back when a write
    // fails.
    return openRegular(path, O_RDWR);
}

Result<std::unique_ptr<OpenFile>> PosixFileAccess::openRegular(const std::string& path, int accessFlags) {
    // O_NONBLOCK keeps a named pipe put in the file's place from blocking the
    // open; anything but a regular file is then turned away.
    int fd = -1;
    do {
        fd = calls_.open(path.c_str(), accessFlags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A named pipe that nobody reads, a socket or a device without its
    // hardware refuses the open with ENXIO, a folder opened for writing with
    // EISDIR; none of them is a regular file, and each is told alike.
    if (fd < 0 && (errno == ENXIO || errno == EISDIR)) return notRegularFailure();
    if (fd < 0) return systemFailure(errno);

    struct stat info = {};
    int status = 0;
    do {
        status = calls_.fstat(fd, &info);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        const int error = errno;
        calls_.close(fd);
        return systemFailure(error);
    }
    if (!S_ISREG(info.st_mode)) {
        calls_.close(fd);
        return notRegularFailure();
    }
    // A file without any write bit is marked read-only by its owner. The
    // system lets root write it all the same; this program does not, for
    // anyone, and says so as the system says it to everyone else.
    if (accessFlags != O_RDONLY && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        calls_.close(fd);
        return systemFailure(EACCES);
    }
    return std::unique_ptr<OpenFile>(std::make_unique<PosixOpenFile>(
        calls_, fd, static_cast<std::uint64_t>(info.st_size), identityOf(fd, info)));
}

FileAccess& systemFileAccess() {
    static PosixFileAccess access;
    return access;
}
