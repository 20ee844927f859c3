// The main window on a screen with panels: it is centred on the work area
// (the screen less its panels), not on the whole screen. Run by
// with-work-area, on an X server whose work area leaves panels at the left
// and at the top.
#include <QScreen>
#include <QTest>

#include "UiTestSupport.h"

class WorkAreaTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowIsCentredOnTheWorkArea();
};

void WorkAreaTest::mainWindowIsCentredOnTheWorkArea() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const QScreen* screen = main.window.screen();
    const QRect workArea = screen->availableGeometry();
    QVERIFY2(workArea != screen->geometry() && screen->geometry().contains(workArea),
             "the screen has no panels, and so no work area smaller than itself, for this check");

    const QPoint centre = main.window.geometry().center();
    QVERIFY2((centre - workArea.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("the window's centre is at (%1, %2), the work area's at (%3, %4)")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(workArea.center().x())
                            .arg(workArea.center().y())));
    QVERIFY(workArea.contains(main.window.geometry()));
}

QTEST_MAIN(WorkAreaTest)
#include "WorkAreaTest.moc"
