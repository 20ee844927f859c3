#include "Window.h"

Window::~Window() { destroy(); }

void Window::create(const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle, POINT at,
                    SIZE size, HWND owner) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    // Succeeds once the name is registered, so later windows of that name share the class.
    if (!GetClassInfoExW(instance, className, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour stands in for a brush as its index plus one, which keeps index 0
        // distinct from a null brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    // The result is not needed here: windowProc sets handle_ during this call, so handlers that
    // run before it returns can already use the handle.
    CreateWindowExW(exStyle, className, caption, style, at.x, at.y, size.cx, size.cy, owner, nullptr,
                    instance, this);
}

void Window::destroy() {
    // WM_DESTROY and WM_NCDESTROY arrive inside this call, so handle_ is null afterwards and a
    // second destroy() does nothing.
    if (handle_) DestroyWindow(handle_);
}

LRESULT CALLBACK Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as the first WM_GETMINMAXINFO of an overlapped window, come before
    // WM_NCCREATE and never reach the handlers.
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_CLOSE:
            onClose();
            return 0;
        case WM_DESTROY:
            onDestroy();
            return 0;
        case WM_ACTIVATE:
            if (onActivate(LOWORD(wParam) != WA_INACTIVE, HIWORD(wParam) != 0)) return 0;
            break;
        case WM_SYSCOMMAND:
            if (onSysCommand(wParam)) return 0;
            break;
        case WM_HSCROLL:
            onHorizontalScroll(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (const HBRUSH brush =
                    controlBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
                return reinterpret_cast<LRESULT>(brush);
            break;
        case WM_DRAWITEM:
            onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_MEASUREITEM:
            onMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case DM_GETDEFID:
            if (const int id = defaultButton()) return MAKELRESULT(id, DC_HASDEFID);
            return 0;
        case WM_GETMINMAXINFO:
            onGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_GETDPISCALEDSIZE:
            *reinterpret_cast<SIZE*>(lParam) = sizeAtDpi(static_cast<int>(wParam));
            return TRUE;
        case WM_DPICHANGED:
            onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_GETOBJECT:
            if (LRESULT answer = 0; onGetObject(wParam, lParam, answer)) return answer;
            break;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void Window::onCommand(int, int, HWND) {}
void Window::onClose() { destroy(); }
void Window::onDestroy() {}
bool Window::onActivate(bool, bool) { return false; }
bool Window::onSysCommand(WPARAM) { return false; }
void Window::onHorizontalScroll(HWND) {}
HBRUSH Window::controlBackground(HDC, HWND) { return nullptr; }
void Window::onDrawItem(const DRAWITEMSTRUCT&) {}
void Window::onMeasureItem(MEASUREITEMSTRUCT&) {}
int Window::defaultButton() { return 0; }
bool Window::onGetObject(WPARAM, LPARAM, LRESULT&) { return false; }

void Window::onGetMinMaxInfo(MINMAXINFO& limits) {
    DefWindowProcW(handle_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
}

// Keeps the present outer size instead of the system's linear scaling: a window from x 100 to 500
// stays 400 wide when moving from 96 to 144 dpi.
SIZE Window::sizeAtDpi(int) {
    RECT place{};
    GetWindowRect(handle_, &place);
    return {place.right - place.left, place.bottom - place.top};
}

void Window::onDpiChanged(int, const RECT& suggested) {
    SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
