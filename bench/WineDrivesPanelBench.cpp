// The Load dialog on a home folder of many Wine prefixes: how long the
// dialog takes to show, how long until its side panel lists every prefix,
// and how long it takes to close. Usage: wine_drives_panel_bench [PREFIXES
// [HOME]] (10000 unless given, below a home folder of its own unless one is
// given, where the prefixes are not made). Runs on the offscreen platform
// unless another is set.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "QtDialogs.h"
#include "WineFolders.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int prefixes = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir home;
    QTemporaryDir config;
    if (argc > 2) {
        qputenv("HOME", argv[2]);
    } else {
        for (int k = 0; k < prefixes; ++k)
            QDir(home.path())
                .mkpath(QStringLiteral("Games/prefix-%1/drive_c").arg(k, 5, 10, QLatin1Char('0')));
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qunsetenv("WINEPREFIX");
    QApplication application(argc, argv);

    QElapsedTimer clock;
    clock.start();
    const std::size_t found = argc > 2 ? 0 : findWineDrives().size();
    std::printf("prefixes %d: the lookup alone found %zu in %lld ms\n", prefixes, found,
                static_cast<long long>(clock.elapsed()));
    qint64 shown = -1, listed = -1, closing = -1;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (shown < 0) shown = clock.elapsed();
        auto* panel = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        int drives = 0;
        for (int row = 0; panel && row < panel->model()->rowCount(); ++row)
            drives += panel->model()->index(row, 0).data().toString().startsWith(QLatin1String("Lutris: "));
        if (drives < prefixes) return;
        listed = clock.elapsed();
        poll.stop();
        closing = clock.elapsed();
        dialog->reject();
    });
    poll.start();
    clock.start();
    QtDialogs dialogs;
    dialogs.ChooseFile("Open Resident Evil Savegame", "Savedat?.dat|Savedat?.dat", "");
    const qint64 closed = clock.elapsed();
    std::printf(
        "prefixes %d: dialog shown after %lld ms, every prefix listed after %lld ms, closed in %lld ms\n",
        prefixes, static_cast<long long>(shown), static_cast<long long>(listed),
        static_cast<long long>(closed - closing));
    return listed < 0;
}
