/*
 * Drives the whole editor through its button handlers and row setters, and checks both what it
 * shows and the exact bytes it leaves on disk. A typical test builds a save in memory, has the
 * fixture write it to a temporary folder and load it, edits rows, health or chest, saves, and
 * compares the file with a second buffer patched by hand. Dialog answers are queued before the
 * click that uses them, and the messages shown pile up in the fixture until a test clears them, so
 * message counts depend on that order. The module and the form are plain values here: a copy taken
 * earlier is compared with the later state to show that nothing changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "CatalogueTable.h"
#include "EditorFixture.h"

using namespace SaveFileLayout;

namespace {

// A Chris save with a few rows that show how the row texts follow the file.
Bytes chrisSave() {
    // Character 0 with health 120, below Chris's top of 140, so both a plain load and Maximize
    // give a health value that can be told apart.
    Bytes save = makeSave(0, 120);
    save[kSaveNumberOffset] = 12;
    setInventorySlot(save, 0, 2, 15);    // Baretta, 15 rounds
    setInventorySlot(save, 1, 11, 0);    // Clips for Baretta, stored 0
    setInventorySlot(save, 2, 0, 5);     // Empty with a stray count
    setInventorySlot(save, 3, 1, 0);     // Knife, count 0
    setInventorySlot(save, 4, 47, 200);  // Ink Ribbons, above the check's top
    // Chris has six rows in use, 0 to 5. Slots 6 and 7 hold nonzero bytes all the same, so a load
    // that read them, or a save that wrote over them, would show up in the tests.
    setInventorySlot(save, 5, 65, 1);    // First Aid Spray
    setInventorySlot(save, 6, 3, 9);     // not in use for Chris
    setInventorySlot(save, 7, 4, 9);
    // The chest slots cover a count that can rise (30), a Knife with 0 that must stay at 0, and a
    // countable item with 0 at index 48.
    setChestSlot(save, 1, 12, 30);
    setChestSlot(save, 2, 1, 0);
    setChestSlot(save, 48, 47, 0);
    return save;
}

// A save with all eight slots in use. The character byte can be chosen because any nonzero value
// tested here counts as Jill. Two calls with the same argument are expected to give the same
// bytes, which lets tests call it again for the expected file instead of keeping a copy.
Bytes jillSave(std::uint8_t character = 1) {
    Bytes save = makeSave(character, 80);
    setInventorySlot(save, 0, 5, 6);
    setInventorySlot(save, 6, 0, 5);   // Empty with a stray count
    setInventorySlot(save, 7, 13, 0);  // countable, stored 0
    return save;
}

}  // namespace

// The fixture's constructor has already run Form_Load, so this is the state before any file is
// chosen.
TEST_F(EditorFixture, StartsWithNothingLoaded) {
    const auto& form = editor.form();
    for (int row = 0; row < kInventorySlots; ++row) {
        SCOPED_TRACE(row);
        const auto& r = editor.row(row);
        EXPECT_EQ(r.item, 0);
        EXPECT_EQ(r.countText, "0");
        EXPECT_FALSE(r.enabled);
        EXPECT_FALSE(r.countEnabled);
        ASSERT_EQ(r.entries.size(), CatalogueTable::kItems.size());
        // An item's code doubles as its position in the row's list. A catalogue entry out of code
        // order would make a row show one name and store another item.
        for (const auto& entry : CatalogueTable::kItems) EXPECT_EQ(r.entries[entry.code], entry.name);
        EXPECT_EQ(form.LoadedSlotItem[row], 0);
        EXPECT_EQ(form.LoadedSlotValue[row], 0);
    }
    EXPECT_EQ(form.LoadedHealth, 0);
    // Before a load the top is already Chris's 140; only a Jill save brings it to 96.
    EXPECT_EQ(form.HealthMax, 140);
    EXPECT_EQ(editor.module().GameFile, "");
    EXPECT_FALSE(form.Health.enabled);
    EXPECT_FALSE(form.maxButEnabled || form.undoButEnabled || form.saveButEnabled || form.chestButEnabled);
}

// Choosing an item rewrites the count in one of three ways: Empty gives 0, an item without a count
// gives 1, and a countable item keeps its text unless that reads as less than 1. So "abc" reads as
// 0 and becomes "1", while "5ab" reads as 5 and stays as typed. The top of 127 plays no part here,
// which is why "200" survives.
TEST_F(EditorFixture, RowRuleSetsTheCountFromTheChosenItem) {
    struct Case {
        const char* name;
        const char* textBefore;
        int item;
        const char* textAfter;
        bool countEnabled;
    } cases[] = {
        {"Knife replaces any count with 1", "15", 1, "1", false},
        {"Empty Bottle replaces any count with 1", "0", 19, "1", false},
        {"Lighter replaces any count with 1", "200", 48, "1", false},
        {"Sun Crest takes no count", "5", 46, "1", false},
        {"Empty shows 0", "15", 0, "0", false},
        {"Baretta raises 0 to 1", "0", 2, "1", true},
        {"Baretta raises a text without a number to 1", "abc", 2, "1", true},
        {"Clips keep 15", "15", 11, "15", true},
        {"Clips keep a loaded 200", "200", 11, "200", true},
        {"Clips keep trailing junk", "5ab", 11, "5ab", true},
        {"Ink Ribbons take a count", "3", 47, "3", true},
        {"Flame Munition takes a count", "0", 18, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row must hold a different item first, because choosing the one it already holds runs
        // no rule. The count text is set after this step, as this choice may itself rewrite the
        // count.
        editor.setSlotItem(0, c.item == 75 ? 74 : 75);
        editor.setCountText(0, c.textBefore);
        editor.setSlotItem(0, c.item);
        EXPECT_EQ(editor.row(0).item, c.item);
        EXPECT_EQ(editor.row(0).countText, c.textAfter);
        EXPECT_EQ(editor.row(0).countEnabled, c.countEnabled);
    }
}

// Row 3 is loaded as a Knife with count 0, a state the row rule would turn into 1. Choosing the
// Knife again must leave the 0, while a real change to the Lighter (48) runs the rule and gives 1.
TEST_F(EditorFixture, ChoosingTheItemARowAlreadyHoldsIsNoChange) {
    Bytes save = chrisSave();
    load(save);
    ASSERT_EQ(editor.row(3).countText, "0");  // Knife with its loaded count
    editor.setSlotItem(3, 1);
    EXPECT_EQ(editor.row(3).countText, "0");
    editor.setSlotItem(3, 48);
    EXPECT_EQ(editor.row(3).countText, "1");
}

// Leaving the field replaces the text only when its number lies outside 1 to 127. Text within the
// limits is kept letter for letter: "1.5" is not rounded, "007" keeps its zeros and "&HF", which
// reads as 15, stays in hexadecimal. "0.5" is below 1 and becomes "1" without any rounding first.
TEST_F(EditorFixture, CountCheckHoldsTypedCountsTo1Through127) {
    struct Case {
        const char* typed;
        const char* after;
    } cases[] = {
        {"", "1"},      {"0", "1"},     {"-5", "1"},    {"abc", "1"},   {"0.5", "1"},
        {"128", "127"}, {"999", "127"}, {"1e5", "127"}, {"1", "1"},     {"127", "127"},
        {"007", "007"}, {"1.5", "1.5"}, {"5ab", "5ab"}, {"&HF", "&HF"},
    };
    // Item 2 takes a count, so the field is open for typing. The item is set once, and each case
    // then only replaces the text.
    editor.setSlotItem(0, 2);
    for (const auto& c : cases) {
        editor.setCountText(0, c.typed);
        editor.Value1_LostFocus(0);
        EXPECT_EQ(editor.row(0).countText, c.after) << '"' << c.typed << '"';
        EXPECT_TRUE(editor.row(0).countEnabled);
    }
}

TEST_F(EditorFixture, LoadsAChrisSaveAsStored) {
    const std::string path = load(chrisSave());

    // An ASSERT, since the lines below index the first choice and would read past the end if no
    // dialog had been shown.
    ASSERT_EQ(dialogs.fileChoices.size(), 1u);
    EXPECT_EQ(dialogs.fileChoices[0].title, "Open Resident Evil Savegame");
    EXPECT_EQ(dialogs.fileChoices[0].filter, "Savedat?.dat|Savedat?.dat");
    EXPECT_EQ(dialogs.fileChoices[0].initialName, "");
    EXPECT_TRUE(dialogs.messages.empty());

    const auto& form = editor.form();
    EXPECT_EQ(editor.module().GameFile, path);
    EXPECT_EQ(form.Character, 0);
    EXPECT_EQ(form.SaveNumber, 12);
    // The first four bytes, 53 43 13 01 in hexadecimal, read with the lowest byte first.
    EXPECT_EQ(form.FileMagic, 0x01134353u);
    EXPECT_EQ(form.LoadedHealth, 120);
    EXPECT_EQ(form.Health.maximum, 140);
    EXPECT_EQ(form.Health.value, 120);
    EXPECT_TRUE(form.Health.enabled && form.maxButEnabled && form.undoButEnabled && form.saveButEnabled &&
                form.chestButEnabled);

    // Loading shows the stored counts without running the row rule or the limits: Empty keeps its
    // stray 5, the Knife its 0 and the Ink Ribbons their 200. Correcting them here would make an
    // unedited save change the file.
    struct Row {
        int item;
        const char* text;
        bool countEnabled, enabled;
    } expected[] = {
        {2, "15", true, true},   {11, "0", true, true},  {0, "5", false, true},  {1, "0", false, true},
        {47, "200", true, true}, {65, "1", false, true}, {0, "0", false, false}, {0, "0", false, false},
    };
    for (int row = 0; row < kInventorySlots; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(editor.row(row).item, expected[row].item);
        EXPECT_EQ(editor.row(row).countText, expected[row].text);
        EXPECT_EQ(editor.row(row).countEnabled, expected[row].countEnabled);
        EXPECT_EQ(editor.row(row).enabled, expected[row].enabled);
    }
    EXPECT_EQ(form.LoadedSlotItem[6], 0) << "slots not in use are not read";
    // The chest lives in the module, not in the rows, with a loaded copy beside the working one.
    // Indexes match the file's slots from 0, so the item stored in slot 1 must not turn up in slot
    // 0.
    EXPECT_EQ(editor.module().ChestItem[1], 12);
    EXPECT_EQ(editor.module().ChestValue[1], 30);
    EXPECT_EQ(editor.module().LoadedChestItem[48], 47);
    EXPECT_EQ(editor.module().ChestItem[0], 0);
}

TEST_F(EditorFixture, LoadsJillsEightSlotsWhateverHerNonzeroByte) {
    for (std::uint8_t character : {1, 2, 255}) {
        SCOPED_TRACE(static_cast<int>(character));
        // Loading Chris first closes rows 6 and 7 and sets the top to 140 on each pass, so the
        // checks below cannot succeed on what the previous Jill load left behind.
        load(chrisSave(), "chris.dat");
        load(jillSave(character), "jill.dat");
        const auto& form = editor.form();
        EXPECT_EQ(form.Character, character);
        EXPECT_EQ(form.HealthMax, 96);
        EXPECT_EQ(form.Health.maximum, 96);
        EXPECT_EQ(form.Health.value, 80);
        EXPECT_TRUE(editor.row(6).enabled && editor.row(7).enabled);
        // Rows 6 and 7 keep the stored counts: setting them again to the
        // codes they hold runs no rule.
        EXPECT_EQ(editor.row(6).item, 0);
        EXPECT_EQ(editor.row(6).countText, "5");
        EXPECT_EQ(editor.row(7).item, 13);
        EXPECT_EQ(editor.row(7).countText, "0");
        EXPECT_TRUE(editor.row(7).countEnabled);
    }
}

// Rows 6 and 7 held Jill's stray 5 and item 13 with an open count field. Loading Chris must clear
// them as well as disable them, or Jill's items would stay on show under his save.
TEST_F(EditorFixture, AChrisSaveAfterAJillSaveClosesRows6And7) {
    load(jillSave());
    load(chrisSave());
    for (int row : {6, 7}) {
        EXPECT_EQ(editor.row(row).item, 0);
        EXPECT_EQ(editor.row(row).countText, "0");
        EXPECT_FALSE(editor.row(row).enabled);
        EXPECT_FALSE(editor.row(row).countEnabled);
    }
    EXPECT_EQ(editor.form().Health.maximum, 140);
}

TEST_F(EditorFixture, CancelInTheFileDialogChangesNothing) {
    const std::string path = load(chrisSave());
    // These are copies, not references, so they keep the state from before the click.
    const auto module = editor.module();
    const auto form = editor.form();
    editor.LoadBut_Click();  // no answer scripted: cancelled
    EXPECT_EQ(editor.module(), module);
    EXPECT_EQ(editor.form(), form);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A rejected file must leave the editor as it was, with one exception. The length is checked
// before the signature, so a file of the wrong length changes nothing, while one of 2690 bytes has
// its first four bytes read into FileMagic before it is turned down. The signatureRead flag tells
// the two kinds apart.
TEST_F(EditorFixture, RejectsFilesThatAreNotSavesAndKeepsWhatItShows) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool signatureRead;
    };
    Bytes bigEndian = makeSave();
    std::copy(kSignatureBytes.rbegin(), kSignatureBytes.rend(), bigEndian.begin());
    Bytes zeros(kFileSize, 0);
    Bytes shorter = makeSave();
    shorter.pop_back();
    Bytes longer = makeSave();
    longer.push_back(0);
    std::vector<Case> cases = {
        {"2689 bytes", shorter, false},   {"2691 bytes", longer, false},
        {"an empty file", {}, false},     {"the signature stored big-endian", bigEndian, true},
        {"2690 zero bytes", zeros, true},
    };
    // A save that differs in one byte of the signature alone, for each of the
    // four: every byte of it decides.
    static const char* const kOneByteOff[] = {
        "signature byte 0 (53) inverted", "signature byte 1 (43) inverted", "signature byte 2 (13) inverted",
        "signature byte 3 (01) inverted"};
    for (std::size_t k = 0; k < kSignatureBytes.size(); ++k) {
        Bytes oneByteOff = chrisSave();
        // Inverting all eight bits is certain to change the byte whatever it held: 53 becomes AC
        // in hexadecimal. The rest stays a valid Chris save, so only the signature can cause the
        // rejection.
        oneByteOff[k] ^= 0xFF;
        cases.push_back({kOneByteOff[k], oneByteOff, true});
    }
    const std::string loaded = load(chrisSave(), "loaded.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        // Taken afresh for each case, because FileMagic keeps the value from the file rejected
        // before. The form copy is not const, as its FileMagic is adjusted below to what the
        // coming file should leave.
        const auto module = editor.module();
        auto form = editor.form();
        load(c.bytes, "rejected.dat");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "That not seemed like a Resident Evil Savegame !");
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(dialogs.messages[0].title, std::nullopt);
        EXPECT_EQ(editor.module(), module) << "GameFile still names " << loaded;
        if (c.signatureRead)
            form.FileMagic = decodeSignature({c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]});
        EXPECT_EQ(editor.form(), form);
    }
}

// A missing file and a folder get the same message as a file with the wrong contents. With no
// earlier load to fall back on, GameFile stays empty and Save stays disabled.
TEST_F(EditorFixture, RejectsPathsWithoutARegularFile) {
    std::filesystem::create_directory(dir.file("folder"));
    for (const auto& path : {dir.file("missing.dat"), dir.file("folder")}) {
        dialogs.messages.clear();
        loadPath(path);
        ASSERT_EQ(dialogs.messages.size(), 1u) << path;
        EXPECT_EQ(dialogs.messages[0].text, "That not seemed like a Resident Evil Savegame !");
        EXPECT_EQ(editor.module().GameFile, "");
        EXPECT_FALSE(editor.form().saveButEnabled);
    }
}

TEST_F(EditorFixture, SaveAfterARejectedFilePatchesTheFileOnShow) {
    const std::string loaded = load(chrisSave(), "loaded.dat");
    // The right length with a wrong signature, so the rejection comes after the file has been
    // read, the later of the two points where a load can give up.
    Bytes notASave(kFileSize, 0xAA);
    const std::string rejected = load(notASave, "rejected.dat");
    dialogs.messages.clear();
    save();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The question names the file that Save is about to write, which must still be the loaded one.
    // As nothing was edited, writing it gives back the same bytes, odd counts included.
    EXPECT_EQ(dialogs.messages[0].text, loaded);
    EXPECT_TRUE(sameBytes(readBytes(rejected), notASave));
    EXPECT_TRUE(sameBytes(readBytes(loaded), chrisSave()));
}

// Codes 80 and 255 have no catalogue entry, so they count as items that take no count: Maximize
// passes them by and the count field stays closed. They must still pass through load, Maximize,
// Undo and Save unchanged, or opening a save and storing it again would lose them.
TEST_F(EditorFixture, ItemCodesBeyondTheCatalogueSurviveEveryOperation) {
    Bytes stored = chrisSave();
    setInventorySlot(stored, 2, 80, 3);
    setInventorySlot(stored, 3, 255, 200);
    const std::string path = load(stored);
    EXPECT_EQ(editor.row(2).item, 80);
    EXPECT_EQ(editor.row(2).countText, "3");
    EXPECT_FALSE(editor.row(2).countEnabled);
    EXPECT_EQ(editor.row(3).countText, "200");

    editor.MaxBut_Click();
    EXPECT_EQ(editor.row(2).countText, "3");
    editor.UndoBut_Click();
    EXPECT_EQ(editor.row(3).item, 255);
    save();
    EXPECT_TRUE(sameBytes(readBytes(path), stored));

    // A row with an unknown code is not stuck: choosing a catalogue item replaces the code and the
    // normal row rule opens the count field.
    editor.setSlotItem(2, 5);
    EXPECT_EQ(editor.row(2).item, 5);
    EXPECT_TRUE(editor.row(2).countEnabled);
}

TEST_F(EditorFixture, HealthAboveTheSliderTopIsKeptUntilSetAgain) {
    // 200 lies above the slider's top of 140. The value is kept as it is, because cutting it to
    // the top on load would alter the file on the next save.
    const Bytes stored = makeSave(0, 200);
    const std::string path = load(stored);
    EXPECT_EQ(editor.form().Health.value, 200);
    EXPECT_EQ(editor.form().Health.maximum, 140);
    save();
    EXPECT_TRUE(sameBytes(readBytes(path), stored));

    // Undo must bring back 200 even though the slider now stands at 30, so the loaded value cannot
    // be limited to the slider's range on the way back.
    editor.setHealthValue(30);
    editor.UndoBut_Click();
    save();
    EXPECT_TRUE(sameBytes(readBytes(path), stored));

    // Maximize does set the health to the top, so here it goes down from 200 to 140.
    editor.MaxBut_Click();
    save();
    EXPECT_TRUE(sameBytes(readBytes(path), makeSave(0, 140)));
}

TEST_F(EditorFixture, ReadOnlyFileLoads) {
    const std::string path = dir.file("SAVEDAT1.DAT");
    writeBytes(path, chrisSave());
    const ReadOnlyFile readOnly(path);
    // Where the mark does not stop writing, a load that wrongly asked for write access would
    // succeed too and the test would prove nothing, so it is skipped.
    if (readOnly.notBinding())
        GTEST_SKIP() << "a read-only mark does not bind here: " << *readOnly.notBinding();
    loadPath(path);
    // The streamed text is evaluated only when the assertion fails, that is when there is a
    // message, so reading messages[0] is in range.
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    EXPECT_EQ(editor.module().GameFile, path);
    EXPECT_EQ(editor.form().LoadedHealth, 120);
    EXPECT_EQ(editor.row(4).countText, "200");
}

TEST_F(EditorFixture, SaveAsksFirstAndCancelLeavesTheFile) {
    const std::string path = load(chrisSave());
    // Maximize makes the editor differ from the file. Without an edit, a write after Cancel would
    // leave the same bytes and go unnoticed.
    editor.MaxBut_Click();
    dialogs.messageAnswers.push_back(kAnswerCancel);
    editor.SaveBut_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, path);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(dialogs.messages[0].title, "Save...");
    EXPECT_TRUE(sameBytes(readBytes(path), chrisSave()));
}

// Each edited count is stored by reading its text and rounding halves to the even number: "1.5"
// gives 2 and "2.5" gives 2 as well. The expected file starts from the stored bytes, so all others
// must come through unchanged, slots 6 and 7 among them, which Chris does not use.
TEST_F(EditorFixture, SaveWritesTheEditedFieldsAndNothingElse) {
    const Bytes stored = chrisSave();
    const std::string path = load(stored);
    editor.setHealthValue(33);
    editor.setSlotItem(0, 12);
    editor.setCountText(0, "1.5");
    editor.setCountText(1, "2.5");
    editor.setSlotItem(2, 3);
    // The text is set without Value1_LostFocus, so the limit of 1 is not applied. Save stores the
    // 0 as shown; holding counts to their limits belongs to leaving the field, not to saving.
    editor.setCountText(2, "0");
    // Set straight in the module, as the chest has no rows here. No row rule runs, so the item and
    // its count must both be given.
    editor.module().ChestItem[5] = 20;
    editor.module().ChestValue[5] = 1;
    save();

    Bytes expected = stored;
    expected[kHealthOffset] = 33;
    setInventorySlot(expected, 0, 12, 2);
    setInventorySlot(expected, 1, 11, 2);
    setInventorySlot(expected, 2, 3, 0);
    setChestSlot(expected, 5, 20, 1);
    EXPECT_TRUE(sameBytes(readBytes(path), expected));
    EXPECT_EQ(dialogs.messages.size(), 1u) << "no message follows a successful save";
}

TEST_F(EditorFixture, SaveOfJillWritesRows6And7) {
    const std::string path = load(jillSave());
    // Item 42 takes no count, so the stray 5 on this row is replaced with 1. Row 7 goes from item
    // 13 with 0 to item 14, and the row rule makes that 1 too.
    editor.setSlotItem(6, 42);
    editor.setSlotItem(7, 14);
    save();
    Bytes expected = jillSave();
    setInventorySlot(expected, 6, 42, 1);
    setInventorySlot(expected, 7, 14, 1);
    EXPECT_TRUE(sameBytes(readBytes(path), expected));
}

TEST_F(EditorFixture, SaveTellsWhyTheFileCouldNotBeWritten) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the path as their argument.
        void (*spoil)(const std::string& path);
        const char* reason;
    } cases[] = {
#ifndef _WIN32
        // The system's reasons; WindowsFileAccessTest has those of Windows.
        {"the file is gone", [](const std::string& p) { std::filesystem::remove(p); },
         "No such file or directory"},
#endif
        {"the file became a folder",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         "it is not a regular file"},
        {"the file shrank", [](const std::string& p) { std::filesystem::resize_file(p, 2000); },
         "the file is no longer 2690 bytes long, so nothing was written; load the file again"},
        {"the file grew", [](const std::string& p) { std::filesystem::resize_file(p, 4000); },
         "the file is no longer 2690 bytes long, so nothing was written; load the file again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a file named after it, so a path that an earlier case turned into a folder
        // is not in the way. The order matters: load, edit, spoil, then save, because the file
        // must go wrong after the editor has accepted it.
        const std::string path = load(chrisSave(), std::string(c.name) + ".dat");
        editor.MaxBut_Click();
        c.spoil(path);
        // Noted after the spoiling and before the save. Only a regular file has bytes to compare;
        // for the others the check below is that Save does not create one.
        const bool wasFile = std::filesystem::is_regular_file(path);
        const Bytes before = wasFile ? readBytes(path) : Bytes{};
        dialogs.messages.clear();
        save();
        // The question comes first and the failure second, so the reason is in messages[1].
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].text, "Could not save " + path + ": " + c.reason);
        EXPECT_EQ(dialogs.messages[1].buttons, MessageButtons::Ok);
        ASSERT_EQ(std::filesystem::is_regular_file(path), wasFile) << "no file is ever created";
        if (wasFile) {
            EXPECT_TRUE(sameBytes(readBytes(path), before));
        }
    }
}

// While the Save question shows, another program puts something else at the
// path, or writes into the file. OK then writes nothing and says why, and
// every file stays as that program left it.
TEST_F(EditorFixture, SaveWritesOnlyIntoTheFileItLoadedAsItKnowsIt) {
    namespace fs = std::filesystem;
    const std::string anotherFile =
        "another file has taken the place of the one that was loaded, so nothing was written; load the file "
        "again";
    const std::string changed =
        "the file has changed since it was loaded or last saved, so nothing was written; load the file again";
    // Still a valid save of the same character and length; only the health and one slot differ.
    // Neither the signature nor the character byte gives the change away, so the contents
    // themselves have to be compared.
    const auto newerProgress = [] {
        Bytes save = jillSave();
        save[kHealthOffset] = 92;
        setInventorySlot(save, 0, 5, 93);
        return save;
    };
    const auto withoutSignature = [] {
        Bytes bytes = jillSave();
        bytes[0] = 0;
        return bytes;
    };
    using Swap = std::function<Bytes(const std::string& path, const std::string& neighbour)>;
    // Another program writes a new file and renames it over the path, or
    // writes into the file itself.
    const auto renamedOver = [](const Bytes& bytes) -> Swap {
        // The bytes are captured by value because the returned function runs long after the
        // factory's argument is gone. Renaming puts a different file at the path, which the file's
        // identity can reveal even before its contents are looked at.
        return [bytes](const std::string& path, const std::string&) {
            writeBytes(path + ".new", bytes);
            fs::rename(path + ".new", path);
            return bytes;
        };
    };
    const auto writtenInPlace = [](const Bytes& bytes) -> Swap {
        // Writing in place keeps the same file with the same identity, so only the bytes can show
        // the change. That is why both reasons in the table are the same for these cases.
        return [bytes](const std::string& path, const std::string&) {
            writeBytes(path, bytes);
            return bytes;
        };
    };
    const std::string notASave =
        "the file no longer begins as a save file does, so nothing was written; load the file again";
    const struct Case {
        const char* name;
        // Changes what lies at the loaded path; returns the new bytes there.
        Swap swap;
        std::string reason;
        // Where the file numbers cannot be trusted (under Wine), the bytes
        // tell another file.
        std::string reasonByTheBytes;
    } cases[] = {
#ifndef _WIN32
        {"a link to the neighbouring save",
         [](const std::string& path, const std::string& neighbour) {
             fs::remove(path);
             fs::create_symlink(neighbour, path);
             return readBytes(neighbour);
         },
         anotherFile, changed},
#endif
        {"a file of the same length without the signature, renamed over it", renamedOver(withoutSignature()),
         anotherFile, notASave},
        {"another character's save, renamed over it", renamedOver(chrisSave()), anotherFile, changed},
        {"another character's save, copied over it in place", writtenInPlace(chrisSave()), changed, changed},
        {"the game's newer progress, written in place", writtenInPlace(newerProgress()), changed, changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string neighbour = dir.file("Savedat2.dat");
        // Written again for each case, so the untouched check below always starts from a known
        // file.
        writeBytes(neighbour, makeSave(1, 60));
        const std::string path = load(jillSave(), "Savedat1.dat");
        editor.MaxBut_Click();
        Bytes left;
        // Runs while the Save question is on show, which is after the load and before the write.
        // It is set just before save(), whose question is the next message, and it keeps the bytes
        // that must still be there afterwards.
        dialogs.whileNextMessageShows = [&] { left = c.swap(path, neighbour); };
        dialogs.messages.clear();
        save();
        ASSERT_EQ(dialogs.messages.size(), 2u) << "OK writes nothing without saying so";
        // Which reason is expected depends on the file system. Where identities can be trusted, a
        // replaced file is recognised as another file; otherwise only its contents tell, and the
        // second reason applies.
        const bool trusted = files.openForReading(path).value()->identity().trusted;
        EXPECT_EQ(dialogs.messages[1].text,
                  "Could not save " + path + ": " + (trusted ? c.reason : c.reasonByTheBytes));
        EXPECT_TRUE(sameBytes(readBytes(path), left))
            << "the file at the path is as the other program left it";
        EXPECT_TRUE(sameBytes(readBytes(neighbour), makeSave(1, 60))) << "the neighbour is untouched";
        // In the link case this removes the link and not the neighbour. If the link stayed, the
        // next case would write its save through it into the neighbouring file.
        fs::remove(path);
    }
}

// The bytes a save checks are those the last save wrote: saving again and
// again works, while a save the file no longer matches is refused.
TEST_F(EditorFixture, SavingAgainChecksWhatTheLastSaveWrote) {
    const std::string path = load(jillSave());
    // Three saves follow with no load between them, so the second and third find a file that
    // differs from the loaded one. They succeed only if each save also renews the bytes that the
    // next one is checked against.
    editor.setHealthValue(10);
    save();
    editor.MaxBut_Click();
    save();
    editor.UndoBut_Click();
    save();
    EXPECT_EQ(dialogs.messages.size(), 3u) << "three saves, each told nothing more";
    EXPECT_TRUE(sameBytes(readBytes(path), jillSave())) << "Undo's save puts back what was loaded";

    writeBytes(path, jillSave());  // the same bytes, written anew by another program
    editor.setHealthValue(11);
    save();
    // One more question and no refusal. What counts is whether the bytes match, not whether
    // someone has written to the file since.
    EXPECT_EQ(dialogs.messages.size(), 4u) << "bytes as known are the file as known";
    Bytes expected = jillSave();
    expected[kHealthOffset] = 11;
    EXPECT_TRUE(sameBytes(readBytes(path), expected));
}

TEST_F(EditorFixture, MaximizeRaisesHealthAndEveryCountThatTakesOne) {
    load(chrisSave());
    // Row 2 now takes a count, so Maximize must include it. It goes by the item chosen now, not by
    // the one that was loaded.
    editor.setSlotItem(2, 11);  // Empty -> Clips, shows the stray "5"
    editor.MaxBut_Click();
    EXPECT_EQ(editor.form().Health.value, 140);
    // Countable rows end at 127 from either side: 15 and 0 rise, and the Ink Ribbons' 200 comes
    // down. The Knife keeps its 0 and the First Aid Spray its 1, as neither takes a count, and
    // rows 6 and 7 are not in use.
    const char* texts[] = {"127", "127", "127", "0", "127", "1", "0", "0"};
    for (int row = 0; row < kInventorySlots; ++row) EXPECT_EQ(editor.row(row).countText, texts[row]) << row;
    const auto& m = editor.module();
    EXPECT_EQ(m.ChestValue[1], 127);
    EXPECT_EQ(m.ChestValue[2], 0) << "a Knife's count is never raised";
    EXPECT_EQ(m.ChestValue[48], 127);
    EXPECT_EQ(m.ChestValue[3], 0) << "an Empty slot stays empty";

    load(jillSave());
    editor.MaxBut_Click();
    EXPECT_EQ(editor.form().Health.value, 96);
    EXPECT_EQ(editor.row(7).countText, "127");
}

TEST_F(EditorFixture, UndoReturnsToTheLastLoadAsOftenAsAsked) {
    const Bytes stored = chrisSave();
    const std::string path = load(stored);
    // Copies of the state right after the load. Comparing them whole later on also catches fields
    // that Undo might forget, such as the chest or a row's enabled flag.
    const auto loadedModule = editor.module();
    const auto loadedForm = editor.form();

    editor.MaxBut_Click();
    editor.setSlotItem(0, 30);
    editor.setSlotItem(1, 0);
    editor.module().ChestItem[7] = 9;
    // Saving in the middle must not move the point Undo returns to. Undo changes only what the
    // editor holds, so the file keeps the edited bytes until the next save.
    save();
    editor.UndoBut_Click();
    EXPECT_EQ(editor.module(), loadedModule);
    EXPECT_EQ(editor.form(), loadedForm);
    editor.UndoBut_Click();
    EXPECT_EQ(editor.form(), loadedForm);

    // A countable item loaded with 0 comes back as "0" in an enabled field.
    EXPECT_EQ(editor.row(1).countText, "0");
    // Row 1 was set to Empty, which closes the field, so Undo has to open it again. It must do so
    // without the row rule's effect on the count, which would turn the loaded 0 into 1.
    EXPECT_TRUE(editor.row(1).countEnabled);
    EXPECT_FALSE(sameBytes(readBytes(path), stored)) << "Undo returns to the load, not to the save";
}

TEST_F(EditorFixture, AboutNamesTheLoadedGame) {
    const std::string head = "\rQuorvane 2.0 - item, health and chest editor for Resident Evil saves\r\r\r";
    // Clicked before any load, when there is no character to name, hence "Nobody".
    editor.AboutBut_Click();
    Bytes chris = makeSave(0);
    // A save number of 0 is still a loaded game and must be printed as such, not taken for nothing
    // loaded.
    chris[kSaveNumberOffset] = 0;
    load(chris, "chris.dat");
    editor.AboutBut_Click();
    // 255 rather than 1, so the name must come from the byte being nonzero.
    Bytes jill = makeSave(255);
    jill[kSaveNumberOffset] = 7;
    load(jill, "jill.dat");
    editor.AboutBut_Click();

    // The two loads in between add no message, so the three here are the three About boxes in
    // order.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text, head + "Loaded Game of : Nobody");
    EXPECT_EQ(dialogs.messages[1].text, head + "Loaded Game of : Chris - Saving No. 0");
    EXPECT_EQ(dialogs.messages[2].text, head + "Loaded Game of : Jill - Saving No. 7");
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.title, "About");
        EXPECT_EQ(m.buttons, MessageButtons::Ok);
    }
}

// What screen readers are told of each result as it happens: a Load as About
// tells the loaded game, a Save that was written, Maximize, Undo and a count
// held to its limits; and nothing of a step that changed nothing or failed.
TEST_F(EditorFixture, ResultsAreToldForScreenReaders) {
    Bytes jill = jillSave();
    jill[kSaveNumberOffset] = 7;
    const std::string chrisPath = dir.file("SAVEDAT1.DAT");
    writeBytes(chrisPath, chrisSave());
    const std::string jillPath = dir.file("SAVEDAT2.DAT");
    writeBytes(jillPath, jill);
    const std::string notASave = dir.file("SAVEDAT3.DAT");
    // 100 bytes, too short for a save, so the load is turned down by its length.
    writeBytes(notASave, Bytes(100));
    // Returns an action to run later instead of typing at once, since the table is built before
    // any file is loaded. The row and the text are captured by value because the helper's
    // parameters are gone by the time the action runs.
    const auto count = [this](int row, const char* typed) {
        return [this, row, typed] {
            editor.setCountText(row, typed);
            editor.Value1_LostFocus(row);
        };
    };
    // The cases share one editor and build on each other, so their order matters. The Chris save
    // comes after Jill's, which makes rows 0 and 4 countable for the count cases, and the file is
    // cut short last because no later save to it could succeed. Rows are told from 1, so row 4 is
    // "Item 5".
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string told;
    } cases[] = {
        {"a Load cancelled", [this] { editor.LoadBut_Click(); }, ""},
        {"a Jill save loaded", [&] { loadPath(jillPath); }, "Loaded Game of : Jill - Saving No. 7"},
        {"a Chris save loaded", [&] { loadPath(chrisPath); }, "Loaded Game of : Chris - Saving No. 12"},
        {"a file that is no save", [&] { loadPath(notASave); }, ""},
        {"a count over the top", count(0, "200"), "Item 1 count held to 127"},
        {"a count of 0", count(0, "0"), "Item 1 count held to 1"},
        {"a count that is no number", count(4, "abc"), "Item 5 count held to 1"},
        {"a count within the limits", count(0, "50"), ""},
        {"Maximize", [this] { editor.MaxBut_Click(); }, "Maximize: health and counts at their top"},
        {"Undo", [this] { editor.UndoBut_Click(); }, "Undo: health, inventory and chest as loaded"},
        {"a Save cancelled",
         [this] {
             dialogs.messageAnswers.push_back(kAnswerCancel);
             editor.SaveBut_Click();
         },
         ""},
        {"a Save written", [this] { save(); }, "Saved " + chrisPath},
        {"a Save that fails", [&] { std::filesystem::resize_file(chrisPath, 2000), save(); }, ""},
    };
    for (const auto& c : cases) {
        c.act();
        // Taking the result also clears it, so the second call must give an empty text. Otherwise
        // a step that tells nothing would repeat the result of the one before.
        EXPECT_EQ(editor.takeResult(), c.told) << c.what;
        EXPECT_EQ(editor.takeResult(), "") << c.what << ": told once";
    }
}
