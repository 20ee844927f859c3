// The main window, driven with the keys and clicks a user gives: its
// start-up state and properties, loading and saving through its buttons
// with the bytes on disk checked whole, the item lists and count fields,
// the keyboard of a dialog, the messages it asks for, the chest window it
// opens, and closing it.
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

std::wstring entryText(HWND list, int index) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    return text;
}

std::wstring tooltipOf(HWND window, HWND control) {
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{window};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            wchar_t name[64]{};
            GetClassNameW(candidate, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(candidate, GW_OWNER) == search.owner)
                search.found = candidate;
            return search.found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) return L"(no tooltip)";
    wchar_t text[128]{};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageW(search.found, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// The names the Tab key visits, starting with the focused control.
std::vector<std::string> tabThrough(MainWindow& main, std::size_t count,
                                    std::initializer_list<WORD> modifiers = {}) {
    std::vector<std::string> visited{main.focused()};
    while (visited.size() < count) {
        pressKey(VK_TAB, modifiers);
        visited.push_back(main.focused());
    }
    return visited;
}

}  // namespace

TEST(Form1, HasTheWindowsPropertiesAsDrawn) {
    MainWindow main;
    const HWND window = main.window.handle();
    const ExpectedLayout::Window drawn = ExpectedLayout::mainWindow();
    const int dpi = static_cast<int>(GetDpiForWindow(window));

    EXPECT_EQ(windowText(window), L"Quorvane V2.0 ");
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the border lets the user resize the window";
    // In the task bar: a window of its own, owned by none.
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, MulDiv(drawn.clientWidth, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(drawn.clientHeight, dpi, 1440));

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT box{};
    GetWindowRect(window, &box);
    // Centred on the work area, which only a window that fits it can be.
    ASSERT_LE(box.bottom - box.top, monitor.rcWork.bottom - monitor.rcWork.top)
        << "the screen is too small for the check of the centring";
    ASSERT_LE(box.right - box.left, monitor.rcWork.right - monitor.rcWork.left)
        << "the screen is too small for the check of the centring";
    EXPECT_LE(std::abs((box.left + box.right) - (monitor.rcWork.left + monitor.rcWork.right)), 2);
    EXPECT_LE(std::abs((box.top + box.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom)), 2);

    // The manifest took effect: the controls are the common controls of
    // version 6, which come from the side-by-side store. (Its resolution
    // awareness cannot be seen here: Wine makes every program per-monitor
    // aware, whatever its manifest says.)
    std::wstring controls(MAX_PATH, L'\0');
    controls.resize(GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), controls.data(), MAX_PATH));
    CharLowerW(controls.data());
    EXPECT_NE(controls.find(L"\\winsxs\\"), std::wstring::npos) << toUtf8(controls);

    EXPECT_EQ(main.focused(), "LoadBut");
    EXPECT_EQ(toUtf8(tooltipOf(window, main.get("Health"))), ExpectedTexts::kHealthTooltip);
    for (const char* name : {"LoadBut", "MaxBut", "UndoBut", "SaveBut", "AboutBut", "ChestBut"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetWindowLongPtrW(main.get(name), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON)
            << "a default button";
        EXPECT_EQ(windowText(main.get(name)).find(L'&'), std::wstring::npos) << "a mnemonic";
    }
    for (int row = 0; row < kInventorySlots; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(SendMessageW(main.count(row), EM_GETLIMITTEXT, 0, 0), 3);
        EXPECT_EQ(GetWindowLongPtrW(main.list(row), GWL_STYLE) & 3, CBS_DROPDOWNLIST) << "the user can type";
    }
}

TEST(Form1, StartsWithNothingLoaded) {
    MainWindow main;

    for (int row = 0; row < kInventorySlots; ++row) {
        SCOPED_TRACE(row);
        const HWND list = main.list(row);
        EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 76);
        EXPECT_EQ(entryText(list, 0), L"Empty");
        EXPECT_EQ(entryText(list, 75), L"Mixture Of Green, Green & Blue Herb");
        EXPECT_EQ(selectionOf(list), 0);
        EXPECT_TRUE(drawsItself(list)) << "the list was left with drawing off";
        EXPECT_FALSE(IsWindowEnabled(list));
        EXPECT_EQ(windowText(main.count(row)), L"0");
        EXPECT_FALSE(IsWindowEnabled(main.count(row)));
    }
    EXPECT_FALSE(IsWindowEnabled(main.get("Health")));
    EXPECT_TRUE(IsWindowEnabled(main.get("LoadBut")));
    EXPECT_TRUE(IsWindowEnabled(main.get("AboutBut")));
    for (const char* name : {"MaxBut", "UndoBut", "SaveBut", "ChestBut"})
        EXPECT_FALSE(IsWindowEnabled(main.get(name))) << name;
    EXPECT_TRUE(main.dialogs.messages.empty());
    EXPECT_TRUE(main.dialogs.fileChoices.empty());
}

TEST(Form1, PlacesEveryControlAsDrawnAtTheWindowsResolution) {
    MainWindow main;
    const ExpectedLayout::Window drawn = ExpectedLayout::mainWindow();
    const int dpi = static_cast<int>(GetDpiForWindow(main.window.handle()));

    for (const ExpectedLayout::Control& control : drawn.controls) {
        SCOPED_TRACE(control.name + " at " + std::to_string(dpi) + " dpi");
        const HWND hwnd = main.get(control.name);
        expectPlacedAsDrawn(hwnd, drawn, control, dpi);
        if (!control.caption.empty()) {
            EXPECT_EQ(utf8Text(hwnd), control.caption);
        }
    }
    for (int row = 0; row < kInventorySlots; ++row) {
        SCOPED_TRACE(row);
        expectListOpensInFull(main.list(row));
    }
}

// The Tab order as drawn, of the controls that can take the focus now,
// from the first round to the first again.
std::vector<std::string> drawnOrderOfEnabled(const MainWindow& main, bool backwards = false) {
    std::vector<std::string> order;
    for (const std::string& name : ExpectedLayout::mainWindowTabOrder())
        if (IsWindowEnabled(main.get(name))) order.push_back(name);
    if (backwards) std::reverse(order.begin() + 1, order.end());
    order.push_back(order.front());
    return order;
}

TEST(Form1, TabFollowsTheDrawnOrderPassingOverDisabledControls) {
    for (const WindowCases::MainFocusCase& c : WindowCases::kMainFocusOrders) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        std::optional<SaveOnDisk> save;
        if (c.character) {
            save.emplace(inventorySave(*c.character));
            main.load(*save);
        }
        // Load, About and, once loaded, Health, the rows in use with their
        // countable items, Items in chest, Maximize, Undo and Save.
        EXPECT_EQ(drawnOrderOfEnabled(main), c.order) << "the drawn order of the controls enabled now";
        EXPECT_EQ(main.focused(), "LoadBut");
        EXPECT_EQ(tabThrough(main, c.order.size()), c.order);
    }
}

TEST(Form1, ShiftTabGoesBackThroughTheSameOrder) {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);

    const std::vector<std::string> expected = drawnOrderOfEnabled(main, true);
    EXPECT_EQ(tabThrough(main, expected.size(), {VK_SHIFT}), expected);
}

TEST(Form1, LoadShowsTheSaveAndAnUneditedSaveKeepsEveryByte) {
    for (const WindowCases::LoadCase& c : WindowCases::kLoads) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        const SaveOnDisk save(inventorySave(c.character));
        main.load(save);

        ASSERT_EQ(main.dialogs.fileChoices.size(), 1u);
        EXPECT_EQ(main.dialogs.fileChoices[0].title, ExpectedTexts::kOpenTitle);
        EXPECT_EQ(main.dialogs.fileChoices[0].filter, ExpectedTexts::kOpenFilter);
        EXPECT_EQ(main.dialogs.fileChoices[0].initialName, "");
        const HWND health = main.get("Health");
        EXPECT_EQ(SendMessageW(health, TBM_GETRANGEMAX, 0, 0), c.healthTop);
        EXPECT_EQ(SendMessageW(health, TBM_GETPOS, 0, 0), 77);
        EXPECT_TRUE(IsWindowEnabled(health));
        for (int row = 0; row < kInventorySlots; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(selectionOf(main.list(row)), c.items[row]);
            EXPECT_EQ(IsWindowEnabled(main.list(row)) != FALSE, row < c.rowsInUse);
            EXPECT_EQ(utf8Text(main.count(row)), c.counts[row]);
            EXPECT_EQ(IsWindowEnabled(main.count(row)) != FALSE, c.countEnabled[row]);
        }
        for (const char* name : {"MaxBut", "UndoBut", "SaveBut", "ChestBut"})
            EXPECT_TRUE(IsWindowEnabled(main.get(name))) << name;

        // Written back unedited, the file keeps every byte; for Chris the
        // pairs of rows 6 and 7 are not written at all.
        main.save();
        EXPECT_EQ(main.dialogs.messages.size(), 1u);
        EXPECT_TRUE(sameBytes(save.bytes(), inventorySave(c.character)));
    }
}

TEST(Form1, EditsThroughTheControlsReachTheFile) {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);

    // Row 2: the closed list takes each key as a choice; from Empty two
    // entries down to Baretta, whose count starts at 1.
    click(main.list(2));
    pressKey(VK_ESCAPE);
    pressKey(VK_DOWN);
    EXPECT_EQ(windowText(main.count(2)), L"1") << "Knife";
    EXPECT_FALSE(IsWindowEnabled(main.count(2)));
    pressKey(VK_DOWN);
    EXPECT_EQ(selectionOf(main.list(2)), kBaretta);
    EXPECT_EQ(windowText(main.count(2)), L"1");
    EXPECT_TRUE(IsWindowEnabled(main.count(2)));
    typeInto(main.count(2), L"42");

    // Row 1: Knife back to Empty.
    pressKey(VK_TAB, {VK_SHIFT});
    pressKey(VK_TAB, {VK_SHIFT});
    ASSERT_EQ(main.focused(), "Slot1_1");
    pressKey(VK_HOME);
    EXPECT_EQ(windowText(main.count(1)), L"0");
    EXPECT_FALSE(IsWindowEnabled(main.count(1)));

    // Row 0: a new count typed over the loaded one.
    typeInto(main.count(0), L"9");

    // The health slider, two steps down by keyboard.
    pressKey(VK_TAB, {VK_SHIFT});
    pressKey(VK_TAB, {VK_SHIFT});
    ASSERT_EQ(main.focused(), "Health");
    pressKey(VK_LEFT);
    pressKey(VK_LEFT);
    EXPECT_EQ(SendMessageW(main.get("Health"), TBM_GETPOS, 0, 0), 75);

    main.save();
    Bytes expected = inventorySave(kChris);
    expected[kHealthOffset] = 75;
    setInventorySlot(expected, 0, kBaretta, 9);
    setInventorySlot(expected, 1, kEmptyItem, 0);
    setInventorySlot(expected, 2, kBaretta, 42);
    EXPECT_TRUE(sameBytes(save.bytes(), expected));
}

// An open list moves its selection over every entry the user passes; only
// the entry it closes on is the row's item. Passing over Knife or Empty
// would have run the row rule there and turned the count 15 into 1.
TEST(Form1, AnOpenListAppliesOnlyTheEntryItClosesOn) {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);
    const HWND list = main.list(0);
    click(list);
    pressKey(VK_ESCAPE);
    // Out of the way of the open list, which follows a resting pointer.
    SetCursorPos(0, 0);

    pressKey(VK_F4);
    ASSERT_TRUE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    pressKey(VK_UP);
    pressKey(VK_UP);
    EXPECT_EQ(selectionOf(list), kEmptyItem) << "the highlight";
    EXPECT_EQ(main.window.editor().row(0).item, kBaretta);
    EXPECT_EQ(windowText(main.count(0)), L"15");
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    EXPECT_FALSE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(selectionOf(list), kPumpgun);
    EXPECT_EQ(windowText(main.count(0)), L"15");
    EXPECT_TRUE(IsWindowEnabled(main.count(0)));

    // Closed with Escape, the list shows the row's item again.
    pressKey(VK_F4);
    pressKey(VK_UP);
    pressKey(VK_UP);
    pressKey(VK_UP);
    pressKey(VK_ESCAPE);
    EXPECT_FALSE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(selectionOf(list), kPumpgun);
    EXPECT_EQ(windowText(main.count(0)), L"15");

    main.save();
    Bytes expected = inventorySave(kChris);
    setInventorySlot(expected, 0, kPumpgun, 15);
    EXPECT_TRUE(sameBytes(save.bytes(), expected));
}

TEST(Form1, MaximizeThenUndo) {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kJill));
    main.load(save);

    click(main.get("MaxBut"));
    EXPECT_EQ(SendMessageW(main.get("Health"), TBM_GETPOS, 0, 0), 96);
    EXPECT_EQ(windowText(main.count(0)), L"127");
    EXPECT_EQ(windowText(main.count(1)), L"1");
    main.save();
    EXPECT_TRUE(sameBytes(save.bytes(), maximizedInventorySave(kJill)));

    click(main.get("UndoBut"));
    EXPECT_EQ(SendMessageW(main.get("Health"), TBM_GETPOS, 0, 0), 77);
    EXPECT_EQ(windowText(main.count(3)), L"200");
    main.save();
    EXPECT_TRUE(sameBytes(save.bytes(), inventorySave(kJill)));
}

TEST(Form1, AnUnknownItemAndAHealthAboveTheTopAreKept) {
    MainWindow main;
    const Bytes original = unknownItemSave();
    const SaveOnDisk save(original);
    main.load(save);

    const HWND list = main.list(4);
    EXPECT_EQ(selectionOf(list), -1);
    EXPECT_EQ(toUtf8(selectionText(list, main.window.editor().row(4).item)), ExpectedTexts::kUnknownItem80);
    EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 76);
    EXPECT_TRUE(IsWindowEnabled(list));
    EXPECT_EQ(windowText(main.count(4)), L"9");
    EXPECT_FALSE(IsWindowEnabled(main.count(4)));
    EXPECT_EQ(SendMessageW(main.get("Health"), TBM_GETPOS, 0, 0), 140) << "drawn at the top";

    main.save();
    EXPECT_TRUE(sameBytes(save.bytes(), original));

    // Choosing an entry replaces the unknown code like any other. (In a
    // list without a selection Wine's End key goes to one of the first
    // entries; from there, a second End goes to the last, as on Windows.)
    click(list);
    pressKey(VK_END);
    pressKey(VK_END);
    pressKey(VK_RETURN);
    EXPECT_EQ(selectionOf(list), 75);
    EXPECT_EQ(windowText(main.count(4)), L"1");
    main.save();
    Bytes expected = original;
    setInventorySlot(expected, 4, 75, 1);
    EXPECT_TRUE(sameBytes(save.bytes(), expected));
}

TEST(Form1, CountFieldsTakeThreeCharactersAndAreCheckedWhenLeft) {
    for (const WindowCases::CountCase& c : WindowCases::kCounts) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        const SaveOnDisk save(inventorySave(kChris));
        main.load(save);

        typeInto(main.count(0), toWide(c.typed));
        EXPECT_EQ(utf8Text(main.count(0)), c.whileTyping);
        pressKey(VK_TAB);
        EXPECT_EQ(main.focused(), "Slot1_1");
        EXPECT_EQ(utf8Text(main.count(0)), c.afterLeaving);
    }
}

// Leaving the whole window for another program is no loss of the field's
// focus; coming back, the user goes on typing in it.
TEST(Form1, ACountFieldIsNotCheckedWhenTheUserSwitchesToAnotherWindow) {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);
    typeInto(main.count(3), L"250");

    const HWND other = CreateWindowExW(0, WC_STATICW, L"another program", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    pumpMessages();
    ASSERT_NE(GetFocus(), main.count(3));
    EXPECT_EQ(windowText(main.count(3)), L"250");
    DestroyWindow(other);
    SetForegroundWindow(main.window.handle());
    pumpMessages();
    EXPECT_EQ(main.focused(), "Value1_3");
    EXPECT_EQ(windowText(main.count(3)), L"250");
}

struct PressCase {
    const char* name;
    std::function<void(MainWindow&)> press;
};

TEST(Form1, TheCountCheckRunsBeforeTheButtonsAction) {
    const PressCase cases[] = {
        {"a click with the mouse", [](MainWindow& main) { click(main.get("SaveBut")); }},
        {"a click from code", [](MainWindow& main) { SendMessageW(main.get("SaveBut"), BM_CLICK, 0, 0); }},
        {"a press that leaves the focus in the field (as a screen reader's)",
         [](MainWindow& main) {
             const HWND button = main.get("SaveBut");
             SendMessageW(main.window.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                          reinterpret_cast<LPARAM>(button));
         }},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        const SaveOnDisk save(inventorySave(kChris));
        main.load(save);

        std::wstring shownWhenAsked;
        main.dialogs.whileMessageShows = [&](const MessageCall&) {
            shownWhenAsked = windowText(main.count(3));
        };
        typeInto(main.count(3), L"250");
        main.dialogs.messageAnswers.push_back(kAnswerOk);
        c.press(main);

        EXPECT_EQ(shownWhenAsked, L"127");
        Bytes expected = inventorySave(kChris);
        setInventorySlot(expected, 3, kClips, 127);
        EXPECT_TRUE(sameBytes(save.bytes(), expected));
    }
}

TEST(Form1, EnterOrSpaceOnAFocusedButtonPressesIt) {
    for (WORD key : {WORD{VK_RETURN}, WORD{VK_SPACE}}) {
        SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Space");
        MainWindow main;
        pressKey(VK_TAB);
        ASSERT_EQ(main.focused(), "AboutBut");
        pressKey(key);
        ASSERT_EQ(main.dialogs.messages.size(), 1u);
        EXPECT_EQ(main.dialogs.messages[0].title, std::optional<std::string>(ExpectedTexts::kAboutTitle));
    }
}

TEST(Form1, EnterInACountFieldAndEscapeDoNothing) {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);
    typeInto(main.count(0), L"300");

    pressKey(VK_RETURN);
    EXPECT_EQ(main.focused(), "Value1_0");
    EXPECT_EQ(windowText(main.count(0)), L"300");
    pressKey(VK_ESCAPE);
    EXPECT_EQ(main.focused(), "Value1_0");
    EXPECT_TRUE(IsWindowVisible(main.window.handle()));
    pressKey(VK_TAB);
    pressKey(VK_ESCAPE);
    EXPECT_EQ(main.focused(), "Slot1_1");
    EXPECT_EQ(takeQuitRequest(), std::nullopt) << "the program was asked to end";
    EXPECT_EQ(main.dialogs.messages.size(), 0u);
    EXPECT_EQ(main.dialogs.fileChoices.size(), 1u);
}

TEST(Form1, AsksAndTellsThroughMessages) {
    for (const WindowCases::MessageCase& c : WindowCases::kMessages) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        const Bytes original = inventorySave(kJill);
        const SaveOnDisk save(original);
        const auto has = [&c](const char* step) { return c.scenario.find(step) != std::string::npos; };
        if (has("load short")) {
            Bytes shorter = original;
            shorter.pop_back();
            main.load(SaveOnDisk(shorter));
        } else if (has("load")) {
            main.load(save);
        }
        if (has("edit")) click(main.get("MaxBut"));
        if (has("remove")) std::remove(save.path().c_str());
        if (has("cancelled")) main.dialogs.messageAnswers.push_back(kAnswerCancel);
        if (has("save")) click(main.get("SaveBut"));
        if (has("about")) click(main.get("AboutBut"));

        ASSERT_EQ(main.dialogs.messages.size(), c.texts.size());
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            const MessageCall& call = main.dialogs.messages[k];
            std::string expected = c.texts[k];
            if (const auto at = expected.find("<path>"); at != std::string::npos)
                expected.replace(at, 6, save.path());
            if (expected.ends_with(": ")) {
                EXPECT_TRUE(call.text.starts_with(expected)) << call.text;
            } else {
                EXPECT_EQ(call.text, expected);
            }
            EXPECT_EQ(call.buttons, c.buttons[k]);
            EXPECT_EQ(call.title, c.titles[k]);
        }
        if (c.fileUntouched) {
            EXPECT_TRUE(sameBytes(save.bytes(), original));
        }
    }
}

// "Items in chest" runs the chest window's own modal loop: the main window
// is disabled meanwhile, and enabled again, with the focus back on the
// button, once the chest window has closed.
TEST(Form1, ItemsInChestOpensTheChestWindowModally) {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kJill));
    main.load(save);
    const HWND window = main.window.handle();

    bool checked = false;
    const WhenShown whenShown(L"QuorvaneForm2", [&](HWND chest) {
        EXPECT_EQ(GetWindow(chest, GW_OWNER), window);
        EXPECT_EQ(GetActiveWindow(), chest);
        EXPECT_FALSE(IsWindowEnabled(window));
        EXPECT_TRUE(IsWindowEnabled(chest));
        EXPECT_EQ(GetParent(GetFocus()), chest);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), GetDlgCtrlID(GetNextDlgTabItem(chest, nullptr, FALSE)));
        pressKey(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(chest));
        checked = true;
    });
    click(main.get("ChestBut"));

    EXPECT_TRUE(checked);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_TRUE(IsWindowEnabled(main.list(0)));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(main.focused(), "ChestBut");

    // Opening and closing at once normalises the first page: the count-less
    // Knife in slot 2 keeps 1, the Clips in slot 1 keep 30, Empty slots store 1.
    main.save();
    Bytes expected = inventorySave(kJill);
    for (int slot = 3; slot <= 8; ++slot) setChestSlot(expected, slot, kEmptyItem, 1);
    EXPECT_TRUE(sameBytes(save.bytes(), expected));
}

struct CloseCase {
    const char* name;
    std::function<void(HWND)> close;
};

TEST(Form1, ClosingEndsTheProgramAtOnceWithoutAQuestion) {
    const CloseCase cases[] = {
        {"WM_CLOSE", [](HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); }},
        {"the system menu's Close", [](HWND window) { SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](HWND) { pressKey(VK_F4, {VK_MENU}); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        const SaveOnDisk save(inventorySave(kChris));
        main.load(save);
        click(main.get("MaxBut"));

        c.close(main.window.handle());
        EXPECT_EQ(main.window.handle(), nullptr);
        EXPECT_EQ(takeQuitRequest(), std::optional<int>(0));
        EXPECT_TRUE(main.dialogs.messages.empty());
        EXPECT_TRUE(sameBytes(save.bytes(), inventorySave(kChris)));
    }
}

TEST(Form1, NamesEachRowsListAndCountFieldForScreenReaders) {
    const ScreenReaderService service;
    {
        MainWindow main;
        Bytes original = makeSave(0, 50);
        setInventorySlot(original, 2, 80, 9);
        const SaveOnDisk save(original);
        main.load(save);
        for (int row = 0; row < kInventorySlots; ++row) {
            SCOPED_TRACE(row);
            const std::wstring caption = L"Item " + std::to_wstring(row + 1);
            EXPECT_EQ(service.nameOf(main.list(row)), caption);
            EXPECT_EQ(service.nameOf(main.count(row)), caption + L" count");
            // A list says the item it shows; one with a code it has no
            // entry for says what it draws in place of an entry.
            EXPECT_EQ(
                service.valueOf(main.list(row)),
                row == 2 ? std::optional<std::wstring>(toWide(ExpectedTexts::kUnknownItem80)) : std::nullopt);
        }
        click(main.list(2));
        pressKey(VK_HOME);
        pressKey(VK_RETURN);
        EXPECT_EQ(selectionOf(main.list(2)), 0);
        EXPECT_EQ(service.valueOf(main.list(2)), std::nullopt);
    }
    EXPECT_EQ(service.size(), 0u) << "names left behind on destroyed windows";
    EXPECT_EQ(service.clearedTooLate(), 0) << "names cleared after their windows were destroyed";
}

// Page Up and Page Down move the health by the slider's page step of ten,
// down and up, and the save takes what the slider shows.
TEST(Form1, PageUpAndPageDownMoveTheHealthByTheStepOfAPage) {
    MainWindow main;
    const SaveOnDisk save(makeSave(0, 50));
    main.load(save);
    const HWND health = main.get("Health");
    SetFocus(health);
    ASSERT_EQ(main.focused(), "Health");
    const struct Case {
        const char* name;
        WORD key;
        LRESULT position;
    } cases[] = {
        {"Page Down", VK_NEXT, 60},
        {"Page Up", VK_PRIOR, 50},
        {"Page Up again", VK_PRIOR, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressKey(c.key);
        EXPECT_EQ(SendMessageW(health, TBM_GETPOS, 0, 0), c.position);
        EXPECT_EQ(main.focused(), "Health");
    }
    main.save();
    EXPECT_EQ(save.bytes()[SaveFileLayout::kHealthOffset], 40);
}

namespace {

// A descendant of a window with the given text, or none.
HWND childWithText(HWND window, const std::wstring& text) {
    return findDescendant(window, [&text](HWND child) { return windowText(child) == text; });
}

// A key pressed and released, left in the input queue for whichever loop
// takes it next.
void queueKey(WORD key) {
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// What the keys did in the chest window, step by step on a timer of the
// thread: the chest window's own loop takes each key, and the timer's next
// tick comes only once the input queue is empty.
struct ChestKeys {
    HWND chest = nullptr;
    UINT_PTR timer = 0;
    int step = 0;
    HWND tabbedFrom = nullptr, tabbedTo = nullptr, expectedTo = nullptr;
    bool paged = false;
    bool closedByTheTest = false;
} chestKeys;

void CALLBACK nextChestKey(HWND, UINT, UINT_PTR, DWORD) {
    ChestKeys& keys = chestKeys;
    if (keys.step == 0) {
        keys.tabbedTo = GetFocus();
        if (const HWND next = childWithText(keys.chest, L"Next")) SetFocus(next);
        queueKey(VK_RETURN);
    } else if (keys.step == 1) {
        keys.paged = childWithText(keys.chest, L"Item 9") != nullptr;
        queueKey(VK_ESCAPE);
    } else if (IsWindow(keys.chest)) {
        keys.closedByTheTest = true;
        SendMessageW(keys.chest, WM_CLOSE, 0, 0);
    }
    ++keys.step;
}

}  // namespace

// Tab, Enter and Escape pressed while the chest window's own loop runs, and
// taken by that loop; once it has closed, the focus is on "Items in chest"
// again, however the button was pressed.
TEST(Form1, TheChestWindowsLoopTakesTheKeysAndTheFocusComesBackToItemsInChest) {
    const PressCase cases[] = {
        {"a click", [](MainWindow& main) { click(main.get("ChestBut")); }},
        {"a press that leaves the focus in a count field",
         [](MainWindow& main) {
             typeInto(main.count(0), L"9");
             const HWND button = main.get("ChestBut");
             SendMessageW(main.window.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                          reinterpret_cast<LPARAM>(button));
         }},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        const SaveOnDisk save(inventorySave(kJill));
        main.load(save);

        chestKeys = ChestKeys{};
        const WhenShown whenShown(
            L"QuorvaneForm2",
            [](HWND chest) {
                chestKeys.chest = chest;
                chestKeys.tabbedFrom = GetFocus();
                chestKeys.expectedTo = GetNextDlgTabItem(chest, chestKeys.tabbedFrom, FALSE);
                queueKey(VK_TAB);
                chestKeys.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, nextChestKey);
            },
            false);
        c.press(main);
        KillTimer(nullptr, chestKeys.timer);

        ASSERT_TRUE(whenShown.ran());
        EXPECT_NE(chestKeys.tabbedFrom, chestKeys.tabbedTo) << "Tab did not move the focus";
        EXPECT_EQ(chestKeys.tabbedTo, chestKeys.expectedTo);
        EXPECT_TRUE(chestKeys.paged) << "Enter on Next did not page";
        EXPECT_FALSE(chestKeys.closedByTheTest) << "Escape did not close the chest window";
        EXPECT_EQ(main.focused(), "ChestBut");
    }
}

// The dialog keyboard moves the focus through a group of controls with the
// arrow keys; here a button or a count field keeps it.
TEST(Form1, ArrowKeysOnAButtonOrACountFieldLeaveTheFocusWhereItIs) {
    ChestWindow window(inventorySave(kChris));
    MainWindow& main = window.main;
    const WORD arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    for (const char* name :
         {"LoadBut", "MaxBut", "UndoBut", "SaveBut", "AboutBut", "ChestBut", "Value1_0", "Value1_3"}) {
        for (const WORD arrow : arrows) {
            SCOPED_TRACE(std::string(name) + " with the arrow key " + std::to_string(arrow));
            const HWND control = main.get(name);
            ASSERT_TRUE(IsWindowEnabled(control));
            SetFocus(control);
            pressKey(arrow);
            EXPECT_EQ(main.focused(), name);
        }
    }
    window.open();
    std::string field;
    for (int row = 0; row < kChestRows && field.empty(); ++row)
        if (IsWindowEnabled(window.count(row))) field = "ChestValueL_" + std::to_string(row);
    ASSERT_FALSE(field.empty()) << "no count field of the chest's first page takes a count";
    for (const std::string& name : {std::string("NextBut"), field}) {
        for (const WORD arrow : arrows) {
            SCOPED_TRACE(name + " in the chest with the arrow key " + std::to_string(arrow));
            const HWND control = window.get(name);
            ASSERT_TRUE(IsWindowEnabled(control));
            SetFocus(control);
            pressKey(arrow);
            EXPECT_EQ(window.focused(), name);
        }
    }
}

// An item list tells screen readers whether it is open, in both windows.
TEST(Form1, AnOpenItemListIsToldAsExpanded) {
    const ScreenReaderService service;
    {
        ChestWindow window(inventorySave(kChris));
        window.open();
        for (const HWND list : {window.main.list(0), window.list(0)}) {
            const auto state = [&] { return service.stateOf(list).value_or(0); };
            ASSERT_TRUE(service.stateOf(list).has_value()) << "the list tells no state";
            EXPECT_EQ(state() & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED), STATE_SYSTEM_COLLAPSED);
            SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
            EXPECT_EQ(state() & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED), STATE_SYSTEM_EXPANDED)
                << "an open list is not told as expanded";
            SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
            EXPECT_EQ(state() & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED), STATE_SYSTEM_COLLAPSED);
            EXPECT_TRUE(state() & STATE_SYSTEM_FOCUSABLE);
        }
    }
    EXPECT_EQ(service.size(), 0u) << "states left behind on destroyed windows";
    EXPECT_EQ(service.clearedTooLate(), 0);
}

// Without a screen reader flag set, the first question of a client, to
// whichever of the program's windows it goes, sets every name up before it
// is answered: in the main window, and in a chest window opened after it.
// Each case runs in a process of its own (gtest_discover_tests), so that
// each is the first question its program gets.
namespace {

struct FirstQuestion {
    const char* askedWindow;
    HWND (*asked)(MainWindow&);
};

HWND openListOf(HWND list) {
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(list, &parts);
    return parts.hwndList;
}

void PrintTo(const FirstQuestion& question, std::ostream* out) { *out << question.askedWindow; }

class Form1FirstQuestion : public ::testing::TestWithParam<FirstQuestion> {};

}  // namespace

TEST_P(Form1FirstQuestion, FindsEveryNameInPlace) {
    const ScreenReaderService service(ScreenReaderService::Flag::Unset);
    {
        ChestWindow window(inventorySave(kChris));
        SendMessageW(GetParam().asked(window.main), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        for (int row = 0; row < kInventorySlots; ++row) {
            SCOPED_TRACE(row);
            const std::wstring caption = L"Item " + std::to_wstring(row + 1);
            EXPECT_EQ(service.nameOf(window.main.list(row)), caption);
            EXPECT_EQ(service.nameOf(window.main.count(row)), caption + L" count");
            EXPECT_TRUE(service.stateOf(window.main.list(row)).has_value()) << "the list tells no state";
        }
        window.open();
        EXPECT_EQ(service.nameOf(window.list(0)), L"Item 1");
        EXPECT_EQ(service.nameOf(window.count(0)), L"Item 1 count");
        EXPECT_EQ(service.descriptionOf(window.get("NextBut")), L"Items 1 to 8");
        EXPECT_TRUE(service.stateOf(window.list(0)).has_value()) << "the chest's list tells no state";
    }
    EXPECT_EQ(service.size(), 0u) << "names left behind on destroyed windows";
}

INSTANTIATE_TEST_SUITE_P(
    , Form1FirstQuestion,
    ::testing::Values(FirstQuestion{"the window", [](MainWindow& main) { return main.window.handle(); }},
                      FirstQuestion{"a button", [](MainWindow& main) { return main.get("LoadBut"); }},
                      FirstQuestion{"a count field", [](MainWindow& main) { return main.count(3); }},
                      FirstQuestion{"the health slider", [](MainWindow& main) { return main.get("Health"); }},
                      FirstQuestion{"an open list",
                                    [](MainWindow& main) { return openListOf(main.list(5)); }}),
    [](const ::testing::TestParamInfo<FirstQuestion>& info) {
        std::string name = info.param.askedWindow;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A client that asks the chest window first finds the main window's names
// too.
TEST(Form1, AQuestionToTheChestWindowFirstNamesBothWindows) {
    const ScreenReaderService service(ScreenReaderService::Flag::Unset);
    ChestWindow window(inventorySave(kChris));
    window.open();
    SendMessageW(window.get("PrevBut"), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_EQ(service.nameOf(window.list(7)), L"Item 8");
    EXPECT_EQ(service.nameOf(window.main.list(7)), L"Item 8");
    EXPECT_EQ(service.nameOf(window.main.count(7)), L"Item 8 count");
}
