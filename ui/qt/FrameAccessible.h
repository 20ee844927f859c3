// How screen readers read a frame: by its own caption, as a group.
//
// Qt tells every control inside a frame as labelled by that frame, also a
// frame inside another frame; a screen reader then calls the inner frame by
// the outer one's caption, and the chest window's "Items" frame is heard as
// a second "Chest". The interface here keeps the frame's own caption as its
// name and gives the frame no label of an enclosing frame.
#pragma once

class QGroupBox;

// Makes the frame read by its own caption. Call it before anything asks for
// the frame's accessibility interface.
void readAsFrame(QGroupBox& frame);
