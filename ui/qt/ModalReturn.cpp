#include "ModalReturn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

namespace {

// Since the last modal dialog closed, or the owner was last made active
// before one opened.
QElapsedTimer& sinceOwnerReturned() {
    static QElapsedTimer timer;
    return timer;
}

}  // namespace

void activateAfterModal(QWidget* owner) {
    sinceOwnerReturned().start();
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

void activateBeforeModal(QWidget* owner) {
    if (!owner || !owner->isVisible() || QApplication::activeModalWidget()) return;
    QWidget* window = owner->window();
    if (QApplication::activeWindow() != window) {
        activateAfterModal(owner);
        // Long enough for a window manager's answer on a busy desktop, short
        // enough not to be noticed where none comes.
        constexpr int kLongestWaitMs = 500;
        QElapsedTimer waited;
        waited.start();
        while (QApplication::activeWindow() != window && waited.elapsed() < kLongestWaitMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (QApplication::activeWindow() != window) return;
        sinceOwnerReturned().start();
    }
    // A screen reader takes the owner's return and its focused control in
    // turn, and passes over a return that a newer window's has overtaken: a
    // dialog that opens right after another has closed is then told as
    // coming from no window at all, by its title alone (Orca 48). It opens
    // only once the owner has been back for a moment.
    constexpr int kScreenReaderSettleMs = 500;
    const QElapsedTimer& returned = sinceOwnerReturned();
    while (returned.isValid() && returned.elapsed() < kScreenReaderSettleMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}
