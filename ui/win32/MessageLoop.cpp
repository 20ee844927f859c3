/*
 * Pumps the thread's messages, giving the window's dialog keyboard first claim on each one before
 * it is translated and dispatched.
 */
#include "MessageLoop.h"

void dispatchMessage(HWND window, MSG& message) {
    if (window && IsDialogMessageW(window, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void drawFirstFrame(HWND window) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the message loop, which ends on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            // Going on here would fetch the reposted WM_QUIT again and again, and the loop would
            // not end.
            return;
        }
        dispatchMessage(window, message);
    }
}

int runMessageLoop(HWND window) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatchMessage(window, message);
    return static_cast<int>(message.wParam);
}
