// Load then Save over many random saves: with no edit every byte comes back;
// after edits only the edited fields may differ.
#include <gtest/gtest.h>

#include <random>

#include "ChestPage.h"
#include "CountText.h"
#include "EditorFixture.h"

using namespace SaveFileLayout;

namespace {

// Fills the whole file with random bytes and then fixes only what a load insists on, the
// signature. Health, items and counts may thus hold values the editor would not offer. The
// generator is passed in by the test with a fixed seed, so a failing round comes up again in the
// next run.
Bytes randomSave(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes save(kFileSize);
    for (auto& b : save) b = static_cast<std::uint8_t>(byte(random));
    std::copy(kSignatureBytes.begin(), kSignatureBytes.end(), save.begin());
    // Both characters, and Jill under many of her byte values.
    if (byte(random) < 128) save[kCharacterOffset] = 0;
    return save;
}

// Keeps the health, items and counts within what the editor shows as read:
// item codes and counts may be anything, health within the slider's range.
void keepHealthInRange(Bytes& save) {
    // The top depends on the character, so the character byte must already be in place.
    const std::uint8_t top = healthMax(save[kCharacterOffset]);
    // The sum is computed as int, so a top of 255 gives 256 and not 0. With a top of 100, a health
    // of 250 becomes 250 % 101 = 48.
    if (save[kHealthOffset] > top) save[kHealthOffset] %= top + 1;
}

}  // namespace

// One editor and one path serve all the rounds, so state left over from an earlier load would show
// up as a differing byte. Odd rounds bring health into range; even rounds leave it as drawn,
// possibly above the maximum.
TEST_F(EditorFixture, LoadThenSaveWithoutEditsKeepsEveryByte) {
    std::mt19937 random(20261222);
    const std::string path = dir.file("SAVEDAT0.DAT");
    for (int n = 0; n < 3000; ++n) {
        Bytes save = randomSave(random);
        if (n % 2) keepHealthInRange(save);
        writeBytes(path, save);
        loadPath(path);
        this->save();
        ASSERT_TRUE(sameBytes(readBytes(path), save)) << "file " << n;
    }
    // One message per round is the question asked by the save; a load that put up a message of its
    // own would raise the total.
    EXPECT_EQ(dialogs.messages.size(), 3000u) << "only the Save questions were asked";
}

TEST_F(EditorFixture, EditsChangeOnlyTheEditedFields) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> any(0, 255), item(0, 75), row(0, 7);
    const std::string path = dir.file("SAVEDAT0.DAT");
    const char* texts[] = {"", "0", "5", "1.5", "200", "abc", "&HF", "-3", "1e5", "127"};
    for (int n = 0; n < 1000; ++n) {
        // Kept unchanged as the baseline that the file is compared with after the save.
        const Bytes save = randomSave(random);
        writeBytes(path, save);
        loadPath(path);
        for (int edit = 0; edit < 6; ++edit) {
            const int r = row(random);
            switch (any(random) % 6) {
                case 0: editor.setSlotItem(r, item(random)); break;
                case 1:
                    // A count is typed only where the row allows it, and leaving the field follows
                    // at once, as it would for a user moving on.
                    if (editor.row(r).countEnabled) {
                        editor.setCountText(r, texts[any(random) % 10]);
                        editor.Value1_LostFocus(r);
                    }
                    break;
                case 2: editor.MaxBut_Click(); break;
                case 3: editor.UndoBut_Click(); break;
                // Dividing by the maximum plus one keeps the value from 0 up to and including the
                // maximum.
                case 4: editor.setHealthValue(any(random) % (editor.form().Health.maximum + 1)); break;
                case 5: {
                    // The page works on the same editor and is unloaded before the save, so its
                    // changes must reach the file through the editor's state.
                    ChestPage page(editor);
                    page.Form_Load();
                    page.setRowItem(r, item(random));
                    page.NextBut_Click();
                    page.Form_Unload();
                    break;
                }
            }
        }
        this->save();
        const Bytes after = readBytes(path);
        ASSERT_EQ(after.size(), save.size());
        const std::uint8_t character = save[kCharacterOffset];
        // The mask follows the character of the original save, so inventory slots this character
        // does not use count as bytes that must not change.
        const auto writable = writableOffsets(character);
        for (std::size_t offset = 0; offset < save.size(); ++offset)
            if (!writable[offset]) {
                ASSERT_EQ(after[offset], save[offset]) << "file " << n << " offset " << offset;
            }

        // What was written is what the editor shows.
        const auto& form = editor.form();
        ASSERT_EQ(after[kHealthOffset], form.Health.value);
        for (int slot = 1; slot <= kChestSlots; ++slot) {
            ASSERT_EQ(after[chestItemOffset(slot)], editor.module().ChestItem[slot]);
            ASSERT_EQ(after[chestValueOffset(slot)], editor.module().ChestValue[slot]);
        }
        for (int slot = 0; slot < inventorySlotsInUse(character); ++slot) {
            ASSERT_EQ(after[inventoryItemOffset(slot)], editor.row(slot).item);
            // The text on show is run through the same parse and store steps and compared as a
            // byte, because entries such as "abc" or "1.5" have no byte of their own.
            ASSERT_EQ(after[inventoryValueOffset(slot)], storeCount(parseCount(editor.row(slot).countText)));
        }
    }
}
