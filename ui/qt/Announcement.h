// Results that screen readers are told as they happen, with nothing new on
// screen: a Load, a Save written, Maximize, Undo, a count held to its
// limits.
//
// A pressed button keeps the focus, and a screen reader says nothing of
// what changed elsewhere. Qt 6.8 sends an announcement, which the screen
// reader speaks. Qt 6.4 has none; a hidden notification of the window's own
// is told as shown instead, with the result as its name, and Orca speaks a
// notification as it shows. The notification is never on screen.
#pragma once

class QString;
class QWidget;

// Tells screen readers the text, from the window of the given control.
void announce(QWidget& control, const QString& text);
