#include "Form1.h"

#include <utility>

#include "Form2.h"
#include "ItemList.h"
#include "Resources.h"

using SaveFileLayout::kInventorySlots;

namespace {

HICON loadIcon(int metricX, int metricY, int dpi) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUORVANE_ICON),
                                         IMAGE_ICON, GetSystemMetricsForDpi(metricX, static_cast<UINT>(dpi)),
                                         GetSystemMetricsForDpi(metricY, static_cast<UINT>(dpi)),
                                         LR_DEFAULTCOLOR));
}

// STARTF_MONITOR, which the MinGW headers lack: the program's starter has
// put the monitor its first window is to appear on in hStdOutput.
constexpr DWORD kStartedOnMonitor = 0x400;

// Where Windows puts a new window of its own is on the monitor the program
// was started from, which whoever started it may name; else on the primary
// monitor.
RECT startMonitorWorkArea() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    HMONITOR monitor =
        (startup.dwFlags & kStartedOnMonitor) ? reinterpret_cast<HMONITOR>(startup.hStdOutput) : nullptr;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info)) {
        GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    }
    return info.rcWork;
}

}  // namespace

Form1::Form1(Dialogs& dialogs, FileAccess& files)
    : DescribedWindow(WindowDescription::form1()), editor_(dialogs, files) {
    // The load handler runs first: the controls are made with the texts of
    // the start state it gives.
    Form_Load();
    // The window is centred on the work area of the monitor Windows starts
    // it on, and takes that monitor's resolution.
    createCentredOn(startMonitorWorkArea(), nullptr);
    findControls();
    showIcon();
    showState();
    placeControls();
    rememberFocus(LoadBut);
}

Form1::~Form1() {
    destroy();
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
}

void Form1::show() { showFirstTime(SW_SHOWNORMAL); }

void Form1::afterFirstFrame() { addTooltips(); }

std::string Form1::startText(const WindowDescription::ControlDescription& control) const {
    if (control.name == "Value1") return editor_.row(control.index).countText;
    return DescribedWindow::startText(control);
}

void Form1::findControls() {
    Health = control("Health");
    for (int i = 0; i < kInventorySlots; ++i) {
        Slot1[i] = control("Slot1", i);
        Value1[i] = control("Value1", i);
    }
    LoadBut = control("LoadBut");
    MaxBut = control("MaxBut");
    UndoBut = control("UndoBut");
    SaveBut = control("SaveBut");
    AboutBut = control("AboutBut");
    ChestBut = control("ChestBut");
}

void Form1::showIcon() {
    const HICON big = std::exchange(bigIcon_, loadIcon(SM_CXICON, SM_CYICON, dpi()));
    const HICON small = std::exchange(smallIcon_, loadIcon(SM_CXSMICON, SM_CYSMICON, dpi()));
    SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    if (big) DestroyIcon(big);
    if (small) DestroyIcon(small);
}

std::unique_ptr<Form2> Form1::createChestWindow() {
    return std::make_unique<Form2>(editor_, handle(), [this] { showState(); });
}

void Form1::Form_Load() { editor_.Form_Load(); }

void Form1::LoadBut_Click() {
    editor_.LoadBut_Click();
    showState();
}

void Form1::MaxBut_Click() {
    editor_.MaxBut_Click();
    showState();
}

void Form1::UndoBut_Click() {
    editor_.UndoBut_Click();
    showState();
}

void Form1::SaveBut_Click() {
    editor_.SaveBut_Click();
    showState();
}

void Form1::AboutBut_Click() {
    editor_.AboutBut_Click();
    showState();
}

// The focus comes back to this button when the chest window, closing,
// hands the activation back to this window. It is remembered once the chest
// window has taken the activation, which remembers the control that had the
// focus then: a count field, when the press left the focus there.
void Form1::ChestBut_Click() {
    const std::unique_ptr<Form2> chest = createChestWindow();
    rememberFocus(ChestBut);
    chest->runModal();
}

void Form1::Slot1_Click(int Index) {
    const int chosen = static_cast<int>(SendMessageW(Slot1[Index], CB_GETCURSEL, 0, 0));
    if (chosen >= 0) editor_.setSlotItem(Index, chosen);
    showState();
}

void Form1::Value1_Change(int Index) {
    editor_.setCountText(Index, textOf(Value1[Index]));
    showState();
}

void Form1::Value1_LostFocus(int Index) {
    editor_.Value1_LostFocus(Index);
    showState();
}

// The slider tells of every press, drag and release, also of a click that
// leaves the thumb where it stood; only a new position is a new health, so
// that a health above the top, drawn at the top end, stays until the user
// really moves the thumb.
void Form1::Health_Change() {
    const int position = static_cast<int>(SendMessageW(Health, TBM_GETPOS, 0, 0));
    if (position == healthShown_) return;
    editor_.setHealthValue(position);
    showState();
}

void Form1::showState() {
    const Drawing drawing(*this);
    const Form1State& state = editor_.form();
    // The chest window disables this window while it is open.
    setEnabled(handle(), state.enabled);

    // A new range moves the thumb even where its position stays, so the
    // whole slider is drawn again.
    if (SendMessageW(Health, TBM_GETRANGEMAX, 0, 0) != state.Health.maximum)
        SendMessageW(Health, TBM_SETRANGEMAX, TRUE, state.Health.maximum);
    // A health above the top stays in the editor; the slider draws it at
    // its top end.
    SendMessageW(Health, TBM_SETPOS, TRUE, state.Health.value);
    healthShown_ = static_cast<int>(SendMessageW(Health, TBM_GETPOS, 0, 0));
    setEnabled(Health, state.Health.enabled);

    for (int i = 0; i < kInventorySlots; ++i) {
        const InventoryRow& row = editor_.row(i);
        showItemList(Slot1[i], row.entries, row.item);
        setEnabled(Slot1[i], row.enabled);
        setText(Value1[i], row.countText);
        setEnabled(Value1[i], row.countEnabled);
        // The rows' names are the window description's, given as the
        // controls are made.
        valueForScreenReaders(Slot1[i], unknownItemValue(Slot1[i], row.item));
    }

    setEnabled(MaxBut, state.maxButEnabled);
    setEnabled(UndoBut, state.undoButEnabled);
    setEnabled(SaveBut, state.saveButEnabled);
    setEnabled(ChestBut, state.chestButEnabled);
    // The result is told once the controls show it.
    announce(editor_.takeResult());
}

int Form1::rowOf(const std::array<HWND, kInventorySlots>& controls, HWND control) const {
    for (int i = 0; i < kInventorySlots; ++i)
        if (controls[i] == control) return i;
    return -1;
}

// A button pressed while a count field keeps the focus (a screen reader's
// "press", say) first runs that field's count check, as a click does when
// it takes the focus from the field.
void Form1::checkCountBeforeAction() {
    if (const int row = rowOf(Value1, GetFocus()); row >= 0) Value1_LostFocus(row);
}

void Form1::pressButton(HWND button) {
    checkCountBeforeAction();
    if (button == LoadBut) LoadBut_Click();
    if (button == MaxBut) MaxBut_Click();
    if (button == UndoBut) UndoBut_Click();
    if (button == SaveBut) SaveBut_Click();
    if (button == AboutBut) AboutBut_Click();
    if (button == ChestBut) ChestBut_Click();
}

// Enter (IDOK) and Escape (IDCANCEL) reach here from the dialog keyboard
// and do nothing: the window has no default and no cancel button.
void Form1::onCommand(int, int code, HWND control) {
    if (drawing() || !control) return;
    if (code == BN_CLICKED) {
        pressButton(control);
    } else if (const int row = rowOf(Slot1, control); row >= 0) {
        const ListEvent event = readListNotification(control, code);
        if (event == ListEvent::Chosen) Slot1_Click(row);
        if (event == ListEvent::Closed) showState();
    } else if (const int field = rowOf(Value1, control); field >= 0) {
        if (code == EN_CHANGE) Value1_Change(field);
        if (code == EN_KILLFOCUS && focusStaysInWindow()) Value1_LostFocus(field);
    }
}

// Closing the window ends the program at once, without a question.
void Form1::onClose() {
    destroy();
    PostQuitMessage(0);
}

void Form1::onHorizontalScroll(HWND control) {
    if (!drawing() && control == Health) Health_Change();
}

void Form1::onDrawItem(const DRAWITEMSTRUCT& item) {
    const int row = rowOf(Slot1, item.hwndItem);
    if (row >= 0) drawListEntry(item, editor_.row(row).item, dpi());
}

void Form1::onDpiChanged(int dpi, const RECT& suggested) {
    DescribedWindow::onDpiChanged(dpi, suggested);
    showIcon();
}
