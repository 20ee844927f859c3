/*
 * Keeps an owner-drawn combo box in step with a row whose code may have no entry in it.
 * showItemList leaves the list without a selection for such a code, and the other functions work
 * from that: selectionText and unknownItemValue then build the text from the code, and
 * drawListEntry paints it in the field. The code is not stored in the list, so callers pass the
 * row's item each time.
 */
#include "ItemList.h"

#include "EditorState.h"
#include "Messages.h"
#include "WideText.h"

namespace {

// Space left of an entry's text, in pixels at 96 dpi.
constexpr int kTextIndent = 2;

int entryCount(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0)); }

std::wstring entryText(HWND list, int index) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    // The length leaves out the terminating null that CB_GETLBTEXT also writes, so an entry of 5
    // characters is read into 6 and then cut back to 5.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

void showItemList(HWND list, const std::vector<std::string>& entries, int item) {
    // Only the number of entries is compared; a list whose count matches counts as filled and is
    // not rebuilt.
    if (const int count = entryCount(list); count != static_cast<int>(entries.size())) {
        // Filled with drawing off: the list would otherwise update its
        // scroll bar and redraw itself for each entry added.
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        if (count > 0) SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (const std::string& entry : entries)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    }
    // With 40 entries, item 39 selects the last one, while 40 or a negative item gives -1, which
    // clears the selection.
    const int selection = item >= 0 && item < entryCount(list) ? item : -1;
    if (SendMessageW(list, CB_GETCURSEL, 0, 0) != selection) {
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    }
    // The field of a list without a selection is drawn from the row's item;
    // a hidden list is drawn whole when it is shown.
    if (IsWindowVisible(list)) InvalidateRect(list, nullptr, FALSE);
}

ListEvent readListNotification(HWND list, int code) {
    const bool open = SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (code == CBN_SELENDOK) return ListEvent::Chosen;
    // CBN_SELCHANGE does not tell whether the list is open, hence the state asked above: with the
    // list open it falls through to None.
    if (code == CBN_SELCHANGE && !open) return ListEvent::Chosen;
    if (code == CBN_CLOSEUP) return ListEvent::Closed;
    return ListEvent::None;
}

std::wstring selectionText(HWND list, int item) {
    const int selection = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
    if (selection >= 0) return entryText(list, selection);
    if (item == kNoSelection) return {};
    return toWide(Messages::unknownItem(item));
}

std::string unknownItemValue(HWND list, int item) {
    if (item == kNoSelection || SendMessageW(list, CB_GETCURSEL, 0, 0) >= 0) return {};
    return Messages::unknownItem(item);
}

void drawListEntry(const DRAWITEMSTRUCT& entry, int item, int dpi) {
    const bool field = entry.itemState & ODS_COMBOBOXEDIT;
    const bool selected = entry.itemState & ODS_SELECTED;
    const bool disabled = entry.itemState & ODS_DISABLED;
    // An itemID of -1 means that nothing is selected, so the field's text comes from the row's
    // item and is greyed.
    const bool placeholder = field && entry.itemID == static_cast<UINT>(-1);
    const std::wstring text = entry.itemID == static_cast<UINT>(-1)
                                  ? selectionText(entry.hwndItem, item)
                                  : entryText(entry.hwndItem, static_cast<int>(entry.itemID));

    // Disabled is tested before selected, so a disabled field never takes the highlight colours.
    const int background = disabled ? COLOR_3DFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    const int foreground = disabled || placeholder ? COLOR_GRAYTEXT
                           : selected              ? COLOR_HIGHLIGHTTEXT
                                                   : COLOR_WINDOWTEXT;
    FillRect(entry.hDC, &entry.rcItem, GetSysColorBrush(background));
    SetBkMode(entry.hDC, TRANSPARENT);
    SetTextColor(entry.hDC, GetSysColor(foreground));
    RECT textArea = entry.rcItem;
    // The indent grows with the resolution: 2 pixels at 96 dpi, 3 at 144, 4 at 192.
    textArea.left += MulDiv(kTextIndent, dpi, USER_DEFAULT_SCREEN_DPI);
    DrawTextW(entry.hDC, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((entry.itemState & ODS_FOCUS) && !(entry.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(entry.hDC, &entry.rcItem);
}
