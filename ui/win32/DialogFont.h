// The font of every control: the system's dialog font, "MS Shell Dlg 2" at
// 8 points (Tahoma on every Windows since 2000), made for one resolution.
// The windows were drawn in twips for a font of that size, and each caption
// fits its box with it at 96, 144 and 192 dpi; the message font of Windows
// 10 and 11 (Segoe UI 9 pt) is wider and taller and would not fit the
// smaller boxes.
#pragma once

#include "WindowsApi.h"

inline constexpr int kDialogFontPoints = 8;
inline constexpr const wchar_t* kDialogFontFace = L"MS Shell Dlg 2";

class DialogFont {
public:
    explicit DialogFont(int dpi);
    ~DialogFont();
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    HFONT handle() const { return font_; }
    // The height of a line of text, in pixels.
    int lineHeight() const { return lineHeight_; }

private:
    HFONT font_ = nullptr;
    int lineHeight_ = 0;
};
