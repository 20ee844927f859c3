// The Load dialog's side panel on a made-up home folder: each Wine or Proton
// prefix's C: drive there is offered by its name, a click on it shows the
// drive, and a save below it loads; a home without any offers only Qt's own
// places; and none of the drives is left in Qt's settings file afterwards.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "QtDialogs.h"
#include "StoppedFatMount.h"
#include "SystemFileAccess.h"
#include "UiTestSupport.h"

namespace {

struct Place {
    QString name;
    QString path;
};

// The drives join the side panel as their lookup, which runs apart from the
// window, answers: until then the dialog holds a timer of this name.
bool drivesLookedUp(QFileDialog& dialog) {
    return QTest::qWaitFor(
        [&dialog] { return !dialog.findChild<QTimer*>(QStringLiteral("wineDriveLookup")); });
}

// The side panel's entries as the player sees them, once the drives are
// looked up: each one's name and the folder it leads to (empty for the
// computer).
QList<Place> sidePanel(QFileDialog& dialog) {
    QList<Place> places;
    if (!drivesLookedUp(dialog)) return {{QStringLiteral("(the drives were not looked up)"), {}}};
    auto* panel = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!panel) return places;
    QAbstractItemModel* model = panel->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex entry = model->index(row, 0);
        places.append(
            {entry.data(Qt::DisplayRole).toString(), entry.data(Qt::UserRole + 1).toUrl().toLocalFile()});
    }
    return places;
}

QString described(const QList<Place>& places) {
    QStringList lines;
    for (const Place& place : places) lines.append(QStringLiteral("%1 at %2").arg(place.name, place.path));
    return lines.join(QLatin1Char('\n'));
}

// The places that Qt's own dialog offers in this home, without the editor.
QList<Place> qtsOwnPlaces() {
    QFileDialog plain;
    plain.setOption(QFileDialog::DontUseNativeDialog);
    return sidePanel(plain);
}

void writeSave(const QString& path, std::uint8_t health) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(toQByteArray(makeSave(0, health)));
}

void writeText(const QString& path, const QByteArray& text) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

class FileDialogWineDrivesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offersEachDriveAndLoadsASaveBelowIt();
    void aHomeWithoutPrefixesOffersNothingMore();
    void theNamesStayWhenQtNamesThePlacesAgain();
    void eachOfManyPrefixesIsOfferedByItsName();
    void theDialogShowsWhileALibraryDoesNotAnswer();

private:
    // The side panel as the Load dialog shows it, read while it is open.
    QList<Place> panelOfTheLoadDialog();
    QString settingsFile() const {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QtProject.conf");
    }

    QTemporaryDir home_;
    QByteArray realHome_;
};

void FileDialogWineDrivesTest::init() {
    QVERIFY(home_.isValid());
    realHome_ = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home_.path()));
    qunsetenv("WINEPREFIX");
    QVERIFY2(settingsFile().startsWith(QLatin1Char('/')), "XDG_CONFIG_HOME is not set");
    QFile::remove(settingsFile());
}

void FileDialogWineDrivesTest::cleanup() {
    qputenv("HOME", realHome_);
    QVERIFY(QDir(home_.path()).removeRecursively());
    QVERIFY(QDir().mkpath(home_.path()));
    qunsetenv("WINEPREFIX");
}

QList<Place> FileDialogWineDrivesTest::panelOfTheLoadDialog() {
    QtDialogs dialogs;
    QList<Place> panel;
    whenModalOpens([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) panel = sidePanel(*dialog);
    });
    dialogs.ChooseFile("Open Resident Evil Savegame", "Savedat?.dat|Savedat?.dat", "");
    return panel;
}

void FileDialogWineDrivesTest::offersEachDriveAndLoadsASaveBelowIt() {
    const QString home = home_.path();
    const QTemporaryDir elsewhere;
    const struct {
        QString name;
        QString drive;
        QString saveBelow;
        std::uint8_t health;
    } drives[] = {
        {QStringLiteral("Wine"), home + QStringLiteral("/.wine/drive_c"),
         QStringLiteral("Program Files/Resident Evil/Savedat0.dat"), 41},
        {QStringLiteral("Wine: re-prefix"), elsewhere.path() + QStringLiteral("/re-prefix/drive_c"),
         QStringLiteral("RE/SAVEDAT1.DAT"), 52},
        {QStringLiteral("Steam: Resident Evil"),
         home + QStringLiteral("/.local/share/Steam/steamapps/compatdata/304240/pfx/drive_c"),
         QStringLiteral("users/steamuser/Documents/Savedat2.dat"), 63},
        {QStringLiteral("Steam: Resident Evil (game folder)"),
         home + QStringLiteral("/.local/share/Steam/steamapps/common/Resident Evil"),
         QStringLiteral("SAVEDAT4.DAT"), 85},
        {QStringLiteral("Lutris: resident-evil"), home + QStringLiteral("/Games/resident-evil/drive_c"),
         QStringLiteral("GOG Games/Resident Evil/Savedat3.dat"), 74},
        {QStringLiteral("Winetricks: re"), home + QStringLiteral("/.local/share/wineprefixes/re/drive_c"),
         QStringLiteral("GOG Games/Resident Evil/Savedat5.dat"), 96},
    };
    for (const auto& drive : drives) writeSave(QDir(drive.drive).filePath(drive.saveBelow), drive.health);
    writeText(home + QStringLiteral("/.local/share/Steam/steamapps/appmanifest_304240.acf"),
              "\"AppState\"\n{\n\t\"appid\"\t\t\"304240\"\n\t\"name\"\t\t\"Resident Evil\"\n"
              "\t\"installdir\"\t\t\"Resident Evil\"\n}\n");
    qputenv("WINEPREFIX", QFile::encodeName(elsewhere.path() + QStringLiteral("/re-prefix")));

    // In the panel, after Qt's own places, in this order and with nothing
    // else.
    QList<Place> expected = qtsOwnPlaces();
    QVERIFY(!expected.isEmpty());
    for (const auto& drive : drives) expected.append({drive.name, drive.drive});
    QCOMPARE(described(panelOfTheLoadDialog()), described(expected));

    for (const auto& drive : drives) {
        QtDialogs dialogs;
        Form1 window(dialogs, systemFileAccess());
        dialogs.setOwner(&window);
        window.show();
        QString shown;
        QString typed;
        bool focused = false;
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog && !QTest::qWaitForWindowActive(dialog)) return;
            auto* panel = modal ? modal->findChild<QListView*>(QStringLiteral("sidebar")) : nullptr;
            if (!dialog || !panel || !drivesLookedUp(*dialog)) return;
            // A click on the drive's entry, as the player clicks it.
            for (int row = 0; row < panel->model()->rowCount(); ++row) {
                const QModelIndex entry = panel->model()->index(row, 0);
                if (entry.data(Qt::DisplayRole).toString() != drive.name) continue;
                QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, panel->visualRect(entry).center());
            }
            shown = dialog->directory().absolutePath();
            // Then the rest of the way typed, where the click left the focus:
            // in the name field.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            focused = QApplication::focusWidget() == name;
            QTest::keyClicks(QApplication::focusWidget(), drive.saveBelow);
            typed = name->text();
            static_cast<QDialog*>(dialog)->accept();
        });
        click(control<QPushButton>(window, QStringLiteral("LoadBut")));
        QVERIFY2(shown == drive.drive,
                 qPrintable(
                     QStringLiteral("a click on %1 showed %2, not %3").arg(drive.name, shown, drive.drive)));
        QVERIFY2(
            focused && typed == drive.saveBelow,
            qPrintable(QStringLiteral("after a click on %1 the name field is %2 and holds \"%3\"")
                           .arg(drive.name,
                                focused ? QStringLiteral("focused") : QStringLiteral("not focused"), typed)));
        QVERIFY2(control<QSlider>(window, QStringLiteral("Health"))->isEnabled(),
                 qPrintable(QStringLiteral("the save below %1 did not load").arg(drive.name)));
        QCOMPARE(control<QSlider>(window, QStringLiteral("Health"))->value(), int(drive.health));
    }

    // A path typed from the home folder on, with a tilde, as the player may
    // type it, reaches the save below the default prefix as well.
    {
        QtDialogs dialogs;
        Form1 window(dialogs, systemFileAccess());
        dialogs.setOwner(&window);
        window.show();
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("~/.wine/drive_c/") + drives[0].saveBelow);
            static_cast<QDialog*>(dialog)->accept();
        });
        click(control<QPushButton>(window, QStringLiteral("LoadBut")));
        QCOMPARE(control<QSlider>(window, QStringLiteral("Health"))->value(), int(drives[0].health));
    }

    // Qt's settings file keeps the places of the side panel that its dialog
    // was left with (and, as for any folder, the folders visited), but not
    // the drives, which are looked up afresh at each opening: here the
    // default prefix is gone.
    QVERIFY2(QFile::exists(settingsFile()), qPrintable(settingsFile()));
    const QStringList places = QSettings(settingsFile(), QSettings::IniFormat)
                                   .value(QStringLiteral("FileDialog/shortcuts"))
                                   .toStringList();
    QVERIFY(!places.isEmpty());
    for (const QString& place : places)
        QVERIFY2(!place.contains(QStringLiteral("drive_c")), qPrintable(places.join(QLatin1Char(' '))));
    QVERIFY(QDir(home + QStringLiteral("/.wine")).removeRecursively());
    expected.removeIf([](const Place& place) { return place.name == QStringLiteral("Wine"); });
    QCOMPARE(described(panelOfTheLoadDialog()), described(expected));
}

void FileDialogWineDrivesTest::aHomeWithoutPrefixesOffersNothingMore() {
    // Folders where prefixes would be, but none with a C: drive.
    for (const char* folder : {".wine", "Games/notes", ".local/share/Steam/steamapps/compatdata/304240/pfx"})
        QVERIFY(QDir(home_.path()).mkpath(QLatin1String(folder)));
    const QList<Place> own = qtsOwnPlaces();
    QVERIFY(!own.isEmpty());
    QCOMPARE(described(panelOfTheLoadDialog()), described(own));
}

void FileDialogWineDrivesTest::theNamesStayWhenQtNamesThePlacesAgain() {
    // Qt names the places anew by their folders' names whenever they are
    // set again, as when the dialog's saved state is restored.
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral(".wine/drive_c")));
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("Games/resident-evil/drive_c")));
    QtDialogs dialogs;
    QString before, after;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        before = described(sidePanel(*dialog));
        dialog->setSidebarUrls(dialog->sidebarUrls());
        after = described(sidePanel(*dialog));
    });
    dialogs.ChooseFile("Open Resident Evil Savegame", "Savedat?.dat|Savedat?.dat", "");
    QVERIFY2(before.contains(QStringLiteral("Lutris: resident-evil at ")), qPrintable(before));
    QCOMPARE(after, before);
}

void FileDialogWineDrivesTest::eachOfManyPrefixesIsOfferedByItsName() {
    // A home of 10,000 prefixes, each offered by its own name at its own
    // place, after Qt's own places. (How long this takes is measured by
    // bench/WineDrivesPanelBench.)
    constexpr int kPrefixes = 10000;
    QList<Place> expected = qtsOwnPlaces();
    for (int k = 0; k < kPrefixes; ++k) {
        const QString name = QStringLiteral("prefix-%1").arg(k, 5, 10, QLatin1Char('0'));
        const QString drive = home_.path() + QStringLiteral("/Games/") + name + QStringLiteral("/drive_c");
        QVERIFY(QDir().mkpath(drive));
        expected.append({QStringLiteral("Lutris: ") + name, drive});
    }
    QCOMPARE(described(panelOfTheLoadDialog()), described(expected));
}

void FileDialogWineDrivesTest::theDialogShowsWhileALibraryDoesNotAnswer() {
    const QString home = home_.path();
    const StoppedFatMount share(
        QFile::encodeName(home + QStringLiteral("/share")).toStdString(),
        [](const std::filesystem::path& mount) {
            std::filesystem::create_directories(mount / "SteamLibrary/steamapps/compatdata/1000/pfx/drive_c");
        });
    if (share.notMounted()) QSKIP(share.notMounted()->c_str());
    writeText(home + QStringLiteral("/.local/share/Steam/steamapps/libraryfolders.vdf"),
              "\"libraryfolders\" { \"1\" { \"path\" \"" + QByteArray::fromStdString(share.path().string()) +
                  "/SteamLibrary\" } }");
    QVERIFY(QDir(home).mkpath(QStringLiteral("Games/resident-evil/drive_c")));
    QList<Place> expected = qtsOwnPlaces();
    expected.append(
        {QStringLiteral("Lutris: resident-evil"), home + QStringLiteral("/Games/resident-evil/drive_c")});

    // The dialog is there, and takes events, while the lookup still waits
    // for the library (which it does for a second); then the drives that
    // answered join Qt's places.
    QtDialogs dialogs;
    bool lookingUp = false;
    QList<Place> panel;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        QTest::qWait(50);
        lookingUp = dialog->findChild<QTimer*>(QStringLiteral("wineDriveLookup")) != nullptr;
        panel = sidePanel(*dialog);
    });
    dialogs.ChooseFile("Open Resident Evil Savegame", "Savedat?.dat|Savedat?.dat", "");
    QVERIFY2(lookingUp, "the dialog showed only once the lookup had answered");
    QCOMPARE(described(panel), described(expected));
}

QTEST_MAIN(FileDialogWineDrivesTest)
#include "FileDialogWineDrivesTest.moc"
