// Shared pieces of the window tests: save files made in code, a save file in
// a temporary folder, scripted dialogs that record every call, and helpers
// to find a window's controls and to act inside a modal dialog.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "FileAccess.h"
#include "Form1.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

// A valid save in which every opaque byte encodes its own offset, so that a
// stray or shifted write shows at once. Chest and inventory pairs start as
// Empty with count 0.
QByteArray makeSave(quint8 character, quint8 health, quint8 saveNumber = 7);
void setChestSlot(QByteArray& save, int slot, quint8 item, quint8 count);
void setInventorySlot(QByteArray& save, int slot, quint8 item, quint8 count);
void setHealth(QByteArray& save, quint8 health);

// A save file in a temporary folder of its own.
class SaveOnDisk {
public:
    explicit SaveOnDisk(const QByteArray& bytes, const QString& name = QStringLiteral("Savedat0.dat"));
    const std::string& path() const { return path_; }
    QByteArray bytes() const;
    void remove() const;

private:
    QTemporaryDir folder_;
    std::string path_;
};

struct MessageCall {
    std::string text;
    MessageButtons buttons;
    std::optional<std::string> title;
};

class ScriptedDialogs : public Dialogs {
public:
    // Answers for the coming calls, in order. Without one, a message is
    // answered OK and a file choice is cancelled.
    std::deque<int> messageAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    // Runs inside each message call, to look at the windows at that moment.
    std::function<void(const MessageCall&)> whileMessageShows;

    std::vector<MessageCall> messages;
    int fileChoices = 0;

    int ShowMessage(const std::string& text, MessageButtons buttons,
                    const std::optional<std::string>& title) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& filter,
                                          const std::string& initialName) override;
};

// A control of a window by its name; the test stops if there is none.
template <typename Control = QWidget>
Control* control(const QWidget& window, const QString& name) {
    auto* found = window.findChild<Control*>(name);
    if (!found) qFatal("No control named %s", qPrintable(name));
    return found;
}

QString indexed(const char* name, int index);

// Runs the action while a modal dialog is open: schedule it, then do what
// opens the dialog. Whatever the action leaves, the dialog is closed after
// it, so that a failing check cannot hang the test.
void whenModalOpens(std::function<void(QWidget* modal)> action);

// Waits until the window is the application's active window: the platform
// window is active at once, the widgets' focus follows a little later.
bool waitUntilActive(QWidget& window);

// Shows the window and waits until it is active.
bool showActive(QWidget& window);

// Clicks a control with the mouse, as a user would.
void click(QWidget* control);

// The main window on the real file system, with scripted dialogs.
class MainWindow {
public:
    MainWindow() : window(dialogs, systemFileAccess()) {}

    template <typename Control = QWidget>
    Control* get(const QString& name) const {
        return control<Control>(window, name);
    }
    QComboBox* list(int row) const;
    QLineEdit* count(int row) const;
    QPushButton* button(const char* name) const;
    QSlider* health() const;

    // Loads the save through the Load button.
    void load(const SaveOnDisk& save);

    ScriptedDialogs dialogs;
    Form1 window;
};

// Types into a count field as a user does: click into it, select all, type.
void typeInto(QLineEdit* field, const QString& text);
