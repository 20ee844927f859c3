// The windows lay their controls out in twips, 1440 to the inch, converted
// through the screen's logical resolution: 15 twips to a pixel at 96 dpi.
// On a high-resolution screen Qt keeps the logical resolution at 96 and
// raises the device pixel ratio, so the layout scales with the screen.
#pragma once

#include <QSize>

#include "WindowDescription.h"

class QWidget;

using WindowDescription::twipsToPixels;

// Places a control in its container.
void placeInTwips(QWidget& control, const WindowDescription::TwipsRect& place);

// A size in twips, in pixels of the widget's screen.
QSize twipsSize(const QWidget& widget, int width, int height);
