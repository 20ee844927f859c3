/*
 * Checks the chest page against the editor's stored chest: a test loads a save with chosen slots,
 * opens a page with Form_Load, acts on it, and compares what rows show with what slots hold. Row k
 * stands for slot PageBase + k. Counts are settled at different moments (opening, paging, choosing
 * an item, ValueCheck, Form_Unload), and the tests keep these apart.
 */
#include <gtest/gtest.h>

#include "ChestPage.h"
#include "EditorFixture.h"

using namespace SaveFileLayout;

namespace {

class ChestPageTest : public EditorFixture {
protected:
    // Loads a save whose chest holds the given slots; all others are Empty
    // with a count of 5.
    std::string loadChest(std::initializer_list<std::tuple<int, std::uint8_t, std::uint8_t>> slots) {
        Bytes save = makeSave(1);
        // The fill comes first so that the given slots overwrite it. Its count of 5 differs from
        // the 0 and 1 that opening and closing write to Empty slots, so a touched slot shows.
        for (int slot = 1; slot <= kChestSlots; ++slot) setChestSlot(save, slot, 0, 5);
        for (auto [slot, item, count] : slots) setChestSlot(save, slot, item, count);
        stored = save;
        return load(save);
    }

    // Reads the editor's own arrays by slot number, from 1, and not the page's rows, so that a
    // stored value can be told from a shown one.
    std::uint8_t item(int slot) const { return editor.module().ChestItem[slot]; }
    std::uint8_t count(int slot) const { return editor.module().ChestValue[slot]; }

    Bytes stored;
};

}  // namespace

TEST_F(ChestPageTest, OpeningShowsAndNormalisesTheFirstPage) {
    loadChest({{1, 12, 30}, {2, 11, 0}, {3, 47, 200}, {4, 1, 9}, {9, 1, 9}});
    ChestPage page(editor);
    page.Form_Load();
    EXPECT_FALSE(editor.form().enabled);
    EXPECT_EQ(page.PageBase, 1);
    EXPECT_FALSE(page.prevEnabled());
    EXPECT_TRUE(page.nextEnabled());

    // Opening settles counts by item: code 11 takes a count, so its 0 is raised to 1; code 1 takes
    // none, so its 9 becomes 1; Empty's 5 becomes 0. The 200 of code 47 stays, as opening does not
    // apply the upper limit of 127.
    struct Row {
        int item;
        const char* text;
        bool countEnabled;
        std::uint8_t stored;
    } expected[] = {
        {12, "30", true, 30}, {11, "1", true, 1}, {47, "200", true, 200},
        {1, "1", false, 1},   {0, "0", false, 0},
    };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(page.row(k).item, expected[k].item);
        EXPECT_EQ(page.row(k).countText, expected[k].text);
        EXPECT_EQ(page.row(k).countEnabled, expected[k].countEnabled);
        EXPECT_EQ(page.row(k).caption, "Item " + std::to_string(k + 1));
        EXPECT_EQ(page.row(k).entries.size(), 76u);
        EXPECT_EQ(count(k + 1), expected[k].stored);
    }
    EXPECT_EQ(count(9), 9) << "slots of other pages are untouched";
}

TEST_F(ChestPageTest, ClosingCommitsThePageOnDisplayOnly) {
    loadChest({{1, 12, 30}, {2, 11, 0}, {3, 47, 200}, {9, 47, 200}});
    ChestPage page(editor);
    page.Form_Load();
    page.Form_Unload();
    EXPECT_TRUE(editor.form().enabled);
    EXPECT_EQ(count(1), 30);
    EXPECT_EQ(count(2), 1);
    // Opening left 200 here; closing holds it to 127. Slot 9 has the same item and count but lies
    // on page 2, so it keeps 200.
    EXPECT_EQ(count(3), 127);
    EXPECT_EQ(count(4), 1) << "an Empty slot of the page on display stores 1";
    EXPECT_EQ(item(4), 0);
    EXPECT_EQ(count(9), 200);
    EXPECT_EQ(count(10), 5);
}

TEST_F(ChestPageTest, CountCheckOfTypedTexts) {
    // A leading number counts, so "5ab" gives 5; "&HF" is hexadecimal 15, and "1e5" is 100000,
    // held to 127. Halves round to the even number: 1.5 and 2.5 both store 2. A text within the
    // limits stays as typed ("007" stores 7); one outside is replaced by the limit.
    struct Case {
        const char* typed;
        const char* shown;
        std::uint8_t stored;
    } cases[] = {
        {"", "1", 1},        {"abc", "1", 1},     {"-5", "1", 1},      {"0", "1", 1},
        {".5", "1", 1},      {"0.5", "1", 1},     {"1", "1", 1},       {"127", "127", 127},
        {"128", "127", 127}, {"999", "127", 127}, {"1e5", "127", 127}, {"007", "007", 7},
        {"1.5", "1.5", 2},   {"2.5", "2.5", 2},   {"5ab", "5ab", 5},   {"&HF", "&HF", 15},
    };
    loadChest({{1, 12, 30}});
    ChestPage page(editor);
    page.Form_Load();
    for (const auto& c : cases) {
        page.setCountText(0, c.typed);
        page.ValueCheck(0);
        EXPECT_EQ(page.row(0).countText, c.shown) << '"' << c.typed << '"';
        EXPECT_EQ(count(1), c.stored) << '"' << c.typed << '"';
    }
}

TEST_F(ChestPageTest, ChoosingAnItemStoresItAtOnce) {
    loadChest({{1, 12, 30}, {2, 11, 0}});
    ChestPage page(editor);
    page.Form_Load();
    page.setRowItem(0, 0);
    EXPECT_EQ(item(1), 0);
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(page.row(0).countText, "0");
    page.setRowItem(0, 30);
    EXPECT_EQ(item(1), 30);
    EXPECT_EQ(count(1), 1);
    page.setRowItem(0, 13);
    EXPECT_EQ(page.row(0).countText, "1") << "the stored count, raised from 1";
    EXPECT_TRUE(page.row(0).countEnabled);
    EXPECT_EQ(count(1), 1);
    // The typed 44 never goes through ValueCheck, so slot 2 still holds the 1 that opening gave
    // it.
    page.setCountText(1, "44");
    page.setRowItem(1, 12);
    EXPECT_EQ(page.row(1).countText, "1") << "the rule reads the slot's count, not the field";
}

TEST_F(ChestPageTest, PagingWalksTheSixPagesAndMovesTheFocusAtTheEnds) {
    loadChest({});
    ChestPage page(editor);
    page.Form_Load();
    // 48 slots in pages of 8 give the bases 1 to 41. Reaching an end disables the button just
    // used, so the focus must move to the other one.
    const int bases[] = {9, 17, 25, 33, 41};
    for (int base : bases) {
        page.NextBut_Click();
        EXPECT_EQ(page.PageBase, base);
        EXPECT_TRUE(page.prevEnabled());
        EXPECT_EQ(page.nextEnabled(), base != 41);
        EXPECT_EQ(page.takeFocusRequest(), base == 41 ? ChestFocus::PrevBut : ChestFocus::None);
        EXPECT_EQ(page.row(0).caption, "Item " + std::to_string(base));
        EXPECT_EQ(page.row(7).caption, "Item " + std::to_string(base + 7));
    }
    page.NextBut_Click();
    EXPECT_EQ(page.PageBase, 41) << "Next on the last page does nothing";
    EXPECT_EQ(page.takeFocusRequest(), ChestFocus::None);

    for (int base : {33, 25, 17, 9, 1}) {
        page.PrevBut_Click();
        EXPECT_EQ(page.PageBase, base);
        EXPECT_TRUE(page.nextEnabled());
        EXPECT_EQ(page.prevEnabled(), base != 1);
        EXPECT_EQ(page.takeFocusRequest(), base == 1 ? ChestFocus::NextBut : ChestFocus::None);
    }
    page.PrevBut_Click();
    EXPECT_EQ(page.PageBase, 1);
}

TEST_F(ChestPageTest, PagingLeavesSlotsWhoseCodeTheRowAlreadyShowsAsStored) {
    // Row 0 shows Empty on pages 1 and 2; row 1 shows Clips on both.
    loadChest({{1, 0, 0}, {9, 0, 7}, {2, 11, 4}, {10, 11, 0}, {3, 5, 3}, {11, 1, 9}});
    ChestPage page(editor);
    page.Form_Load();
    // Slot 9 has the code row 0 already shows, so its 7 stays although the field reads 0; slot
    // 10's 0 is not raised either. Slot 11 brings code 1 in place of 5, so its 9 becomes 1.
    page.NextBut_Click();
    EXPECT_EQ(count(9), 7);
    EXPECT_EQ(page.row(0).countText, "0");
    EXPECT_EQ(count(10), 0);
    EXPECT_EQ(page.row(1).countText, "0");
    EXPECT_TRUE(page.row(1).countEnabled);
    EXPECT_EQ(count(11), 1) << "a changed code runs the rule";
    // Closing commits the fields that read 0, and the lower limit makes both counts 1.
    page.Form_Unload();
    EXPECT_EQ(count(9), 1);
    EXPECT_EQ(count(10), 1);
}

TEST_F(ChestPageTest, UnknownCodesKeepTheirBytesUntilTheUserChooses) {
    // Codes 80 and 255 lie outside the catalogue's 0..75. Opening, paging and closing must leave
    // their bytes alone, so even the 200 is not held to 127.
    const std::string path = loadChest({{1, 80, 3}, {9, 255, 200}});
    ChestPage page(editor);
    page.Form_Load();
    EXPECT_EQ(page.row(0).item, 80);
    EXPECT_EQ(page.row(0).countText, "3");
    EXPECT_FALSE(page.row(0).countEnabled);
    page.NextBut_Click();
    page.Form_Unload();
    EXPECT_EQ(item(1), 80);
    EXPECT_EQ(count(1), 3);
    EXPECT_EQ(item(9), 255);
    EXPECT_EQ(count(9), 200);

    ChestPage again(editor);
    again.Form_Load();
    // Code 2 takes a count and the stored 3 is within the limits, so the count survives the
    // choice.
    again.setRowItem(0, 2);
    EXPECT_EQ(item(1), 2);
    EXPECT_EQ(count(1), 3);
    again.Form_Unload();
}

TEST_F(ChestPageTest, EveryOpeningStartsAtSlot1AndShowsWhatUndoRestored) {
    loadChest({{1, 12, 30}});
    {
        ChestPage page(editor);
        page.Form_Load();
        // This is stored at once, which gives undo a change to take back. Closing on page 3 then
        // shows that the next opening does not resume there.
        page.setRowItem(0, 40);
        page.NextBut_Click();
        page.NextBut_Click();
        page.Form_Unload();
    }
    editor.UndoBut_Click();
    ChestPage page(editor);
    page.Form_Load();
    EXPECT_EQ(page.PageBase, 1);
    EXPECT_FALSE(page.prevEnabled());
    EXPECT_EQ(page.row(0).item, 12);
    EXPECT_EQ(page.row(0).countText, "30");
}

// A count held to its limits is told to screen readers with the slot's row
// and the count it now has; a count within them is not.
TEST_F(ChestPageTest, ACountHeldToItsLimitsIsTold) {
    const struct {
        const char* typed;
        const char* told;
    } cases[] = {{"200", "Item 10 count held to 127"},
                 {"0", "Item 10 count held to 1"},
                 {"abc", "Item 10 count held to 1"},
                 {"50", ""}};
    loadChest({{10, 12, 30}});
    ChestPage page(editor);
    page.Form_Load();
    // Page 2 starts at slot 9, so row 1 is slot 10: the message must name the slot, not the row.
    page.NextBut_Click();
    for (const auto& c : cases) {
        page.setCountText(1, c.typed);
        page.ValueCheck(1);
        EXPECT_EQ(page.takeResult(), c.told) << '"' << c.typed << '"';
    }
}
