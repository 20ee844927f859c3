// The main window's controls made as plainly as Qt allows: the same classes,
// places, sizes, font, icon and state at start as the editor's window, read
// from the same description, but no editor behind them, no accessibility
// interfaces and no tooltips. The benchmark measures the editor against
// this window, which draws the same pixels: whatever the editor costs above
// it is its own.
#pragma once

#include <memory>

class QWidget;

// The window, built and placed, not yet shown, with the application's font
// set as the editor sets it.
std::unique_ptr<QWidget> createSameControls();
