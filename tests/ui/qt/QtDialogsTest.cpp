// The message box and the file-open dialog on the offscreen platform: their
// titles, texts, buttons and answers, answered through the real dialogs.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ExpectedTexts.h"
#include "ModalReturn.h"
#include "QtDialogs.h"
#include "UiTestSupport.h"

using ExpectedTexts::kOpenFilter;
using ExpectedTexts::kOpenTitle;

namespace {

// Watches the user-interface thread from a thread of its own, for a dialog
// that stops answering: a thread that hangs cannot fail its own test. The
// thread proves it answers on a short timer; when no answer has come for a
// second, the guard prints what hung and ends the test program.
class HangGuard {
public:
    // The label is built here, on the thread being watched, so the watcher needs neither QTest nor
    // any Qt object to print it. lastAnswer_ starts at the present time, which gives the first
    // answer a full second to arrive.
    explicit HangGuard(QString what)
        : what_(
              QStringLiteral("%1() %2").arg(QLatin1String(QTest::currentTestFunction()), what).toLocal8Bit()),
          lastAnswer_(now()) {
        // The stamp moves only while this thread runs an event loop, including the nested loop of
        // a modal dialog. Code that blocks for a second without one counts as a hang just as a
        // stuck dialog does.
        QObject::connect(&answer_, &QTimer::timeout, [this] { lastAnswer_ = now(); });
        answer_.start(kAnswerEvery);
        // Started last, once the label, the first stamp and the timer are ready for watch() to
        // rely on.
        watcher_ = std::thread([this] { watch(); });
    }
    // The watcher uses the members of this object, so it has to be joined before they go;
    // destroying a std::thread that is still joinable would also terminate the program. Setting
    // the flag under the mutex keeps the wake-up from falling between the watcher's check of
    // stopped_ and its wait.
    ~HangGuard() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        stop_.notify_one();
        watcher_.join();
    }
    // The thread and the timer's lambda both hold this object's address, so it can be neither
    // copied nor moved.
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    // Serves as the timer's interval and as the watcher's pause between looks. With a bound of
    // 1000 ms, about twenty answers in a row must fail to come before the guard acts.
    static constexpr std::chrono::milliseconds kAnswerEvery{50};
    static constexpr std::chrono::seconds kBound{1};

    // A bare tick count fits in a std::atomic; watch() turns it back into a time point. The steady
    // clock keeps a change of the system time from looking like a hang.
    static Clock::rep now() { return Clock::now().time_since_epoch().count(); }

    // wait_for gives up the mutex while it waits and returns the value of the predicate: false
    // after 50 ms without a stop, which leads to one check, and true once the destructor has set
    // stopped_, which ends the thread.
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_.wait_for(lock, kAnswerEvery, [this] { return stopped_; })) {
            // An answer 300 ms old passes and the wait starts again; one that is 1000 ms old or
            // more falls through to the report.
            if (Clock::now() - Clock::time_point(Clock::duration(lastAnswer_.load())) < kBound) continue;
            std::fprintf(stderr, "FAIL!  : QtDialogsTest::%s: no answer for a second, the program hangs\n",
                         what_.constData());
            std::fflush(stderr);
            // Leaves without running exit handlers or static destructors, which could themselves
            // wait for the stuck thread. _Exit need not write out buffered streams, hence the
            // flush before it.
            std::_Exit(EXIT_FAILURE);
        }
    }

    const QByteArray what_;
    // Written by the watched thread and read by the watcher without the mutex, so it must be
    // atomic.
    std::atomic<Clock::rep> lastAnswer_;
    QTimer answer_;
    std::mutex mutex_;
    std::condition_variable stop_;
    // Read and written only with mutex_ held.
    bool stopped_ = false;
    std::thread watcher_;
};

}  // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void fileDialogReturnsTheFullPath();
    void fileDialogCancelIsNoPath();
    void fileDialogNamesThatAreNotUtf8_data();
    void fileDialogNamesThatAreNotUtf8();
    void fileDialogTypesFilesByNameAlone_data();
    void fileDialogTypesFilesByNameAlone();
    void fileDialogAnswersOnProc();
    void theOwnerIsActiveAgainWhereQtRefusedIt();
};

// Qt Test calls this before messageBox() and then runs that once for each row. The values of a row
// must follow the order of the columns, and QFETCH looks them up by column name and type at run
// time.
void QtDialogsTest::messageBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<std::optional<std::string>>("title");
    QTest::addColumn<QMessageBox::StandardButton>("pressed");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<int>("answer");

    const QString notASave = QString::fromLatin1(ExpectedTexts::kNotASave);
    QTest::newRow("a message without a title shows the application title")
        << notASave << MessageButtons::Ok << std::optional<std::string>() << QMessageBox::Ok << notASave
        << QString::fromLatin1(ExpectedTexts::kApplicationTitle) << kAnswerOk;
    // Each carriage return becomes one newline: the leading one puts an empty line before
    // "credit", and the three in a row leave two empty lines before "Loaded Game of".
    QTest::newRow("carriage returns break the text into lines, two leave an empty one")
        << "\rcredit\r\r\rLoaded Game of : Nobody" << MessageButtons::Ok
        << std::optional<std::string>("About") << QMessageBox::Ok << "\ncredit\n\n\nLoaded Game of : Nobody"
        << "About" << kAnswerOk;
    QTest::newRow("OK of OK and Cancel answers 1")
        << "/home/user/Savedat0.dat" << MessageButtons::OkCancel << std::optional<std::string>("Save...")
        << QMessageBox::Ok << "/home/user/Savedat0.dat"
        << "Save..." << kAnswerOk;
    QTest::newRow("Cancel answers 2")
        << "/home/user/Savedat0.dat" << MessageButtons::OkCancel << std::optional<std::string>("Save...")
        << QMessageBox::Cancel << "/home/user/Savedat0.dat"
        << "Save..." << kAnswerCancel;
    // The tags and the entity would disappear if the box took the text for rich text. text() gives
    // back the string either way, so it is the check for Qt::PlainText in messageBox() that
    // settles this row.
    QTest::newRow("a path that looks like markup is shown as written")
        << "/tmp/<b>x</b>&amp;/Savedat0.dat" << MessageButtons::OkCancel
        << std::optional<std::string>("Save...") << QMessageBox::Ok << "/tmp/<b>x</b>&amp;/Savedat0.dat"
        << "Save..." << kAnswerOk;
}

void QtDialogsTest::messageBox() {
    QFETCH(QString, text);
    QFETCH(MessageButtons, buttons);
    QFETCH(std::optional<std::string>, title);
    QFETCH(QMessageBox::StandardButton, pressed);
    QFETCH(QString, shownText);
    QFETCH(QString, shownTitle);
    QFETCH(int, answer);

    QWidget owner;
    owner.show();
    QtDialogs dialogs(&owner);

    QString seenTitle, seenText;
    QMessageBox::StandardButtons seenButtons;
    QWidget* seenParent = nullptr;
    // Starts at a value the test does not expect, as seenParent does, so a callback that never ran
    // cannot pass the comparisons.
    Qt::TextFormat seenFormat = Qt::AutoText;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, "a message box is open");
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenFormat = box->textFormat();
        seenButtons = box->standardButtons();
        seenParent = box->parentWidget();
        // button() returns null for a standard button the box does not have, so it is checked
        // before the click. The click closes the box and lets ShowMessage return.
        QAbstractButton* button = box->button(pressed);
        QVERIFY2(button, "the box has the button to press");
        button->click();
    });
    const int result = dialogs.ShowMessage(text.toStdString(), buttons, title);

    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, shownText);
    QCOMPARE(seenFormat, Qt::PlainText);
    QCOMPARE(seenParent, &owner);
    // The whole set is compared, so an additional button fails the test as much as a missing one.
    const QMessageBox::StandardButtons expectedButtons =
        buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel;
    QCOMPARE(seenButtons, expectedButtons);
    QCOMPARE(result, answer);
}

void QtDialogsTest::fileDialogReturnsTheFullPath() {
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("Spielstände ñ"));
    QVERIFY(QDir().mkpath(folder));
    // The pattern "Savedat?.dat" takes exactly one character for the question mark and ignores
    // case here. Three of the five names match: Savedat10.dat has two digits, and notes.txt is
    // another name altogether.
    for (const char* name : {"Savedat0.dat", "SAVEDAT1.DAT", "savedat2.dat", "Savedat10.dat", "notes.txt"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString chosen = QDir(folder).filePath(QStringLiteral("SAVEDAT1.DAT"));
    // The dialog opens in the working folder; the next test finds it as it was.
    const auto restore = qScopeGuard([previous = QDir::currentPath()] { QDir::setCurrent(previous); });
    // The guard above has already saved the previous folder. Being declared after root, it also
    // runs first at the end, so the program has left this folder before root deletes it.
    QVERIFY(QDir::setCurrent(folder));

    QWidget owner;
    owner.show();
    QtDialogs dialogs(&owner);
    QString seenTitle, seenFilter, seenName;
    int seenFilters = 0;
    QStringList listed;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, "a file dialog is open");
        QCOMPARE(dialog->parentWidget(), &owner);
        seenTitle = dialog->windowTitle();
        // fileTypeCombo, fileNameEdit and listView are the object names inside Qt's own file
        // dialog. A native dialog of the platform would offer none of these widgets.
        auto* types = control<QComboBox>(*dialog, QStringLiteral("fileTypeCombo"));
        seenFilters = types->count();
        seenFilter = types->currentText();
        auto* name = control<QLineEdit>(*dialog, QStringLiteral("fileNameEdit"));
        seenName = name->text();
        auto* view = control<QListView>(*dialog, QStringLiteral("listView"));
        QVERIFY(view->model());
        // The file system model fills in the background, so the rows are awaited with the event
        // loop running; reading them at once could find an empty list.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
        for (int row = 0; row < 3; ++row)
            listed.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
        // The name field has the focus, so the path goes in as typed.
        name->setText(chosen);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class still reaches QFileDialog's override, as it is virtual.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto path = dialogs.ChooseFile(kOpenTitle, kOpenFilter, "");

    QCOMPARE(seenTitle, QString::fromLatin1(kOpenTitle));
    QCOMPARE(seenFilters, 1);
    QCOMPARE(seenFilter, QStringLiteral("Savedat?.dat"));
    QCOMPARE(seenName, QString());
    // The order of the rows is not under test. A case-sensitive sort would put SAVEDAT1.DAT before
    // Savedat0.dat, as "A" comes before "a".
    listed.sort(Qt::CaseInsensitive);
    QCOMPARE(listed, (QStringList{"Savedat0.dat", "SAVEDAT1.DAT", "savedat2.dat"}));
    QVERIFY(path.has_value());
    QCOMPARE(*path, chosen.toStdString());
    // Reading the returned bytes as UTF-8 must lead back to the file on disk, in a folder whose
    // name has letters outside ASCII.
    QVERIFY(QFile::exists(QString::fromUtf8(path->c_str())));
}

void QtDialogsTest::fileDialogCancelIsNoPath() {
    QtDialogs dialogs;
    bool shown = false;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        shown = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    QCOMPARE(dialogs.ChooseFile(kOpenTitle, kOpenFilter, ""), std::nullopt);
    // Without this, a ChooseFile that returned no path without opening a file dialog would pass.
    QVERIFY(shown);
}

// opened and refused are never both true. Both are false in the last row, where nothing is listed
// and so nothing is chosen.
void QtDialogsTest::fileDialogNamesThatAreNotUtf8_data() {
    QTest::addColumn<QByteArrayList>("onDisk");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("refused");

    // The same name in Latin-1, which is not UTF-8, and with U+FFFD, the
    // character Qt reads the Latin-1 letter as.
    const QByteArray latin1("SAVEDAT\xe9.DAT");
    // These three bytes decode to a single character, so the name still fits the one question mark
    // of the filter.
    const QByteArray replacement("SAVEDAT\xef\xbf\xbd.DAT");
    const QString shown = QStringLiteral("SAVEDAT\uFFFD.DAT");
    QTest::newRow("beside a name that is not UTF-8, the name shown alike is refused")
        << QByteArrayList{latin1, replacement} << QStringList{shown} << false << true;
    QTest::newRow("the name with U+FFFD alone opens")
        << QByteArrayList{replacement} << QStringList{shown} << true << false;
    QTest::newRow("a name that is not UTF-8 is not listed")
        << QByteArrayList{latin1} << QStringList{} << false << false;
}

// The user chooses the name the dialog lists, by typing it as shown. The
// program opens that file only when no other file can be shown by the same
// name; otherwise it says why it opens none.
void QtDialogsTest::fileDialogNamesThatAreNotUtf8() {
    QFETCH(QByteArrayList, onDisk);
    QFETCH(QStringList, listed);
    QFETCH(bool, opened);
    QFETCH(bool, refused);

    // Made by their bytes: Qt would write U+FFFD's bytes for the Latin-1
    // letter.
    QTemporaryDir folder;
    QByteArrayList paths;
    for (const QByteArray& name : onDisk) {
        paths.append(QFile::encodeName(folder.path()) + '/' + name);
        FILE* created = std::fopen(paths.back().constData(), "wb");
        QVERIFY2(created, paths.back().constData());
        std::fclose(created);
    }
    // Nor could QTemporaryDir remove the Latin-1 name.
    const auto remove = qScopeGuard([&paths] {
        // Runs before the destructor of folder, which was declared earlier, so the directory is
        // empty of these files by the time QTemporaryDir removes it.
        for (const QByteArray& path : paths) std::remove(path.constData());
    });

    QtDialogs dialogs;
    QStringList messages;
    QTimer messageAnswerer;
    // A refusal comes as a second modal window after the file dialog was accepted, while
    // ChooseFile is still running. This timer looks for it every 10 ms; while the file dialog is
    // the active one, the cast gives null and nothing happens.
    connect(&messageAnswerer, &QTimer::timeout, [&messages] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages.append(box->text());
            box->button(QMessageBox::Ok)->click();
        }
    });
    messageAnswerer.start(10);
    const QString chosen = folder.path() + QStringLiteral("/SAVEDAT\uFFFD.DAT");
    QStringList seenListed;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, "a file dialog is open");
        auto* view = control<QListView>(*dialog, QStringLiteral("listView"));
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        QVERIFY2(model, "the dialog lists a file system");
        // Set up before setDirectory so that the signal cannot be missed. Waiting for a row count
        // would not do: the last data row expects no rows, and a folder not yet loaded has none
        // either.
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog->setDirectory(folder.path());
        // Qt lists folders from a thread of its own, the folder it opened
        // in first.
        QVERIFY2(QTest::qWaitFor([&] {
                     return std::any_of(loaded.cbegin(), loaded.cend(),
                                        [&](const QList<QVariant>& arguments) {
                                            return arguments.at(0).toString() == folder.path();
                                        });
                 }),
                 "the dialog did not list the folder");
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            seenListed.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
        // With nothing listed there is no name to choose, so the dialog is left unanswered and the
        // test expects no path.
        if (listed.isEmpty()) return;
        control<QLineEdit>(*dialog, QStringLiteral("fileNameEdit"))->setText(chosen);
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto path = dialogs.ChooseFile(kOpenTitle, kOpenFilter, "");
    messageAnswerer.stop();

    QCOMPARE(seenListed, listed);
    const QString none = QStringLiteral("(no path)");
    // The placeholder stands for an empty optional on both sides. It cannot be mistaken for a
    // result, since the chosen path starts with the folder's path.
    QCOMPARE(path ? QString::fromStdString(*path) : none, opened ? chosen : none);
    QStringList expectedMessages;
    if (refused)
        expectedMessages.append(QStringLiteral("Could not read ") + chosen +
                                QStringLiteral(": another name in its folder is shown alike but is not valid "
                                               "UTF-8, so nothing was read"));
    // Comparing the whole list also catches a message shown twice, or one shown where the file
    // should simply open.
    QCOMPARE(messages, expectedMessages);
}

// Two files alike by name, the bytes of one beginning as a PNG image, of the
// other as a PDF document: a dialog that types files by their names alone
// shows one type for both.
// Each row lists a folder of files whose names say nothing of their kind
// and whose bytes say two different ones; the program's working folder is
// the listed one in the second row, where the bare names lead to the files.
void QtDialogsTest::fileDialogTypesFilesByNameAlone_data() {
    QTest::addColumn<bool>("listedIsWorkingFolder");
    QTest::newRow("another folder than the working one") << false;
    QTest::newRow("the working folder") << true;
}

void QtDialogsTest::fileDialogTypesFilesByNameAlone() {
    QFETCH(bool, listedIsWorkingFolder);
    QTemporaryDir folder;
    const std::pair<const char*, QByteArray> files[] = {{"Savedat1.dat", QByteArray("\x89PNG\r\n\x1a\n")},
                                                        {"Savedat2.dat", QByteArray("%PDF-1.4\n")}};
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const QString before = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
    if (listedIsWorkingFolder) QVERIFY(QDir::setCurrent(folder.path()));

    QtDialogs dialogs;
    QStringList types;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, "a file dialog is open");
        dialog->setDirectory(folder.path());
        auto* view = control<QListView>(*dialog, QStringLiteral("listView"));
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        constexpr int kTypeColumn = 2;
        for (int row = 0; row < 2; ++row) {
            const QModelIndex type = view->model()->index(row, kTypeColumn, view->rootIndex());
            QTRY_VERIFY(!type.data().toString().isEmpty());
            types.append(type.data().toString());
        }
    });
    dialogs.ChooseFile(kOpenTitle, kOpenFilter, "");
    QCOMPARE(types.size(), 2);
    QVERIFY2(types[0] == types[1], qPrintable(QStringLiteral("typed by their bytes: ") + types.join(", ")));
}

// /proc holds files that block a reader: run as root, as the suite is, the
// dialog may open /proc/kmsg, whose read waits for the next kernel message.
// The dialog types files by their names alone, so it answers throughout,
// also while it closes and lets go of the folder.
void QtDialogsTest::fileDialogAnswersOnProc() {
    QtDialogs dialogs;
    // Lives until the end of the function, so opening the dialog, listing the folder and closing
    // are all watched.
    const HangGuard guard(QStringLiteral("the Load dialog, with /proc/ typed into its file name"));
    bool listed = false;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, "a file dialog is open");
        auto* name = control<QLineEdit>(*dialog, QStringLiteral("fileNameEdit"));
        // Sent as single key presses, so the dialog reacts to each character as it would to a
        // user's typing.
        QTest::keyClicks(name, QStringLiteral("/proc/"));
        const auto* view = control<QListView>(*dialog, QStringLiteral("listView"));
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        QVERIFY2(model, "the dialog lists a file system");
        const QModelIndex proc = model->index(QStringLiteral("/proc"));
        // qWaitFor keeps the event loop turning, which lets the listing arrive and the guard's
        // timer go on stamping. Its result is kept and checked after the dialog has closed.
        listed = QTest::qWaitFor([&] { return model->rowCount(proc) > 0; });
        // Time for the dialog to look at the folder's files.
        QTest::qWait(500);
    });
    QCOMPARE(dialogs.ChooseFile(kOpenTitle, kOpenFilter, ""), std::nullopt);
    // Guards against an empty success: a dialog that never reached /proc would have had nothing to
    // block on.
    QVERIFY2(listed, "the dialog did not list /proc");
}

// A window manager gives the input focus back to the owner as a dialog
// closes, often before the dialog's modal loop has ended; Qt takes the focus
// but refuses the activation, and no window is active. Here Qt's record is
// put in that state by hand: the owner has the focus but is not active.
// Once the dialog has gone, the owner is made active again.
void QtDialogsTest::theOwnerIsActiveAgainWhereQtRefusedIt() {
    QWidget owner;
    owner.resize(200, 100);
    QVERIFY(showActive(owner));
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);
    QT_WARNING_POP
    QCOMPARE(QApplication::activeWindow(), nullptr);
    QCOMPARE(QGuiApplication::focusWindow(), owner.windowHandle());

    activateAfterModal(&owner);
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
}

// Makes the application object, which widgets need, and runs the private slots as tests. The
// include after it brings in the meta-object code, needed because the Q_OBJECT class is defined in
// a source file.
QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
