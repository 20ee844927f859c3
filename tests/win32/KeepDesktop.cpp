// Keeps a Wine prefix's desktop up while the tests run in it one program
// after another:
//   keep_desktop.exe
// Wine closes a desktop, and ends the explorer.exe that serves it, once no
// program uses it any more; the next program to open a window then waits
// for a new one. This program opens the desktop and uses it until its Wine
// server is stopped. It shows no window of its own.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The desktop window, started now rather than by the first test.
    if (!GetDesktopWindow()) return 1;
    Sleep(INFINITE);
    return 0;
}
