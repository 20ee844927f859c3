// The item drop-down lists of both windows: filling and selecting from the
// core's row state, telling the user's choice apart from mere highlighting,
// and drawing the entries. The lists are drawn by the window so that a
// stored code with no entry can still show as "Unknown item (code N)" while
// the list keeps exactly the catalogue's entries.
#pragma once

#include <string>
#include <vector>

#include "WindowsApi.h"

// The window styles of an item list: choose-only, drawn by its window.
inline constexpr DWORD kItemListStyle = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL;
// How many entries the open list shows at once.
inline constexpr int kItemListOpenEntries = 12;

// Fills the list once with the entries (position = item code) and selects
// the item, or no entry for a code the list has none for.
void showItemList(HWND list, const std::vector<std::string>& entries, int item);

// What a list's notification means for its row. A closed list changes its
// selection with each key and that is the user's choice at once; an open
// one moves its selection with every entry the user passes over and only
// the entry it closes on is chosen. A list that closes without a choice
// shows the row's item again.
enum class ListEvent { None, Chosen, Closed };
ListEvent readListNotification(HWND list, int code);

// The text a list shows in its selection field: the selected entry, or the
// text for a code the list has no entry for.
std::wstring selectionText(HWND list, int item);

// What a screen reader is to say as the list's value in place of its
// selected entry: the text for a code it has no entry for, or "" when an
// entry is selected and speaks for itself.
std::string unknownItemValue(HWND list, int item);

// Draws one entry of the open list, or the selection field.
void drawListEntry(const DRAWITEMSTRUCT& entry, int item, int dpi);

// The selection field is as high as the control's box; the open list's
// entries are a line of text high. The field's frame, the same for every
// list of a window at one resolution, is measured when it is not given
// (frame < 0); returns it.
inline int fitItemList(HWND list, int fieldHeight, int lineHeight, int frame = -1) {
    SendMessageW(list, CB_SETITEMHEIGHT, 0, lineHeight);
    if (frame < 0) {
        // The field's frame is the control's height less the field's item.
        SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), lineHeight);
        RECT box{};
        GetWindowRect(list, &box);
        frame = static_cast<int>(box.bottom - box.top) - lineHeight;
    }
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight - frame);
    SendMessageW(list, CB_SETMINVISIBLE, kItemListOpenEntries, 0);
    return frame;
}
