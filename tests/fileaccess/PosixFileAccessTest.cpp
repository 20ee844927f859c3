/*
 * Runs the POSIX file access on real files, pipes and folders. GoogleTest builds a new fixture for
 * each test, so each one starts with an empty temporary folder of its own, which is removed
 * afterwards. The expectations concern what is left behind, in the file, in the folder or among
 * the open descriptors, as much as the results returned.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "PosixFileAccess.h"
#include "TestSupport.h"

namespace {

class PosixFileAccessTest : public ::testing::Test {
protected:
    TempDir dir;
    PosixFileAccess files;
};

}  // namespace

TEST_F(PosixFileAccessTest, WritesInPlaceWithoutCuttingOrCreating) {
    const std::string path = dir.file("save.dat");
    writeBytes(path, Bytes(100, 7));
    {
        // The handle lives in an inner block, so it is closed and gone before the file is read
        // back.
        auto opened = files.openForWriting(path);
        ASSERT_TRUE(opened.ok()) << opened.reason();
        const std::uint8_t bytes[] = {1, 2};
        ASSERT_TRUE(opened.value()->writeAt(10, bytes).ok());
        ASSERT_TRUE(opened.value()->flush().ok());
        ASSERT_TRUE(opened.value()->close().ok());
        EXPECT_FALSE(opened.value()->close().ok()) << "a closed file stays closed";
    }
    Bytes expected(100, 7);
    expected[10] = 1;
    expected[11] = 2;
    // Comparing whole vectors also checks the length: had the open cut the file, fewer than 100
    // bytes would come back.
    EXPECT_EQ(readBytes(path), expected);

    const auto missing = files.openForWriting(dir.file("missing.dat"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.reason(), "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.dat")));
}

TEST_F(PosixFileAccessTest, AShortReadIsAFailure) {
    const std::string path = dir.file("short.dat");
    writeBytes(path, Bytes(10, 1));
    auto opened = files.openForReading(path);
    ASSERT_TRUE(opened.ok());
    std::uint8_t buffer[4];
    // 6 + 4 = 10 ends exactly at the end of the file and must succeed.
    EXPECT_TRUE(opened.value()->readAt(6, buffer).ok());
    // 8 + 4 = 12 runs two bytes past the end. Two bytes could still be delivered, but a partly
    // filled buffer must not pass for success.
    EXPECT_FALSE(opened.value()->readAt(8, buffer).ok());
}

TEST_F(PosixFileAccessTest, HandlesNonAsciiPaths) {
    const std::string path = dir.file("Sauvegarde été ジル.dat");
    writeBytes(path, Bytes(2690, 3));
    const auto length = files.lengthOf(path);
    ASSERT_TRUE(length.ok()) << length.reason();
    EXPECT_EQ(length.value(), 2690u);
    // The handle is a temporary and goes away at the end of the statement, before the file is
    // opened for writing.
    EXPECT_TRUE(files.openForReading(path).ok());
    EXPECT_TRUE(files.openForWriting(path).ok());
}

TEST_F(PosixFileAccessTest, TurnsAwayWhatIsNotARegularFile) {
    const std::string fifo = dir.file("pipe");
    // Nothing holds the other end of the pipe, so an ordinary blocking open for reading would wait
    // here and hang the test.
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
    // Counts the entries that Linux lists for this process. Walking the folder takes a descriptor
    // itself, but it does so in each count and so cancels out when they are compared.
    const auto openDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    const auto before = openDescriptors();
    {
        // close() is deliberately not called; the end of the block destroys the handle, and that
        // alone must free the descriptor.
        auto opened = files.openForReading(path);
        ASSERT_TRUE(opened.ok());
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before);
}
