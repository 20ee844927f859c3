#include "Win32Dialogs.h"

#include <commdlg.h>

#include <algorithm>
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

std::optional<std::string> Win32Dialogs::ChooseFile(const std::string& title, const std::string& filter,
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
