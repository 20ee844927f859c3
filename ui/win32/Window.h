// The base of the program's windows: one C++ object per window, bound to its
// handle when the window is created and owning it until it is destroyed.
// The window procedure hands each message the program handles to a named
// member; everything else goes to DefWindowProcW.
#pragma once

#include "WindowsApi.h"

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null once the window has been destroyed.
    HWND handle() const { return handle_; }

protected:
    Window() = default;
    // A derived window destroys its window in its own destructor, while its
    // handlers still exist; this one only catches what was left.
    virtual ~Window();

    // Registers the class on first use and creates the window, hidden.
    void create(const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle, POINT at,
                SIZE size, HWND owner);
    void destroy();

    virtual void onCommand(int id, int code, HWND control);
    // WM_CLOSE: by default the window is destroyed.
    virtual void onClose();
    // WM_DESTROY, before the window's controls are destroyed.
    virtual void onDestroy();
    // WM_ACTIVATE; returns false to leave it to DefWindowProcW.
    virtual bool onActivate(bool active, bool minimized);
    // WM_SYSCOMMAND; returns false to leave it to DefWindowProcW.
    virtual bool onSysCommand(WPARAM command);
    virtual void onHorizontalScroll(HWND control);
    // WM_CTLCOLORSTATIC and WM_CTLCOLORBTN: the brush a control's background
    // is painted with, or null to leave it to DefWindowProcW.
    virtual HBRUSH controlBackground(HDC context, HWND control);
    virtual void onDrawItem(const DRAWITEMSTRUCT& item);
    virtual void onMeasureItem(MEASUREITEMSTRUCT& item);
    // DM_GETDEFID, which IsDialogMessageW asks on Enter: the id of the button
    // that Enter presses, or 0 for none.
    virtual int defaultButton();
    // WM_GETMINMAXINFO: the sizes the window may take.
    virtual void onGetMinMaxInfo(MINMAXINFO& limits);
    // WM_GETDPISCALEDSIZE: the window's size at a coming resolution.
    virtual SIZE sizeAtDpi(int dpi);
    // WM_DPICHANGED, with the rectangle the system suggests.
    virtual void onDpiChanged(int dpi, const RECT& suggested);
    // WM_GETOBJECT for an object of the window's own: true, with the answer,
    // where it serves the object asked for; false leaves it to the system.
    virtual bool onGetObject(WPARAM flags, LPARAM objectId, LRESULT& answer);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
};
