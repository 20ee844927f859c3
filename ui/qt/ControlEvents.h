// How the windows read the control events they forward: a focus loss.
#pragma once

class QEvent;
class QObject;

// The control lost the input focus to another control of its window. Focus
// that only leaves with the whole window (another window activated, a
// context menu opened) is no loss: the user goes on in the same field. Nor
// is focus taken from a control as the program disables it: the user did
// not leave it, and what it shows now is the program's, not the user's.
bool losesInputFocus(const QObject& control, const QEvent& event);
