// Starting the program where there is no display: one plain sentence and a
// failing exit status, without a crash or Qt's report.
#include <QProcess>
#include <QTest>

class StartTest : public QObject {
    Q_OBJECT

private slots:
    void withoutADisplay_data();
    void withoutADisplay();
};

void StartTest::withoutADisplay_data() {
    QTest::addColumn<QString>("platform");
    QTest::newRow("no platform chosen and no display") << QString();
    QTest::newRow("the X11 platform chosen and no display") << QStringLiteral("xcb");
}

void StartTest::withoutADisplay() {
    QFETCH(QString, platform);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (!platform.isEmpty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANE_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(),
             QByteArray("Quorvane needs a graphical session: no display was found.\n"));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

QTEST_MAIN(StartTest)
#include "StartTest.moc"
