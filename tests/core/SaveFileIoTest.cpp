/*
 * Checks which bytes a load and a save touch, and when a save is refused. The first two tests use
 * real files in a temporary folder, behind a wrapper that counts the calls and records their
 * ranges. The other two keep the file in memory, so that its bytes and its number can be swapped
 * between the load and the save. There a save that goes ahead leaves one message and a refused one
 * leaves two, the reason last.
 */
#include <gtest/gtest.h>

#include "Editor.h"
#include "MemoryFileAccess.h"
#include "SaveFileIo.h"
#include "SystemFileAccess.h"
#include "TestSupport.h"

using namespace SaveFileLayout;

namespace {

using Range = std::pair<std::uint64_t, std::size_t>;

struct CallsCase {
    const char* name;
    std::uint8_t character;
    // Bytes in the run of pairs that starts at offset 708, both ends counted: 815 - 708 + 1 = 108
    // and 819 - 708 + 1 = 112.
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
        // The range is the same for both characters, though Chris's pairs end at 815: the byte
        // that names the character lies inside this very read.
        EXPECT_EQ(n.readRanges, (std::vector<Range>{{0, 820}}))
            << "one read from the signature to the last inventory pair";
        EXPECT_EQ(n.writes, 0);
        EXPECT_EQ(n.closes, 1);

        // n refers to the counts inside files, so this drops the load's calls and the checks below
        // see the save's alone.
        n = {};
        editor.SaveBut_Click();
        EXPECT_EQ(n.lengthOf, 0) << "the length is taken from the open file";
        EXPECT_EQ(n.opens, 2) << "once to write, once to make sure the path still names the file written";
        EXPECT_EQ(n.lengths, 1);
        // Once written, the file at the path is looked at again: by its
        // numbers where they can be trusted, else by the bytes written.
        std::vector<Range> reads{{0, 820}};
        // This look at the identity goes around the recording wrapper, so it adds nothing to the
        // counts. The extra read runs from the health byte to the end of the pairs: 708 + 108 -
        // 542 = 274 bytes for Chris, 278 for Jill.
        if (!systemFileAccess().openForReading(path).value()->identity().trusted)
            reads.push_back({542, 708 + c.pairsLength - 542});
        EXPECT_EQ(n.readRanges, reads)
            << "a save reads back the bytes it writes, to check them and to put them back if a write "
               "fails, and the signature, saving number and character that tell the file is still the save "
               "loaded";
        EXPECT_EQ(n.writeRanges, (std::vector<Range>{{542, 1}, {708, c.pairsLength}}));
        EXPECT_EQ(n.flushes, 1);
        EXPECT_EQ(n.closes, 2);
        // Nothing was edited, so the bytes written equal those loaded and the whole file must come
        // out the same.
        EXPECT_TRUE(sameBytes(readBytes(path), makeSave(c.character)));
    }
}

// The save holds a health of 50 and a chest item, so a field filled in despite the rejection would
// show up as something other than zero.
TEST(SaveFileIo, RejectedSignatureClosesTheFileAndKeepsNoField) {
    TempDir dir;
    const std::string path = dir.file("SAVEDAT0.DAT");
    Bytes save = makeSave(1, 50);
    setChestSlot(save, 1, 12, 3);
    save[0] = 0;
    writeBytes(path, save);
    RecordingFileAccess files(systemFileAccess());
    const SaveFileRead read = readSaveFile(files, path);
    EXPECT_EQ(read.outcome, ReadOutcome::NotASaveGame);
    // The signature is read low byte first: clearing save[0] empties the lowest byte and leaves
    // 0x01 on top.
    EXPECT_EQ(read.signature, 0x01134300u);
    EXPECT_EQ(read.file.fields.health, 0);
    EXPECT_EQ(read.file.fields.chestItem(1), 0);
    EXPECT_EQ(files.counts.reads, 1);
    EXPECT_EQ(files.counts.closes, 1);
}

// Where the file system makes a file's numbers up afresh, the same file can
// come back under new ones: the save goes ahead, and only the signature and
// the bytes as known tell whether the file is still the one loaded.
TEST(SaveFileIo, NumbersThatCannotBeTrustedLeaveTheSignatureAndTheBytesToDecide) {
    const std::string path = "E:/SAVEDAT0.DAT";
    for (bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "numbers kept by the system" : "numbers made up afresh");
        MemoryFileAccess files;
        files.numbersTrusted = trusted;
        files.files[path] = makeSave(1, 50);
        ScriptedDialogs dialogs;
        Editor editor(dialogs, files);
        editor.Form_Load();
        dialogs.choose(path);
        editor.LoadBut_Click();

        // A path without an entry has the number 0, so giving it 7 after the load makes the
        // unchanged bytes look like another file.
        files.numbers[path] = 7;
        editor.setHealthValue(60);
        dialogs.messageAnswers.push_back(kAnswerOk);
        editor.SaveBut_Click();
        Bytes expected = makeSave(1, 50);
        // With trusted numbers the change from 0 to 7 is enough to refuse, and the stored health
        // stays 50 although 60 was set.
        if (trusted) {
            ASSERT_EQ(dialogs.messages.size(), 2u);
            EXPECT_EQ(dialogs.messages[1].text,
                      "Could not save " + path +
                          ": another file has taken the place of the one that was loaded, so nothing was "
                          "written; load the file again");
            EXPECT_TRUE(sameBytes(files.files[path], expected));
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().text;
        expected[kHealthOffset] = 60;
        EXPECT_TRUE(sameBytes(files.files[path], expected)) << "the very file is saved";

        // Starting from the bytes just saved, only the top byte of the signature changes, from 1
        // to 2. The message must therefore name the beginning of the file, not a mere change.
        Bytes notASave = expected;
        notASave[3] = 2;
        files.files[path] = notASave;
        // The number changes once more, yet the message expected below does not speak of another
        // file, since untrusted numbers have no say.
        files.numbers[path] = 8;
        dialogs.messageAnswers.push_back(kAnswerOk);
        editor.SaveBut_Click();
        ASSERT_EQ(dialogs.messages.size(), 3u);
        EXPECT_EQ(
            dialogs.messages[2].text,
            "Could not save " + path +
                ": the file no longer begins as a save file does, so nothing was written; load the file "
                "again");
        EXPECT_TRUE(sameBytes(files.files[path], notASave));
    }
}

// Where the numbers cannot be trusted, the bytes as known decide: a file in
// which any one of them differs is not written, whichever it is.
TEST(SaveFileIo, AFileThatDiffersInAnyOneKnownFieldIsNotWritten) {
    const struct Case {
        const char* name;
        std::uint64_t offset;
        std::uint8_t value;
    } cases[] = {
        {"the game's newer health", kHealthOffset, 51},
        {"the saving number", kSaveNumberOffset, 4},
        {"the character", kCharacterOffset, 0},
        {"the first chest pair's item", chestItemOffset(1), 9},
        {"the last inventory pair's count", inventoryValueOffset(7), 6},
    };
    const std::string path = "E:/SAVEDAT0.DAT";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileAccess files;
        files.numbersTrusted = false;
        // The values set here differ from those in the table: health 50 against 51, saving number
        // 3 against 4, character 1 against 0, chest item 2 against 9, and inventory count 5
        // against 6.
        Bytes save = makeSave(1, 50);
        save[kSaveNumberOffset] = 3;
        setChestSlot(save, 1, 2, 10);
        setInventorySlot(save, 7, 47, 5);
        files.files[path] = save;
        ScriptedDialogs dialogs;
        Editor editor(dialogs, files);
        editor.Form_Load();
        dialogs.choose(path);
        editor.LoadBut_Click();

        // A case whose value equals the stored byte would swap in an identical file and test
        // nothing.
        ASSERT_NE(save[c.offset], c.value);
        save[c.offset] = c.value;
        // The file's number stays 0 throughout, so only the one changed byte can give the swap
        // away.
        files.files[path] = save;
        editor.MaxBut_Click();
        dialogs.messageAnswers.push_back(kAnswerOk);
        editor.SaveBut_Click();
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(
            dialogs.messages[1].text,
            "Could not save " + path +
                ": the file has changed since it was loaded or last saved, so nothing was written; load "
                "the file again");
        // The changed byte must survive as well: the save may neither write the edit nor put back
        // the bytes it had loaded.
        EXPECT_TRUE(sameBytes(files.files[path], save));
    }
}
