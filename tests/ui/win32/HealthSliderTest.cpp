// The main window's health slider, clicked and moved as a user does and
// told by the messages a trackbar sends its window: the health changes only
// when the slider's position does, with the bytes on disk checked whole,
// and the slider draws the save it shows, not the one before.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SaveFileLayout.h"
#include "WindowSaves.h"
#include "WindowTestSupport.h"
#include "WindowsApi.h"

using namespace SaveFileLayout;
using namespace WindowSaves;

namespace {

// A left click at a point of a control's client area.
void clickAt(HWND control, POINT at) {
    ClientToScreen(control, &at);
    SetCursorPos(at.x, at.y);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    INPUT both[] = {down, up};
    SendInput(2, both, sizeof(INPUT));
    pumpMessages();
}

// What a window shows on the screen now, pixel by pixel.
std::vector<COLORREF> pixelsOnScreen(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    const HDC screen = GetDC(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < area.bottom; ++y)
        for (int x = 0; x < area.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(window, screen);
    return pixels;
}

// The message a trackbar sends its window, with the thumb where it stands.
void sendScroll(HWND slider, WORD code) {
    const auto position = static_cast<WORD>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    SendMessageW(GetParent(slider), WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(slider));
    pumpMessages();
}

struct UntouchedCase {
    const char* name;
    std::function<void(HWND slider)> touch;
};

}  // namespace

// Jill's top is 96; a save of hers with a health of 140 keeps it, drawn at
// the top, until the user moves the slider.
TEST(HealthSlider, AHealthAboveTheTopIsKeptUnlessTheSliderMoves) {
    const UntouchedCase cases[] = {
        {"a click on the thumb without moving it",
         [](HWND slider) {
             RECT thumb{};
             SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
             clickAt(slider, {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2});
         }},
        {"TB_THUMBPOSITION at the thumb's place", [](HWND slider) { sendScroll(slider, TB_THUMBPOSITION); }},
        {"TB_THUMBTRACK at the thumb's place", [](HWND slider) { sendScroll(slider, TB_THUMBTRACK); }},
        {"TB_ENDTRACK", [](HWND slider) { sendScroll(slider, TB_ENDTRACK); }},
        {"End, with the thumb at the end already",
         [](HWND slider) {
             SetFocus(slider);
             pressKey(VK_END);
         }},
    };
    for (const UntouchedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes original = inventorySave(kJill);
        original[kHealthOffset] = 140;
        const SaveOnDisk save(original);
        MainWindow main;
        main.load(save);
        const HWND slider = main.get("Health");
        ASSERT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 96) << "drawn at the top";

        c.touch(slider);
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 96);
        main.save();
        EXPECT_TRUE(sameBytes(save.bytes(), original)) << "the health 140 was rewritten";
    }
}

TEST(HealthSlider, MovingTheSliderFromAboveTheTopSetsTheHealth) {
    Bytes original = inventorySave(kJill);
    original[kHealthOffset] = 140;
    const SaveOnDisk save(original);
    MainWindow main;
    main.load(save);
    const HWND slider = main.get("Health");
    SetFocus(slider);
    pressKey(VK_LEFT);
    main.save();
    Bytes expected = original;
    expected[kHealthOffset] = 95;
    EXPECT_TRUE(sameBytes(save.bytes(), expected));
}

// From Jill's save, whose health stands at her top of 96, to Chris's with
// a health of 50 in a range to 140: the thumb leaves the right end.
TEST(HealthSlider, ANewRangeRedrawsTheThumb) {
    Bytes jillAtTheTop = inventorySave(kJill);
    jillAtTheTop[kHealthOffset] = 96;
    Bytes chris = inventorySave(kChris);
    chris[kHealthOffset] = 50;
    const SaveOnDisk first(jillAtTheTop);
    const SaveOnDisk second(chris);
    MainWindow main;
    main.load(first);
    const HWND slider = main.get("Health");
    main.load(second);
    ASSERT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 140);
    ASSERT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 50);
    UpdateWindow(slider);
    const std::vector<COLORREF> shown = pixelsOnScreen(slider);

    RedrawWindow(slider, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(shown == pixelsOnScreen(slider))
        << "the slider showed a thumb at the old range's place until it was redrawn";
}
