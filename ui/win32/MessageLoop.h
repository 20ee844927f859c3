// The program's message loops. Both hand each message first to
// IsDialogMessageW of the window they serve, which gives the window the
// keyboard of a dialog: Tab and Shift+Tab move the focus in Tab order,
// Enter and Escape become IDOK and IDCANCEL (or the focused button).
#pragma once

#include "WindowsApi.h"

// One message, as the loops treat it.
void dispatchMessage(HWND window, MSG& message);

// Handles every message until none is left: the window shown has then drawn
// its first frame. A WM_QUIT is left for runMessageLoop.
void drawFirstFrame(HWND window);

// Runs until WM_QUIT and returns its exit code.
int runMessageLoop(HWND window);
