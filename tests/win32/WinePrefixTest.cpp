// The Wine prefix a Windows test runs in is what the window tests rely on:
// top-level windows without an X server, the resolution the prefix is named
// after, and Wine's own fonts, so that a text is measured in the dialog font
// and not in a Linux stand-in.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// 96 and 144 are named after their resolution; any other prefix is at 96.
UINT expectedDpi() {
    const char* prefix = std::getenv("QUORVANE_WINE_PREFIX");
    const std::string name = prefix ? prefix : "96";
    return name == "144" ? 144 : 96;
}

struct Window {
    HWND handle = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ~Window() {
        if (handle) DestroyWindow(handle);
    }
};

class WinePrefixTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
};

}  // namespace

TEST_F(WinePrefixTest, TopLevelWindowsExistWithoutAnXServer) {
    Window window;
    EXPECT_NE(window.handle, nullptr) << "no display driver could be loaded (error " << GetLastError() << ")";
}

TEST_F(WinePrefixTest, ResolutionIsThePrefixs) {
    EXPECT_EQ(GetDpiForSystem(), expectedDpi());
    Window window;
    ASSERT_NE(window.handle, nullptr);
    EXPECT_EQ(GetDpiForWindow(window.handle), expectedDpi());
}

TEST_F(WinePrefixTest, DialogFontIsTahoma) {
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted{};
    wanted.lfHeight = -MulDiv(8, static_cast<int>(expectedDpi()), 72);
    wcscpy(wanted.lfFaceName, L"MS Shell Dlg 2");
    HFONT font = CreateFontIndirectW(&wanted);
    HGDIOBJ previous = SelectObject(screen, font);
    // The family of the font file actually chosen, not the name asked for.
    std::wstring family;
    if (const UINT size = GetOutlineTextMetricsW(screen, 0, nullptr)) {
        std::string buffer(size, '\0');
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(screen, size, metrics))
            family = reinterpret_cast<const wchar_t*>(
                buffer.data() + reinterpret_cast<std::uintptr_t>(metrics->otmpFamilyName));
    }
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);

    EXPECT_EQ(family, L"Tahoma") << "Wine's own fonts are missing from the prefix";
}
