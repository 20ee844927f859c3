// Starts like quorvane.exe does (or, built as the reference, shows an empty
// window of the main window's size) and prints the time once the window's
// first frame is drawn, then quits. The frame is drawn when the window has
// painted and then nothing is left to do: every control has painted too,
// and Wine has handed the drawing to the display, which it does whenever a
// thread finds its message queue empty. The time is the system's clock
// (GetSystemTimePreciseAsFileTime, which Wine reads from Linux's
// CLOCK_REALTIME) in nanoseconds since 1970, so that the benchmark runner
// on Linux takes the time from its own start of the program to that moment.
#include <windows.h>

#include <cstdio>

#ifdef QUORVANE_PROBE_EDITOR
#include <commctrl.h>

#include "ApiSession.h"
#include "FileAccess.h"
#include "Form1.h"
#include "MessageLoop.h"
#include "Win32Dialogs.h"
#endif

namespace {

bool painted = false;

void printTime() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // From 100-nanosecond ticks since 1601 to nanoseconds since 1970.
    constexpr ULONGLONG ticksTo1970 = 116444736000000000ULL;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%llu\n", (ticks - ticksTo1970) * 100ULL);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
}

// Handles every message until the window has painted and the queue is
// empty; PeekMessageW that finds nothing is where Wine flushes the drawing.
int runUntilFirstFrame(HWND window) {
    MSG message{};
    for (;;) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
#ifdef QUORVANE_PROBE_EDITOR
            dispatchMessage(window, message);
#else
            (void)window;
            TranslateMessage(&message);
            DispatchMessageW(&message);
#endif
        } else if (painted) {
            printTime();
            return 0;
        } else {
            WaitMessage();
        }
    }
}

#ifdef QUORVANE_PROBE_EDITOR
// Sees the main window's paint without changing the window.
LRESULT CALLBACK watchPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_PAINT) painted = true;
    return result;
}
#else
LRESULT CALLBACK emptyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_PAINT) painted = true;
    return result;
}

// A window with the main window's frame and its client size: 5160 by 6690
// twips at the system's resolution, 344 by 446 pixels at 96 dpi.
HWND createEmptyWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = emptyWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"QuorvaneEmptyWindow";
    RegisterClassExW(&windowClass);

    const UINT dpi = GetDpiForSystem();
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, MulDiv(5160, static_cast<int>(dpi), 1440), MulDiv(6690, static_cast<int>(dpi), 1440)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
    return CreateWindowExW(0, windowClass.lpszClassName, L"Quorvane V2.0 ", style, CW_USEDEFAULT, CW_USEDEFAULT,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
#ifdef QUORVANE_PROBE_EDITOR
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    const ApiSession session;
    Win32Dialogs dialogs;
    Form1 window(dialogs, systemFileAccess());
    dialogs.setOwner(window.handle());
    SetWindowSubclass(window.handle(), watchPaint, 0, 0);
    window.show();
    return runUntilFirstFrame(window.handle());
#else
    const HWND window = createEmptyWindow();
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return runUntilFirstFrame(window);
#endif
}
