// Both windows at the resolutions desktops use: laid out again from their
// tables when the resolution changes, with the dialog font made for it, and
// every caption measured against the box it is drawn in.
#include <gtest/gtest.h>

#include "ItemCatalogue.h"
#include "WideText.h"
#include "WindowDescription.h"
#include "WindowSaves.h"
#include "WindowTestSupport.h"
#include "WindowsApi.h"

namespace {

// The message Windows sends a window that moves to a monitor of another
// resolution, with the rectangle it suggests: the same frame around the
// client area of the new resolution.
void changeResolution(HWND window, const ExpectedLayout::Window& drawn, int dpi) {
    RECT box{}, client{};
    GetWindowRect(window, &box);
    GetClientRect(window, &client);
    // At the top of the work area, where a window that has grown still fits
    // the screen and its lists have room to open.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT suggested = box;
    OffsetRect(&suggested, monitor.rcWork.left - box.left, monitor.rcWork.top - box.top);
    suggested.right += MulDiv(drawn.clientWidth, dpi, 1440) - client.right;
    suggested.bottom += MulDiv(drawn.clientHeight, dpi, 1440) - client.bottom;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    pumpMessages();
}

LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

SIZE measure(HWND control, const std::wstring& text) {
    const HDC context = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return size;
}

RECT clientOf(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    return area;
}

::testing::AssertionResult fits(const std::wstring& text, SIZE size, const RECT& area) {
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    if (size.cx <= width && size.cy <= height) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << toUtf8(text) << "\" is " << size.cx << " x " << size.cy
                                         << " pixels, its box " << width << " x " << height;
}

// The area a caption is drawn in, for each kind of control: a label's whole
// box; a button's face inside its edge; a frame's caption between its
// corners, above the highest control it holds; a count field's formatting
// rectangle; a list's selection field after the indent of its text.
RECT textArea(const DescribedWindow& window, HWND control, int dpi) {
    const auto scaled = [dpi](int pixelsAt96) { return MulDiv(pixelsAt96, dpi, 96); };
    const auto* described = window.describe(control);
    RECT area = clientOf(control);
    switch (described->kind) {
        case WindowDescription::ControlKind::PushButton:
            InflateRect(&area, -scaled(2), -scaled(2));
            break;
        case WindowDescription::ControlKind::Frame: {
            InflateRect(&area, -scaled(8), 0);
            const RECT frame = placeInClient(control);
            LONG highest = frame.bottom;
            for (const auto& inside : window.description().controls)
                if (inside.container == described->objectName())
                    highest = std::min(highest, placeInClient(window.control(inside.objectName())).top);
            area.bottom = highest - frame.top;
            break;
        }
        case WindowDescription::ControlKind::CountField:
            SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
            break;
        case WindowDescription::ControlKind::ItemList: {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            GetComboBoxInfo(control, &info);
            area = info.rcItem;
            area.left += scaled(2);
            break;
        }
        default:
            break;
    }
    return area;
}

// Every text a control shows: its caption, the widest count a field shows,
// every entry of a list and what it shows for a code it has no entry for,
// every caption a chest row label takes on the pages.
std::vector<std::wstring> textsOf(const DescribedWindow& window, HWND control) {
    using WindowDescription::ControlKind;
    const auto* described = window.describe(control);
    switch (described->kind) {
        case ControlKind::Slider:
            return {};
        case ControlKind::CountField:
            return {L"255"};
        case ControlKind::ItemList: {
            ItemNameTable names{};
            ItemList(names);
            std::vector<std::wstring> texts{L"Unknown item (code 255)"};
            for (int code = 0; code < kCatalogueSize; ++code) texts.push_back(toWide(names[code]));
            return texts;
        }
        default:
            break;
    }
    if (described->name == "ItemL") {
        std::vector<std::wstring> texts;
        for (int slot = 1 + described->index; slot <= 48; slot += 8)
            texts.push_back(L"Item " + std::to_wstring(slot));
        return texts;
    }
    return {windowText(control)};
}

void expectEveryTextFits(const DescribedWindow& window, int dpi) {
    for (const auto& control : window.description().controls) {
        const HWND hwnd = window.control(control.objectName());
        SCOPED_TRACE(control.objectName() + " at " + std::to_string(dpi) + " dpi");
        const RECT area = textArea(window, hwnd, dpi);
        for (const std::wstring& text : textsOf(window, hwnd))
            EXPECT_TRUE(fits(text, measure(hwnd, text), area));
    }
}

void expectLaidOutAt(const DescribedWindow& window, const ExpectedLayout::Window& drawn, int dpi) {
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, MulDiv(drawn.clientWidth, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(drawn.clientHeight, dpi, 1440));
    for (const ExpectedLayout::Control& control : drawn.controls) {
        SCOPED_TRACE(control.name + " at " + std::to_string(dpi) + " dpi");
        const HWND hwnd = window.control(control.name);
        expectPlacedAsDrawn(hwnd, drawn, control, dpi);
        if (control.name == "Health") continue;  // a slider shows no text
        const LOGFONTW font = fontOf(hwnd);
        EXPECT_EQ(font.lfHeight, -MulDiv(8, dpi, 72)) << "not an 8-point font at this resolution";
        EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Shell Dlg 2");
    }
}

SIZE iconSize(HICON icon) {
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return {bitmap.bmWidth, bitmap.bmHeight};
}

}  // namespace

TEST(Layout, BothWindowsLayThemselvesOutAgainWhenTheResolutionChanges) {
    ChestWindow window(makeSave(1, 50));
    Form2& chest = window.open();
    const HWND main = window.main.window.handle();

    for (int dpi : {144, 192, 96}) {
        SCOPED_TRACE(dpi);
        changeResolution(main, ExpectedLayout::mainWindow(), dpi);
        changeResolution(chest.handle(), ExpectedLayout::chestWindow(), dpi);
        expectLaidOutAt(window.main.window, ExpectedLayout::mainWindow(), dpi);
        expectLaidOutAt(chest, ExpectedLayout::chestWindow(), dpi);
        for (int row = 0; row < SaveFileLayout::kInventorySlots; ++row) {
            SCOPED_TRACE(row);
            expectListOpensInFull(window.main.list(row));
        }
        for (int row = 0; row < kChestRows; ++row) {
            SCOPED_TRACE(row);
            expectListOpensInFull(window.list(row));
        }

        const SIZE small = iconSize(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_SMALL, 0)));
        EXPECT_EQ(small.cx, GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi)));
        const SIZE big = iconSize(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_BIG, 0)));
        EXPECT_EQ(big.cx, GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(dpi)));

        // Asked for its size at a coming resolution, a window answers one
        // whose client area is the table's there.
        SIZE size{};
        ASSERT_TRUE(SendMessageW(main, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                                 reinterpret_cast<LPARAM>(&size)));
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE)), FALSE,
                                 static_cast<DWORD>(GetWindowLongPtrW(main, GWL_EXSTYLE)),
                                 static_cast<UINT>(dpi));
        EXPECT_EQ(size.cx - (frame.right - frame.left), MulDiv(5160, dpi, 1440));
        EXPECT_EQ(size.cy - (frame.bottom - frame.top), MulDiv(6690, dpi, 1440));
    }
}

TEST(Layout, EveryCaptionFitsItsBoxAt96And144And192Dpi) {
    for (int dpi : {96, 144, 192}) {
        ChestWindow window(makeSave(1, 50));
        Form2& chest = window.open();
        changeResolution(window.main.window.handle(), ExpectedLayout::mainWindow(), dpi);
        changeResolution(chest.handle(), ExpectedLayout::chestWindow(), dpi);
        expectEveryTextFits(window.main.window, dpi);
        expectEveryTextFits(chest, dpi);
    }
}

namespace {

// A system colour as printed() holds it.
DWORD pixelOf(int systemColour) {
    const COLORREF colour = GetSysColor(systemColour);
    return static_cast<DWORD>(GetRValue(colour)) << 16 | static_cast<DWORD>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

// The first column, from the left, in which anything differs from the
// background within a rectangle, or -1.
int firstInkedColumn(const Printed& image, const RECT& within, DWORD background) {
    for (int x = within.left; x < within.right; ++x)
        for (int y = within.top; y < within.bottom; ++y)
            if (image.at(x, y) != background) return x;
    return -1;
}

// The first inked column of a text drawn at the left edge in a control's
// font: where its first letter's ink starts.
int inkOffsetOf(HWND control, const std::wstring& text) {
    const HDC screen = GetDC(nullptr);
    const HDC context = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 60);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previousBitmap = SelectObject(context, bitmap);
    const HGDIOBJ previousFont =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT area{0, 0, 200, 60};
    FillRect(context, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, RGB(0, 0, 0));
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_NOPREFIX);
    int first = -1;
    for (int x = 0; x < 200 && first < 0; ++x)
        for (int y = 0; y < 60 && first < 0; ++y)
            if (GetPixel(context, x, y) != RGB(255, 255, 255)) first = x;
    SelectObject(context, previousFont);
    SelectObject(context, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(context);
    return first;
}

}  // namespace

// At the resolution the test runs at (96, then 144 dpi): an item list's
// text starts two pixels of 96 dpi, scaled, inside its field, and the
// labels and frames stand on the window's own background.
TEST(Layout, ListTextStartsAtItsScaledIndentAndLabelsAndFramesShowTheWindowsBackground) {
    ChestWindow window(WindowSaves::inventorySave(WindowSaves::kChris));
    Form2& chest = window.open();
    const int dpi = static_cast<int>(GetDpiForWindow(window.main.window.handle()));
    SetFocus(window.main.get("LoadBut"));
    pumpMessages();

    const HWND list = window.main.list(0);
    const std::wstring text = windowText(list);
    ASSERT_FALSE(text.empty());
    const int offset = inkOffsetOf(list, text);
    ASSERT_GE(offset, 0);
    // Where the system asks the field's entry to be drawn.
    static RECT entry{};
    const HWND main = window.main.window.handle();
    SetWindowSubclass(
        main,
        [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) -> LRESULT {
            if (message == WM_DRAWITEM) {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                if (item.itemState & ODS_COMBOBOXEDIT) entry = item.rcItem;
            }
            return DefSubclassProc(hwnd, message, wParam, lParam);
        },
        1, 0);
    const Printed field = printed(list);
    RemoveWindowSubclass(main, nullptr, 1);
    ASSERT_GT(entry.right, entry.left) << "the field's entry was not drawn";
    const int start = firstInkedColumn(field, entry, pixelOf(COLOR_WINDOW));
    EXPECT_EQ(start - entry.left, MulDiv(2, dpi, 96) + offset) << "at " << dpi << " dpi";

    const DWORD face = pixelOf(COLOR_3DFACE);
    struct Place {
        const DescribedWindow& window;
        std::vector<std::string> names;
    };
    const Place places[] = {
        {window.main.window, {"Label1", "Frame1"}},
        {chest, {"Frame1", "Frame2", "Frame3", "ItemL_0"}},
    };
    for (const Place& place : places) {
        for (const std::string& name : place.names) {
            SCOPED_TRACE(name);
            const HWND control = place.window.control(name);
            ASSERT_TRUE(control);
            const Printed image = printed(control, WM_PRINT);
            ASSERT_GT(image.width, 4);
            // A corner and the middle of the bottom edge's inside, where no
            // caption and no line is drawn.
            EXPECT_EQ(image.at(image.width - 1, 0), face) << "top right corner";
            EXPECT_EQ(image.at(image.width / 2, image.height - 4), face) << "above the bottom edge";
        }
    }
}
