// The Windows message box and file-open dialog themselves, shown for real
// and answered from inside their own loops with the keys a user presses:
// their titles, texts, buttons, owners and answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "ExpectedTexts.h"
#include "SystemFileAccess.h"
#include "WideText.h"
#include "Win32Dialogs.h"
#include "WindowTestSupport.h"
#include "WindowsApi.h"
#include "WindowsPaths.h"

namespace {

// GetDlgItem finds the static control with the message's text in the box under this id.
constexpr int kMessageTextId = 0xFFFF;

// The ids of the buttons a dialog shows.
std::set<int> buttonsOf(HWND dialog) {
    // Walks the dialog's direct children only. Hidden buttons are left out, and so are check
    // boxes, radio buttons and group boxes, which share the button class and differ in the type
    // bits of their style.
    std::set<int> ids;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32]{};
        GetClassNameW(child, name, 32);
        const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
        if (std::wstring(name) == WC_BUTTONW && IsWindowVisible(child) &&
            (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
            ids.insert(GetDlgCtrlID(child));
    }
    return ids;
}

// The first control of a class within a dialog, at any depth.
HWND findChild(HWND dialog, const wchar_t* className) {
    return findDescendant(dialog, [className](HWND child) {
        wchar_t name[64]{};
        GetClassNameW(child, name, 64);
        return std::wstring(name) == className;
    });
}

// The names as the dialog's list view shows them, in a set because their order does not matter to
// the tests. A dialog without a list view gives an empty set, the same as an empty list.
std::set<std::wstring> listedFiles(HWND dialog) {
    std::set<std::wstring> names;
    const HWND view = findChild(dialog, WC_LISTVIEWW);
    if (!view) return names;
    const int count = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    for (int k = 0; k < count; ++k) {
        wchar_t text[MAX_PATH]{};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        // The item's iSubItem is zero from the initialiser, so this reads the first column. The
        // list view writes straight into the local buffer, which works because the dialog runs in
        // this process.
        SendMessageW(view, LVM_GETITEMTEXTW, k, reinterpret_cast<LPARAM>(&item));
        names.insert(text);
    }
    return names;
}

void createFile(const std::filesystem::path& path) { std::ofstream(path, std::ios::binary) << "x"; }

// One message box: what ShowMessage is given, the key that answers it, and what must be seen. The
// text and title go in as UTF-8 with bare carriage returns and are read back wide with full line
// ends, so "\rcredit" has to show as "\r\ncredit".
struct BoxCase {
    const char* name;
    std::string text;
    MessageButtons buttons;
    std::optional<std::string> title;
    WORD key;
    std::wstring shownText;
    std::wstring shownTitle;
    std::set<int> shownButtons;
    int answer;
};

}  // namespace

TEST(Win32Dialogs, TheMessageBoxShowsTheTextTitleAndButtonsAndAnswers) {
    const BoxCase cases[] = {
        {"a message without a title shows the application title",
         ExpectedTexts::kNotASave,
         MessageButtons::Ok,
         std::nullopt,
         VK_RETURN,
         toWide(ExpectedTexts::kNotASave),
         toWide(ExpectedTexts::kApplicationTitle),
         {IDOK},
         kAnswerOk},
        {"an empty title is no title",
         "text",
         MessageButtons::Ok,
         std::string(),
         VK_RETURN,
         L"text",
         L"Quorvane 2.0",
         {IDOK},
         kAnswerOk},
        {"carriage returns break the text into lines, two leave an empty one",
         "\rcredit\r\r\rLoaded Game of : Nobody",
         MessageButtons::Ok,
         std::string("About"),
         VK_RETURN,
         L"\r\ncredit\r\n\r\n\r\nLoaded Game of : Nobody",
         L"About",
         {IDOK},
         kAnswerOk},
        {"Escape on a box with OK alone answers OK",
         "text",
         MessageButtons::Ok,
         std::string("About"),
         VK_ESCAPE,
         L"text",
         L"About",
         {IDOK},
         kAnswerOk},
        {"Enter on OK and Cancel answers OK",
         "C:\\Spielst\xc3\xa4nde\\Savedat0.dat",
         MessageButtons::OkCancel,
         std::string("Save..."),
         VK_RETURN,
         L"C:\\Spielst\u00e4nde\\Savedat0.dat",
         L"Save...",
         {IDOK, IDCANCEL},
         kAnswerOk},
        {"Escape on OK and Cancel answers Cancel, 2",
         "C:\\Savedat0.dat",
         MessageButtons::OkCancel,
         std::string("Save..."),
         VK_ESCAPE,
         L"C:\\Savedat0.dat",
         L"Save...",
         {IDOK, IDCANCEL},
         kAnswerCancel},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow main;
        Win32Dialogs dialogs(main.window.handle());

        std::wstring title, text;
        std::set<int> buttons;
        HWND owner = nullptr;
        bool ownerEnabled = true;
        // Set up before ShowMessage, which does not return until the box is answered. The callback
        // only records what it sees, and the expectations follow once the box is gone.
        const WhenShown whenShown(L"#32770", [&](HWND box) {
            title = windowText(box);
            text = windowText(GetDlgItem(box, kMessageTextId));
            buttons = buttonsOf(box);
            owner = GetWindow(box, GW_OWNER);
            // Has to be read while the box is up, because closing the box enables its owner again.
            ownerEnabled = IsWindowEnabled(main.window.handle()) != FALSE;
            // The key comes last: it ends the box, and with it the controls read above.
            pressKey(c.key);
        });
        const int answer = dialogs.ShowMessage(c.text, c.buttons, c.title);

        // Without a box the recorded values would still be their initial ones, so the comparisons
        // below would say nothing.
        ASSERT_TRUE(whenShown.ran());
        EXPECT_EQ(title, c.shownTitle);
        EXPECT_EQ(text, c.shownText);
        EXPECT_EQ(buttons, c.shownButtons);
        EXPECT_EQ(owner, main.window.handle());
        EXPECT_FALSE(ownerEnabled) << "the window waits for the answer";
        EXPECT_EQ(answer, c.answer);
    }
}

// A message asked for while the chest window is open belongs to the chest
// window; closing it must not enable the main window under the chest.
TEST(Win32Dialogs, TheMessageBoxBelongsToTheWindowInFront) {
    ChestWindow window(makeSave(1, 50));
    Form2& chest = window.open();
    // The dialogs are handed the main window although the chest is open in front of it, so finding
    // the chest as owner shows that the owner is settled when the message is asked for.
    Win32Dialogs dialogs(window.main.window.handle());

    HWND owner = nullptr;
    const WhenShown whenShown(L"#32770", [&](HWND box) {
        owner = GetWindow(box, GW_OWNER);
        pressKey(VK_RETURN);
    });
    dialogs.ShowMessage("text", MessageButtons::Ok, std::nullopt);

    EXPECT_EQ(owner, chest.handle());
    EXPECT_TRUE(IsWindowEnabled(chest.handle()));
    // The open chest keeps the main window disabled. Had the main window owned the box, the box
    // would have enabled it on closing.
    EXPECT_FALSE(IsWindowEnabled(window.main.window.handle()));
}

// Opens the dialog in a folder with five files, reads what it shows, then browses to a second
// folder and picks the save there. The start folder has letters beyond ASCII in its name, and the
// chosen file lies elsewhere, so the answer cannot come from the start folder.
TEST(Win32Dialogs, TheFileDialogListsTheSavesAndReturnsTheFullPath) {
    TempDir root;
    const std::filesystem::path folder = root.path() / L"Spielst\u00e4nde \u00f1";
    const std::filesystem::path other = root.path() / L"other";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(other);
    // Three of the five match "Savedat?.dat". Savedat10.dat has two characters where the pattern
    // takes one, and notes.txt has another name altogether.
    for (const wchar_t* name :
         {L"Savedat0.dat", L"SAVEDAT1.DAT", L"savedat2.dat", L"Savedat10.dat", L"notes.txt"})
        createFile(folder / name);
    createFile(other / L"SAVEDAT3.DAT");
    const std::filesystem::path chosen = other / L"SAVEDAT3.DAT";
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    // Read back from the system, not taken from the path just set, so that the comparison at the
    // end is between two spellings from the same call.
    const std::wstring startFolder = currentFolder();

    MainWindow main;
    Win32Dialogs dialogs(main.window.handle());
    std::wstring title, filter, name;
    int filters = 0;
    std::set<std::wstring> listed;
    HWND owner = nullptr;
    const WhenShown whenShown(L"#32770", [&](HWND dialog) {
        title = windowText(dialog);
        owner = GetWindow(dialog, GW_OWNER);
        const HWND types = GetDlgItem(dialog, cmb1);
        filters = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
        filter = windowText(types);
        // The name field is an edit control in one form of the dialog and a combo box in another;
        // whichever is there takes the text.
        const HWND nameField =
            GetDlgItem(dialog, edt1) ? GetDlgItem(dialog, edt1) : GetDlgItem(dialog, cmb13);
        name = windowText(nameField);
        // The list has to be read before the browsing below, which replaces its contents with the
        // other folder's.
        listed = listedFiles(dialog);
        // To the other folder first, as a user browses, then the file there.
        SetFocus(nameField);
        // A folder's path with Enter moves the dialog there and leaves it open; only the second
        // Enter, on a file name, closes it with an answer.
        SetWindowTextW(nameField, other.c_str());
        pressKey(VK_RETURN);
        SetWindowTextW(nameField, chosen.filename().c_str());
        pressKey(VK_RETURN);
    });
    const std::optional<std::string> path =
        dialogs.ChooseFile(ExpectedTexts::kOpenTitle, ExpectedTexts::kOpenFilter, "");

    ASSERT_TRUE(whenShown.ran());
    EXPECT_EQ(toUtf8(title), ExpectedTexts::kOpenTitle);
    EXPECT_EQ(owner, main.window.handle());
    EXPECT_EQ(filters, 1);
    EXPECT_EQ(filter, L"Savedat?.dat");
    EXPECT_EQ(name, L"");
    // Any letter case; one character in the place of the "?".
    EXPECT_EQ(listed, (std::set<std::wstring>{L"Savedat0.dat", L"SAVEDAT1.DAT", L"savedat2.dat"}));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, toUtf8(chosen.wstring()));
    // The dialog went to another folder and chose a file in it, which must not carry over to the
    // process.
    EXPECT_EQ(currentFolder(), startFolder) << "the dialog changed the process's current folder";
    // Windows does not remove a folder that is a process's current one, so the process steps out
    // of the temporary tree before it goes.
    SetCurrentDirectoryW(root.path().parent_path().c_str());
}

TEST(Win32Dialogs, CancelInTheFileDialogIsNoPath) {
    MainWindow main;
    Win32Dialogs dialogs(main.window.handle());
    const WhenShown whenShown(L"#32770", [](HWND) { pressKey(VK_ESCAPE); });
    EXPECT_EQ(dialogs.ChooseFile(ExpectedTexts::kOpenTitle, ExpectedTexts::kOpenFilter, ""), std::nullopt);
    // Shows that the missing path came from Escape in a dialog that really opened.
    EXPECT_TRUE(whenShown.ran());
}

namespace {

// Messages through the real message box, the file to load named by the test.
class RealMessages : public Dialogs {
public:
    // ChooseFile returns this path whatever title or filter it is given, so loading opens no file
    // dialog and the message boxes are the only real ones.
    explicit RealMessages(std::string path) : path_(std::move(path)) {}
    int ShowMessage(const std::string& text, MessageButtons buttons,
                    const std::optional<std::string>& title) override {
        return boxes.ShowMessage(text, buttons, title);
    }
    std::optional<std::string> ChooseFile(const std::string&, const std::string&,
                                          const std::string&) override {
        return path_;
    }
    Win32Dialogs boxes;

private:
    std::string path_;
};

// Refuses every dialog box the thread creates, as a hook of another program
// or a system short of memory can, while it lives.
class RefusedBoxes {
public:
    // Hooks the calling thread alone. The procedure lies in this process, so no module handle is
    // needed.
    RefusedBoxes() { hook_ = SetWindowsHookExW(WH_CBT, refuse, nullptr, GetCurrentThreadId()); }
    ~RefusedBoxes() { UnhookWindowsHookEx(hook_); }
    RefusedBoxes(const RefusedBoxes&) = delete;
    RefusedBoxes& operator=(const RefusedBoxes&) = delete;
    bool installed() const { return hook_ != nullptr; }
    // Static because the hook procedure is called without an object. Nothing sets it back to zero,
    // so the count runs on over all instances.
    static inline int refused = 0;

private:
    static LRESULT CALLBACK refuse(int code, WPARAM window, LPARAM data) {
        if (code == HCBT_CREATEWND) {
            wchar_t name[16]{};
            // At HCBT_CREATEWND the window handle already exists and its class can be read, though
            // the window has not yet been sent its creation messages.
            GetClassNameW(reinterpret_cast<HWND>(window), name, 16);
            if (std::wstring(name) == L"#32770") {
                ++refused;
                // A nonzero answer makes the system destroy the new window, so its creation fails
                // for the caller.
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, window, data);
    }
    HHOOK hook_ = nullptr;
};

// A save of health 42 below a folder of its own, made and removed through
// the \\?\ form, which paths of MAX_PATH characters or more need: six
// folders of 60 characters down, or two folders long enough to give the
// save's path the length asked for.
class DeepSave {
public:
    DeepSave() {
        std::vector<std::wstring> names;
        for (int level = 0; level < 6; ++level)
            names.push_back(std::wstring(59, static_cast<wchar_t>(L'a' + level)) + std::to_wstring(level));
        make(names);
    }
    explicit DeepSave(std::size_t length) {
        // Three separators: before each folder and the file.
        const std::size_t rest = length - root_.path().wstring().size() - 3 - kFileName.size();
        make({std::wstring(rest / 2, L'a'), std::wstring(rest - rest / 2, L'b')});
    }
    ~DeepSave() {
        DeleteFileW(longForm(path_).c_str());
        for (std::size_t k = folders_.size(); k-- > 1;) RemoveDirectoryW(longForm(folders_[k]).c_str());
    }
    DeepSave(const DeepSave&) = delete;
    DeepSave& operator=(const DeepSave&) = delete;

    const std::wstring& path() const { return path_; }
    const std::wstring& top() const { return folders_.front(); }
    const std::wstring& folder() const { return folders_.back(); }
    const std::vector<std::wstring>& names() const { return names_; }
    static inline const std::wstring kFileName = L"SAVEDAT0.DAT";

private:
    // Paths in this form are passed on without being normalised, so they must be absolute and use
    // backslashes only, which is why the parts are joined by hand.
    static std::wstring longForm(const std::wstring& path) { return L"\\\\?\\" + path; }

    void make(const std::vector<std::wstring>& names) {
        names_ = names;
        folders_.push_back(root_.path().wstring());
        for (const std::wstring& name : names) {
            folders_.push_back(folders_.back() + L"\\" + name);
            CreateDirectoryW(longForm(folders_.back()).c_str(), nullptr);
        }
        path_ = folders_.back() + L"\\" + kFileName;
        const HANDLE file = CreateFileW(longForm(path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        const Bytes save = makeSave(1, 42);
        DWORD written = 0;
        WriteFile(file, save.data(), static_cast<DWORD>(save.size()), &written, nullptr);
        CloseHandle(file);
    }

    TempDir root_;
    std::vector<std::wstring> folders_;
    std::vector<std::wstring> names_;
    std::wstring path_;
};

// The dialog's file name field, which takes typed names and folders.
HWND fileNameField(HWND dialog) {
    // Tries the plain edit control first, then the edit inside the combo box, then the combo box
    // itself, and last the first edit control at any depth, because the dialog's forms differ in
    // where they keep the field.
    if (const HWND field = GetDlgItem(dialog, edt1)) return field;
    if (const HWND box = GetDlgItem(dialog, cmb13)) {
        if (const HWND inner = findChild(box, WC_EDITW)) return inner;
        return box;
    }
    return findChild(dialog, WC_EDITW);
}

// A name put into the field in place of what it holds, then Enter.
void typeIntoDialog(HWND dialog, const std::wstring& text) {
    const HWND field = fileNameField(dialog);
    SetFocus(field);
    SetWindowTextW(field, text.c_str());
    pressKey(VK_RETURN);
    pumpMessages();
}

// Typed where the field's caret stands, as a user goes on typing, then Enter.
void typeAtCaret(HWND dialog, const std::wstring& text) {
    const HWND field = fileNameField(dialog);
    if (GetFocus() != field) SetFocus(field);
    typeText(text);
    pressKey(VK_RETURN);
    pumpMessages();
}

// A double click on the entry of the folder's list that has the name.
bool doubleClickEntry(HWND dialog, const std::wstring& name) {
    const HWND view = findChild(dialog, WC_LISTVIEWW);
    if (!view) return false;
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = name.c_str();
    const int entry = static_cast<int>(
        SendMessageW(view, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    if (entry < 0) return false;
    RECT box{};
    box.left = LVIR_LABEL;
    SendMessageW(view, LVM_GETITEMRECT, entry, reinterpret_cast<LPARAM>(&box));
    POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ClientToScreen(view, &middle);
    SetCursorPos(middle.x, middle.y);
    INPUT clicks[4]{};
    for (int k = 0; k < 4; ++k) {
        clicks[k].type = INPUT_MOUSE;
        clicks[k].mi.dwFlags = k % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
    SendInput(4, clicks, sizeof(INPUT));
    pumpMessages();
    return true;
}

// Loads through the Load button of a real main window, the dialog answered
// as the test says; gives the path loaded and the health shown.
struct Loaded {
    bool dialogShown = false;
    std::wstring path;
    LRESULT health = -1;
};
Loaded loadThroughTheDialog(const std::function<void(HWND dialog)>& choose) {
    Win32Dialogs dialogs;
    Form1 window(dialogs, systemFileAccess());
    dialogs.setOwner(window.handle());
    window.show();
    SetForegroundWindow(window.handle());
    Loaded loaded;
    {
        const WhenShown whenShown(L"#32770", choose);
        window.LoadBut_Click();
        loaded.dialogShown = whenShown.ran();
    }
    loaded.path = toWide(window.editor().module().GameFile);
    loaded.health = SendMessageW(window.control("Health"), TBM_GETPOS, 0, 0);
    return loaded;
}

// Says which case runs, for a case that crashes or hangs the dialog, where
// no failure of its own is printed.
void announce(const std::string& name) {
    std::fprintf(stderr, "[     CASE ] %s\n", name.c_str());
    std::fflush(stderr);
}

// One way to reach the deep save, run inside the open dialog; it has to end by choosing the file,
// or the dialog stays open.
struct DeepCase {
    const char* name;
    std::function<void(HWND dialog, const DeepSave& save)> choose;
};

}  // namespace

// A Save question that could not be shown is no consent: the file stays as
// it was.
TEST(Win32Dialogs, ASaveQuestionThatCannotBeShownAnswersCancelAndWritesNothing) {
    const Bytes before = makeSave(1, 50);
    SaveOnDisk file(before);
    RealMessages dialogs(file.path());
    Form1 window(dialogs, systemFileAccess());
    window.show();
    window.LoadBut_Click();
    window.MaxBut_Click();
    {
        // Refusal begins only after the window is made and the save loaded, and ends with this
        // block, so it meets nothing but the Save click.
        const RefusedBoxes refused;
        ASSERT_TRUE(refused.installed());
        window.SaveBut_Click();
        // An unchanged file alone would prove little, since a click that did nothing leaves it
        // unchanged too; the count shows that a box was attempted.
        EXPECT_EQ(RefusedBoxes::refused, 1) << "the Save question was never asked";
    }
    EXPECT_TRUE(file.bytes() == before) << "the save was written without the user's answer";
}

// With no window to own it, the box keeps the thread's windows waiting.
TEST(Win32Dialogs, AMessageBoxWithoutAnOwnerIsTaskModal) {
    // A top-level window of this thread, there only to show whether the box disables it.
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    // The case needs a thread with no active window, so that there is none the box could take as
    // its owner.
    ASSERT_EQ(GetActiveWindow(), nullptr);
    Win32Dialogs dialogs;
    // Both start at the values the test must not find, so a callback that recorded nothing could
    // not pass for the right answer.
    HWND owner = other;
    bool otherEnabled = true;
    const WhenShown whenShown(L"#32770", [&](HWND box) {
        owner = GetWindow(box, GW_OWNER);
        otherEnabled = IsWindowEnabled(other) != FALSE;
        pressKey(VK_RETURN);
    });
    EXPECT_EQ(dialogs.ShowMessage("text", MessageButtons::OkCancel, std::nullopt), kAnswerOk);
    ASSERT_TRUE(whenShown.ran());
    EXPECT_EQ(owner, nullptr);
    EXPECT_FALSE(otherEnabled) << "the box without an owner is not task-modal";
    EXPECT_TRUE(IsWindowEnabled(other)) << "the box left the thread's windows disabled";
    DestroyWindow(other);
}

// A path of MAX_PATH characters or more, typed whole (as it stands or to
// be made full) or walked folder by folder, comes back made full, and the
// save there loads: the window shows its health. (Wine 8's dialog crashes on
// such a path when left to itself.) Once the folders are too deep for the
// dialog to show, the path so far stays in the file name, for the next name
// to be typed after it.
namespace {

// Every path the dialog looked up itself, as it handed it to the system.
std::vector<std::wstring> lookedUp;

DWORD WINAPI recordingAttributes(LPCWSTR path) {
    lookedUp.emplace_back(path);
    return GetFileAttributesW(path);
}

}  // namespace

TEST(Win32Dialogs, TheFileDialogReachesASaveDeeperThanMaxPath) {
    const DeepCase cases[] = {
        {"the whole path typed into the file name",
         [](HWND dialog, const DeepSave& save) { typeIntoDialog(dialog, save.path()); }},
        {"the whole path typed with \".\" and \"..\"",
         [](HWND dialog, const DeepSave& save) {
             typeIntoDialog(dialog,
                            save.folder() + L"\\.\\..\\" + save.names().back() + L"\\" + DeepSave::kFileName);
         }},
        {"the whole path typed with forward slashes",
         [](HWND dialog, const DeepSave& save) {
             std::wstring path = save.path();
             std::replace(path.begin(), path.end(), L'\\', L'/');
             typeIntoDialog(dialog, path);
         }},
        {"into the folders one at a time, then the file's name",
         [](HWND dialog, const DeepSave& save) {
             std::wstring folder = save.top();
             typeIntoDialog(dialog, folder);
             for (const std::wstring& name : save.names()) {
                 if (folder.size() < MAX_PATH)
                     typeIntoDialog(dialog, name);
                 else
                     typeAtCaret(dialog, name);
                 folder += L"\\" + name;
             }
             typeAtCaret(dialog, DeepSave::kFileName);
         }},
    };
    longPathAttributes = recordingAttributes;
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        announce(c.name);
        const DeepSave save;
        ASSERT_GT(save.path().size(), static_cast<std::size_t>(MAX_PATH));
        lookedUp.clear();
        const Loaded loaded = loadThroughTheDialog([&](HWND dialog) { c.choose(dialog, save); });
        ASSERT_TRUE(loaded.dialogShown);
        EXPECT_EQ(loaded.path, save.path());
        EXPECT_EQ(loaded.health, 42) << "the save did not load";
        // Windows without long paths enabled finds such a path only in its
        // long form; Wine finds it in either.
        ASSERT_FALSE(lookedUp.empty()) << "the dialog looked no path up itself";
        EXPECT_EQ(lookedUp.back(), L"\\\\?\\" + save.path());
        for (const std::wstring& path : lookedUp) EXPECT_TRUE(path.starts_with(L"\\\\?\\")) << toUtf8(path);
    }
    longPathAttributes = GetFileAttributesW;
}

// On either side of MAX_PATH, the save's path typed whole, or its entry
// double-clicked in the list of its folder (which the dialog shows), loads
// that save: the shorter path through the dialog itself, the other through
// the program's own look-up.
TEST(Win32Dialogs, TheFileDialogLoadsASaveOnEitherSideOfMaxPath) {
    const DeepCase ways[] = {
        {"typed whole", [](HWND dialog, const DeepSave& save) { typeIntoDialog(dialog, save.path()); }},
        {"double-clicked in its folder",
         [](HWND dialog, const DeepSave& save) {
             typeIntoDialog(dialog, save.folder());
             ASSERT_TRUE(doubleClickEntry(dialog, DeepSave::kFileName))
                 << "the folder's list does not show the save";
         }},
    };
    for (const std::size_t length : {std::size_t{MAX_PATH - 1}, std::size_t{MAX_PATH}}) {
        for (const DeepCase& way : ways) {
            const std::string name = std::to_string(length) + " characters, " + way.name;
            SCOPED_TRACE(name);
            announce(name);
            const DeepSave save(length);
            ASSERT_EQ(save.path().size(), length);
            const Loaded loaded = loadThroughTheDialog([&](HWND dialog) { way.choose(dialog, save); });
            ASSERT_TRUE(loaded.dialogShown);
            EXPECT_EQ(loaded.path, save.path());
            EXPECT_EQ(loaded.health, 42) << "the save did not load";
        }
    }
}

// What the dialog gives is the file in the folder it shows, or the path
// typed whole: a folder it went into before does not place a name typed
// later.
TEST(Win32Dialogs, ANameTypedIsTheFileOfTheFolderOnDisplay) {
    const DeepSave deep;
    TempDir shortFolder;
    const std::wstring shortSave = shortFolder.path().wstring() + L"\\" + DeepSave::kFileName;
    writeBytes(toUtf8(shortSave), makeSave(1, 7));

    const Loaded loaded = loadThroughTheDialog([&](HWND dialog) {
        typeIntoDialog(dialog, deep.folder());
        typeIntoDialog(dialog, shortFolder.path().wstring());
        typeIntoDialog(dialog, DeepSave::kFileName);
    });
    ASSERT_TRUE(loaded.dialogShown);
    EXPECT_EQ(loaded.path, shortSave) << "the name was placed in a folder the dialog no longer shows";
    EXPECT_EQ(loaded.health, 7);
}
