// Starts like the editor does (or, built as a reference, shows the main
// window's controls made as plainly as possible, or a window of the main
// window's size that is empty or holds one line of text) and prints the
// monotonic clock in nanoseconds once the window's first frame is on screen,
// then quits. The benchmark runner takes the time from its own spawn to that
// moment. With QUORVANE_PROBE_HOLD_MS set, the window stays that many
// milliseconds longer, for a screenshot of it.
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#ifdef QUORVANE_PROBE_EDITOR
#include "EditorFont.h"
#include "Form1.h"
#include "QtDialogs.h"
#include "SystemFileAccess.h"
#elif defined(QUORVANE_PROBE_CONTROLS)
#include "SameControls.h"
#else
#include <QLabel>

#include "Twips.h"
#endif

namespace {

// After the first paint of the window the frame is flushed to the screen
// before queued events run; the clock is read then.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                if (const char* hold = std::getenv("QUORVANE_PROBE_HOLD_MS"))
                    QTimer::singleShot(std::atoi(hold), [] { QCoreApplication::quit(); });
                else
                    QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
#ifdef QUORVANE_PROBE_EDITOR
    useEditorFont();
    QtDialogs dialogs;
    Form1 window(dialogs, systemFileAccess());
    dialogs.setOwner(&window);
#elif defined(QUORVANE_PROBE_CONTROLS)
    const std::unique_ptr<QWidget> controls = createSameControls();
    QWidget& window = *controls;
#else
    QWidget window;
    window.setFixedSize(twipsSize(window, 5160, 6690));
#ifdef QUORVANE_PROBE_LABEL
    // Drawing any text loads the font database, which an empty window never
    // does: this reference shows what that alone costs.
    QLabel label(QStringLiteral("Quorvane"), &window);
#endif
#endif
    FirstFrame firstFrame;
    window.installEventFilter(&firstFrame);
    window.show();
    return application.exec();
}
