// Starts the editor: creates the main window and runs the event loop until
// the window closes.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "EditorFont.h"
#include "FileAccess.h"
#include "Form1.h"
#include "QtDialogs.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt aborts with a long report when its window system cannot be reached, so
// the plain cases are caught first: an X11 or Wayland platform, or none
// chosen, with no display to show the windows on. Other platforms
// (offscreen, vnc) need no display.
bool hasGraphicalSession() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view chosen = platform ? platform : "";
    if (chosen.starts_with("xcb")) return isSet("DISPLAY");
    if (chosen.starts_with("wayland")) return isSet("WAYLAND_DISPLAY");
    if (!chosen.empty()) return true;
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!hasGraphicalSession()) {
        std::fputs("Quorvane needs a graphical session: no display was found.\n", stderr);
        return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    useEditorFont();

    QtDialogs dialogs;
    Form1 window(dialogs, systemFileAccess());
    dialogs.setOwner(&window);
    window.show();
    return application.exec();
}
