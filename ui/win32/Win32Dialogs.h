// The editor's two questions on Windows: MessageBoxW and the Common Item
// Dialog for opening a file, each owned by the program's window in front so that
// the window waits for the answer.
#pragma once

#include "Dialogs.h"
#include "WindowsApi.h"

// How the file dialog looks up a path of MAX_PATH characters or more, in the
// form the system takes such a path in: GetFileAttributesW, unless a test
// puts its own in place to see that form.
extern DWORD(WINAPI* longPathAttributes)(LPCWSTR path);

class Win32Dialogs : public Dialogs {
public:
    explicit Win32Dialogs(HWND owner = nullptr) : owner_(owner) {}
    void setOwner(HWND owner) { owner_ = owner; }

    // Without a title, or with an empty one, the application title.
    int ShowMessage(const std::string& text, MessageButtons buttons,
                    const std::optional<std::string>& title) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& filter,
                                          const std::string& initialName) override;

private:
    // The window a dialog shown now belongs to: the program's active window,
    // or else the window last active over the owner.
    HWND windowInFront() const;

    HWND owner_;
};
