#include "DescribedWindow.h"

#include <algorithm>
#include <utility>

#include "DescribedControls.h"
#include "ItemList.h"
#include "WideText.h"

using namespace WindowDescription;

namespace {

// Control ids start above IDOK and IDCANCEL, which IsDialogMessageW sends
// for Enter and Escape.
constexpr int kFirstControlId = 100;
// A page of the health slider, as in the Linux edition.
constexpr int kSliderPageStep = 10;
// The border around an open list's entries, top and bottom together.
constexpr int kOpenListBorder = 2;

RECT centred(const RECT& box, const RECT& area, const RECT& bounds) {
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    LONG left = area.left + (area.right - area.left - width) / 2;
    LONG top = area.top + (area.bottom - area.top - height) / 2;
    left = std::max(bounds.left, std::min(left, bounds.right - width));
    top = std::max(bounds.top, std::min(top, bounds.bottom - height));
    return {left, top, left + width, top + height};
}

}  // namespace

DescribedWindow::DescribedWindow(const Description& description) : description_(description) {}

// The tooltip window, owned by this one, goes with it.
DescribedWindow::~DescribedWindow() { destroy(); }

HWND DescribedWindow::control(std::string_view objectName) const {
    for (std::size_t k = 0; k < description_.controls.size() && k < controls_.size(); ++k)
        if (description_.controls[k].objectName() == objectName) return controls_[k];
    return nullptr;
}

HWND DescribedWindow::control(const char* name, int index) const {
    return control(std::string(name) + "_" + std::to_string(index));
}

const ControlDescription* DescribedWindow::describe(HWND control) const {
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (!control || found == controls_.end()) return nullptr;
    return &description_.controls[static_cast<std::size_t>(found - controls_.begin())];
}

RECT DescribedWindow::placeOf(const ControlDescription& control) const {
    const TwipsRect place = description_.placeInWindow(control, [this](int twips) { return pixels(twips); });
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

DWORD DescribedWindow::windowStyle() const {
    // A caption with a close button, a border that does not resize, and the
    // minimize and maximize buttons of the table. Windows leaves an owned
    // window out of the task bar. The window clips its children only once
    // it has first been drawn (showFirstTime).
    DWORD style = WS_CAPTION | WS_SYSMENU | (description_.inTaskBar ? WS_OVERLAPPED : WS_POPUP);
    if (description_.minimizeButton) style |= WS_MINIMIZEBOX;
    if (description_.maximizeButton) style |= WS_MAXIMIZEBOX;
    return style;
}

void DescribedWindow::createCentredOn(const RECT& area, HWND owner, DWORD exStyle) {
    // The window is made at its place and size at once, for the resolution
    // it is expected to take: its owner's, or the system's for a window of
    // its own. Each move of a window is a round trip to the window server
    // under Wine.
    const DWORD style = windowStyle();
    const int expectedDpi = static_cast<int>(owner ? GetDpiForWindow(owner) : GetDpiForSystem());
    const RECT frame = windowRectFor(expectedDpi, style, exStyle);
    const RECT place = centred(frame, area, workAreaAround(area));
    const std::wstring className = L"Quorvane" + toWide(description_.name);
    create(className.c_str(), toWide(description_.caption).c_str(), style, exStyle, {place.left, place.top},
           {place.right - place.left, place.bottom - place.top}, description_.inTaskBar ? nullptr : owner);
    names_.watchForScreenReader(handle());
    // A window the user cannot move has no Move in its menu; dragging its
    // caption, which asks for the same command, is refused below.
    if (!description_.movableByUser) DeleteMenu(GetSystemMenu(handle(), FALSE), SC_MOVE, MF_BYCOMMAND);
    dpi_ = static_cast<int>(GetDpiForWindow(handle()));
    outerSize_ = {place.right - place.left, place.bottom - place.top};
    // On a monitor of another resolution than expected, or with a frame
    // drawn wider or narrower than the system says, the window is fitted
    // to the table's client area and centred once more.
    RECT client{};
    GetClientRect(handle(), &client);
    if (dpi_ != expectedDpi || client.right != pixels(description_.clientWidth) ||
        client.bottom != pixels(description_.clientHeight)) {
        sizeClientArea();
        centreOn(area);
    }
    font_ = std::make_unique<DialogFont>(dpi_);
    createControls();
    fitToFont();
}

void DescribedWindow::createControls() {
    controls_.assign(description_.controls.size(), nullptr);
    for (std::size_t k : creationOrder(description_))
        controls_[k] = createControl(description_.controls[k], kFirstControlId + static_cast<int>(k));
}

HWND DescribedWindow::createControl(const ControlDescription& control, int id) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | styleOf(control.kind);
    if (!control.enabled) style |= WS_DISABLED;
    const DWORD exStyle = control.kind == ControlKind::CountField ? WS_EX_CLIENTEDGE : 0;
    const HWND created = CreateWindowExW(
        exStyle, classOf(control.kind), toWide(startText(control)).c_str(), style, 0, 0, 0, 0, handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    names_.watchForScreenReader(created);
    if (control.kind == ControlKind::ItemList) {
        // The open list is a window of its own, which a client may ask too.
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (GetComboBoxInfo(created, &parts)) names_.watchForScreenReader(parts.hwndList);
    }
    if (control.maxLength > 0)
        SendMessageW(created, EM_SETLIMITTEXT, static_cast<WPARAM>(control.maxLength), 0);
    if (control.kind == ControlKind::CountField) watchFocusLossOf(created);
    if (control.kind == ControlKind::Frame) eraseFaceOf(created);
    if (control.kind == ControlKind::Slider) SendMessageW(created, TBM_SETPAGESIZE, 0, kSliderPageStep);
    if (!control.accessibleName.empty()) names_.name(created, control.accessibleName);
    if (control.kind == ControlKind::ItemList) names_.expandable(created);
    return created;
}

void DescribedWindow::addTooltip(HWND control, const std::string& text) {
    if (!tooltip_) {
        tooltip_ =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
        names_.watchForScreenReader(tooltip_);
    }
    std::wstring wide = toWide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DescribedWindow::layOut() {
    fitToFont();
    sizeClientArea();
    moveControls();
}

void DescribedWindow::fitToFont() {
    // Measured on the first list, for all of them at this resolution.
    int listFrame = -1;
    for (std::size_t k = 0; k < controls_.size(); ++k) {
        const ControlDescription& control = description_.controls[k];
        const HWND hwnd = controls_[k];
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_->handle()), FALSE);
        if (control.kind == ControlKind::CountField) {
            // The field is only three digits wide; with the margins a
            // narrow field gets by default, a count such as 127 would not
            // show whole.
            SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
        }
        if (control.kind == ControlKind::ItemList) {
            const RECT place = placeOf(control);
            listFrame = fitItemList(hwnd, place.bottom - place.top, font_->lineHeight(), listFrame);
        }
    }
}

void DescribedWindow::placeControls() { moveControls(); }

void DescribedWindow::addTooltips() {
    for (std::size_t k = 0; k < controls_.size(); ++k) {
        const std::string& tooltip = description_.controls[k].tooltip;
        if (!tooltip.empty()) addTooltip(controls_[k], tooltip);
    }
}

void DescribedWindow::showFirstTime(int how) {
    ShowWindow(handle(), how);
    UpdateWindow(handle());
    // From now on the window does not draw under its controls, which draw
    // themselves. Its first paint fills its whole face, under the controls
    // too, which the controls then draw over: the same pixels, with fewer
    // round trips to the window server under Wine than a clipped paint.
    SetWindowLongPtrW(handle(), GWL_STYLE, GetWindowLongPtrW(handle(), GWL_STYLE) | WS_CLIPCHILDREN);
}

std::string DescribedWindow::startText(const ControlDescription& control) const { return control.caption; }

void DescribedWindow::moveControls() {
    for (std::size_t k = 0; k < controls_.size(); ++k) {
        const ControlDescription& control = description_.controls[k];
        const RECT place = placeOf(control);
        int height = place.bottom - place.top;
        // The height given to a drop-down list is that of its field and its
        // open list together.
        if (control.kind == ControlKind::ItemList)
            height += kItemListOpenEntries * font_->lineHeight() + kOpenListBorder;
        SetWindowPos(controls_[k], nullptr, place.left, place.top, place.right - place.left, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A hidden window is drawn whole when it is shown.
    if (IsWindowVisible(handle()))
        RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

RECT DescribedWindow::windowRectFor(int dpi) const {
    return windowRectFor(dpi, static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_EXSTYLE)));
}

RECT DescribedWindow::workAreaAround(const RECT& area) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

RECT DescribedWindow::windowRectFor(int dpi, DWORD style, DWORD exStyle) const {
    RECT frame{0, 0, MulDiv(description_.clientWidth, dpi, kTwipsPerInch),
               MulDiv(description_.clientHeight, dpi, kTwipsPerInch)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
    return frame;
}

// The frame's size at the resolution comes from AdjustWindowRectExForDpi;
// should the frame drawn take more or less, the window is sized once more by
// the difference, so that the client area is always exactly the table's.
void DescribedWindow::sizeClientArea() {
    const RECT frame = windowRectFor(dpi_);
    const int width = pixels(description_.clientWidth);
    const int height = pixels(description_.clientHeight);
    outerSize_ = {frame.right - frame.left, frame.bottom - frame.top};
    SetWindowPos(handle(), nullptr, 0, 0, outerSize_.cx, outerSize_.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(handle(), &client);
    if (client.right != width || client.bottom != height) {
        outerSize_.cx += width - client.right;
        outerSize_.cy += height - client.bottom;
        SetWindowPos(handle(), nullptr, 0, 0, outerSize_.cx, outerSize_.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void DescribedWindow::centreOn(const RECT& area) {
    RECT box{};
    GetWindowRect(handle(), &box);
    const RECT place = centred(box, area, workAreaAround(area));
    SetWindowPos(handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DescribedWindow::setText(HWND control, const std::string& text) {
    if (textOf(control) != text) SetWindowTextW(control, toWide(text).c_str());
}

void DescribedWindow::setEnabled(HWND window, bool enabled) {
    if ((IsWindowEnabled(window) != FALSE) != enabled) EnableWindow(window, enabled);
}

std::string DescribedWindow::textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}

bool DescribedWindow::focusStaysInWindow() const { return focusGoesTo_ && IsChild(handle(), focusGoesTo_); }

HWND DescribedWindow::firstFocusable() const {
    for (const ControlDescription* control : description_.tabOrder()) {
        const HWND hwnd = this->control(control->objectName());
        if (IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) return hwnd;
    }
    return nullptr;
}

// The field's procedure is replaced rather than subclassed through
// SetWindowSubclass, which looks up a window property for every message the
// field gets (under Wine a round trip to the server each time, dozens of
// them before the window is first shown). Nothing else subclasses a count
// field, and the replacement stays until the field is gone.
void DescribedWindow::watchFocusLossOf(HWND field) {
    SetWindowLongPtrW(field, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Every count field is an edit control of the same class and so has
    // the same procedure.
    fieldProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchFocusLoss)));
}

LRESULT CALLBACK DescribedWindow::watchFocusLoss(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DescribedWindow*>(GetWindowLongPtrW(field, GWLP_USERDATA));
    if (message == WM_KILLFOCUS) self->focusGoesTo_ = reinterpret_cast<HWND>(wParam);
    return CallWindowProcW(self->fieldProcedure_, field, message, wParam, lParam);
}

// The window clips its children when it draws, so it leaves the face of a
// frame, which draws its edges and caption only, to the frame: the frame
// fills it itself, below the controls that lie above it. Every frame is a
// button of the same class, with the same procedure.
void DescribedWindow::eraseFaceOf(HWND frame) {
    frameProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(eraseFace)));
    SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK DescribedWindow::eraseFace(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DescribedWindow*>(GetWindowLongPtrW(frame, GWLP_USERDATA));
    if (message == WM_ERASEBKGND) {
        RECT area{};
        GetClientRect(frame, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_3DFACE));
        return TRUE;
    }
    return CallWindowProcW(self->frameProcedure_, frame, message, wParam, lParam);
}

// As in a dialog, the window gives the focus back to the control that had
// it when the window was last left, or else to the first in Tab order.
bool DescribedWindow::onActivate(bool active, bool minimized) {
    if (!active) {
        const HWND focus = GetFocus();
        if (focus && IsChild(handle(), focus)) savedFocus_ = focus;
        return false;
    }
    if (minimized) return false;
    const bool canTakeIt = savedFocus_ && IsWindow(savedFocus_) && IsChild(handle(), savedFocus_) &&
                           IsWindowEnabled(savedFocus_);
    if (const HWND target = canTakeIt ? savedFocus_ : firstFocusable()) SetFocus(target);
    return true;
}

bool DescribedWindow::onSysCommand(WPARAM command) {
    return !description_.movableByUser && (command & 0xFFF0) == SC_MOVE;
}

void DescribedWindow::onDestroy() { names_.clear(); }

void DescribedWindow::onMeasureItem(MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_COMBOBOX || !font_) return;
    item.itemHeight = static_cast<UINT>(font_->lineHeight());
}

// Labels, frames, buttons, the slider and disabled count fields stand on the
// window's face colour, as in a dialog; outside a dialog Windows would give
// them the colour of a text field.
HBRUSH DescribedWindow::controlBackground(HDC context, HWND) {
    SetBkColor(context, GetSysColor(COLOR_3DFACE));
    SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_3DFACE);
}

// Enter presses the focused button, as in every dialog of Windows; with the
// focus anywhere else it does nothing, for no button is the default.
int DescribedWindow::defaultButton() {
    const HWND focus = GetFocus();
    const ControlDescription* control = describe(focus);
    if (!control || control->kind != ControlKind::PushButton || !IsWindowEnabled(focus)) return 0;
    return GetDlgCtrlID(focus);
}

// The window has one size only, also when maximized from a shortcut; the
// screen's size does not bound it.
void DescribedWindow::onGetMinMaxInfo(MINMAXINFO& limits) {
    Window::onGetMinMaxInfo(limits);
    if (outerSize_.cx == 0) return;
    const POINT size{outerSize_.cx, outerSize_.cy};
    limits.ptMinTrackSize = limits.ptMaxTrackSize = limits.ptMaxSize = size;
}

SIZE DescribedWindow::sizeAtDpi(int dpi) {
    const RECT frame = windowRectFor(dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void DescribedWindow::onDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    // The controls hold the old font until the layout gives them the new.
    const std::unique_ptr<DialogFont> previous = std::exchange(font_, std::make_unique<DialogFont>(dpi_));
    outerSize_ = {suggested.right - suggested.left, suggested.bottom - suggested.top};
    SetWindowPos(handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
}
