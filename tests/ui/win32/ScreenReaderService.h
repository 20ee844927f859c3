// Stands in for the system's annotation service while it lives: the
// windows created meanwhile get it from COM instead of oleacc's, and it
// keeps what they give each control. (Wine's own service takes no
// annotations: its SetHwndPropStr answers E_NOTIMPL.) By default it also
// tells the system that a screen reader runs, as a screen reader does, for
// as long as it lives; the program sets its names up for one only then, or
// once a client asks one of its windows for its accessible object.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "WindowsApi.h"

class ScreenReaderService {
public:
    enum class Flag { Set, Unset };
    explicit ScreenReaderService(Flag screenReaderFlag = Flag::Set);
    ~ScreenReaderService();
    ScreenReaderService(const ScreenReaderService&) = delete;
    ScreenReaderService& operator=(const ScreenReaderService&) = delete;

    std::optional<std::wstring> nameOf(HWND control) const;
    std::optional<std::wstring> valueOf(HWND control) const;
    std::optional<std::wstring> descriptionOf(HWND control) const;
    // The state a control's server tells, if it has one (STATE_SYSTEM_...).
    std::optional<LONG> stateOf(HWND control) const;
    // How many annotations are held, of all controls.
    std::size_t size() const;
    // How many annotations were cleared only after their control was gone.
    int clearedTooLate() const;

private:
    DWORD cookie_ = 0;
    BOOL flagBefore_ = FALSE;
};
