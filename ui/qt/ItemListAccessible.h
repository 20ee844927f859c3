// How screen readers read the item lists of both windows: a list is named
// by its row ("Item 3"), the name the window gives it, and its value is the
// item it shows; its row label is its label wherever the two lie.
//
// Qt 6.4's own interface for a choose-only QComboBox names the list by its
// current text on Linux and drops the name given to it, so a screen reader
// hears "Baretta" and never the row. The interface here keeps the name and
// gives the shown item as the value, and also as the list's text, which is
// how the value reaches the accessibility bus. Each character of that text
// stands where the list draws it, so that a screen reader's review of the
// window reads the item on its row's line, not the list's name.
#pragma once

class QComboBox;

// Makes the list read as an item list, and an item chosen in it with the
// keyboard told as chosen. Call it before anything asks for the
// list's accessibility interface, which Qt keeps once made.
void readAsItemList(QComboBox& list);
