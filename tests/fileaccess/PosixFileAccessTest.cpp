/*
 * Checks the file access on real files in a temporary folder: writing in place, refusing what it
 * must not open, closing, and the identity by which a file is known again. Two tests replace
 * single entries in a table of system calls with fakes, which ask the real system and then alter
 * its answer, or report a failure. The fakes take their instructions from variables in this file,
 * so a test sets those before it opens a file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "PosixFileAccess.h"
#include "TestSupport.h"

namespace {

// GoogleTest makes a new fixture for each test, so every test starts in an empty folder of its
// own.
class PosixFileAccessTest : public ::testing::Test {
protected:
    TempDir dir;
    PosixFileAccess files;
};

}  // namespace

TEST_F(PosixFileAccessTest, WritesInPlaceWithoutCuttingOrCreating) {
    const std::string path = dir.file("save.dat");
    // A hundred equal bytes make damage visible: after two bytes are written at offset 10, only
    // offsets 10 and 11 may differ, and the length must still be 100.
    writeBytes(path, Bytes(100, 7));
    {
        auto opened = files.openForWriting(path);
        ASSERT_TRUE(opened.ok()) << opened.reason();
        const std::uint8_t bytes[] = {1, 2};
        ASSERT_TRUE(opened.value()->writeAt(10, bytes).ok());
        ASSERT_TRUE(opened.value()->flush().ok());
        ASSERT_TRUE(opened.value()->close().ok());
        // A second close has to be refused, because the system may by then have given the same
        // descriptor number to another file.
        const Status again = opened.value()->close();
        EXPECT_FALSE(again.ok()) << "a closed file stays closed";
        EXPECT_EQ(again.reason(), "the file is already closed");
    }
    Bytes expected(100, 7);
    expected[10] = 1;
    expected[11] = 2;
    EXPECT_EQ(readBytes(path), expected);

    const auto missing = files.openForWriting(dir.file("missing.dat"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.reason(), "No such file or directory");
    // An open that creates missing files would leave one behind here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.dat")));
}

TEST_F(PosixFileAccessTest, AShortReadIsAFailure) {
    const std::string path = dir.file("short.dat");
    writeBytes(path, Bytes(10, 1));
    auto opened = files.openForReading(path);
    ASSERT_TRUE(opened.ok());
    // Four bytes from offset 6 end exactly at the last of the ten, offset 9. From offset 8 only
    // two are left, and a partly filled buffer must not pass for a successful read.
    std::uint8_t buffer[4];
    EXPECT_TRUE(opened.value()->readAt(6, buffer).ok());
    EXPECT_FALSE(opened.value()->readAt(8, buffer).ok());
}

TEST_F(PosixFileAccessTest, HandlesNonAsciiPaths) {
    // Mixes accented Latin letters with katakana, so a path that is converted or cut on its way to
    // the system would not be found.
    const std::string path = dir.file("Sauvegarde été ジル.dat");
    writeBytes(path, Bytes(2690, 3));
    const auto length = files.lengthOf(path);
    ASSERT_TRUE(length.ok()) << length.reason();
    EXPECT_EQ(length.value(), 2690u);
    EXPECT_TRUE(files.openForReading(path).ok());
    EXPECT_TRUE(files.openForWriting(path).ok());
}

TEST_F(PosixFileAccessTest, TurnsAwayWhatIsNotARegularFile) {
    const std::string fifo = dir.file("pipe");
    // The owner may read and write this pipe, so a refusal comes from the kind of file and not
    // from its permissions.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    for (const auto& path : {fifo, folder}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files.lengthOf(path).ok());
        // Opening a named pipe must neither block nor succeed.
        EXPECT_FALSE(files.openForReading(path).ok());
        EXPECT_FALSE(files.openForWriting(path).ok());
    }
}

TEST_F(PosixFileAccessTest, ClosesTheFileWhenTheHandleGoesAway) {
    const std::string path = dir.file("save.dat");
    writeBytes(path, Bytes(10, 1));
    // Counts the entries of /proc/self/fd, one for each open descriptor. The one that the listing
    // itself needs is in every count, so it cancels out in the comparisons.
    const auto openDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    const auto before = openDescriptors();
    {
        // Left without a call to close, so that only the end of the block can release the
        // descriptor.
        auto opened = files.openForReading(path);
        ASSERT_TRUE(opened.ok());
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before);
}

namespace {

// Answers every fstatfs with the type of file system that a test gives it.
long fileSystemType = 0;
// Makes the fake below fail as on a system without the call, in which case the type is not looked
// at.
bool fileSystemUnknown = false;

int fakeFstatfs(int fd, struct statfs* info) {
    if (fileSystemUnknown) {
        errno = ENOSYS;
        return -1;
    }
    // The real call fills in the whole structure, and only the type is replaced afterwards.
    const int status = ::fstatfs(fd, info);
    info->f_type = fileSystemType;
    return status;
}

const SystemCalls& callsWithFileSystemType() {
    // A static table lives until the program ends, so it outlasts every access made from it.
    static SystemCalls calls = [] {
        SystemCalls c = realSystemCalls();
        c.fstatfs = fakeFstatfs;
        return c;
    }();
    return calls;
}

}  // namespace

TEST_F(PosixFileAccessTest, TrustsTheFileNumbersOnlyWhereTheSystemKeepsThem) {
    // Each row gives the type number that the fake reports and whether the file's number may then
    // be relied on. The last row makes the call itself fail, which must count as not trusted.
    const struct Case {
        const char* name;
        long type;
        bool unknown;
        bool trusted;
    } cases[] = {
        {"ext4", 0xef53, false, true},
        {"tmpfs", 0x01021994, false, true},
        {"NFS", 0x6969, false, true},
        {"FUSE", 0x65735546, false, false},
        {"FAT", 0x4d44, false, false},
        {"exFAT", 0x2011bab0, false, false},
        {"SMB", 0xff534d42, false, false},
        {"SMB 2", static_cast<long>(0xfe534d42), false, false},
        {"an overlay", 0x794c7630, false, false},
        {"a file system that cannot be told", 0, true, false},
    };
    const std::string path = dir.file("SAVEDAT0.DAT");
    writeBytes(path, Bytes(10, 1));
    struct stat info = {};
    // The inode number comes straight from the system, as a measure independent of the access
    // under test.
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    PosixFileAccess faked(callsWithFileSystemType());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileSystemType = c.type;
        fileSystemUnknown = c.unknown;
        for (bool writing : {false, true}) {
            auto opened = writing ? faked.openForWriting(path) : faked.openForReading(path);
            ASSERT_TRUE(opened.ok()) << opened.reason();
            const FileIdentity identity = opened.value()->identity();
            EXPECT_EQ(identity.trusted, c.trusted);
            // The number is handed on even where it is not trusted; only the flag tells the two
            // apart.
            EXPECT_EQ(identity.file, static_cast<std::uint64_t>(info.st_ino));
        }
    }
    // The variable outlives this test, so a failing fstatfs must not be left behind for others.
    fileSystemUnknown = false;
}

namespace {

// What the fakes change of the system's answers about an open file.
struct Changed {
    dev_t device = 0;              // added to the device number
    std::uint32_t fileSystem = 0;  // added to the file system's identity
    // Sets both halves of the file system's identity to zero.
    bool noFileSystemIdentity = false;
    std::int64_t created = 0;  // seconds added to the creation time
    // Clears the flag by which statx tells that it filled in a creation time.
    bool noCreationTime = false;
    unsigned generation = 0;  // added to the generation
};
// Read anew at every call of the fakes; a default value leaves the numbers unshifted.
Changed changed;

int changedFstat(int fd, struct stat* info) {
    const int status = ::fstat(fd, info);
    info->st_dev += changed.device;
    return status;
}

int changedFstatfs(int fd, struct statfs* info) {
    const int status = ::fstatfs(fd, info);
    std::uint32_t fsid[2];
    // The members of f_fsid have no portable names, so its bytes are copied out as two 32-bit
    // numbers and back again.
    std::memcpy(fsid, &info->f_fsid, sizeof fsid);
    fsid[0] = changed.noFileSystemIdentity ? 0 : fsid[0] + changed.fileSystem;
    if (changed.noFileSystemIdentity) fsid[1] = 0;
    std::memcpy(&info->f_fsid, fsid, sizeof fsid);
    return status;
}

int changedFstatx(int fd, unsigned mask, struct statx* info) {
    const int status = realSystemCalls().fstatx(fd, mask, info);
    // Every file here has a creation time, as on ext4, btrfs and xfs.
    info->stx_mask |= STATX_BTIME;
    info->stx_btime.tv_sec += changed.created;
    // Has to follow the line that sets the flag, or the flag would be there again.
    if (changed.noCreationTime) info->stx_mask &= ~STATX_BTIME;
    return status;
}

int changedGeneration(int fd, unsigned* generation) {
    // Where the file system gives no generation, zero stands in and the call still reports
    // success, so the shift below works on every file system.
    if (realSystemCalls().generation(fd, generation) != 0) *generation = 0;
    *generation += changed.generation;
    return 0;
}

const SystemCalls& changedCalls() {
    static SystemCalls calls = [] {
        SystemCalls c = realSystemCalls();
        c.fstat = changedFstat;
        c.fstatfs = changedFstatfs;
        c.fstatx = changedFstatx;
        c.generation = changedGeneration;
        return c;
    }();
    return calls;
}

}  // namespace

// The file as the system tells it at Load, then at Save: the numbers are the
// same for the same file, whatever device number its disk came back under,
// and differ for a file made in place of a deleted one with its inode number.
TEST_F(PosixFileAccessTest, KnowsAFileByItsFileSystemNumberAndCreation) {
    // Each row opens one and the same real file twice, so whatever differs between the two
    // identities was put there by the fakes. A changed device number alone must not matter, except
    // where the file system has no identity and the device has to stand in for it.
    const struct Case {
        const char* name;
        Changed atLoad;
        Changed atSave;
        bool same;
    } cases[] = {
        {"the same file", {}, {}, true},
        {"the same file, its disk plugged in again under another device number", {}, {.device = 1}, true},
        {"a file on another file system under the same device number", {}, {.fileSystem = 1}, false},
        {"a new file with the deleted one's number", {}, {.created = 1}, false},
        {"a new file with the deleted one's number, told by its generation alone",
         {.noCreationTime = true},
         {.noCreationTime = true, .generation = 1},
         false},
        {"a file system without an identity of its own, known by its device",
         {.noFileSystemIdentity = true},
         {.device = 1, .noFileSystemIdentity = true},
         false},
    };
    const std::string path = dir.file("SAVEDAT0.DAT");
    writeBytes(path, Bytes(10, 1));
    PosixFileAccess faked(changedCalls());
    // Sets the fakes before opening, so that everything the access asks about the file is already
    // altered. EXPECT is used because ASSERT returns without a value, which a lambda with a result
    // does not allow.
    const auto identity = [&](const Changed& now) {
        changed = now;
        auto opened = faked.openForWriting(path);
        EXPECT_TRUE(opened.ok()) << opened.reason();
        return opened.ok() ? opened.value()->identity() : FileIdentity{};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileIdentity loaded = identity(c.atLoad);
        EXPECT_EQ(identity(c.atSave).sameNumbers(loaded), c.same);
    }
    changed = {};
}

TEST_F(PosixFileAccessTest, TellsFilesApartByTheirNumbers) {
    const std::string first = dir.file("Savedat1.dat");
    // Differs from the first name in letter case only, and has the same content, so neither a
    // comparison ignoring case nor one of the bytes could tell the two apart. The folder must be
    // on a file system that keeps such names separate.
    const std::string twin = dir.file("SAVEDAT1.DAT");
    const std::string link = dir.file("link.dat");
    writeBytes(first, Bytes(10, 1));
    writeBytes(twin, Bytes(10, 1));
    std::filesystem::create_symlink(first, link);
    const auto identity = [&](const std::string& path) {
        auto opened = files.openForReading(path);
        EXPECT_TRUE(opened.ok()) << opened.reason();
        return opened.ok() ? opened.value()->identity() : FileIdentity{};
    };
    const FileIdentity loaded = identity(first);
    EXPECT_TRUE(loaded.trusted) << "a temporary folder keeps its files' numbers";
    EXPECT_TRUE(identity(first).sameNumbers(loaded)) << "the same file, opened again";
    EXPECT_TRUE(identity(link).sameNumbers(loaded)) << "the file, through a link";
    EXPECT_FALSE(identity(twin).sameNumbers(loaded)) << "a twin in another letter case";
    // Made while the first file still exists, so it cannot receive that file's inode number. The
    // rename then puts the new file under the old name.
    writeBytes(first + ".new", Bytes(10, 1));
    std::filesystem::rename(first + ".new", first);
    EXPECT_FALSE(identity(first).sameNumbers(loaded)) << "a file renamed over it";
}

// A file that no one may write is refused; any one write bit leaves the
// decision to the system, which lets root write a file of any such mode.
TEST_F(PosixFileAccessTest, OneWriteBitOfAnyClassIsEnough) {
    const struct Case {
        const char* name;
        mode_t mode;
    } cases[] = {{"owner alone", 0644}, {"group alone", 0464}, {"others alone", 0446}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dat");
        writeBytes(path, Bytes(10, 1));
        // Set by chmod, whose mode the umask does not reduce, so the group's or others' write bit
        // is really there.
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        // The system judges an owner by the owner's bits alone: with 0464 or 0446 the owner is
        // refused although another class may write. Root passes, so the full check runs there for
        // all three modes.
        if (geteuid() != 0 && c.mode != 0644) {
            EXPECT_FALSE(files.openForWriting(path).ok()) << "the system refuses the owner here";
            continue;
        }
        auto opened = files.openForWriting(path);
        ASSERT_TRUE(opened.ok()) << opened.reason();
        const std::uint8_t bytes[] = {9};
        EXPECT_TRUE(opened.value()->writeAt(3, bytes).ok());
        EXPECT_TRUE(opened.value()->close().ok());
        // The file held only ones, so a 9 at offset 3 proves that the write arrived.
        EXPECT_EQ(readBytes(path)[3], 9);
    }
}
