// The chest window, driven with the keys and clicks a user gives: its
// properties and layout, the Tab order, paging and the focus at each end,
// editing, every way of closing it, each ending with a Save and a check of
// the whole file, and the modal loop that "Items in chest" runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExpectedTexts.h"
#include "ItemCatalogue.h"
#include "ItemList.h"
#include "SaveFileLayout.h"
#include "ScreenReaderService.h"
#include "WideText.h"
#include "WindowCases.h"
#include "WindowTestSupport.h"
#include "WindowsApi.h"

using namespace SaveFileLayout;
using namespace WindowSaves;

namespace {

// Whether a move loop started: a timer that only a loop other than the
// test's own can run, which ends the loop it finds itself in.
bool startsAMoveLoop(const std::function<void()>& step) {
    static bool ran;
    ran = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR, DWORD) {
        ran = true;
        ReleaseCapture();
        keybd_event(VK_ESCAPE, 0, 0, 0);
        keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    });
    step();
    KillTimer(nullptr, timer);
    return ran;
}

}  // namespace

TEST(Form2, HasTheWindowsPropertiesAsDrawn) {
    ChestWindow window(chestSave());
    Form2& chest = window.open();
    const HWND hwnd = chest.handle();
    const HWND owner = window.main.window.handle();
    const ExpectedLayout::Window drawn = ExpectedLayout::chestWindow();
    const int dpi = static_cast<int>(GetDpiForWindow(hwnd));

    EXPECT_EQ(windowText(hwnd), L"Quorvane V2.0 (Chest)");
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    // Owned by the main window, so out of the task bar; no icon of its own.
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner);
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);

    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, MulDiv(drawn.clientWidth, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(drawn.clientHeight, dpi, 1440));
    RECT box{}, ownerBox{};
    GetWindowRect(hwnd, &box);
    GetWindowRect(owner, &ownerBox);
    EXPECT_LE(std::abs((box.left + box.right) - (ownerBox.left + ownerBox.right)), 2);
    EXPECT_LE(std::abs((box.top + box.bottom) - (ownerBox.top + ownerBox.bottom)), 2);

    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(window.focused(), "ChestItemL_0");
    for (int row = 0; row < kChestRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(SendMessageW(window.list(row), CB_GETCOUNT, 0, 0), 76);
        EXPECT_EQ(SendMessageW(window.count(row), EM_GETLIMITTEXT, 0, 0), 3);
    }
    EXPECT_FALSE(IsWindowEnabled(window.get("PrevBut")));
    EXPECT_TRUE(IsWindowEnabled(window.get("NextBut")));
    // While the chest is open the main window takes no input.
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST(Form2, CannotBeMovedByTheUser) {
    ChestWindow window(chestSave());
    const HWND hwnd = window.open().handle();
    RECT before{};
    GetWindowRect(hwnd, &before);

    EXPECT_EQ(GetMenuState(GetSystemMenu(hwnd, FALSE), SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1))
        << "the window menu offers Move";
    // Dragging the caption asks for SC_MOVE with the caption's hit code.
    EXPECT_FALSE(startsAMoveLoop([hwnd] { SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0); }));
    EXPECT_FALSE(startsAMoveLoop([hwnd] { SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE, 0); }));
    RECT after{};
    GetWindowRect(hwnd, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(window.isOpen());
}

TEST(Form2, PlacesEveryControlAsDrawnAtTheWindowsResolution) {
    ChestWindow window(chestSave());
    Form2& chest = window.open();
    const ExpectedLayout::Window drawn = ExpectedLayout::chestWindow();
    const int dpi = static_cast<int>(GetDpiForWindow(chest.handle()));

    for (const ExpectedLayout::Control& control : drawn.controls) {
        SCOPED_TRACE(control.name + " at " + std::to_string(dpi) + " dpi");
        const HWND hwnd = window.get(control.name);
        expectPlacedAsDrawn(hwnd, drawn, control, dpi);
        if (!control.caption.empty()) {
            EXPECT_EQ(utf8Text(hwnd), control.caption);
        }
    }
    for (int row = 0; row < kChestRows; ++row) {
        SCOPED_TRACE(row);
        expectListOpensInFull(window.list(row));
    }
}

// On every kind of page: the first as opened, a middle one, the last, and
// the first again, paged by keyboard.
TEST(Form2, TabFollowsTheDrawnOrderPassingOverDisabledControls) {
    for (const WindowCases::ChestFocusCase& c : WindowCases::kChestFocusOrders) {
        SCOPED_TRACE(c.name);
        ChestWindow window(chestSave());
        window.open();
        for (const std::string& name : c.paging) {
            SetFocus(window.get(name));
            pressKey(VK_SPACE);
        }

        // The drawn order of the controls enabled now, from the focused one.
        std::vector<std::string> drawn;
        for (const std::string& name : ExpectedLayout::chestWindowTabOrder())
            if (IsWindowEnabled(window.get(name))) drawn.push_back(name);
        const auto focused = std::find(drawn.begin(), drawn.end(), window.focused());
        ASSERT_NE(focused, drawn.end()) << window.focused() << " has the focus";
        std::rotate(drawn.begin(), focused, drawn.end());
        drawn.push_back(drawn.front());
        EXPECT_EQ(drawn, c.order) << "the drawn order of the controls enabled now";

        std::vector<std::string> visited{window.focused()};
        while (visited.size() < c.order.size()) {
            pressKey(VK_TAB);
            visited.push_back(window.focused());
        }
        EXPECT_EQ(visited, c.order);
    }
}

TEST(Form2, PagesThroughTheChestAndMovesTheFocusAtEachEnd) {
    const ScreenReaderService service;
    ChestWindow window(chestSave());
    window.open();

    // Screen readers call each row by the slot it shows.
    // and the page turn buttons by the page, which is what they tell as the
    // page turns under them.
    const auto expectRowsNamedFrom = [&](int firstSlot) {
        for (int row = 0; row < kChestRows; ++row) {
            const std::wstring caption = L"Item " + std::to_wstring(firstSlot + row);
            EXPECT_EQ(service.nameOf(window.list(row)), caption);
            EXPECT_EQ(service.nameOf(window.count(row)), caption + L" count");
        }
        const std::wstring page =
            L"Items " + std::to_wstring(firstSlot) + L" to " + std::to_wstring(firstSlot + kChestRows - 1);
        EXPECT_EQ(service.descriptionOf(window.get("PrevBut")), page);
        EXPECT_EQ(service.descriptionOf(window.get("NextBut")), page);
    };
    expectRowsNamedFrom(1);
    for (int firstSlot : {9, 17, 25, 33, 41}) {
        SCOPED_TRACE(firstSlot);
        click(window.get("NextBut"));
        EXPECT_EQ(utf8Text(window.caption(0)), "Item " + std::to_string(firstSlot));
        EXPECT_EQ(utf8Text(window.caption(7)), "Item " + std::to_string(firstSlot + 7));
        EXPECT_TRUE(IsWindowEnabled(window.get("PrevBut")));
        expectRowsNamedFrom(firstSlot);
    }
    EXPECT_EQ(service.valueOf(window.list(3)), std::nullopt) << "slot 44 holds an item of the catalogue";
    EXPECT_FALSE(IsWindowEnabled(window.get("NextBut")));
    EXPECT_EQ(window.focused(), "PrevBut");

    // Space on the focused button pages like a click.
    pressKey(VK_SPACE);
    EXPECT_EQ(utf8Text(window.caption(0)), "Item 33");
    for (int k = 0; k < 4; ++k) click(window.get("PrevBut"));
    EXPECT_EQ(utf8Text(window.caption(0)), "Item 1");
    EXPECT_FALSE(IsWindowEnabled(window.get("PrevBut")));
    EXPECT_EQ(window.focused(), "NextBut");

    // Enter on the focused button pages as well.
    pressKey(VK_RETURN);
    EXPECT_EQ(utf8Text(window.caption(0)), "Item 9");

    // Closed on a later page, the window opens again on the first.
    window.chest->close();
    window.open();
    EXPECT_EQ(utf8Text(window.caption(0)), "Item 1");
    EXPECT_FALSE(IsWindowEnabled(window.get("PrevBut")));
}

namespace {

// Of this file alone: the main window's tests have a CloseCase of another kind.
struct CloseCase {
    const char* name;
    std::function<void(ChestWindow&)> close;
};

// A way of closing that both editions have, taken as a user of Windows
// takes it.
void closeTheSharedWay(const WindowCases::ChestClosingCase& way, ChestWindow& window) {
    if (way.escapeIn) {
        SetFocus(window.get(way.escapeIn));
        if (way.shifted) {
            pressKey(VK_ESCAPE, {VK_SHIFT});
        } else {
            pressKey(VK_ESCAPE);
        }
    } else {
        SendMessageW(window.chest->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

}  // namespace

TEST(Form2, EveryWayOfClosingCommitsThePageOnDisplay) {
    std::vector<CloseCase> cases;
    for (const WindowCases::ChestClosingCase& way : WindowCases::kChestClosings)
        cases.push_back({way.name, [&way](ChestWindow& window) { closeTheSharedWay(way, window); }});
    // And the ways of Windows alone.
    cases.push_back({"Alt+F4", [](ChestWindow&) { pressKey(VK_F4, {VK_MENU}); }});
    cases.push_back(
        {"WM_CLOSE", [](ChestWindow& window) { SendMessageW(window.chest->handle(), WM_CLOSE, 0, 0); }});
    cases.push_back({"the window's end", [](ChestWindow& window) { window.chest.reset(); }});
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChestWindow window(chestSave());
        window.open();
        click(window.get("NextBut"));
        EXPECT_EQ(windowText(window.count(3)), L"200");
        typeInto(window.count(3), L"50");

        // The main window is enabled again before the chest window goes.
        std::optional<bool> ownerEnabledOnDestroy;
        const HWND owner = window.main.window.handle();
        SetWindowSubclass(
            window.chest->handle(),
            [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) -> LRESULT {
                auto& seen = *reinterpret_cast<std::pair<HWND, std::optional<bool>*>*>(data);
                if (message == WM_DESTROY) *seen.second = IsWindowEnabled(seen.first) != FALSE;
                return DefSubclassProc(hwnd, message, wParam, lParam);
            },
            1,
            reinterpret_cast<DWORD_PTR>(
                new std::pair<HWND, std::optional<bool>*>(owner, &ownerEnabledOnDestroy)));

        c.close(window);
        EXPECT_FALSE(window.isOpen());
        EXPECT_EQ(ownerEnabledOnDestroy, std::optional<bool>(true));
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowEnabled(window.main.list(0)));
        EXPECT_EQ(GetActiveWindow(), owner);

        // The page on display is committed: the typed count is stored,
        // Empty slots store 1.
        EXPECT_TRUE(sameBytes(window.saved(), WindowCases::afterClosing()));
    }
}

TEST(Form2, EditsReachTheChestAndACountIsCheckedBeforePaging) {
    ChestWindow window(chestSave());
    window.open();

    // Row 5 (slot 6): the closed list takes each key as a choice, from
    // Empty down to Knife and on to Baretta.
    SetFocus(window.list(5));
    pressKey(VK_DOWN);
    EXPECT_EQ(windowText(window.count(5)), L"1");
    EXPECT_FALSE(IsWindowEnabled(window.count(5)));
    pressKey(VK_DOWN);
    EXPECT_EQ(selectionOf(window.list(5)), kBaretta);
    EXPECT_TRUE(IsWindowEnabled(window.count(5)));

    // Clicking Next while a count field has the focus checks the count
    // first, then pages.
    typeInto(window.count(0), L"300");
    click(window.get("NextBut"));
    EXPECT_EQ(utf8Text(window.caption(0)), "Item 9");
    click(window.get("PrevBut"));
    EXPECT_EQ(windowText(window.count(0)), L"127");

    pressKey(VK_ESCAPE);
    EXPECT_FALSE(window.isOpen());

    Bytes expected = afterOpening();
    setChestSlot(expected, 1, kBaretta, 127);
    setChestSlot(expected, 6, kBaretta, 1);
    committedEmpty(expected, 1, {1, 3, 6});
    EXPECT_TRUE(sameBytes(window.saved(), expected));
}

// A press that leaves the focus in the count field (a screen reader's, or a
// program's that sends the button's command) pages all the same: the
// field's check runs first and stores the count of the page it was typed
// on, and only there.
TEST(Form2, ACountIsCheckedBeforeAPressThatLeavesTheFocusInItsField) {
    const struct Case {
        const char* button;
        int row;
        const wchar_t* typed;
        int slot;
        int stored;
    } cases[] = {
        {"NextBut", 0, L"300", 1, 127},
        {"PrevBut", 3, L"55", 12, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ChestWindow window(chestSave());
        window.open();
        const bool forward = std::string(c.button) == "NextBut";
        if (!forward) click(window.get("NextBut"));
        const std::string firstCaption = "Item " + std::to_string(c.slot - c.row);

        typeInto(window.count(c.row), c.typed);
        ASSERT_EQ(GetFocus(), window.count(c.row));
        const HWND button = window.get(c.button);
        SendMessageW(window.chest->handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        pumpMessages();
        ASSERT_NE(utf8Text(window.caption(0)), firstCaption) << "the press did not page";

        const ChestArray& counts = window.main.window.editor().module().ChestValue;
        EXPECT_EQ(int{counts[c.slot]}, c.stored) << "the count typed was not checked before the page turned";
        // On the new page the row is an Empty slot, whose field the page
        // change disabled: no check runs there.
        EXPECT_EQ(int{counts[forward ? c.slot + 8 : c.slot - 8]}, 0);
        click(window.get(forward ? "PrevBut" : "NextBut"));
        EXPECT_EQ(utf8Text(window.caption(0)), firstCaption);
        EXPECT_EQ(windowText(window.count(c.row)), std::to_wstring(c.stored));
    }
}

// Escape in an open list closes the list only, which chooses nothing; the
// next Escape closes the window.
TEST(Form2, EscapeInAnOpenListClosesTheListFirst) {
    ChestWindow window(chestSave());
    window.open();
    SetCursorPos(0, 0);

    pressKey(VK_F4);
    ASSERT_TRUE(SendMessageW(window.list(0), CB_GETDROPPEDSTATE, 0, 0));
    pressKey(VK_DOWN);
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(window.isOpen());
    EXPECT_FALSE(SendMessageW(window.list(0), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(selectionOf(window.list(0)), kBaretta);
    EXPECT_EQ(window.chest->page().row(0).item, kBaretta);

    pressKey(VK_ESCAPE);
    EXPECT_FALSE(window.isOpen());
    Bytes expected = afterOpening();
    committedEmpty(expected, 1, {1, 3});
    EXPECT_TRUE(sameBytes(window.saved(), expected));
}

TEST(Form2, AnUnknownItemIsKept) {
    const ScreenReaderService service;
    ChestWindow window(chestSave());
    window.open();
    click(window.get("NextBut"));
    click(window.get("NextBut"));

    const HWND list = window.list(3);
    EXPECT_EQ(utf8Text(window.caption(3)), "Item 20");
    EXPECT_EQ(selectionOf(list), -1);
    EXPECT_EQ(toUtf8(selectionText(list, window.chest->page().row(3).item)), ExpectedTexts::kUnknownItem80);
    EXPECT_EQ(service.valueOf(list), toWide(ExpectedTexts::kUnknownItem80));
    EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 76);
    EXPECT_EQ(windowText(window.count(3)), L"9");
    EXPECT_FALSE(IsWindowEnabled(window.count(3)));

    pressKey(VK_ESCAPE);
    Bytes expected = afterOpening();
    committedEmpty(expected, 17, {20});
    EXPECT_TRUE(sameBytes(window.saved(), expected));
}

// A request to end the program that arrives while the chest window's loop
// runs closes the chest window, which commits its page, and reaches the
// main window's loop.
TEST(Form2, TheModalLoopPassesARequestToEndOn) {
    MainWindow main;
    const SaveOnDisk save(chestSave());
    main.load(save);

    const auto endTheLoop = [](HWND) { PostQuitMessage(3); };
    const WhenShown whenShown(L"QuorvaneForm2", endTheLoop, false);
    click(main.get("ChestBut"));

    EXPECT_TRUE(whenShown.ran());
    EXPECT_EQ(takeQuitRequest(), std::optional<int>(3));
    EXPECT_TRUE(IsWindowEnabled(main.window.handle()));
    main.save();
    Bytes expected = afterOpening();
    committedEmpty(expected, 1, {1, 3});
    EXPECT_TRUE(sameBytes(save.bytes(), expected));
}
