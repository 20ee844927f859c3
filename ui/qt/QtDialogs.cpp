#include "QtDialogs.h"

#include <dirent.h>

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QSplitter>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "FileNameIconProvider.h"
#include "Messages.h"
#include "ModalReturn.h"
#include "WineDrives.h"

namespace {

QString messageTitle(const std::optional<std::string>& title) {
    // An empty title would make Qt show the program's file name instead.
    if (title && !title->empty()) return QString::fromStdString(*title);
    return QString::fromLatin1(Messages::kApplicationTitle);
}

QString patternsInEveryCase(const QString& patterns) {
    QStringList all;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString& variant : {pattern, pattern.toUpper(), pattern.toLower()})
            if (!all.contains(variant)) all.append(variant);
    }
    return all.join(QLatin1Char(' '));
}

// Whether the folder holds a name other than the given one whose bytes are
// not valid UTF-8 but read as the same text.
bool folderHoldsATwin(const QString& folder, const QString& name) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()), closedir);
    if (!dir) return false;
    const QByteArray own = QFile::encodeName(name);
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArray bytes(entry->d_name);
        if (bytes != own && QFile::decodeName(bytes) == name) return true;
    }
    return false;
}

// Qt reads every file name as UTF-8, whatever the locale, with U+FFFD for
// each byte that is not, and passes over such a name when it lists a
// folder. A path that shows U+FFFD may then stand for more than one file:
// the one the dialog listed, and one whose name is not UTF-8 and which the
// user sees elsewhere with the same character. Which of them was meant
// cannot be known, so neither is opened.
bool mayNameAnotherFile(const QString& path) {
    QString folder = QStringLiteral("/");
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.contains(QChar::ReplacementCharacter) && folderHoldsATwin(folder, part)) return true;
        folder = QDir(folder).filePath(part);
    }
    return false;
}

// Qt's side panel of places names each by its folder's name, which would
// show "drive_c" for every Wine drive: the panel's entries for the drives are
// named as the core names them, and named so again whenever Qt renames them.
// The panel, its model and the role that holds an entry's address are the
// dialog's own: where a later Qt has none of them, the entries keep Qt's
// names.
constexpr int kSidePanelUrlRole = Qt::UserRole + 1;

void nameSidePanelEntries(QFileDialog& dialog, const QHash<QUrl, QString>& names) {
    auto* panel = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QAbstractItemModel* model = panel ? panel->model() : nullptr;
    if (!model) return;
    const auto rename = [model, names] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex entry = model->index(row, 0);
            const auto name = names.constFind(entry.data(kSidePanelUrlRole).toUrl());
            if (name != names.constEnd() && entry.data(Qt::DisplayRole).toString() != *name)
                model->setData(entry, *name, Qt::DisplayRole);
        }
    };
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, rename);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dialog, rename);
    rename();
}

// Qt's side panel starts narrow, too narrow for "Steam: " and a game's name:
// once the dialog is laid out, it is widened to its longest name, up to half
// the dialog, and never narrowed below the width the player gave it.
class SidePanelWidener : public QObject {
public:
    explicit SidePanelWidener(QFileDialog& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        watched->removeEventFilter(this);
        auto* dialog = static_cast<QFileDialog*>(watched);
        auto* panel = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        if (!panel || !splitter || splitter->count() != 2 || splitter->widget(0) != panel) return false;
        QList<int> sizes = splitter->sizes();
        const int total = sizes[0] + sizes[1];
        constexpr int kMargin = 8;
        const int wanted =
            std::min(panel->sizeHintForColumn(0) + 2 * panel->frameWidth() + kMargin, total / 2);
        if (wanted > sizes[0]) splitter->setSizes({wanted, total - wanted});
        return false;
    }
};

// The side panel offers the C: drive of each Wine prefix there is now, after
// Qt's own places, for as long as the dialog is open.
QList<QUrl> offerWineDrives(QFileDialog& dialog) {
    QList<QUrl> drives;
    QHash<QUrl, QString> names;
    for (const WineDrive& drive : findWineDrives()) {
        const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(drive.path)));
        drives.append(url);
        names.insert(url, QString::fromStdString(drive.name));
    }
    if (drives.isEmpty()) return drives;
    QList<QUrl> places = dialog.sidebarUrls();
    for (const QUrl& drive : drives)
        if (!places.contains(drive)) places.append(drive);
    dialog.setSidebarUrls(places);
    nameSidePanelEntries(dialog, names);
    new SidePanelWidener(dialog);
    return drives;
}

// Qt writes the side panel's places into its own settings file when the
// dialog goes: without the drives, so that neither this program's next run
// nor another program's dialog finds them there.
void withdrawWineDrives(QFileDialog& dialog, const QList<QUrl>& drives) {
    if (drives.isEmpty()) return;
    QList<QUrl> places = dialog.sidebarUrls();
    places.removeIf([&drives](const QUrl& place) { return drives.contains(place); });
    dialog.setSidebarUrls(places);
}

}  // namespace

QStringList nameFiltersOf(const std::string& filter) {
    QStringList nameFilters;
    for (const auto& [display, pattern] : fileTypesOf(filter))
        nameFilters.append(QStringLiteral("%1 (%2)").arg(
            QString::fromStdString(display), patternsInEveryCase(QString::fromStdString(pattern))));
    return nameFilters;
}

int QtDialogs::ShowMessage(const std::string& text, MessageButtons buttons,
                           const std::optional<std::string>& title) {
    QMessageBox box(owner_);
    box.setWindowTitle(messageTitle(title));
    // The text is shown as written: a path may hold characters that rich
    // text would read as markup.
    box.setTextFormat(Qt::PlainText);
    const QString shown = QString::fromStdString(text).replace(QLatin1Char(kLineBreak), QLatin1Char('\n'));
    box.setText(shown);
    // Screen readers read a message box's text from its description (Orca
    // 48 reads a text of fewer than three words, such as a path, only from
    // there), or else from the labels in it that label nothing. The text's
    // label is made the box's own, so that it is not read a second time.
    box.setAccessibleDescription(shown);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setBuddy(&box);
    if (buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    activateBeforeModal(owner_);
    const int result = box.exec();
    activateAfterModal(owner_);
    return result == QMessageBox::Cancel ? kAnswerCancel : kAnswerOk;
}

std::optional<std::string> QtDialogs::ChooseFile(const std::string& title, const std::string& filter,
                                                 const std::string& initialName) {
    // Declared first, so that it outlives the dialog's file system model.
    FileNameIconProvider iconProvider;
    QFileDialog dialog(owner_, QString::fromStdString(title));
    dialog.setIconProvider(&iconProvider);
    // Qt's own dialog behaves alike on every desktop and on the offscreen
    // platform, and matches the patterns in any letter case.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFiltersOf(filter));
    // Until a file is chosen, the dialog opens where Qt opens it: in the
    // working folder, or in the folder it was last left in. Qt passes over a
    // folder that is gone (a stick taken out) and stays where it would be.
    if (!lastFolder_.isEmpty()) dialog.setDirectory(lastFolder_);
    if (!initialName.empty()) dialog.selectFile(QString::fromStdString(initialName));
    const QList<QUrl> wineDrives = offerWineDrives(dialog);

    const int answer = dialog.exec();
    withdrawWineDrives(dialog, wineDrives);
    activateAfterModal(owner_);
    if (answer != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    const QFileInfo file(chosen.front());
    lastFolder_ = file.absolutePath();
    const std::string path = file.absoluteFilePath().toStdString();
    if (mayNameAnotherFile(file.absoluteFilePath())) {
        ShowMessage(Messages::couldNotRead(path, Messages::kNameShownAlike), MessageButtons::Ok,
                    std::nullopt);
        return std::nullopt;
    }
    return path;
}
