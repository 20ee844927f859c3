// Drawing an item row of either window from the core's row state: the item
// list with its entries and selection, and the count field's text. The
// callers block the controls' signals, so drawing never reads as an edit.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

// What a list shows in place of a name for a stored code it has no entry for.
QString unknownItemText(int code);

// Fills the list once with the entries (position = item code) and selects
// the item; a code without an entry shows no entry and unknownItemText.
void showItemList(QComboBox& list, const std::vector<std::string>& entries, int item);

// Sets the text only when it differs, so that the cursor of a field the user
// is typing in stays where it is.
void showCountText(QLineEdit& field, const std::string& text);

// Enables a row's list or count field, or not. Orca tells neither a list's
// nor a text field's being disabled, so one that is not enabled is also
// described as unavailable: a player reviewing the window hears that the
// row cannot be changed.
void enableRowControl(QWidget& control, bool enabled);

// The names a screen reader gives a row's list and count field.
void nameRowForScreenReaders(QComboBox& list, QLineEdit& field, const std::string& caption);
