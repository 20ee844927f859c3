#include "ModalReturn.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

void activateAfterModal(QWidget* owner) {
    if (!owner || !owner->isVisible() || QApplication::activeWindow() || QApplication::activeModalWidget())
        return;
    QWidget* window = owner->window();
    if (QGuiApplication::focusWindow() == window->windowHandle()) {
        // The window system has given the window the focus already, so
        // asking it again changes nothing; only Qt's record is behind.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    } else {
        window->activateWindow();
    }
}
