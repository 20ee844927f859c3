// Names that screen readers give controls without a caption of their own
// (a row's item list "Item 3", its count field "Item 3 count"). They are
// set by dynamic annotation: oleacc's accessible objects and the UI
// Automation proxies of the standard controls both read them. The service
// comes through COM, so oleacc.dll is loaded from where Windows registered
// it and never from the program's folder.
#pragma once

#include "WindowsApi.h"

#include <map>
#include <string>

struct IAccPropServices;

class ScreenReaderNames {
public:
    // Without COM on this thread, or without the service, nothing is named.
    ScreenReaderNames();
    ~ScreenReaderNames();
    ScreenReaderNames(const ScreenReaderNames&) = delete;
    ScreenReaderNames& operator=(const ScreenReaderNames&) = delete;

    void name(HWND control, const std::string& name);
    // Drops every name given; a window calls this before its controls go.
    void clear();

private:
    IAccPropServices* services_ = nullptr;
    std::map<HWND, std::wstring> names_;
};
