#include "Win32Dialogs.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "Messages.h"
#include "WideText.h"

namespace {

// The text of a message as MessageBoxW breaks it into lines: each carriage
// return of the editor's texts becomes a line break.
std::wstring messageBoxText(const std::string& text) {
    std::wstring wide;
    for (wchar_t character : toWide(text)) {
        if (character == static_cast<wchar_t>(kLineBreak))
            wide += L"\r\n";
        else
            wide += character;
    }
    return wide;
}

// A filter of "display text|pattern" pairs as the file dialog takes it:
// each part ends with a null character, and the whole with a second one.
std::wstring fileDialogFilter(const std::string& filter) {
    std::wstring wide = toWide(filter);
    for (wchar_t& character : wide)
        if (character == L'|') character = L'\0';
    wide += L'\0';
    wide += L'\0';
    return wide;
}

using OpenFileDialog = BOOL(WINAPI*)(OPENFILENAMEW*);

// The file dialog's DLL brings much of the shell with it, so it is loaded
// when the dialog is first needed rather than when the program starts, and
// from the system's folder only. Null if it cannot be loaded.
OpenFileDialog openFileDialog() {
    static const OpenFileDialog function = [] {
        const HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library) return OpenFileDialog{};
        // Through the generic function type, which may be cast to any other.
        return reinterpret_cast<OpenFileDialog>(
            reinterpret_cast<void (*)()>(GetProcAddress(library, "GetOpenFileNameW")));
    }();
    return function;
}

// The "display text" and "pattern" of each pair of a filter, as the Common
// Item Dialog takes them.
std::vector<std::pair<std::wstring, std::wstring>> fileTypes(const std::string& filter) {
    std::vector<std::pair<std::wstring, std::wstring>> types;
    const std::wstring wide = toWide(filter);
    std::vector<std::wstring> parts(1);
    for (wchar_t character : wide) {
        if (character == L'|')
            parts.emplace_back();
        else
            parts.back() += character;
    }
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2) types.emplace_back(parts[k], parts[k + 1]);
    return types;
}

using ItemFromPath = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);

// The shell item of a folder, for the dialog's first folder; the shell's
// DLL is loaded from the system's folder when first needed, as comdlg32 is.
IShellItem* folderItem(const std::wstring& folder) {
    static const ItemFromPath function = [] {
        const HMODULE library = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library) return ItemFromPath{};
        return reinterpret_cast<ItemFromPath>(
            reinterpret_cast<void (*)()>(GetProcAddress(library, "SHCreateItemFromParsingName")));
    }();
    IShellItem* item = nullptr;
    if (!function || FAILED(function(folder.c_str(), nullptr, IID_PPV_ARGS(&item)))) return nullptr;
    return item;
}

// Releases a COM object when the scope ends.
template <typename Interface>
class Released {
public:
    explicit Released(Interface* object = nullptr) : object_(object) {}
    ~Released() {
        if (object_) object_->Release();
    }
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    Interface* operator->() const { return object_; }
    Interface** put() { return &object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    Interface* object_;
};

std::wstring currentFolder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

std::wstring displayPath(IShellItem* item) {
    PWSTR path = nullptr;
    if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
    std::wstring result = path;
    CoTaskMemFree(path);
    return result;
}

bool isAbsolute(const std::wstring& path) {
    return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.starts_with(L"\\\\");
}

// A path of MAX_PATH characters or more, in the \\?\ form it needs.
std::wstring extendedForm(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\")) return path;
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

// Stands by the dialog for a name typed or chosen that, with the folder the
// dialog shows, makes a path of MAX_PATH characters or more. Windows' own
// dialog takes such paths; Wine 8's copies them into a buffer of MAX_PATH
// characters on its stack and crashes. So the program looks such a path up
// itself: a file is the choice, a folder is where the dialog goes next; any
// shorter name is left to the dialog.
class LongPathGuard : public IFileDialogEvents {
public:
    explicit LongPathGuard(IFileDialog& dialog) : dialog_(dialog) {}
    ~LongPathGuard() {
        if (window_) RemoveWindowSubclass(window_, watchOk, kSubclassId);
    }
    LongPathGuard(const LongPathGuard&) = delete;
    LongPathGuard& operator=(const LongPathGuard&) = delete;

    const std::optional<std::wstring>& chosen() const { return chosen_; }

    // Lives on the stack of ChooseFile, for as long as the dialog shows.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IFileDialogEvents) {
            *object = static_cast<IFileDialogEvents*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    // The first change of folder comes as the dialog opens, when its window
    // is there to be watched.
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override {
        if (window_) return S_OK;
        IOleWindow* ole = nullptr;
        if (SUCCEEDED(dialog_.QueryInterface(IID_PPV_ARGS(&ole)))) {
            HWND window = nullptr;
            if (SUCCEEDED(ole->GetWindow(&window)) && window &&
                SetWindowSubclass(window, watchOk, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
                window_ = window;
            ole->Release();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                               FDE_SHAREVIOLATION_RESPONSE*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override {
        return S_OK;
    }

private:
    static constexpr UINT_PTR kSubclassId = 1;

    static LRESULT CALLBACK watchOk(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK &&
            reinterpret_cast<LongPathGuard*>(data)->tookLongPath())
            return 0;
        return DefSubclassProc(window, message, wParam, lParam);
    }

    // The typed name, with the folder shown, when the two make a long path.
    std::wstring longPathTyped() {
        PWSTR typed = nullptr;
        if (FAILED(dialog_.GetFileName(&typed)) || !typed) return {};
        std::wstring name = typed;
        CoTaskMemFree(typed);
        if (name.empty()) return {};
        std::wstring path = name;
        if (!isAbsolute(name)) {
            std::wstring folder = folder_.value_or(L"");
            if (!folder_) {
                IShellItem* shown = nullptr;
                if (SUCCEEDED(dialog_.GetFolder(&shown))) {
                    folder = displayPath(shown);
                    shown->Release();
                }
            }
            if (folder.empty()) return {};
            path = folder + (folder.ends_with(L'\\') ? L"" : L"\\") + name;
        }
        return path.size() >= MAX_PATH ? path : std::wstring();
    }

    bool tookLongPath() {
        const std::wstring path = longPathTyped();
        if (path.empty()) return false;
        const DWORD attributes = GetFileAttributesW(extendedForm(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return false;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            folder_ = path;
            dialog_.SetFileName(L"");
            if (IShellItem* item = folderItem(path)) {
                dialog_.SetFolder(item);
                item->Release();
            }
            return true;
        }
        chosen_ = path;
        dialog_.Close(S_OK);
        return true;
    }

    IFileDialog& dialog_;
    HWND window_ = nullptr;
    std::optional<std::wstring> folder_;
    std::optional<std::wstring> chosen_;
};

}  // namespace

HWND Win32Dialogs::windowInFront() const {
    if (const HWND active = GetActiveWindow()) return active;
    return owner_ ? GetLastActivePopup(owner_) : nullptr;
}

int Win32Dialogs::ShowMessage(const std::string& text, MessageButtons buttons,
                              const std::optional<std::string>& title) {
    const std::wstring caption = toWide(title && !title->empty() ? *title : Messages::kApplicationTitle);
    const HWND owner = windowInFront();
    UINT style = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    // Without a window to own it, the box still keeps the program's other
    // windows waiting.
    if (!owner) style |= MB_TASKMODAL;
    const int pressed = MessageBoxW(owner, messageBoxText(text).c_str(), caption.c_str(), style);
    // A box with OK alone has no other answer (Escape on it gives IDOK on
    // Windows, IDCANCEL under Wine). A question that could not be asked is
    // answered Cancel, so that nothing is written without the user's consent.
    if (buttons == MessageButtons::Ok) return kAnswerOk;
    return pressed == IDOK ? kAnswerOk : kAnswerCancel;
}

// Windows' current file dialog, the Common Item Dialog: it browses, takes
// typed names and returns paths of any length, where the older dialog
// keeps to MAX_PATH (and Wine's crashes beyond it). Only existing files in
// the file system can be chosen, as in the Linux edition, and the process's
// current folder stays as it was. The first time, it opens in the current
// folder, as the older dialog did; later on, Windows opens it where the
// user last chose a file.
std::optional<std::string> Win32Dialogs::ChooseFile(const std::string& title, const std::string& filter,
                                                    const std::string& initialName) {
    Released<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.put()))))
        return chooseFileInOlderDialog(title, filter, initialName);

    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST |
                       FOS_NOCHANGEDIR);
    const auto types = fileTypes(filter);
    std::vector<COMDLG_FILTERSPEC> entries;
    for (const auto& [display, pattern] : types) entries.push_back({display.c_str(), pattern.c_str()});
    if (!entries.empty()) dialog->SetFileTypes(static_cast<UINT>(entries.size()), entries.data());
    dialog->SetTitle(toWide(title).c_str());
    if (!initialName.empty()) dialog->SetFileName(toWide(initialName).c_str());
    if (const Released<IShellItem> folder(folderItem(currentFolder())); folder)
        dialog->SetDefaultFolder(folder.operator->());

    // Cancel is no path; a dialog that could not be shown at all leaves the
    // choice to the older one.
    LongPathGuard guard(*dialog.operator->());
    DWORD cookie = 0;
    const bool guarded = SUCCEEDED(dialog->Advise(&guard, &cookie));
    const HRESULT shown = dialog->Show(windowInFront());
    if (guarded) dialog->Unadvise(cookie);
    if (guard.chosen()) return toUtf8(*guard.chosen());
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    if (FAILED(shown)) return chooseFileInOlderDialog(title, filter, initialName);
    Released<IShellItem> chosen;
    if (FAILED(dialog->GetResult(chosen.put()))) return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
    std::string result = toUtf8(path);
    CoTaskMemFree(path);
    return result;
}

std::optional<std::string> Win32Dialogs::chooseFileInOlderDialog(const std::string& title,
                                                                 const std::string& filter,
                                                                 const std::string& initialName) {
    const std::wstring wideTitle = toWide(title);
    const std::wstring wideFilter = fileDialogFilter(filter);
    std::vector<wchar_t> path(kPathCapacity, L'\0');
    const std::wstring name = toWide(initialName);
    std::copy(name.begin(), name.begin() + std::min<std::size_t>(name.size(), kPathCapacity - 1),
              path.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = windowInFront();
    dialog.lpstrFilter = wideFilter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = wideTitle.c_str();
    // Only existing files can be chosen, as in the Linux edition, and the
    // dialog's browsing leaves the process's current folder as it was.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                   OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Cancel and a dialog that failed both return FALSE: nothing is chosen.
    const OpenFileDialog show = openFileDialog();
    if (!show || !show(&dialog)) return std::nullopt;
    return toUtf8(path.data());
}
