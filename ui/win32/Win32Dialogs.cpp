#include "Win32Dialogs.h"

#include <dlgs.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Messages.h"
#include "WideText.h"
#include "WindowsErrors.h"
#include "WindowsPaths.h"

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

// Holds one reference to a COM object, and releases it when it goes.
template <typename Interface>
class ComObject {
public:
    ComObject() = default;
    ComObject(ComObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComObject& operator=(ComObject&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    ~ComObject() {
        if (object_) object_->Release();
    }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Where a call that hands out a reference puts it.
    Interface** put() {
        *this = ComObject();
        return &object_;
    }

private:
    Interface* object_ = nullptr;
};

using ItemFromPath = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);

// The shell item of a path. The shell's DLL brings much with it, so it is
// loaded when first needed rather than when the program starts, and from
// the system's folder only.
ComObject<IShellItem> shellItem(const std::wstring& path) {
    static const ItemFromPath function = [] {
        const HMODULE library = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library) return ItemFromPath{};
        // Through the generic function type, which may be cast to any other.
        return reinterpret_cast<ItemFromPath>(
            reinterpret_cast<void (*)()>(GetProcAddress(library, "SHCreateItemFromParsingName")));
    }();
    ComObject<IShellItem> item;
    if (!function || FAILED(function(path.c_str(), nullptr, IID_PPV_ARGS(item.put())))) return {};
    return item;
}

std::wstring nameOf(IShellItem* item, SIGDN form) {
    PWSTR name = nullptr;
    if (!item || FAILED(item->GetDisplayName(form, &name)) || !name) return {};
    std::wstring result = name;
    CoTaskMemFree(name);
    return result;
}

std::wstring inFolder(const std::wstring& folder, const std::wstring& name) {
    return folder + (folder.ends_with(L'\\') ? L"" : L"\\") + name;
}

}  // namespace

DWORD(WINAPI* longPathAttributes)(LPCWSTR path) = GetFileAttributesW;

namespace {

// Stands by the dialog for a path of MAX_PATH characters or more: a name
// typed whole, one typed in the folder on display, or an entry of that
// folder chosen from the list. Windows' own dialog takes such paths; Wine
// 8's copies them into a buffer of MAX_PATH characters on its stack and
// crashes. So the program looks such a path up itself, made full as the
// file access makes it: a file is the choice, a folder is gone into, and
// anything else is told as the system tells it. Every shorter path is the
// dialog's own. The guard keeps no folder of its own: what a name means is
// decided by the folder the dialog shows when it is given.
class LongPathGuard : public IFileDialogEvents {
public:
    LongPathGuard(IFileDialog& dialog, std::wstring title) : dialog_(dialog), title_(std::move(title)) {}
    ~LongPathGuard() {
        for (HWND window : watched_)
            if (IsWindow(window)) RemoveWindowSubclass(window, watch, kSubclassId);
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
    // Comes as the dialog opens, when its window is there to be watched, and
    // at every change of folder, which brings a new list of the folder.
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override {
        if (!window_) {
            ComObject<IOleWindow> ole;
            if (SUCCEEDED(dialog_.QueryInterface(IID_PPV_ARGS(ole.put())))) ole->GetWindow(&window_);
        }
        if (!window_) return S_OK;
        watchWindow(window_);
        EnumChildWindows(window_, watchListsOf, reinterpret_cast<LPARAM>(this));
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

    void watchWindow(HWND window) {
        if (SetWindowSubclass(window, watch, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
            watched_.push_back(window);
    }

    // The view that lists the folder's entries gets the list's
    // notifications: a double click or Enter on an entry opens it.
    static BOOL CALLBACK watchListsOf(HWND child, LPARAM guard) {
        wchar_t name[32]{};
        GetClassNameW(child, name, 32);
        if (std::wstring_view(name) == L"SHELLDLL_DefView")
            reinterpret_cast<LongPathGuard*>(guard)->watchWindow(child);
        return TRUE;
    }

    static LRESULT CALLBACK watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR data) {
        auto& guard = *reinterpret_cast<LongPathGuard*>(data);
        if (message == WM_COMMAND && window == guard.window_ && LOWORD(wParam) == IDOK && guard.tookOk())
            return 0;
        if (message == WM_NOTIFY && window != guard.window_) {
            const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
            if ((code == NM_DBLCLK || code == NM_RETURN || code == LVN_ITEMACTIVATE) && guard.tookSelection())
                return 0;
        }
        if (message == WM_NCDESTROY) RemoveWindowSubclass(window, watch, kSubclassId);
        return DefSubclassProc(window, message, wParam, lParam);
    }

    std::wstring folderOnDisplay() {
        ComObject<IShellItem> shown;
        if (FAILED(dialog_.GetFolder(shown.put()))) return {};
        return nameOf(shown.get(), SIGDN_FILESYSPATH);
    }

    // OK takes the name typed, or else the entry chosen in the list.
    bool tookOk() {
        PWSTR typed = nullptr;
        std::wstring name;
        if (SUCCEEDED(dialog_.GetFileName(&typed)) && typed) name = typed;
        CoTaskMemFree(typed);
        if (name.empty()) return tookSelection();
        if (isAbsolute(name)) return tookPath(name);
        const std::wstring folder = folderOnDisplay();
        if (!folder.empty()) return tookPath(inFolder(folder, name));
        // A name the dialog's folder cannot place is no path of its own.
        if (!beyondShortForm(name)) return false;
        tell(name, ERROR_PATH_NOT_FOUND);
        return true;
    }

    bool tookSelection() {
        if (chosen_) return true;
        ComObject<IShellItem> selected;
        if (FAILED(dialog_.GetCurrentSelection(selected.put()))) return false;
        const std::wstring name = nameOf(selected.get(), SIGDN_PARENTRELATIVEPARSING);
        const std::wstring folder = folderOnDisplay();
        if (name.empty() || folder.empty()) return false;
        return tookPath(inFolder(folder, name));
    }

    bool tookPath(const std::wstring& path) {
        const std::wstring full = fullPath(path);
        if (!beyondShortForm(path) && !beyondShortForm(full)) return false;
        const DWORD attributes = longPathAttributes(systemPath(full).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            tell(full, GetLastError());
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            goInto(full);
        else {
            chosen_ = full;
            dialog_.Close(S_OK);
        }
        return true;
    }

    void goInto(const std::wstring& folder) {
        if (!beyondShortForm(folder)) {
            if (const ComObject<IShellItem> item = shellItem(folder)) {
                dialog_.SetFolder(item.get());
                dialog_.SetFileName(L"");
                return;
            }
        }
        // A folder this deep cannot be shown (Wine's dialog crashes on one),
        // so its path stays in the file name, for the user to go on with a
        // name in it.
        dialog_.SetFileName(inFolder(folder, L"").c_str());
        if (const HWND field = nameField()) {
            SetFocus(field);
            const auto end = static_cast<WPARAM>(GetWindowTextLengthW(field));
            SendMessageW(field, EM_SETSEL, end, static_cast<LPARAM>(end));
        }
    }

    // The file name field: the edit box inside the dialog's file name box.
    HWND nameField() const {
        const HWND box = GetDlgItem(window_, cmb13);
        if (!box) return GetDlgItem(window_, edt1);
        const HWND inner = FindWindowExW(box, nullptr, WC_EDITW, nullptr);
        return inner ? inner : box;
    }

    // As the dialog tells a name it cannot open: the name, and why.
    void tell(const std::wstring& path, DWORD error) {
        const std::wstring text = path + L"\r\n" + toWide(systemReason(error));
        MessageBoxW(window_, text.c_str(), title_.c_str(), MB_OK | MB_ICONWARNING);
    }

    IFileDialog& dialog_;
    std::wstring title_;
    HWND window_ = nullptr;
    std::vector<HWND> watched_;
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

// Windows' file dialog, the Common Item Dialog, which every Windows the
// program runs on has: it browses, takes typed names and returns paths of
// any length. Only existing files in the file system can be chosen, as in
// the Linux edition, and the process's current folder stays as it was. The
// first time, it opens in the current folder; later on, Windows opens it
// where the user last chose a file. A dialog that cannot be made or shown
// chooses nothing.
std::optional<std::string> Win32Dialogs::ChooseFile(const std::string& title, const std::string& filter,
                                                    const std::string&) {
    ComObject<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.put()))))
        return std::nullopt;

    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST |
                       FOS_NOCHANGEDIR);
    std::vector<std::pair<std::wstring, std::wstring>> types;
    for (const FileType& type : fileTypesOf(filter))
        types.emplace_back(toWide(type.display), toWide(type.pattern));
    std::vector<COMDLG_FILTERSPEC> entries;
    for (const auto& [display, pattern] : types) entries.push_back({display.c_str(), pattern.c_str()});
    if (!entries.empty()) dialog->SetFileTypes(static_cast<UINT>(entries.size()), entries.data());
    const std::wstring wideTitle = toWide(title);
    dialog->SetTitle(wideTitle.c_str());
    if (const ComObject<IShellItem> folder = shellItem(currentFolder()))
        dialog->SetDefaultFolder(folder.get());

    LongPathGuard guard(*dialog.get(), wideTitle);
    DWORD cookie = 0;
    const bool guarded = SUCCEEDED(dialog->Advise(&guard, &cookie));
    const HRESULT shown = dialog->Show(windowInFront());
    if (guarded) dialog->Unadvise(cookie);
    if (guard.chosen()) return toUtf8(*guard.chosen());
    // Cancel is no path.
    if (FAILED(shown)) return std::nullopt;
    ComObject<IShellItem> chosen;
    if (FAILED(dialog->GetResult(chosen.put()))) return std::nullopt;
    const std::wstring path = nameOf(chosen.get(), SIGDN_FILESYSPATH);
    if (path.empty()) return std::nullopt;
    return toUtf8(path);
}
