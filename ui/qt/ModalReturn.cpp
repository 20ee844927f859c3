#include "ModalReturn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

void activateBeforeModal(QWidget* owner) {
    if (!owner || !owner->isVisible() || QApplication::activeModalWidget()) return;
    QWidget* window = owner->window();
    if (QApplication::activeWindow() == window) return;
    activateAfterModal(owner);
    // Long enough for a window manager's answer on a busy desktop, short
    // enough not to be noticed where none comes.
    constexpr int kLongestWaitMs = 500;
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != window && waited.elapsed() < kLongestWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (QApplication::activeWindow() != window) return;
    // A screen reader takes the owner's activation and its focused control
    // in turn; a dialog that comes before it has done so is told as coming
    // from no window at all, by its title alone (Orca 48).
    constexpr int kScreenReaderSettleMs = 250;
    waited.restart();
    while (waited.elapsed() < kScreenReaderSettleMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}
