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

// Before a dialog opens over the owner: where no window is active, as when
// one message box follows another at once, makes the owner's window active
// and waits briefly, without taking the user's input, until the window
// system says it is. A screen reader then moves from the owner's focused
// control to the dialog and reads the dialog's text as it opens; coming from
// no window at all, Orca 48 tells only the dialog's title.
void activateBeforeModal(QWidget* owner);
