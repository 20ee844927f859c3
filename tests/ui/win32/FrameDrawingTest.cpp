// How the windows draw their frames, read back from the pixels the windows
// show: each frame's edge all round, also where the next frame overlaps it,
// and a face of the window's colour inside, with the window clipping its
// controls when it draws.
#include <gtest/gtest.h>

#include <string>

#include "ScreenReaderService.h"
#include "WindowSaves.h"
#include "WindowTestSupport.h"
#include "WindowsApi.h"

using namespace WindowSaves;

namespace {

// A pixel of a window's client area as shown, children included.
COLORREF shownPixel(HWND window, int x, int y) {
    const HDC context = GetDCEx(window, nullptr, DCX_CACHE);
    const COLORREF pixel = GetPixel(context, x, y);
    ReleaseDC(window, context);
    return pixel;
}

// Checks that a frame's bottom edge shows as its right edge does: the last
// row of the frame in the middle, against the last column half way down.
void expectBottomEdgeDrawn(HWND window, HWND frame) {
    UpdateWindow(window);
    const RECT place = placeInClient(frame);
    const int middleX = (place.left + place.right) / 2;
    const int middleY = (place.top + place.bottom) / 2;
    const COLORREF right = shownPixel(window, place.right - 1, middleY);
    const COLORREF bottom = shownPixel(window, middleX, place.bottom - 1);
    EXPECT_NE(right, GetSysColor(COLOR_3DFACE)) << "the right edge is not drawn either";
    EXPECT_EQ(bottom, right) << "the frame's bottom edge is missing";
    // Inside, away from the controls, the face.
    EXPECT_EQ(shownPixel(window, place.left + 3, place.bottom - 4), GetSysColor(COLOR_3DFACE))
        << "the frame's face is not drawn";
}

}  // namespace

TEST(FrameDrawing, TheInventoryFramesBottomEdgeShowsAboveTheNextFrame) {
    MainWindow main;
    SCOPED_TRACE("before a save is loaded");
    expectBottomEdgeDrawn(main.window.handle(), main.get("Frame2"));
    const SaveOnDisk save(inventorySave(kJill));
    main.load(save);
    SCOPED_TRACE("with a save loaded");
    expectBottomEdgeDrawn(main.window.handle(), main.get("Frame2"));
}

TEST(FrameDrawing, TheItemsFramesBottomEdgeShowsAboveTheNextFrame) {
    ChestWindow window(chestSave());
    Form2& chest = window.open();
    pumpMessages();
    expectBottomEdgeDrawn(chest.handle(), window.get("Frame2"));
}

TEST(FrameDrawing, TheHealthSliderIsNamedForScreenReaders) {
    const ScreenReaderService service;
    {
        MainWindow main;
        EXPECT_EQ(service.nameOf(main.get("Health")), std::wstring(L"Health"));
    }
    EXPECT_EQ(service.size(), 0u) << "names left behind on destroyed windows";
}
