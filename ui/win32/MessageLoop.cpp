/*
 * Pumps the thread's messages; one that IsDialogMessageW has processed is already dispatched and
 * must not be dispatched again.
 */
#include "MessageLoop.h"

void dispatchMessage(HWND window, MSG& message) {
    if (window && IsDialogMessageW(window, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int runMessageLoop(HWND window) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatchMessage(window, message);
    return static_cast<int>(message.wParam);
}
