// Starting the real program on the window systems it may meet. Where no
// display can serve it says so in one plain sentence and fails, without a
// crash or Qt's report; on an X display (an Xvfb of the test's own, also
// standing in for XWayland beside a Wayland display that cannot serve) its
// window carries the class that the desktop entry names; on a Wayland
// display (a headless weston of the test's own) its app id is the desktop
// entry's name.
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kProgram = QStringLiteral(QUORVANE_PROGRAM);
const QByteArray kNoDisplay("Quorvane needs a graphical session: no display was found.\n");

bool displayIsFree(int number) {
    return !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
           !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number));
}

}  // namespace

class StartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void whereNoDisplayCanServe_data();
    void whereNoDisplayCanServe();
    void onAnXDisplay_data();
    void onAnXDisplay();
    void onAWaylandDisplay();

private:
    QProcessEnvironment environmentOf(const QStringList& settings) const;
    QString programOf(bool withWaylandPlugin) const;

    QTemporaryDir work_;
    QString runtimeFolder_;
    QString programWithoutWayland_;
    std::unique_ptr<QProcess> xServer_;
    QString display_;
    QString deadDisplay_;
};

void StartTest::initTestCase() {
    QVERIFY(work_.isValid());
    runtimeFolder_ = work_.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtimeFolder_));
    QVERIFY(QFile::setPermissions(runtimeFolder_,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // The program as it runs where Qt has no Wayland plugin: a copy beside a
    // qt.conf whose plugin folder holds every plugin but the Wayland ones.
    const QString kPluginFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    QVERIFY2(QFile::exists(kPluginFolder + QStringLiteral("/platforms/libqwayland-generic.so")),
             "Qt's Wayland plugin (package qt6-wayland) is needed");
    const QString folder = work_.filePath(QStringLiteral("without-wayland"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/plugins/platforms")));
    for (const QString& kind : QDir(kPluginFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kind == QStringLiteral("platforms") || kind.startsWith(QStringLiteral("wayland"))) continue;
        QVERIFY(QFile::link(kPluginFolder + QLatin1Char('/') + kind,
                            folder + QStringLiteral("/plugins/") + kind));
    }
    for (const char* plugin : {"libqxcb.so", "libqoffscreen.so"})
        QVERIFY(QFile::link(kPluginFolder + QStringLiteral("/platforms/") + QLatin1String(plugin),
                            folder + QStringLiteral("/plugins/platforms/") + QLatin1String(plugin)));
    QFile conf(folder + QStringLiteral("/qt.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[Paths]\nPlugins=plugins\n");
    conf.close();
    programWithoutWayland_ = folder + QStringLiteral("/quorvane");
    QVERIFY(QFile::copy(kProgram, programWithoutWayland_));

    // Xvfb picks a free display itself and writes its number once it serves.
    // Without -noreset it starts anew whenever its last client leaves, and
    // refuses the clients that come meanwhile: a program starting just as an
    // xprop of the test ends would find no display.
    xServer_ = std::make_unique<QProcess>();
    xServer_->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QVERIFY2(xServer_->waitForStarted(10000), "Xvfb (package xvfb) is needed");
    QVERIFY(QTest::qWaitFor([this] { return xServer_->canReadLine(); }, 20000));
    display_ = QLatin1Char(':') + QString::fromLatin1(xServer_->readLine().trimmed());

    int unused = 400;
    while (!displayIsFree(unused)) ++unused;
    deadDisplay_ = QStringLiteral(":%1").arg(unused);
}

void StartTest::cleanupTestCase() {
    if (!xServer_) return;
    xServer_->terminate();
    if (!xServer_->waitForFinished(10000)) xServer_->kill();
}

// The program's environment: no display, platform or session of the
// caller's, then the row's settings, in which {display} is the test's X
// display, {dead} an X display nothing serves and {runtime} a runtime folder
// in which no Wayland compositor listens.
QProcessEnvironment StartTest::environmentOf(const QStringList& settings) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    for (QString setting : settings) {
        setting.replace(QStringLiteral("{display}"), display_)
            .replace(QStringLiteral("{dead}"), deadDisplay_)
            .replace(QStringLiteral("{runtime}"), runtimeFolder_);
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        environment.insert(setting.left(equals), setting.mid(equals + 1));
    }
    return environment;
}

QString StartTest::programOf(bool withWaylandPlugin) const {
    return withWaylandPlugin ? kProgram : programWithoutWayland_;
}

void StartTest::whereNoDisplayCanServe_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("withWaylandPlugin");

    const QString runtime = QStringLiteral("XDG_RUNTIME_DIR={runtime}");
    const QString noCompositor = QStringLiteral("WAYLAND_DISPLAY=wayland-none");
    QTest::newRow("no platform chosen and no display") << QStringList() << true;
    QTest::newRow("the X11 platform chosen and no display")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")} << true;
    QTest::newRow("an X display that nothing serves")
        << QStringList{QStringLiteral("DISPLAY={dead}"), runtime} << true;
    QTest::newRow("a Wayland display without a compositor, no X display")
        << QStringList{noCompositor, runtime} << true;
    QTest::newRow("a Wayland display given by a path without a compositor, no X display")
        << QStringList{QStringLiteral("WAYLAND_DISPLAY={runtime}/wayland-none")} << true;
    QTest::newRow("a Wayland display named and no runtime folder to find it in")
        << QStringList{noCompositor} << true;
    QTest::newRow("the Wayland platform chosen and a Wayland display without a compositor")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), noCompositor, runtime} << true;
    QTest::newRow("a Wayland display and no Wayland plugin, no X display")
        << QStringList{noCompositor, runtime} << false;
    QTest::newRow("a Wayland display and no Wayland plugin, an X display that nothing serves")
        << QStringList{noCompositor, QStringLiteral("DISPLAY={dead}"), runtime} << false;
}

void StartTest::whereNoDisplayCanServe() {
    QFETCH(QStringList, settings);
    QFETCH(bool, withWaylandPlugin);

    QProcess program;
    program.setProcessEnvironment(environmentOf(settings));
    program.start(programOf(withWaylandPlugin), {});
    QVERIFY(program.waitForFinished(30000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(), kNoDisplay);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void StartTest::onAnXDisplay_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("withWaylandPlugin");
    // What Qt reports of Wayland before it goes on to X11.
    QTest::addColumn<QByteArray>("qtSays");

    const QString display = QStringLiteral("DISPLAY={display}");
    const QString runtime = QStringLiteral("XDG_RUNTIME_DIR={runtime}");
    const QString noCompositor = QStringLiteral("WAYLAND_DISPLAY=wayland-none");
    QTest::newRow("an X display") << QStringList{display, runtime} << true << QByteArray();
    QTest::newRow("an X display beside a Wayland display without a compositor")
        << QStringList{display, noCompositor, runtime} << true
        << QByteArray(R"(Could not load the Qt platform plugin "wayland")");
    QTest::newRow("an X display beside a Wayland display, no Wayland plugin")
        << QStringList{display, noCompositor, runtime} << false
        << QByteArray(R"(Could not find the Qt platform plugin "wayland")");
}

void StartTest::onAnXDisplay() {
    QFETCH(QStringList, settings);
    QFETCH(bool, withWaylandPlugin);
    QFETCH(QByteArray, qtSays);

    QProcess program;
    program.setProcessEnvironment(environmentOf(settings));
    program.start(programOf(withWaylandPlugin), {});
    QVERIFY(program.waitForStarted(10000));

    // The main window, found by its caption, as a window manager sees it.
    QByteArray windowClass;
    bool haveXprop = true;
    const bool shown = QTest::qWaitFor(
        [&] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"),
                        {QStringLiteral("-display"), display_, QStringLiteral("-name"),
                         QStringLiteral("Quorvane V2.0 "), QStringLiteral("WM_CLASS")});
            haveXprop = xprop.waitForStarted(10000);
            if (!haveXprop) return true;
            if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0) return false;
            windowClass = xprop.readAllStandardOutput().trimmed();
            return program.state() == QProcess::Running;
        },
        20000);
    const QByteArray errors = program.readAllStandardError();
    program.kill();
    program.waitForFinished(10000);

    QVERIFY2(haveXprop, "xprop (package x11-utils) is needed");
    QVERIFY2(shown, errors.constData());
    QCOMPARE(windowClass, QByteArray(R"(WM_CLASS(STRING) = "quorvane", "quorvane")"));
    QVERIFY2(!errors.contains(kNoDisplay), errors.constData());
    QVERIFY2(errors.contains(qtSays), errors.constData());
    if (qtSays.isEmpty()) QVERIFY2(!errors.contains("wayland"), errors.constData());
}

// On a Wayland display (a headless compositor of the test's own) the window
// carries as its app id the name of the desktop entry installed with the
// program, as the program's own record of what it tells the compositor
// shows.
void StartTest::onAWaylandDisplay() {
    const QStringList entries =
        QDir(QStringLiteral(QUORVANE_DATA_FOLDER)).entryList({QStringLiteral("*.desktop")});
    QCOMPARE(entries.size(), 1);
    const QString runtime = work_.filePath(QStringLiteral("wayland-runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString socket = QStringLiteral("quorvane-test");

    QProcess compositor;
    compositor.setProcessEnvironment(environmentOf({QStringLiteral("XDG_RUNTIME_DIR=") + runtime}));
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    compositor.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socket,
                      QStringLiteral("--idle-time=0")});
    QVERIFY2(compositor.waitForStarted(10000), "weston (package weston) is needed");
    const bool serving = QTest::qWaitFor(
        [&] {
            return QFile::exists(runtime + QLatin1Char('/') + socket) ||
                   compositor.state() != QProcess::Running;
        },
        20000);
    QVERIFY2(serving && compositor.state() == QProcess::Running, compositor.readAll().constData());

    // The Wayland client library writes every request the program makes.
    QProcess program;
    program.setProcessEnvironment(environmentOf(
        {QStringLiteral("XDG_RUNTIME_DIR=") + runtime, QStringLiteral("WAYLAND_DISPLAY=") + socket,
         QStringLiteral("XDG_SESSION_TYPE=wayland"), QStringLiteral("WAYLAND_DEBUG=client")}));
    program.start(kProgram, {});
    QVERIFY(program.waitForStarted(10000));
    QByteArray requests;
    // Debian 12's libwayland writes an object as xdg_toplevel@15, Debian 13's
    // as xdg_toplevel#15.
    const QRegularExpression setAppId(QStringLiteral(R"re(xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\))re"));
    QRegularExpressionMatch appId;
    const bool told = QTest::qWaitFor(
        [&] {
            requests += program.readAllStandardError();
            appId = setAppId.match(QString::fromUtf8(requests));
            return appId.hasMatch() || program.state() != QProcess::Running;
        },
        20000);
    program.kill();
    program.waitForFinished(10000);
    compositor.terminate();
    if (!compositor.waitForFinished(10000)) compositor.kill();

    QVERIFY2(told && appId.hasMatch(), requests.right(2000).constData());
    QCOMPARE(appId.captured(1) + QStringLiteral(".desktop"), entries.front());
}

QTEST_MAIN(StartTest)
#include "StartTest.moc"
