/*
 * Converts twips to pixels, left and width by the horizontal resolution, top and height by the
 * vertical: at 96 dpi, 1500 by 750 twips become 100 by 50.
 */
#include "Twips.h"

#include <QWidget>

void placeInTwips(QWidget& control, const WindowDescription::TwipsRect& place) {
    const int dpiX = control.logicalDpiX();
    const int dpiY = control.logicalDpiY();
    control.setGeometry(twipsToPixels(place.left, dpiX), twipsToPixels(place.top, dpiY),
                        twipsToPixels(place.width, dpiX), twipsToPixels(place.height, dpiY));
}

QSize twipsSize(const QWidget& widget, int width, int height) {
    return {twipsToPixels(width, widget.logicalDpiX()), twipsToPixels(height, widget.logicalDpiY())};
}
