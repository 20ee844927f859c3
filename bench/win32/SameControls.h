// The main window's controls made as plainly as the Windows API allows: the
// same classes, styles, places, sizes, font, icon and state at start as the
// editor's window, read from the same description, drawn by one plain
// window procedure, but with no editor behind them, no COM, no names for
// screen readers and no tooltips. The benchmark measures the editor against
// this window, which draws the same pixels: whatever the editor costs above
// it is its own.
#pragma once

#include <windows.h>

// Creates the window and its controls, hidden and centred on the primary
// monitor's work area; the window procedure calls onPaint after each paint
// of the window.
HWND createSameControls(void (*onPaint)());
