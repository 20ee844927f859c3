/*
 * Builds save files out of random bytes and plays random user actions on an editor, checking after
 * the actions that matter that the editor's state and the file agree. A session draws one action
 * at a time, logs it, and hands typing, the chest window, saving and loading to their own steps.
 * Each step answers with an assertion result; the first failure ends the session and has the log
 * of actions appended to it. Every save is compared with the bytes held in loaded_, so the file
 * must be loaded in the editor before a session is played.
 */
#include "RandomSession.h"

#include <algorithm>
#include <iterator>

#include "ChestPage.h"
#include "CountText.h"

using namespace SaveFileLayout;

namespace {

// Gives 0 to n - 1. n must be above zero: zero would divide by zero, and a negative n would turn
// into a huge unsigned divisor.
int pick(std::mt19937_64& random, int n) {
    return static_cast<int>(random() % static_cast<std::uint64_t>(n));
}

// Four draws in five land on a border value, which plain random bytes would seldom hit; the fifth
// takes any byte.
std::uint8_t randomCount(std::mt19937_64& random) {
    switch (pick(random, 5)) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            // Either the highest count the check accepts or the one just above it.
            return static_cast<std::uint8_t>(kTopCount + pick(random, 2));
        case 3:
            return 255;
        default:
            return static_cast<std::uint8_t>(pick(random, 256));
    }
}

std::uint8_t randomItem(std::mt19937_64& random) {
    // Seven draws in eight take a catalogue code; the eighth takes any byte, in the catalogue or
    // not.
    return static_cast<std::uint8_t>(pick(random, 8) ? pick(random, kCatalogueSize) : pick(random, 256));
}

// What a user may type into a count field: the texts whose reading matters,
// and short random junk.
std::string randomText(std::mt19937_64& random) {
    // Neighbours are here on purpose: 1.5 and 2.5 both round to 2 when halves go to even, but to 2
    // and 3 when halves go up, and 127.4 and 127.5 lie on either side of a rounding step.
    static const char* const kNotable[] = {
        "",    "0",        "1",        "5",     "127",   "128",   "255",  "256", "999",  "1.5",
        "2.5", ".5",       "0.5",      "-5",    "-0",    "abc",   "5ab",  "&HF", "&hff", "&O7",
        "1e5", "1D2",      "1e999",    " 4 2",  "\t7\n", "+12",   ".",    "-",   "e5",   "0x1",
        "1,5", "\xd9\xa1", "\xc3\xa9", "126.5", "127.4", "127.5", "0.49", "&H",
    };
    if (pick(random, 2)) return kNotable[pick(random, static_cast<int>(std::size(kNotable)))];
    static const char kAlphabet[] = "0123456789+-.eEdD&HhOo x\t\n,";
    std::string text;
    // The length is drawn once, 0 to 3 characters, so junk can be empty too. The - 1 keeps the
    // string's closing zero byte out of the draw.
    for (int n = pick(random, 4); n > 0; --n) text.push_back(kAlphabet[pick(random, sizeof kAlphabet - 1)]);
    return text;
}

// Tabs and line breaks are escaped so that each logged action stays on one line; other bytes pass
// through as they are.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// Judges the byte that would be stored, not the number itself, so a fraction counts as what
// storeCount makes of it. Both limits are inside the range.
bool heldByTheCountCheck(double count) {
    const std::uint8_t stored = storeCount(count);
    return stored >= kLowestCount && stored <= kTopCount;
}

// The runs of offsets that Save must not write, from writableOffsets, so
// that each run is compared whole.
const std::vector<std::pair<std::size_t, std::size_t>>& untouchedRuns(std::uint8_t character) {
    static const auto runsOf = [](std::uint8_t c) {
        const auto writable = writableOffsets(c);
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        // Runs are half-open. If only offset 2 of four is writable, the first round yields 0 to 2,
        // the next starts at 3 and yields 3 to 4, and begin becomes 5, which ends the loop.
        for (std::size_t begin = 0; begin < writable.size();) {
            std::size_t end = begin;
            while (end < writable.size() && !writable[end]) ++end;
            // Empty when begin is itself writable, as happens between neighbouring writable
            // offsets.
            if (end > begin) runs.emplace_back(begin, end);
            begin = end + 1;
        }
        return runs;
    };
    // Worked out once and kept. The runs for 1 serve every character that isChris turns down, so
    // writableOffsets has to answer alike for all of those.
    static const std::vector<std::pair<std::size_t, std::size_t>> chris = runsOf(0), jill = runsOf(1);
    return isChris(character) ? chris : jill;
}

}  // namespace

// Starts from noise, so that bytes the editor does not know are random too, then lays valid fields
// over it. The noise must come first or it would wipe them out, and the character must be known
// before the health, whose range depends on it.
Bytes randomSave(std::mt19937_64& random) {
    Bytes save(kFileSize);
    for (std::size_t offset = 0; offset < save.size(); offset += 8) {
        const std::uint64_t word = random();
        // The second condition cuts the last word short: 2690 bytes are 336 words of 8 and 2 bytes
        // more. Shifting gives the same bytes on machines of either byte order.
        for (std::size_t k = 0; k < 8 && offset + k < save.size(); ++k)
            save[offset + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    std::copy(kSignatureBytes.begin(), kSignatureBytes.end(), save.begin());
    // Half the saves get character 0, the others 1 to 255.
    const auto character = static_cast<std::uint8_t>(pick(random, 2) ? 0 : 1 + pick(random, 255));
    save[kCharacterOffset] = character;
    // Three in four lie between 0 and the character's maximum, both included; the rest may be any
    // byte and so can exceed it.
    save[kHealthOffset] = static_cast<std::uint8_t>(pick(random, 4) ? pick(random, healthMax(character) + 1)
                                                                    : pick(random, 256));
    // Chest slots count from 1, inventory slots from 0.
    for (int slot = 1; slot <= kChestSlots; ++slot)
        setChestSlot(save, slot, randomItem(random), randomCount(random));
    for (int slot = 0; slot < kInventorySlots; ++slot)
        setInventorySlot(save, slot, randomItem(random), randomCount(random));
    return save;
}

::testing::AssertionResult savedAsShown(const Editor& editor, const Bytes& loaded, const Bytes& saved) {
    // Comes first because all the checks below index the saved bytes without testing the length
    // again.
    if (saved.size() != kFileSize)
        return ::testing::AssertionFailure() << "the saved file is " << saved.size() << " bytes long";
    const std::uint8_t character = loaded[kCharacterOffset];
    for (auto [begin, end] : untouchedRuns(character)) {
        const auto first = saved.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = saved.begin() + static_cast<std::ptrdiff_t>(end);
        const auto from = loaded.begin() + static_cast<std::ptrdiff_t>(begin);
        if (std::equal(first, last, from)) continue;
        // Counted from the start of the file, not of the run, so the same offset also finds the
        // loaded byte.
        const auto offset = std::mismatch(first, last, from).first - saved.begin();
        return ::testing::AssertionFailure()
               << "offset " << offset << ", which Save must not write, went from " << int(loaded[offset])
               << " to " << int(saved[offset]);
    }

    // From here on differences are gathered instead of returned at once, so one failure names
    // every field that is wrong; ok records whether there was one.
    auto failure = ::testing::AssertionFailure();
    bool ok = true;
    const auto check = [&](std::uint64_t offset, int shown, const std::string& what) {
        if (saved[offset] == shown) return;
        ok = false;
        failure << what << " at offset " << offset << " holds " << int(saved[offset])
                << " but the editor shows " << shown << "; ";
    };
    check(kHealthOffset, editor.form().Health.value, "health");
    for (int slot = 1; slot <= kChestSlots; ++slot) {
        check(chestItemOffset(slot), editor.module().ChestItem[slot], "chest item " + std::to_string(slot));
        check(chestValueOffset(slot), editor.module().ChestValue[slot],
              "chest count " + std::to_string(slot));
    }
    for (int slot = 0; slot < inventorySlotsInUse(character); ++slot) {
        const InventoryRow& row = editor.row(slot);
        check(inventoryItemOffset(slot), row.item, "row item " + std::to_string(slot));
        const double count = parseCount(row.countText);
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // reported as well.
        if (!(count >= 0 && count <= 255)) {
            ok = false;
            failure << "row " << slot << " holds the count text " << quoted(row.countText)
                    << ", which is no byte; ";
        }
        check(inventoryValueOffset(slot), storeCount(count), "row count " + std::to_string(slot));
    }
    return ok ? ::testing::AssertionSuccess() : failure;
}

::testing::AssertionResult RandomSession::play(std::mt19937_64& random, int actions) {
    played_.clear();
    auto outcome = ::testing::AssertionSuccess();
    // An action that finds its control disabled does nothing but still counts as one of the
    // actions.
    for (int n = 0; n < actions && outcome; ++n) outcome = step(random);
    // Ends on a confirmed Save, so that edits made after the last random Save are compared with
    // the file too.
    if (outcome) {
        played_.push_back("final Save");
        outcome = save(true);
    }
    if (outcome) return outcome;
    outcome << "\nactions played:";
    for (const auto& action : played_) outcome << "\n  " << action;
    return outcome;
}

::testing::AssertionResult RandomSession::step(std::mt19937_64& random) {
    const Form1State& form = editor_.form();
    const int row = pick(random, kInventorySlots);
    // The number of labels sets the odds: choosing an item and typing a count get 4 in 20 each,
    // the chest window 3, loading again 1. Controls that are disabled are left alone, since a user
    // could not work them.
    switch (pick(random, 20)) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (form.rows[row].enabled) {
                const int code = pick(random, kCatalogueSize);
                played_.push_back("row " + std::to_string(row) + ": choose item " + std::to_string(code));
                editor_.setSlotItem(row, code);
            }
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            return typeCount(random);
        case 8:
            // Leaves the field without typing, so the check runs on whatever count is already
            // there.
            if (form.rows[row].countEnabled) {
                played_.push_back("row " + std::to_string(row) + ": leave the count field");
                editor_.Value1_LostFocus(row);
            }
            break;
        case 9:
        case 10:
            if (form.Health.enabled) {
                // The slider's maximum is itself a position, hence the + 1.
                const int health = pick(random, form.Health.maximum + 1);
                played_.push_back("move the health slider to " + std::to_string(health));
                editor_.setHealthValue(health);
            }
            break;
        case 11:
            played_.push_back("Maximize");
            editor_.MaxBut_Click();
            break;
        case 12:
            played_.push_back("Undo");
            editor_.UndoBut_Click();
            break;
        case 13:
        case 14:
        case 15:
            return chestWindow(random);
        case 16:
        case 17:
            return save(true);
        case 18:
            return save(false);
        case 19:
            return reload();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RandomSession::typeCount(std::mt19937_64& random) {
    const int row = pick(random, kInventorySlots);
    if (!editor_.row(row).countEnabled) return ::testing::AssertionSuccess();
    const std::string text = randomText(random);
    played_.push_back("row " + std::to_string(row) + ": type " + quoted(text) + " and leave the field");
    editor_.setCountText(row, text);
    editor_.Value1_LostFocus(row);
    // Reads the row back after the field is left: whatever was typed, the text now there must give
    // a count within the limits.
    if (heldByTheCountCheck(parseCount(editor_.row(row).countText))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the count check left row " << row << " at " << quoted(editor_.row(row).countText);
}

::testing::AssertionResult RandomSession::chestWindow(std::mt19937_64& random) {
    if (!editor_.form().chestButEnabled) return ::testing::AssertionSuccess();
    played_.push_back("open the chest");
    ChestPage page(editor_);
    page.Form_Load();
    // The chest window has to disable the main window while it is open and enable it again on
    // closing; both halves are checked.
    if (editor_.form().enabled) return ::testing::AssertionFailure() << "the main window stays enabled";
    const Module1& module = editor_.module();
    bool escaped = false;
    // Up to 15 actions; with none the chest is just opened and closed.
    for (int n = pick(random, 16); n > 0 && !escaped; --n) {
        const int k = pick(random, kChestRows);
        // Worked out anew each round, because turning the page moves PageBase and the same row
        // then shows another slot.
        const int slot = page.PageBase + k;
        const std::string where = "chest row " + std::to_string(k) + " (slot " + std::to_string(slot) + "): ";
        switch (pick(random, 6)) {
            case 0:
            case 1: {
                const int code = pick(random, kCatalogueSize);
                played_.push_back(where + "choose item " + std::to_string(code));
                page.setRowItem(k, code);
                // A chosen item must reach the module right away, not when the window closes.
                if (module.ChestItem[slot] != code)
                    return ::testing::AssertionFailure() << "the chosen item was not stored at once";
                break;
            }
            case 2: {
                if (!page.row(k).countEnabled) break;
                const std::string text = randomText(random);
                page.setCountText(k, text);
                // One typing in five ends with Escape: the count check is skipped and the loop
                // stops, so the window closes over a text that was never checked. The test after
                // Form_Unload covers what that leaves behind.
                escaped = pick(random, 5) == 0;
                played_.push_back(where + "type " + quoted(text) +
                                  (escaped ? " and press Escape" : " and leave"));
                if (!escaped) page.ValueCheck(k);
                if (!escaped && !heldByTheCountCheck(module.ChestValue[slot]))
                    return ::testing::AssertionFailure()
                           << "the chest count check stored " << int(module.ChestValue[slot]);
                break;
            }
            case 3:
                if (page.nextEnabled()) {
                    played_.push_back("next chest page");
                    page.NextBut_Click();
                }
                break;
            case 4:
                if (page.prevEnabled()) {
                    played_.push_back("previous chest page");
                    page.PrevBut_Click();
                }
                break;
            case 5:
                if (page.row(k).countEnabled) {
                    played_.push_back(where + "leave the count field");
                    page.ValueCheck(k);
                }
                break;
        }
    }
    played_.push_back("close the chest");
    page.Form_Unload();
    if (!editor_.form().enabled) return ::testing::AssertionFailure() << "the main window stays disabled";
    // Looks at the rows of the page shown at closing. A slot whose item is not in the catalogue
    // may keep any count, so it is passed over.
    for (int k = 0; k < kChestRows; ++k) {
        const int slot = page.PageBase + k;
        if (isCatalogueItem(module.ChestItem[slot]) && !heldByTheCountCheck(module.ChestValue[slot]))
            return ::testing::AssertionFailure()
                   << "closing the chest left slot " << slot << " at " << int(module.ChestValue[slot]);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RandomSession::save(bool confirm) {
    played_.push_back(confirm ? "Save" : "Save, then Cancel");
    const Bytes before = readFile_();
    // Copies, to be compared with the state after the Save.
    const Module1 module = editor_.module();
    const Form1State form = editor_.form();
    dialogs_.messages.clear();
    // Replaces any leftover answers with exactly one, for the single question Save may ask.
    dialogs_.messageAnswers.assign(1, confirm ? kAnswerOk : kAnswerCancel);
    editor_.SaveBut_Click();
    // The question's text is the bare path. A Save that fails adds a second message and so ends
    // here, with both texts in the failure.
    if (dialogs_.messages.size() != 1 || dialogs_.messages[0].text != path_) {
        auto failure = ::testing::AssertionFailure() << "Save asked nothing or more than its question:";
        for (const auto& message : dialogs_.messages) failure << " \"" << message.text << "\"";
        return failure;
    }
    if (!(editor_.module() == module && editor_.form() == form))
        return ::testing::AssertionFailure() << "Save changed the editor's state";
    const Bytes after = readFile_();
    if (!confirm) return sameBytes(after, before) << " after a cancelled Save";
    // Compared with the bytes first loaded, not with those just before this Save, so a stray write
    // cannot hide behind an earlier one.
    return savedAsShown(editor_, loaded_, after);
}

::testing::AssertionResult RandomSession::reload() {
    // Edits not yet saved are dropped by this Load, so the editor is compared with the file as it
    // is now, not with loaded_.
    played_.push_back("Load the file again");
    dialogs_.messages.clear();
    dialogs_.choose(path_);
    editor_.LoadBut_Click();
    if (!dialogs_.messages.empty())
        return ::testing::AssertionFailure() << "the second Load said: " << dialogs_.messages[0].text;
    const Bytes file = readFile_();
    const Module1& module = editor_.module();
    const Form1State& form = editor_.form();
    bool shown = module.GameFile == path_ && form.Health.value == file[kHealthOffset];
    for (int slot = 1; slot <= kChestSlots; ++slot)
        shown = shown && module.ChestItem[slot] == file[chestItemOffset(slot)] &&
                module.ChestValue[slot] == file[chestValueOffset(slot)];
    // Stricter than the check after a Save: the count text must be exactly what renderCount makes
    // of the byte, not just a text that parses to it.
    for (int slot = 0; slot < inventorySlotsInUse(file[kCharacterOffset]); ++slot)
        shown = shown && form.rows[slot].item == file[inventoryItemOffset(slot)] &&
                form.rows[slot].countText == renderCount(file[inventoryValueOffset(slot)]);
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the second Load does not show what the file holds";
}
