// What screen readers say for controls without a caption of their own: a
// row's item list is "Item 3", its count field "Item 3 count", and a list
// that shows a code it has no entry for has that text as its value. These
// are set by dynamic annotation: oleacc's accessible objects and the UI
// Automation proxies of the standard controls both read them. The service
// comes through COM, so oleacc.dll is loaded from where Windows registered
// it and never from the program's folder. An item list's state is told by a
// server of the program's own, which adds whether the list is open.
//
// The service is set up only once a screen reader is there: when the system
// says one runs (at start, or when a screen reader tells the system later),
// or when any client first asks one of the program's windows for its
// accessible object. Until then the names are only kept; the first asking
// message hands every name kept so far to the service, in every window,
// before the window it reached answers it. Under Wine the service costs
// oleacc.dll and some forty round trips to the window server at start.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WindowsApi.h"

struct IAccPropServices;

class ScreenReaderNames {
public:
    // Without COM on this thread, or without the service, nothing is named.
    ScreenReaderNames();
    // Watches a window of the program for a screen reader asking for its
    // accessible object (WM_GETOBJECT), or telling the system it runs, and
    // sets the service up for every window first. Every window and control
    // a client may ask is watched, for as long as it exists.
    void watchForScreenReader(HWND window);
    ~ScreenReaderNames();
    ScreenReaderNames(const ScreenReaderNames&) = delete;
    ScreenReaderNames& operator=(const ScreenReaderNames&) = delete;

    void name(HWND control, const std::string& name);
    // An empty value leaves the control's own value, such as a list's
    // selected entry, to speak for itself.
    void value(HWND control, const std::string& value);
    // What a control is about beyond its name, such as the page a page
    // turn button has brought; a change is told to screen readers.
    void description(HWND control, const std::string& description);
    // The list's state, as asked for, says expanded while it is open and
    // collapsed while it is closed.
    void expandable(HWND list);
    // Drops everything given; a window calls this before its controls go.
    void clear();

private:
    enum class Property { Name, Value, Description };
    // Whether the text given differs from what the control had.
    bool set(HWND control, Property property, const std::string& text);

    // Sets the service up and hands it every name and list state given.
    void connect();
    static void connectAll();
    void serveStateOf(HWND list);
    static bool screenReaderRuns();
    static LRESULT CALLBACK watchAsks(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool connected_ = false;
    IAccPropServices* services_ = nullptr;
    std::map<std::pair<HWND, Property>, std::wstring> given_;
    std::vector<HWND> expandable_;
};
