// What a window needs once a modal dialog over it has closed.
#pragma once

class QWidget;

// Makes the owner's window the active window again when the dialog over it
// has gone and none is. A window manager gives the input focus back to the
// owner as the dialog closes, often before the dialog's modal loop has
// ended; Qt then takes the focus but refuses the activation, and the
// program is left with no active window: a screen reader follows no focus
// in it and tells none of the controls the user moves to.
void activateAfterModal(QWidget* owner);
