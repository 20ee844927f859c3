/*
 * Builds a native window and its child controls from the form description, converting twips to
 * pixels. The window procedure is a plain callback, so the paint callback, font, resolution and
 * first control to focus travel to it through the file-wide state. createSameControls fills in the
 * first three before it creates a window, because messages that need them arrive during creation.
 * It then has createControl make the controls one by one, while windowProc answers their requests
 * for colours, entry heights and entry drawing. As there is one state, a second call would
 * redirect the first window too.
 */
#include "SameControls.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "DescribedControls.h"
#include "DialogFont.h"
#include "ItemCatalogue.h"
#include "ItemList.h"  // the lists' style, height and fitting, not their filling or drawing
#include "Resources.h"
#include "SaveFileLayout.h"
#include "WindowDescription.h"

using namespace WindowDescription;

namespace {

// The state at start, with no file loaded: every row shows the first item
// of the catalogue, "Empty", and a count of 0; the slider stands at 0 of
// the first character's health.
constexpr const wchar_t* kCountAtStart = L"0";
// A control's id is this plus its index in the description, whatever the creation order: index 3
// gets 103. Starting at 100 keeps clear of IDOK (1) and IDCANCEL (2), which dialog key handling
// sends.
constexpr int kFirstControlId = 100;
// Space left of a list entry's text, and the border of an open list, in
// pixels at 96 dpi.
constexpr int kTextIndent = 2;
constexpr int kOpenListBorder = 2;

struct Window {
    void (*onPaint)() = nullptr;
    DialogFont* font = nullptr;
    HWND firstFocus = nullptr;
    int dpi = USER_DEFAULT_SCREEN_DPI;
};
Window state;

// Given length -1, MultiByteToWideChar counts the terminating null as well, so "Load" first yields
// five characters and pop_back leaves four. Empty text yields one and ends up empty.
std::wstring wide(const std::string& text) {
    std::wstring result(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), static_cast<int>(result.size()));
    result.pop_back();
    return result;
}

// Paints one list entry completely. An itemID of -1 means nothing is selected: the text stays
// empty but the background is still filled. CB_GETLBTEXT isn't told the buffer's size, so a name
// must fit in 63 characters and its null.
void drawEntry(const DRAWITEMSTRUCT& entry) {
    wchar_t text[64] = L"";
    if (entry.itemID != static_cast<UINT>(-1))
        SendMessageW(entry.hwndItem, CB_GETLBTEXT, entry.itemID, reinterpret_cast<LPARAM>(text));
    const bool disabled = entry.itemState & ODS_DISABLED;
    const bool selected = entry.itemState & ODS_SELECTED;
    FillRect(entry.hDC, &entry.rcItem,
             GetSysColorBrush(disabled   ? COLOR_3DFACE
                              : selected ? COLOR_HIGHLIGHT
                                         : COLOR_WINDOW));
    SetBkMode(entry.hDC, TRANSPARENT);
    SetTextColor(entry.hDC, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                        : selected ? COLOR_HIGHLIGHTTEXT
                                                   : COLOR_WINDOWTEXT));
    // A copy, so the indent shifts only the text while the focus rectangle still spans the whole
    // entry. At 144 dpi the indent is 2 * 144 / 96 = 3 pixels.
    RECT area = entry.rcItem;
    area.left += MulDiv(kTextIndent, state.dpi, USER_DEFAULT_SCREEN_DPI);
    DrawTextW(entry.hDC, text, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((entry.itemState & ODS_FOCUS) && !(entry.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(entry.hDC, &entry.rcItem);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The returned brush fills the control's background, and the colours set here match it
        // behind the text. System colour brushes belong to Windows and must not be deleted.
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            const HDC context = reinterpret_cast<HDC>(wParam);
            SetBkColor(context, GetSysColor(COLOR_3DFACE));
            SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
        }
        // Sent while an owner-drawn list of fixed height is still being created, before it
        // receives WM_SETFONT, so the height has to come from state.font.
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                static_cast<UINT>(state.font->lineHeight());
            return TRUE;
        case WM_DRAWITEM:
            drawEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        // A nonzero high word means the window is minimized. Returning 0 skips the default
        // handling, which would move the focus from the control to the window itself.
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && state.firstFocus) {
                SetFocus(state.firstFocus);
                return 0;
            }
            break;
        // Default handling comes first: it erases the background and validates the window, without
        // which WM_PAINT would keep coming. onPaint is called unchecked, so it must not be null.
        case WM_PAINT: {
            const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            state.onPaint();
            return result;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND createControl(HWND window, const Description& description, std::size_t k, const ItemNameTable& names,
                   int& listFrame) {
    const ControlDescription& control = description.controls[k];
    const auto pixels = [](int twips) { return MulDiv(twips, state.dpi, kTwipsPerInch); };
    // Each frame's place in pixels moves the controls it holds.
    const TwipsRect& place = control.place;
    int left = pixels(place.left);
    int top = pixels(place.top);
    // Controls are children of the main window, not of their frames, so the offsets of all
    // enclosing frames are added up. Each is rounded on its own: at 96 dpi two offsets of 100
    // twips give 7 + 7 = 14 pixels, where 200 twips at once would give 13.
    for (const ControlDescription* frame = description.find(control.container); frame;
         frame = description.find(frame->container)) {
        left += pixels(frame->place.left);
        top += pixels(frame->place.top);
    }
    const int lineHeight = state.font->lineHeight();
    int height = pixels(place.height);
    // A combo box's window height includes its open list, so room for the entries is added to the
    // described height.
    if (control.kind == ControlKind::ItemList) height += kItemListOpenEntries * lineHeight + kOpenListBorder;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | styleOf(control.kind);
    if (!control.enabled) style |= WS_DISABLED;
    const bool field = control.kind == ControlKind::CountField;
    const std::wstring caption = field ? kCountAtStart : wide(control.caption);
    // Made without a size, the control takes its text, font, entries and
    // state without laying itself out or redrawing for each (under Wine
    // every resize and redraw is a round trip to the Wine server); it gets
    // its place once, when it is complete.
    const HWND created =
        CreateWindowExW(field ? WS_EX_CLIENTEDGE : 0, classOf(control.kind), caption.c_str(), style, 0, 0, 0,
                        0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + k)),
                        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(state.font->handle()), FALSE);
    if (field) {
        SendMessageW(created, EM_SETLIMITTEXT, static_cast<WPARAM>(control.maxLength), 0);
        SendMessageW(created, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    }
    // Only the maximum is set, since a new trackbar already has its minimum and position at 0.
    if (control.kind == ControlKind::Slider)
        SendMessageW(created, TBM_SETRANGEMAX, FALSE, SaveFileLayout::kChrisHealthMax);
    if (control.kind == ControlKind::ItemList) {
        // Filled with drawing off: the list would otherwise update its
        // scroll bar and redraw itself for each entry added.
        SendMessageW(created, WM_SETREDRAW, FALSE, 0);
        // Added in code order so that an entry's position is its item code, which the selection of
        // kEmptyItem below relies on.
        for (int code = 0; code < kCatalogueSize; ++code)
            SendMessageW(created, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(names[code]).c_str()));
        SendMessageW(created, WM_SETREDRAW, TRUE, 0);
        SendMessageW(created, CB_SETCURSEL, kEmptyItem, 0);
        listFrame = fitItemList(created, pixels(place.height), lineHeight, listFrame);
    }
    // Leaving the z-order alone preserves the order of creation, which the Tab key follows.
    SetWindowPos(created, nullptr, left, top, pixels(place.width), height, SWP_NOZORDER | SWP_NOACTIVATE);
    return created;
}

}  // namespace

HWND createSameControls(void (*onPaint)()) {
    const Description& description = form1();
    state.onPaint = onPaint;
    state.dpi = static_cast<int>(GetDpiForSystem());
    // Static because the controls go on using the font's handle after this function returns. It
    // keeps the resolution of the first call.
    static DialogFont font(state.dpi);
    state.font = &font;

    // Registers the trackbar class, without which creating the slider would fail.
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&classes);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    windowClass.lpszClassName = L"QuorvaneSameControls";
    RegisterClassExW(&windowClass);

    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (description.minimizeButton) style |= WS_MINIMIZEBOX;
    // The description gives the client area. Adjusting grows the rectangle outwards, so left and
    // top can turn negative and the outer size is the difference of the edges.
    RECT frame{0, 0, MulDiv(description.clientWidth, state.dpi, kTwipsPerInch),
               MulDiv(description.clientHeight, state.dpi, kTwipsPerInch)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, 0, static_cast<UINT>(state.dpi));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, wide(description.caption).c_str(),
                                        style, work.left + (work.right - work.left - width) / 2,
                                        work.top + (work.bottom - work.top - height) / 2, width, height,
                                        nullptr, nullptr, instance, nullptr);
    for (int big : {1, 0}) {
        const HICON icon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(QUORVANE_ICON), IMAGE_ICON,
                       GetSystemMetricsForDpi(big ? SM_CXICON : SM_CXSMICON, static_cast<UINT>(state.dpi)),
                       GetSystemMetricsForDpi(big ? SM_CYICON : SM_CYSMICON, static_cast<UINT>(state.dpi)),
                       LR_DEFAULTCOLOR));
        SendMessageW(window, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }

    ItemNameTable names;
    ItemList(names);
    // Is -1 until a list has been fitted, then carries what fitItemList returned for one list into
    // the call for the next.
    int listFrame = -1;
    for (std::size_t k : creationOrder(description)) {
        const HWND control = createControl(window, description, k, names, listFrame);
        if (description.controls[k].tabIndex == 0) state.firstFocus = control;
    }
    return window;
}
