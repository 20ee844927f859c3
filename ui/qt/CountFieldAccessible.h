// How screen readers read the count fields of both windows: an editable
// text named by its row ("Item 3 count"), whose text is the count.
//
// Qt's own interface for a line edit tells the text's attribute run at an
// offset as empty, starting and ending there. Orca 43, as Tab reaches the
// field, reads its line run by run and ends it where the last run ends, one
// character before the end, so the player hears 30 as "3" and 127 as "12".
// The interface here is Qt's otherwise, and tells one run that holds the
// whole text, as the text has no attributes.
#pragma once

class QLineEdit;

// Makes the field read as a count field. Call it before anything asks for
// the field's accessibility interface, which Qt keeps once made.
void readAsCountField(QLineEdit& field);
