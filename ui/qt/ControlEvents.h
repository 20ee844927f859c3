// How the windows read the control events they forward: a focus loss, and a
// key press as the character code of the key.
#pragma once

class QEvent;
class QKeyEvent;

inline constexpr int kEscapeKeyAscii = 27;

// A control lost the input focus to another control of its window. Focus
// that only leaves with the whole window (another window activated, a
// context menu opened) is no loss: the user goes on in the same field.
bool losesInputFocus(const QEvent& event);

// The character code of a key press: 27 for Escape, else the code of the
// character typed, or 0 for a key that types none.
int keyAsciiOf(const QKeyEvent& event);
