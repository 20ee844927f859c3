#include "QtDialogs.h"

#include <dirent.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <memory>

#include "FileNameIconProvider.h"
#include "Messages.h"
#include "ModalReturn.h"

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

}  // namespace

QStringList nameFiltersOf(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList nameFilters;
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2)
        nameFilters.append(QStringLiteral("%1 (%2)").arg(parts[k], patternsInEveryCase(parts[k + 1])));
    return nameFilters;
}

int QtDialogs::ShowMessage(const std::string& text, MessageButtons buttons,
                           const std::optional<std::string>& title) {
    QMessageBox box(owner_);
    box.setWindowTitle(messageTitle(title));
    // The text is shown as written: a path may hold characters that rich
    // text would read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text).replace(QLatin1Char(kLineBreak), QLatin1Char('\n')));
    if (buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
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

    const int result = dialog.exec();
    activateAfterModal(owner_);
    if (result != QDialog::Accepted) return std::nullopt;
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
