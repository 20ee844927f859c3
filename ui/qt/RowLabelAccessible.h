// How screen readers place a row label: on the line of its row.
//
// A screen reader that reviews the window line by line puts on one line
// what stands within a few pixels of one middle. A row label's box is set
// lower than its list and count field, by more than that, so the review
// reads the caption on a line of its own, after the row it names. The
// interface here reads the label as Qt's own does, as static text named by
// its caption and the label of its list, and places it level with its
// list: the row is read as one line, caption first.
#pragma once

class QLabel;

// Makes the label read on its list's line. Call it before anything asks for
// the label's accessibility interface, which Qt keeps once made.
void readAsRowLabel(QLabel& label);
