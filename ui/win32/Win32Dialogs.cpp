#include "Win32Dialogs.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>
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
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const auto& [display, pattern] : types) specs.push_back({display.c_str(), pattern.c_str()});
    if (!specs.empty()) dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    dialog->SetTitle(toWide(title).c_str());
    if (!initialName.empty()) dialog->SetFileName(toWide(initialName).c_str());
    if (const Released<IShellItem> folder(folderItem(currentFolder())); folder)
        dialog->SetDefaultFolder(folder.operator->());

    // Cancel is no path; a dialog that could not be shown at all leaves the
    // choice to the older one.
    const HRESULT shown = dialog->Show(windowInFront());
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
