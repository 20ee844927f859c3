#include "UiTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "SaveFileLayout.h"

using namespace SaveFileLayout;

QByteArray makeSave(quint8 character, quint8 health, quint8 saveNumber) {
    QByteArray save(static_cast<qsizetype>(kFileSize), '\0');
    for (qsizetype offset = 0; offset < save.size(); ++offset) save[offset] = static_cast<char>(offset % 251);
    for (std::size_t k = 0; k < kSignatureBytes.size(); ++k)
        save[static_cast<qsizetype>(kSignatureOffset + k)] = static_cast<char>(kSignatureBytes[k]);
    save[static_cast<qsizetype>(kSaveNumberOffset)] = static_cast<char>(saveNumber);
    save[static_cast<qsizetype>(kCharacterOffset)] = static_cast<char>(character);
    setHealth(save, health);
    for (int slot = 1; slot <= kChestSlots; ++slot) setChestSlot(save, slot, 0, 0);
    for (int slot = 0; slot < kInventorySlots; ++slot) setInventorySlot(save, slot, 0, 0);
    return save;
}

void setChestSlot(QByteArray& save, int slot, quint8 item, quint8 count) {
    save[static_cast<qsizetype>(chestItemOffset(slot))] = static_cast<char>(item);
    save[static_cast<qsizetype>(chestValueOffset(slot))] = static_cast<char>(count);
}

void setInventorySlot(QByteArray& save, int slot, quint8 item, quint8 count) {
    save[static_cast<qsizetype>(inventoryItemOffset(slot))] = static_cast<char>(item);
    save[static_cast<qsizetype>(inventoryValueOffset(slot))] = static_cast<char>(count);
}

void setHealth(QByteArray& save, quint8 health) {
    save[static_cast<qsizetype>(kHealthOffset)] = static_cast<char>(health);
}

SaveOnDisk::SaveOnDisk(const QByteArray& bytes, const QString& name) {
    const QString path = QDir(folder_.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
    path_ = path.toStdString();
}

QByteArray SaveOnDisk::bytes() const {
    QFile file(QString::fromStdString(path_));
    if (!file.open(QIODevice::ReadOnly)) qFatal("Cannot read %s", path_.c_str());
    return file.readAll();
}

void SaveOnDisk::remove() const { QFile::remove(QString::fromStdString(path_)); }

int ScriptedDialogs::ShowMessage(const std::string& text, MessageButtons buttons,
                                 const std::optional<std::string>& title) {
    messages.push_back({text, buttons, title});
    if (whileMessageShows) whileMessageShows(messages.back());
    if (messageAnswers.empty()) return kAnswerOk;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::ChooseFile(const std::string&, const std::string&,
                                                       const std::string&) {
    ++fileChoices;
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString indexed(const char* name, int index) { return QStringLiteral("%1_%2").arg(name).arg(index); }

void whenModalOpens(std::function<void(QWidget* modal)> action) {
    QTimer::singleShot(0, [action] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        action(modal);
        if (modal && modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
}

bool waitUntilActive(QWidget& window) {
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return waitUntilActive(window);
}

void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

QComboBox* MainWindow::list(int row) const { return get<QComboBox>(indexed("Slot1", row)); }
QLineEdit* MainWindow::count(int row) const { return get<QLineEdit>(indexed("Value1", row)); }
QPushButton* MainWindow::button(const char* name) const {
    return get<QPushButton>(QString::fromLatin1(name));
}
QSlider* MainWindow::health() const { return get<QSlider>(QStringLiteral("Health")); }

void MainWindow::load(const SaveOnDisk& save) {
    dialogs.fileAnswers.push_back(save.path());
    click(button("LoadBut"));
}

void typeInto(QLineEdit* field, const QString& text) {
    click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}
