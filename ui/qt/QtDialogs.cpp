#include "QtDialogs.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "FileNameIconProvider.h"
#include "FolderNames.h"
#include "Messages.h"
#include "ModalReturn.h"
#include "WineFolders.h"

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
    const QByteArray own = QFile::encodeName(name);
    return folderHoldsName(QFile::encodeName(folder).toStdString(), [&own, &name](std::string_view entry) {
        const QByteArray bytes(entry.data(), qsizetype(entry.size()));
        return bytes != own && QFile::decodeName(bytes) == name;
    });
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
// Only the entries that a signal names are looked at, so that naming all of
// them takes time in proportion to their number. The panel, its model and
// the role that holds an entry's address are the dialog's own: where a
// later Qt has none of them, the entries keep Qt's names.
constexpr int kSidePanelUrlRole = Qt::UserRole + 1;

QListView* sidePanelOf(QFileDialog& dialog) {
    return dialog.findChild<QListView*>(QStringLiteral("sidebar"));
}

void nameSidePanelEntries(QFileDialog& dialog, const QHash<QUrl, QString>& names) {
    auto* panel = sidePanelOf(dialog);
    QAbstractItemModel* model = panel ? panel->model() : nullptr;
    if (!model) return;
    const auto rename = [model, names](int first, int last) {
        for (int row = first; row <= last; ++row) {
            const QModelIndex entry = model->index(row, 0);
            const auto name = names.constFind(entry.data(kSidePanelUrlRole).toUrl());
            if (name != names.constEnd() && entry.data(Qt::DisplayRole).toString() != *name)
                model->setData(entry, *name, Qt::DisplayRole);
        }
    };
    // Qt gives a new entry its address and name after inserting it, so
    // each entry is looked at as its data changes.
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, &dialog,
        [rename](const QModelIndex& first, const QModelIndex& last) { rename(first.row(), last.row()); });
    rename(0, model->rowCount() - 1);
}

// Qt's side panel starts narrow, too narrow for "Steam: " and a game's name:
// once the dialog is shown with the drives in its panel, the panel is
// widened to its longest name, up to half the dialog, and never narrowed
// below the width the player gave it.
void widenSidePanel(QFileDialog& dialog) {
    auto* panel = sidePanelOf(dialog);
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!panel || !splitter || splitter->count() != 2 || splitter->widget(0) != panel) return;
    QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    constexpr int kMargin = 8;
    const int wanted = std::min(panel->sizeHintForColumn(0) + 2 * panel->frameWidth() + kMargin, total / 2);
    if (wanted > sizes[0]) splitter->setSizes({wanted, total - wanted});
}

class SidePanelWidener : public QObject {
public:
    explicit SidePanelWidener(QFileDialog& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        watched->removeEventFilter(this);
        widenSidePanel(*static_cast<QFileDialog*>(watched));
        return false;
    }
};

// Once the player picks a place in the side panel, the next thing typed is
// a file's name: the focus goes to the name field, where a letter would
// otherwise move the panel to another entry.
void focusNameAfterPanelClick(QFileDialog& dialog) {
    auto* panel = sidePanelOf(dialog);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!panel || !name) return;
    QObject::connect(panel, &QAbstractItemView::clicked, name,
                     [name] { name->setFocus(Qt::OtherFocusReason); });
}

// The side panel offers the C: drive of each Wine prefix found, after Qt's
// own places, for as long as the dialog is open. Qt's way to set the places
// looks each new one up among all those before it, and in its model of the
// file system among the folders beside it, on the window's thread: with many
// drives that takes time in the square of their number (and a stat of each
// drive's every folder). The drives are put at the panel's end directly
// instead, each entry given what Qt gives a place (its address, the folder
// icon and the path as its tip) and its name, which the naming above keeps
// should Qt's model take the address as it takes a place's.
QList<QUrl> offerWineDrives(QFileDialog& dialog, const std::vector<WineDrive>& found) {
    const QList<QUrl> places = dialog.sidebarUrls();
    QSet<QUrl> listed(places.begin(), places.end());
    QList<QUrl> drives;
    QHash<QUrl, QString> names;
    for (const WineDrive& drive : found) {
        // As the panel cleans each address.
        const QUrl url =
            QUrl::fromLocalFile(QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(drive.path))));
        if (listed.contains(url)) continue;
        listed.insert(url);
        drives.append(url);
        names.insert(url, QString::fromStdString(drive.name));
    }
    if (drives.isEmpty()) return drives;
    nameSidePanelEntries(dialog, names);
    auto* panel = sidePanelOf(dialog);
    QAbstractItemModel* model = panel ? panel->model() : nullptr;
    const int first = model ? model->rowCount() : 0;
    if (model && model->insertRows(first, int(drives.size()))) {
        const QIcon folder =
            dialog.iconProvider() ? dialog.iconProvider()->icon(QAbstractFileIconProvider::Folder) : QIcon();
        for (int k = 0; k < drives.size(); ++k)
            model->setItemData(model->index(first + k, 0),
                               {{kSidePanelUrlRole, drives[k]},
                                {Qt::DisplayRole, names.value(drives[k])},
                                {Qt::DecorationRole, folder},
                                {Qt::ToolTipRole, QDir::toNativeSeparators(drives[k].toLocalFile())}});
    } else {
        dialog.setSidebarUrls(places + drives);
    }
    return drives;
}

// The drives are looked up on a thread of their own, so that the dialog
// shows at once whatever state the file systems are in, and they join the
// panel as the lookup answers. The lookup owns all it uses and reports into
// a place shared with the dialog, which the dialog reads while it is open;
// a lookup that answers only after the dialog is gone touches nothing else.
// While the lookup runs, the dialog holds a timer of this name.
const QString kWineDriveLookup = QStringLiteral("wineDriveLookup");

class WineDriveLookup {
public:
    explicit WineDriveLookup(QFileDialog& dialog) : answer_(std::make_shared<Answer>()) {
        const char* homeVariable = std::getenv("HOME");
        const char* prefixVariable = std::getenv("WINEPREFIX");
        try {
            std::thread([answer = answer_, home = std::string(homeVariable ? homeVariable : ""),
                         prefix = std::string(prefixVariable ? prefixVariable : "")] {
                std::vector<WineDrive> drives = findWineDrives(home, prefix);
                const std::lock_guard lock(answer->mutex);
                answer->drives = std::move(drives);
            }).detach();
        } catch (const std::system_error&) {
            return;  // no thread to be had: Qt's own places alone
        }
        timer_ = new QTimer(&dialog);
        timer_->setObjectName(kWineDriveLookup);
        timer_->setInterval(10);
        QObject::connect(timer_, &QTimer::timeout, &dialog, [this, &dialog] {
            std::optional<std::vector<WineDrive>> drives;
            {
                const std::lock_guard lock(answer_->mutex);
                drives.swap(answer_->drives);
            }
            if (!drives) return;
            timer_->stop();
            timer_->setObjectName({});
            timer_->deleteLater();
            offered_ = offerWineDrives(dialog, *drives);
            if (dialog.isVisible()) widenSidePanel(dialog);
        });
        timer_->start();
    }
    ~WineDriveLookup() { delete timer_; }
    WineDriveLookup(const WineDriveLookup&) = delete;
    WineDriveLookup& operator=(const WineDriveLookup&) = delete;

    // Qt writes the side panel's places into its own settings file when the
    // dialog goes: without the drives, so that neither this program's next
    // run nor another program's dialog finds them there.
    void withdraw(QFileDialog& dialog) const {
        if (offered_.isEmpty()) return;
        const QSet<QUrl> offered(offered_.begin(), offered_.end());
        QList<QUrl> places = dialog.sidebarUrls();
        places.removeIf([&offered](const QUrl& place) { return offered.contains(place); });
        dialog.setSidebarUrls(places);
    }

private:
    struct Answer {
        std::mutex mutex;
        std::optional<std::vector<WineDrive>> drives;
    };
    std::shared_ptr<Answer> answer_;
    QPointer<QTimer> timer_;
    QList<QUrl> offered_;
};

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
                                                 const std::string&) {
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
    new SidePanelWidener(dialog);
    focusNameAfterPanelClick(dialog);
    WineDriveLookup wineDrives(dialog);

    const int answer = dialog.exec();
    wineDrives.withdraw(dialog);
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
