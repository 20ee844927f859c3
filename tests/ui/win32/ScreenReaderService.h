// Stands in for the system's annotation service while it lives: the
// windows created meanwhile get it from COM instead of oleacc's, and it
// keeps what they give each control. (Wine's own service takes no
// annotations: its SetHwndPropStr answers E_NOTIMPL.)
#pragma once

#include <map>
#include <optional>
#include <string>

#include "WindowsApi.h"

class ScreenReaderService {
public:
    ScreenReaderService();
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
};
