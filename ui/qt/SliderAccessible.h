// How screen readers read the health slider: by its name and its value in
// the game's units, also where they review the window line by line.
//
// Qt's own interface gives the slider a value and no text; a screen reader
// that reviews the screen then makes the slider's line from its role and
// its value as a share of its range ("slider 64 percent" for a health of 62
// of 96), without its name. The interface here keeps the value and also
// gives the name and value as the slider's text ("Health 62"), which is
// what such a review reads.
#pragma once

class QSlider;

// Makes the slider read by its name and value. Call it before anything asks
// for the slider's accessibility interface, which Qt keeps once made.
void readAsNamedSlider(QSlider& slider);
