// The program's name on the desktop: the name of the desktop entry it is
// installed with, org.quorvane.Quorvane.desktop.
#pragma once

// Names the desktop entry, which Qt gives a Wayland compositor as the
// window's app id. On X11 the window's class (WM_CLASS) stays what Qt makes
// of the program's name, "quorvane", which the entry's StartupWMClass names.
void nameDesktopEntry();
