/*
 * Drives real windows with input queued through SendInput, and reads back what they show, where
 * they stand and what they draw. Each key press, typed character and click goes through send,
 * which pumps the thread's messages before it returns, so the next line of a test sees the result.
 * A WM_QUIT met while pumping waits in quitRequest until takeQuitRequest hands it out. Modal loops
 * are entered from inside: a thread timer set by WhenShown finds the window and acts on it through
 * the one shared pending record. The window fixtures combine these steps: a save is written to
 * disk, loaded and saved by clicks, and read back from the file.
 */
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ItemList.h"
#include "MessageLoop.h"
#include "SystemFileAccess.h"
#include "WideText.h"

namespace {

// Holds one exit code; a second WM_QUIT before it is taken overwrites the first.
std::optional<int> quitRequest;

}  // namespace

// Returns as soon as the queue is empty and does not wait. The null window filter also takes
// thread messages, which the timer of WhenShown needs.
void pumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageW does not report WM_QUIT through its return value as GetMessageW does,
            // so it is recognised here, and pumping goes on after it.
            quitRequest = static_cast<int>(message.wParam);
            continue;
        }
        dispatchMessage(message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr, message);
    }
}

// Pumps first, so that a quit still in the queue counts. The exchange empties the store, so the
// same request is not reported twice.
std::optional<int> takeQuitRequest() {
    pumpMessages();
    return std::exchange(quitRequest, std::nullopt);
}

namespace {

INPUT keyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// One SendInput call keeps the events together, so no other input can fall between a modifier and
// its key.
void send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    pumpMessages();
}

}  // namespace

// With VK_END and VK_SHIFT the queue gets Shift down, End down, End up, Shift up. The modifiers
// are released last, or they would still be held for the next key.
void pressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers) inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    for (WORD modifier : modifiers) inputs.push_back(keyInput(modifier, true));
    send(inputs);
}

// KEYEVENTF_UNICODE carries the UTF-16 unit in wScan with no virtual key, so the result does not
// depend on the keyboard layout. A character outside the basic plane goes as two units.
void typeText(const std::wstring& text) {
    for (wchar_t character : text) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = character;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        send({down, up});
    }
}

// The button events carry no position and land where the cursor is, so it is moved first. A box
// from 100 to 300 across and 40 to 60 down is clicked at (200, 50), and a window covering that
// point would get the click instead.
void click(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send({down, up});
}

// Home and then Shift+End select the old text, which the first typed character replaces. With an
// empty text nothing is typed and the old text stays, selected.
void typeInto(HWND field, const std::wstring& text) {
    click(field);
    pressKey(VK_HOME);
    pressKey(VK_END, {VK_SHIFT});
    typeText(text);
}

std::wstring windowText(HWND window) {
    // The reported length leaves out the terminator, hence the extra place. It may also be larger
    // than the real text, so the string is cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string utf8Text(HWND window) { return toUtf8(windowText(window)); }

// Gives CB_ERR, which is -1, when no entry is selected.
int selectionOf(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); }

std::string objectNameOf(const DescribedWindow& window, HWND control) {
    const auto* described = window.describe(control);
    return described ? described->objectName() : "";
}

std::string focusedName(const DescribedWindow& window) { return objectNameOf(window, GetFocus()); }

// The callback must be a plain function and cannot capture, so the search travels through the
// LPARAM. EnumChildWindows goes down into children of children by itself and stops once the
// callback returns FALSE.
HWND findDescendant(HWND window, const std::function<bool(HWND)>& takes) {
    struct Search {
        const std::function<bool(HWND)>& takes;
        HWND found = nullptr;
    } search{takes};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            if (search.takes(child)) search.found = child;
            return search.found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RECT placeInClient(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

Printed printed(HWND control, UINT message) {
    RECT area{};
    GetClientRect(control, &area);
    Printed image{area.right, area.bottom, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.right;
    // A negative height puts the top row first in memory, which the y * width + x of Printed::at
    // relies on. At 32 bits a pixel the rows have no padding.
    info.bmiHeader.biHeight = -area.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC context = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(context, bitmap);
    auto* pixels = static_cast<DWORD*>(bits);
    const std::size_t count = static_cast<std::size_t>(area.right) * static_cast<std::size_t>(area.bottom);
    std::fill(pixels, pixels + count, kUnprinted);
    SendMessageW(control, message, reinterpret_cast<WPARAM>(context), PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may hold drawing calls back in a batch; they must be carried out before the bitmap's
    // memory is read directly.
    GdiFlush();
    image.pixels.assign(pixels, pixels + count);
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(context, previous);
    DeleteDC(context);
    DeleteObject(bitmap);
    return image;
}

bool drawsItself(HWND control) {
    const Printed image = printed(control);
    return std::any_of(image.pixels.begin(), image.pixels.end(),
                       [](DWORD pixel) { return pixel != kUnprinted; });
}

// The list is measured while it is open, so the closing message comes only after the last reading.
OpenList openList(HWND list) {
    SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(list, &info);
    RECT field{}, open{}, entries{};
    GetWindowRect(list, &field);
    GetWindowRect(info.hwndList, &open);
    GetClientRect(info.hwndList, &entries);
    const int entryHeight = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
    RECT dropped{};
    SendMessageW(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // The rectangle has the field's corner and the open list's size.
    const LONG wanted = dropped.bottom - dropped.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(list, MONITOR_DEFAULTTONEAREST), &monitor);
    OpenList shown;
    const RECT& screen = monitor.rcWork;
    // With a work area from 0 to 768, a field from 700 to 724 and 200 pixels wanted, below fails
    // (924) but above fits (500).
    shown.roomOnScreen = field.bottom + wanted <= screen.bottom ||
                         (field.top - wanted >= screen.top && field.top <= screen.bottom);
    shown.wanted = wanted;
    shown.workArea = screen;
    shown.field = field;
    // A client height of 170 with entries of 20 gives 8 entries, and the remainder of 10 makes
    // wholeEntries false. The test for a positive height also keeps CB_ERR and zero out of the
    // division.
    shown.entries = entryHeight > 0 ? entries.bottom / entryHeight : 0;
    shown.wholeEntries = entryHeight > 0 && entries.bottom % entryHeight == 0;
    shown.besideField =
        IsWindowVisible(info.hwndList) && (open.top == field.bottom || open.bottom == field.top);
    shown.asWideAsField = open.left == field.left && open.right - open.left >= field.right - field.left;
    SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    return shown;
}

void expectListOpensInFull(HWND list) {
    OpenList shown = openList(list);
    // A window larger than the screen leaves a list near its foot no room
    // on either side, and the system shortens the list. For the check the
    // window is moved up until the field stands at the top of the work
    // area, then put back.
    if (!shown.roomOnScreen) {
        const HWND window = GetAncestor(list, GA_ROOT);
        RECT placed{};
        GetWindowRect(window, &placed);
        constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        // A field at 900 in a window at 100, with the work area starting at 0, moves the window to
        // -800, which brings the field to 0.
        SetWindowPos(window, nullptr, placed.left, placed.top - (shown.field.top - shown.workArea.top), 0, 0,
                     kMoveOnly);
        shown = openList(list);
        SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0, kMoveOnly);
    }
    // Stops here when there is still no room, since the checks below would then fail for the
    // screen's size. The window is already back in its place.
    ASSERT_TRUE(shown.roomOnScreen) << "the screen is too small for the check: the work area runs from "
                                    << shown.workArea.top << " to " << shown.workArea.bottom
                                    << ", the list's field from " << shown.field.top << " to "
                                    << shown.field.bottom << ", and the open list asks for " << shown.wanted
                                    << " pixels below or above it";
    EXPECT_EQ(shown.entries, kItemListOpenEntries);
    EXPECT_TRUE(shown.wholeEntries);
    EXPECT_TRUE(shown.besideField);
    EXPECT_TRUE(shown.asWideAsField);
}

RECT drawnPlace(const ExpectedLayout::Window& window, const ExpectedLayout::Control& control, int dpi) {
    // There are 1440 twips to an inch, so 120 twips are 8 pixels at 96 dpi and 12 at 144.
    const auto pixels = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
    int left = pixels(control.left);
    int top = pixels(control.top);
    // Climbs from container to container and ends at a name that no control bears, as with a
    // control lying directly in the window.
    for (std::string container = control.container;;) {
        const ExpectedLayout::Control* holder = nullptr;
        for (const auto& candidate : window.controls)
            if (candidate.name == container) holder = &candidate;
        if (!holder) break;
        left += pixels(holder->left);
        top += pixels(holder->top);
        container = holder->container;
    }
    return {left, top, left + pixels(control.width), top + pixels(control.height)};
}

void expectPlacedAsDrawn(HWND hwnd, const ExpectedLayout::Window& window,
                         const ExpectedLayout::Control& control, int dpi) {
    const RECT expected = drawnPlace(window, control, dpi);
    const RECT actual = placeInClient(hwnd);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
}

namespace {

struct Pending {
    std::wstring windowClass;
    std::function<void(HWND)> action;
    bool closeAfterwards = true;
    UINT_PTR timer = 0;
    bool ran = false;
};
// A timer callback receives no data of its own, so the record is reached through this pointer.
// Only one WhenShown may therefore live at a time.
Pending* pending = nullptr;

HWND findShown(const std::wstring& windowClass) {
    struct Search {
        const std::wstring& windowClass;
        HWND found = nullptr;
    } search{windowClass};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            wchar_t name[64]{};
            GetClassNameW(window, name, 64);
            if (search.windowClass == name && IsWindowVisible(window)) {
                search.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK whenShownTick(HWND, UINT, UINT_PTR, DWORD) {
    if (!pending || pending->ran) return;
    const HWND shown = findShown(pending->windowClass);
    if (!shown) return;
    // Marked and stopped before the action runs: the action may pump messages, and another tick
    // would otherwise start it again.
    pending->ran = true;
    KillTimer(nullptr, pending->timer);
    pending->action(shown);
    // The action may have closed or hidden the window itself.
    if (!pending->closeAfterwards || !IsWindow(shown) || !IsWindowVisible(shown)) return;
    // The cancel is posted, so the dialog's own loop handles it after this callback has returned;
    // WM_CLOSE is sent and handled before that.
    if (pending->windowClass == L"#32770")
        PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    else
        SendMessageW(shown, WM_CLOSE, 0, 0);
}

}  // namespace

// The record must exist before the timer does. Ticks come only while some loop on this thread
// dispatches messages.
WhenShown::WhenShown(const wchar_t* windowClass, std::function<void(HWND)> action, bool closeAfterwards) {
    pending = new Pending{windowClass, std::move(action), closeAfterwards};
    pending->timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, whenShownTick);
}

WhenShown::~WhenShown() {
    KillTimer(nullptr, pending->timer);
    delete pending;
    pending = nullptr;
}

bool WhenShown::ran() const { return pending && pending->ran; }

int WatchingDialogs::ShowMessage(const std::string& text, MessageButtons buttons,
                                 const std::optional<std::string>& title) {
    if (whileMessageShows) whileMessageShows({text, buttons, title});
    return ScriptedDialogs::ShowMessage(text, buttons, title);
}

// folder_ is declared before path_, so the folder exists when the path is made from it.
SaveOnDisk::SaveOnDisk(const Bytes& bytes, const std::string& name) : path_(folder_.file(name)) {
    writeBytes(path_, bytes);
}

// dialogs is declared before window, so it is built before the window gets it and outlives it.
MainWindow::MainWindow() : window(dialogs, systemFileAccess()) {
    window.show();
    SetForegroundWindow(window.handle());
    // Handles the messages of showing the window, and drops a quit request left over from an
    // earlier test.
    takeQuitRequest();
    window.afterFirstFrame();
}

HWND MainWindow::get(const std::string& name) const {
    const HWND control = window.control(name);
    if (!control) ADD_FAILURE() << "no control named " << name;
    return control;
}

// The choice is scripted before the click, because the click pumps messages and the load handler
// runs before it returns.
void MainWindow::load(const SaveOnDisk& save) {
    dialogs.choose(save.path());
    click(get("LoadBut"));
}

void MainWindow::save() {
    dialogs.messageAnswers.push_back(kAnswerOk);
    click(get("SaveBut"));
}

ChestWindow::ChestWindow(const Bytes& save) : file(save) { main.load(file); }

Form2& ChestWindow::open() {
    chest = main.window.createChestWindow();
    pumpMessages();
    return *chest;
}

// Before open there is no chest, which is reported like a missing control; the failure does not
// end the test, and null is returned.
HWND ChestWindow::get(const std::string& name) const {
    const HWND control = chest ? chest->control(name) : nullptr;
    if (!control) ADD_FAILURE() << "no control named " << name;
    return control;
}

Bytes ChestWindow::saved() {
    main.save();
    return file.bytes();
}
