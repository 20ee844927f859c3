#include "Form2.h"

#include "ItemList.h"
#include "MessageLoop.h"
#include "Messages.h"

namespace {

// The frame of a dialog: no icon of its own.
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

}  // namespace

Form2::Form2(Editor& editor, HWND owner, std::function<void()> ownerChanged)
    : DescribedWindow(WindowDescription::form2()),
      page_(editor),
      owner_(owner),
      ownerChanged_(std::move(ownerChanged)) {
    // The load handler runs first: the controls are made with the texts of
    // the page it gives.
    Form_Load();
    RECT ownerBox{};
    GetWindowRect(owner_, &ownerBox);
    // Centred over its owner, the window takes the resolution of the
    // owner's monitor.
    createCentredOn(ownerBox, owner_, kExStyle);
    findControls();
    showState();
    // The page's load has disabled the main window.
    ownerChanged_();
    placeControls();
    rememberFocus(ChestItemL[0]);
    showFirstTime(SW_SHOW);
    addTooltips();
}

// Closing belongs in this destructor: here the virtual onClose still reaches Form2, with page_ and
// the control arrays alive, which the base class's destructor could no longer offer.
Form2::~Form2() { close(); }

void Form2::findControls() {
    for (int k = 0; k < kChestRows; ++k) {
        ItemL[k] = control("ItemL", k);
        ChestItemL[k] = control("ChestItemL", k);
        ChestValueL[k] = control("ChestValueL", k);
    }
    PrevBut = control("PrevBut");
    NextBut = control("NextBut");
}

void Form2::runModal() {
    MSG message{};
    while (handle()) {
        const BOOL received = GetMessageW(&message, nullptr, 0, 0);
        // An error leaves the loop with the window still open; the destructor then closes it.
        if (received == -1) break;
        if (received == 0) {
            close();
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        dispatchMessage(handle(), message);
    }
}

void Form2::close() {
    if (handle()) SendMessageW(handle(), WM_CLOSE, 0, 0);
}

void Form2::Form_Load() { page_.Form_Load(); }

std::string Form2::startText(const WindowDescription::ControlDescription& control) const {
    if (control.name == "ChestValueL") return page_.row(control.index).countText;
    if (control.name == "ItemL") return page_.row(control.index).caption;
    return DescribedWindow::startText(control);
}

// Every way of closing ends here, once: Escape, the title bar, WM_CLOSE.
void Form2::Form_Unload() {
    if (unloaded_) return;
    // Set before the page is committed, so that a second close arriving meanwhile returns at once
    // and onCommand drops notifications from controls that are going away.
    unloaded_ = true;
    page_.Form_Unload();
    showState();
    ownerChanged_();
}

void Form2::onClose() {
    Form_Unload();
    destroy();
}

void Form2::closeOnEscape(int KeyAscii) {
    if (KeyAscii == kEscapeKeyAscii) close();
}

void Form2::ChestItemL_Click(int Index) {
    const int chosen = static_cast<int>(SendMessageW(ChestItemL[Index], CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected; the row then keeps the item it has.
    if (chosen >= 0) page_.setRowItem(Index, chosen);
    showState();
}

void Form2::ChestItemL_KeyPress(int, int KeyAscii) { closeOnEscape(KeyAscii); }

void Form2::ChestValueL_Change(int Index) {
    page_.setCountText(Index, textOf(ChestValueL[Index]));
    showState();
}

void Form2::ChestValueL_KeyPress(int, int KeyAscii) { closeOnEscape(KeyAscii); }

// Told only of the field the player leaves, not of the rows a page turn or
// the closing checks.
void Form2::ChestValueL_LostFocus(int Index) {
    page_.takeResult();
    page_.ValueCheck(Index);
    showState();
    announce(page_.takeResult());
}

void Form2::NextBut_Click() {
    page_.NextBut_Click();
    showState();
    nameRows();
    moveFocusAsAsked();
}

void Form2::NextBut_KeyPress(int KeyAscii) { closeOnEscape(KeyAscii); }

void Form2::PrevBut_Click() {
    page_.PrevBut_Click();
    showState();
    nameRows();
    moveFocusAsAsked();
}

void Form2::PrevBut_KeyPress(int KeyAscii) { closeOnEscape(KeyAscii); }

void Form2::moveFocusAsAsked() {
    switch (page_.takeFocusRequest()) {
        case ChestFocus::PrevBut:
            SetFocus(PrevBut);
            break;
        case ChestFocus::NextBut:
            SetFocus(NextBut);
            break;
        case ChestFocus::None:
            break;
    }
}

void Form2::showState() {
    const Drawing drawing(*this);
    for (int k = 0; k < kChestRows; ++k) {
        const ChestRow& row = page_.row(k);
        showItemList(ChestItemL[k], row.entries, row.item);
        setText(ChestValueL[k], row.countText);
        setEnabled(ChestValueL[k], row.countEnabled);
        setText(ItemL[k], row.caption);
        valueForScreenReaders(ChestItemL[k], unknownItemValue(ChestItemL[k], row.item));
    }
    setEnabled(PrevBut, page_.prevEnabled());
    setEnabled(NextBut, page_.nextEnabled());
    // A page turn leaves the focus on the button; its new description is
    // what a screen reader tells of it.
    describeForScreenReaders(PrevBut, page_.pageName());
    describeForScreenReaders(NextBut, page_.pageName());
}

// The rows are named by the slots they show, which change only as the page
// turns; the window description names them for the first page as they are
// made.
void Form2::nameRows() {
    for (int k = 0; k < kChestRows; ++k) {
        const std::string& caption = page_.row(k).caption;
        nameForScreenReaders(ChestItemL[k], caption);
        nameForScreenReaders(ChestValueL[k], Messages::countFieldName(caption));
    }
}

int Form2::rowOf(const std::array<HWND, kChestRows>& controls, HWND control) const {
    for (int k = 0; k < kChestRows; ++k)
        if (controls[k] == control) return k;
    return -1;
}

// A button pressed while a count field keeps the focus first runs that
// field's count check, as a click does when it takes the focus.
void Form2::checkCountBeforeAction() {
    // After a mouse click the focus is already on the button, so rowOf gives -1 and the check is
    // not run a second time.
    if (const int row = rowOf(ChestValueL, GetFocus()); row >= 0) ChestValueL_LostFocus(row);
}

void Form2::onCommand(int id, int code, HWND control) {
    if (drawing() || unloaded_) return;
    // Escape reaches the window as IDCANCEL from the dialog keyboard, from
    // whichever control has the focus; an open item list keeps Escape for
    // itself and only closes.
    if (id == IDCANCEL && !control) {
        close();
    } else if (code == BN_CLICKED && (control == NextBut || control == PrevBut)) {
        checkCountBeforeAction();
        if (control == NextBut) NextBut_Click();
        if (control == PrevBut) PrevBut_Click();
    } else if (const int row = rowOf(ChestItemL, control); row >= 0) {
        const ListEvent event = readListNotification(control, code);
        if (event == ListEvent::Chosen) ChestItemL_Click(row);
        if (event == ListEvent::Closed) showState();
    } else if (const int field = rowOf(ChestValueL, control); field >= 0) {
        if (code == EN_CHANGE) ChestValueL_Change(field);
        if (code == EN_KILLFOCUS && focusStaysInWindow()) ChestValueL_LostFocus(field);
    }
}

void Form2::onDrawItem(const DRAWITEMSTRUCT& item) {
    const int row = rowOf(ChestItemL, item.hwndItem);
    if (row >= 0) drawListEntry(item, page_.row(row).item, dpi());
}
