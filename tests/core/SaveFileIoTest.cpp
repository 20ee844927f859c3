/*
 * Checks how little of a file a load and a save touch, by placing a recording access between the
 * code under test and the real files. One test drives the editor through a load and a save and
 * compares the exact ranges in their order. The other calls the reader directly on a file of zeros
 * and expects it to give up after a single read.
 */
#include <gtest/gtest.h>

#include "Editor.h"
#include "SaveFileIo.h"
#include "SystemFileAccess.h"
#include "TestSupport.h"

using namespace SaveFileLayout;

namespace {

using Range = std::pair<std::uint64_t, std::size_t>;

// The length counts both end offsets: 815 - 708 + 1 = 108, and 819 - 708 + 1 = 112.
struct CallsCase {
    const char* name;
    std::uint8_t character;
    std::size_t pairsLength;
};

}  // namespace

TEST(SaveFileIo, LoadReadsOnlyItsFieldsAndSaveReadsAndWritesEachRunOnce) {
    // The pairs in use run from offset 708 to 815 for Chris, to 819 for Jill.
    const CallsCase cases[] = {{"Chris", 0, 108}, {"Jill", 1, 112}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("SAVEDAT0.DAT");
        writeBytes(path, makeSave(c.character));
        ScriptedDialogs dialogs;
        RecordingFileAccess files(systemFileAccess());
        Editor editor(dialogs, files);
        editor.Form_Load();

        dialogs.choose(path);
        editor.LoadBut_Click();
        auto& n = files.counts;
        EXPECT_EQ(n.lengthOf, 1);
        EXPECT_EQ(n.opens, 1);
        EXPECT_EQ(n.readRanges,
                  (std::vector<Range>{{0, 4}, {542, 1}, {552, 1}, {555, 1}, {708, c.pairsLength}}));
        EXPECT_EQ(n.writes, 0);
        EXPECT_EQ(n.closes, 1);

        // The name refers to the access's own log, so this empties it there. Without it the calls
        // of the load would be added to those expected of the save.
        n = {};
        editor.SaveBut_Click();
        EXPECT_EQ(n.lengthOf, 0) << "the length is taken from the open file";
        EXPECT_EQ(n.opens, 1);
        EXPECT_EQ(n.lengths, 1);
        EXPECT_EQ(n.readRanges, (std::vector<Range>{{542, 1}, {708, c.pairsLength}}))
            << "a save reads back only the bytes it writes, to put them back if a write fails";
        EXPECT_EQ(n.writeRanges, (std::vector<Range>{{542, 1}, {708, c.pairsLength}}));
        EXPECT_EQ(n.flushes, 1);
        EXPECT_EQ(n.closes, 1);
        // The fields were written although nothing was edited, so the file must come out the same.
        EXPECT_TRUE(sameBytes(readBytes(path), makeSave(c.character)));
    }
}

TEST(SaveFileIo, RejectedSignatureClosesTheFileAndReadsNoField) {
    TempDir dir;
    const std::string path = dir.file("SAVEDAT0.DAT");
    writeBytes(path, Bytes(kFileSize, 0));
    RecordingFileAccess files(systemFileAccess());
    const SaveFileRead read = readSaveFile(files, path);
    EXPECT_EQ(read.outcome, ReadOutcome::NotASaveGame);
    EXPECT_EQ(read.signature, 0u);
    EXPECT_EQ(files.counts.reads, 1);
    // Giving up early must still close the file.
    EXPECT_EQ(files.counts.closes, 1);
}
