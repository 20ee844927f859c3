// Shared pieces of the Windows window tests: real windows of the program in
// this process, driven by the input a user gives (keys and mouse clicks
// through the system's input queue) and by the messages the system sends,
// with the dialogs scripted through the same seam as the core's tests.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ExpectedLayout.h"
#include "Form1.h"
#include "Form2.h"
#include "TestSupport.h"
#include "WindowsApi.h"

// Handles every message waiting, as the program's loops do.
void pumpMessages();
// The exit code of the last WM_QUIT met while pumping, once.
std::optional<int> takeQuitRequest();

// A key pressed and released, with modifier keys held down meanwhile.
void pressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Text typed character by character.
void typeText(const std::wstring& text);
// A left click in the middle of a control or window.
void click(HWND control);
// Clicks into a count field and types over its text.
void typeInto(HWND field, const std::wstring& text);

std::wstring windowText(HWND window);
std::string utf8Text(HWND window);
int selectionOf(HWND list);

// The object name ("Slot1_0") of a window's control, or "" for none.
std::string objectNameOf(const DescribedWindow& window, HWND control);
// The object name of the control with the focus.
std::string focusedName(const DescribedWindow& window);

// What a control draws of itself when asked to (WM_PRINTCLIENT or
// WM_PRINT), pixel by pixel (0x00RRGGBB), on kUnprinted, a colour no
// control draws with.
constexpr DWORD kUnprinted = 0x00123456;
struct Printed {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    DWORD at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
Printed printed(HWND control, UINT message = WM_PRINTCLIENT);
// Whether a control draws anything when asked to draw itself into a
// bitmap: a control left with drawing off draws nothing.
bool drawsItself(HWND control);
// The first descendant of a window, at any depth, that the test takes, or none.
HWND findDescendant(HWND window, const std::function<bool(HWND)>& takes);
// A control's place in its window's client area.
RECT placeInClient(HWND control);
// What an item list shows when it opens: how many entries at once, and
// whether it stands right below its field (or right above it, where the
// screen ends below) and is as wide as the field. The list is closed again.
struct OpenList {
    int entries = 0;
    bool wholeEntries = false;  // no part of an entry cut off
    bool besideField = false;
    bool asWideAsField = false;
    bool roomOnScreen = false;  // below or above the field, for the height it asks
    LONG wanted = 0;            // that height, in pixels
    RECT workArea{};            // of the monitor the list is on
    RECT field{};               // the list's field on the screen
};
OpenList openList(HWND list);
// Checks that a list opens beside its field, as wide, showing
// kItemListOpenEntries whole entries; where the window leaves the list no
// room on the screen, with the window moved up for the check. Fails, saying
// so, where the screen is too small even then.
void expectListOpensInFull(HWND list);
// A control's place in the window as the drawing gives it: its place in its
// container, moved by the containers that hold it, each converted to pixels.
RECT drawnPlace(const ExpectedLayout::Window& window, const ExpectedLayout::Control& control, int dpi);
// Checks that a control stands where the drawing puts it, as large.
void expectPlacedAsDrawn(HWND hwnd, const ExpectedLayout::Window& window,
                         const ExpectedLayout::Control& control, int dpi);

// Runs an action inside the modal loop that the next step opens, once a
// visible window of the class shows: "#32770" for the message box and the
// file dialog, "QuorvaneForm2" for the chest window. Whatever the action
// leaves, the window is closed after it, so that a failing check cannot
// hang the test; unless told not to, when the test is about how the window
// ends.
class WhenShown {
public:
    WhenShown(const wchar_t* windowClass, std::function<void(HWND)> action, bool closeAfterwards = true);
    ~WhenShown();
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

    bool ran() const;
};

// Scripted dialogs that can look at the windows while a message shows.
class WatchingDialogs : public ScriptedDialogs {
public:
    std::function<void(const MessageCall&)> whileMessageShows;

    int ShowMessage(const std::string& text, MessageButtons buttons,
                    const std::optional<std::string>& title) override;
};

// A save file in a temporary folder of its own.
class SaveOnDisk {
public:
    explicit SaveOnDisk(const Bytes& bytes, const std::string& name = "Savedat0.dat");
    const std::string& path() const { return path_; }
    Bytes bytes() const { return readBytes(path_); }

private:
    TempDir folder_;
    std::string path_;
};

// The main window on the real file system, shown and active, with scripted
// dialogs.
class MainWindow {
public:
    MainWindow();

    HWND get(const std::string& name) const;
    HWND list(int row) const { return get("Slot1_" + std::to_string(row)); }
    HWND count(int row) const { return get("Value1_" + std::to_string(row)); }
    std::string focused() const { return focusedName(window); }

    // Loads the save through the Load button.
    void load(const SaveOnDisk& save);
    // Saves through the Save button, answering OK.
    void save();

    WatchingDialogs dialogs;
    Form1 window;
};

// The chest window opened over a main window that has loaded a save, as
// "Items in chest" opens it but without its modal loop: the test's own
// pumping serves it.
class ChestWindow {
public:
    explicit ChestWindow(const Bytes& save);

    Form2& open();
    HWND get(const std::string& name) const;
    HWND list(int row) const { return get("ChestItemL_" + std::to_string(row)); }
    HWND count(int row) const { return get("ChestValueL_" + std::to_string(row)); }
    HWND caption(int row) const { return get("ItemL_" + std::to_string(row)); }
    std::string focused() const { return focusedName(*chest); }
    bool isOpen() const { return chest && chest->handle(); }

    // Saves through the main window and returns the file's bytes.
    Bytes saved();

    SaveOnDisk file;
    MainWindow main;
    std::unique_ptr<Form2> chest;
};
