// Starts the editor: creates the main window and runs the event loop until
// the window closes.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "DesktopEntry.h"
#include "EditorFont.h"
#include "Form1.h"
#include "QtDialogs.h"
#include "SystemFileAccess.h"

namespace {

constexpr char kNoDisplay[] = "Quorvane needs a graphical session: no display was found.\n";

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The Wayland client library finds a display given by name in the user's
// runtime folder; given a path, it needs none.
bool waylandDisplayNamed() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) return false;
    return *display == '/' || isSet("XDG_RUNTIME_DIR");
}

// The plain cases where no window system can be reached, told before Qt is
// started: an X11 or Wayland platform, or none chosen, with no display named
// for it. Other platforms (offscreen, vnc) need no display.
bool hasGraphicalSession() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view chosen = platform ? platform : "";
    if (chosen.starts_with("xcb")) return isSet("DISPLAY");
    if (chosen.starts_with("wayland")) return waylandDisplayNamed();
    if (!chosen.empty()) return true;
    return isSet("DISPLAY") || waylandDisplayNamed();
}

// Where a display is named but cannot serve (no compositor or X server
// behind it, or a Wayland display and no Wayland plugin), Qt tries each
// platform plugin it may use, warns of each failure and then aborts with a
// fatal message. While Qt starts, its messages are therefore held back:
// on the fatal one the program says what is wrong in one sentence and ends
// with status 1; once Qt has started, the held messages go out as usual
// (for instance the warning that Wayland failed before X11 served).
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages.push_back({type, context.file, context.line, context.function, context.category, text});
}

const char* orNull(const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); }

void releaseHeldMessages(QtMessageHandler handler) {
    qInstallMessageHandler(handler);
    for (const HeldMessage& message : heldMessages) {
        const QMessageLogContext context(orNull(message.file), message.line, orNull(message.function),
                                         orNull(message.category));
        handler(message.type, context, message.text);
    }
    heldMessages.clear();
}

// Names the desktop entry, sets the font and shows the main window, made
// active, until it closes.
int runEditor(QApplication& application) {
    nameDesktopEntry();
    useEditorFont();

    QtDialogs dialogs;
    Form1 window(dialogs, systemFileAccess());
    dialogs.setOwner(&window);
    window.show();
    // A window manager gives a new window the focus; without one no window
    // is active, the keys reach no control and a screen reader finds none.
    // Asked for here, the window is made active also then.
    window.activateWindow();
    return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!hasGraphicalSession()) {
        std::fputs(kNoDisplay, stderr);
        return EXIT_FAILURE;
    }

    const QtMessageHandler qtHandler = qInstallMessageHandler(holdWhileStarting);
    QApplication application(argc, argv);
    releaseHeldMessages(qtHandler);
    return runEditor(application);
}
