#include "Twips.h"

#include <QWidget>

void placeInTwips(QWidget& control, int left, int top, int width, int height) {
    const int dpiX = control.logicalDpiX();
    const int dpiY = control.logicalDpiY();
    control.setGeometry(twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
                        twipsToPixels(height, dpiY));
}

QSize twipsSize(const QWidget& widget, int width, int height) {
    return {twipsToPixels(width, widget.logicalDpiX()), twipsToPixels(height, widget.logicalDpiY())};
}
