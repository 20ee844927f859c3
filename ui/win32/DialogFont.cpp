/*
 * Creates a GDI font for one resolution and keeps its line height, measured once on the screen's
 * context.
 */
#include "DialogFont.h"

namespace {

constexpr int kPointsPerInch = 72;

}  // namespace

DialogFont::DialogFont(int dpi) {
    // Negative asks for character height, without internal leading: 8 points at 96 dpi give -11.
    font_ = CreateFontW(-MulDiv(kDialogFontPoints, dpi, kPointsPerInch), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, kDialogFontFace);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    lineHeight_ = metrics.tmHeight;
    // The destructor could not delete a font still selected here.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
}

DialogFont::~DialogFont() { DeleteObject(font_); }
