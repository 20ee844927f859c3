// Where the real file-open dialog opens, Load after Load within one run: in
// the working folder at first, even where Qt's own settings file records
// another folder from an earlier run, then in the folder of the file chosen
// last, whatever folder the dialog was left in when it was cancelled.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ExpectedTexts.h"
#include "QtDialogs.h"
#include "UiTestSupport.h"

class FileDialogFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensInTheFolderOfTheFileChosenLast();

private:
    QString folder(const char* name) const { return QDir(root_.path()).filePath(QString::fromLatin1(name)); }
    QString saveIn(const char* name) const {
        return QDir(folder(name)).filePath(QStringLiteral("Savedat0.dat"));
    }

    struct Load {
        QString shownIn;
        QString chosen;
    };
    // Opens the dialog, notes the folder it shows, and then either chooses
    // the path through the name field, or, with no path, moves to the folder
    // given and cancels.
    Load openAndChoose(const QString& path, const QString& leaveIn = QString());

    QTemporaryDir root_;
    QtDialogs dialogs_;
};

void FileDialogFolderTest::initTestCase() {
    QVERIFY(root_.isValid());
    for (const char* name : {"working", "saves", "elsewhere", "stick"}) {
        QVERIFY(QDir().mkpath(folder(name)));
        QFile save(saveIn(name));
        QVERIFY(save.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir::setCurrent(folder("working")));

    // Qt's dialog records the folder it was last in here (CMake points
    // XDG_CONFIG_HOME at this test's own folder); a run must not start there.
    const QString settings = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QtProject.conf");
    QVERIFY2(settings.startsWith(QLatin1Char('/')), "XDG_CONFIG_HOME is not set");
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[FileDialog]\nlastVisited=" + QUrl::fromLocalFile(folder("elsewhere")).toEncoded() + "\n");
}

FileDialogFolderTest::Load FileDialogFolderTest::openAndChoose(const QString& path, const QString& leaveIn) {
    QString shown;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        shown = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->setDirectory(leaveIn);
            dialog->reject();
            return;
        }
        // The name field has the focus, so the path goes in as typed.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = dialogs_.ChooseFile(ExpectedTexts::kOpenTitle, ExpectedTexts::kOpenFilter, "");
    return {shown, chosen ? QString::fromStdString(*chosen) : QString()};
}

void FileDialogFolderTest::opensInTheFolderOfTheFileChosenLast() {
    const QString cancelled;
    const struct {
        const char* what;
        QString choose;
        QString leaveIn;
        QString shownIn;
    } loads[] = {
        {"the first Load", saveIn("saves"), {}, folder("working")},
        {"a Load cancelled elsewhere", cancelled, folder("elsewhere"), folder("saves")},
        {"the Load after it", saveIn("stick"), {}, folder("saves")},
        {"a Load back to an earlier folder", saveIn("saves"), {}, folder("stick")},
        {"and again", saveIn("stick"), {}, folder("saves")},
    };
    for (const auto& load : loads) {
        const Load seen = openAndChoose(load.choose, load.leaveIn);
        QVERIFY2(seen.shownIn == load.shownIn,
                 qPrintable(QStringLiteral("%1 opened in %2, not in %3")
                                .arg(QLatin1String(load.what), seen.shownIn, load.shownIn)));
        QCOMPARE(seen.chosen, load.choose);
    }

    // The folder of the file chosen last is gone (a stick taken out): the
    // dialog opens in a folder that is there, where Qt would open it.
    QVERIFY(QDir(folder("stick")).removeRecursively());
    const Load seen = openAndChoose(cancelled, folder("elsewhere"));
    QVERIFY2(QDir(seen.shownIn).exists(), qPrintable(seen.shownIn));
}

QTEST_MAIN(FileDialogFolderTest)
#include "FileDialogFolderTest.moc"
