// Starts like quorvane.exe does (or, built as a reference, shows the main
// window's controls made as plainly as possible, or an empty window of the
// main window's size, also after loading the DLLs that the program imports
// and starting COM and the common controls as it does) and
// prints the time once the window's first frame is drawn, then quits. The frame is drawn when the window has
// painted and then nothing is left to do: every control has painted too,
// and Wine has handed the drawing to the display, which it does whenever a
// thread finds its message queue empty. The time is the system's clock
// (GetSystemTimePreciseAsFileTime, which Wine reads from Linux's
// CLOCK_REALTIME) in nanoseconds since 1970, so that the benchmark runner
// on Linux takes the time from its own start of the program to that moment.
// With QUORVANE_PROBE_HOLD_MS set, the window stays that many milliseconds
// longer, for a screenshot of it.
#ifdef QUORVANE_PROBE_EDITOR
#include "ApiSession.h"
#include "Form1.h"
#include "MessageLoop.h"
#include "SystemFileAccess.h"
#include "Win32Dialogs.h"
#include "WindowsApi.h"
#elif defined(QUORVANE_PROBE_CONTROLS)
#include "SameControls.h"
#else
#include <windows.h>
#endif
#ifdef QUORVANE_PROBE_LIBRARIES
#include <commctrl.h>
#include <objbase.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace {

bool painted = false;

// The system's clock in nanoseconds since 1970.
unsigned long long now() {
    FILETIME time{};
    GetSystemTimePreciseAsFileTime(&time);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // From 100-nanosecond ticks since 1601.
    constexpr ULONGLONG ticksTo1970 = 116444736000000000ULL;
    return (ticks - ticksTo1970) * 100ULL;
}

// The times at which wWinMain began, the window was created and the first
// frame was drawn, on one line.
struct Times {
    unsigned long long started = now();
    unsigned long long created = 0;

    void print() const {
        char line[80];
        const int length = std::snprintf(line, sizeof line, "%llu %llu %llu\n", started, created, now());
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
    }
};

// Handles every message until the window has painted and the queue is
// empty; PeekMessageW that finds nothing is where Wine flushes the drawing.
int runUntilFirstFrame(HWND window, const Times& times) {
    MSG message{};
    for (;;) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
#ifdef QUORVANE_PROBE_EDITOR
            dispatchMessage(window, message);
#elif defined(QUORVANE_PROBE_CONTROLS)
            if (!IsDialogMessageW(window, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
#else
            (void)window;
            TranslateMessage(&message);
            DispatchMessageW(&message);
#endif
        } else if (painted) {
            times.print();
            if (const DWORD hold = GetEnvironmentVariableA("QUORVANE_PROBE_HOLD_MS", nullptr, 0)) {
                char text[16] = "";
                if (hold < sizeof text) GetEnvironmentVariableA("QUORVANE_PROBE_HOLD_MS", text, sizeof text);
                SetTimer(nullptr, 0, static_cast<UINT>(std::atoi(text)), nullptr);
                while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            return 0;
        } else {
            WaitMessage();
        }
    }
}

#ifdef QUORVANE_PROBE_EDITOR
WNDPROC windowProcedure = nullptr;

// Sees the main window's paint without changing the window: its own
// procedure still handles every message. The procedure is put in front of
// it directly rather than with SetWindowSubclass, which under Wine costs a
// round trip to the server for each message and would slow the window down.
LRESULT CALLBACK watchPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(windowProcedure, window, message, wParam, lParam);
    if (message == WM_PAINT) painted = true;
    return result;
}
#elif defined(QUORVANE_PROBE_CONTROLS)
void notePaint() { painted = true; }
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
    return CreateWindowExW(0, windowClass.lpszClassName, L"Quorvane V2.0 ", style, CW_USEDEFAULT,
                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                           nullptr, windowClass.hInstance, nullptr);
}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Times times;
#ifdef QUORVANE_PROBE_EDITOR
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    const ApiSession session;
    Win32Dialogs dialogs;
    Form1 window(dialogs, systemFileAccess());
    dialogs.setOwner(window.handle());
    times.created = now();
    windowProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchPaint)));
    window.show();
    return runUntilFirstFrame(window.handle(), times);
#elif defined(QUORVANE_PROBE_CONTROLS)
    const HWND window = createSameControls(notePaint);
    if (!window) return 1;
    times.created = now();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return runUntilFirstFrame(window, times);
#else
#ifdef QUORVANE_PROBE_LIBRARIES
    // What the program's start does before its first window: the DLL
    // search, COM and the common controls. (The file dialog's DLL is
    // loaded only when the dialog is first shown.)
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    const bool comStarted =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&classes);
#endif
    const HWND window = createEmptyWindow();
    if (!window) return 1;
    times.created = now();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    const int status = runUntilFirstFrame(window, times);
#ifdef QUORVANE_PROBE_LIBRARIES
    if (comStarted) CoUninitialize();
#endif
    return status;
#endif
}
