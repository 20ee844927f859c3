// Shared pieces of the window tests: save files made in code brought to Qt,
// a save file in a temporary folder, scripted dialogs that record every
// call, helpers to find a window's controls, to follow the focus and to act
// inside a modal dialog, and the check of a window's layout against the one
// drawn.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "ExpectedLayout.h"
#include "Form1.h"
#include "QtDialogs.h"
#include "SystemFileAccess.h"
#include "TestSaves.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

// Saves are made in code as Bytes (TestSaves.h), as in the tests of the
// core and of the other edition; they meet Qt here.
QByteArray toQByteArray(const Bytes& bytes);

QStringList toQStringList(const std::vector<std::string>& texts);

// How a file's bytes differ from the expected ones: the lengths, or the first
// offsets that differ with their values; empty when they are the same.
QString differences(const QByteArray& actual, const Bytes& expected);

// A save file in a temporary folder of its own.
class SaveOnDisk {
public:
    explicit SaveOnDisk(const Bytes& bytes, const QString& name = QStringLiteral("Savedat0.dat"));
    const std::string& path() const { return path_; }
    // The file's bytes now, or none when it cannot be read.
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
    // When set, the next message is shown in these real message boxes and
    // answered there, and recorded all the same; later ones are scripted
    // again, so that an unexpected one cannot wait for an answer.
    Dialogs* nextInMessageBox = nullptr;

    std::vector<MessageCall> messages;
    int fileChoices = 0;

    int ShowMessage(const std::string& text, MessageButtons buttons,
                    const std::optional<std::string>& title) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& filter,
                                          const std::string& initialName) override;
};

// A control of a window by its name. A missing one fails the running test
// with its name, and a hidden stand-in of the window takes its place, so that
// the test goes on to its next check instead of crashing.
template <typename Control = QWidget>
Control* control(const QWidget& window, const QString& name) {
    if (auto* found = window.findChild<Control*>(name)) return found;
    QTest::qFail(qPrintable(QStringLiteral("%1 has no control named %2").arg(window.objectName(), name)),
                 __FILE__, __LINE__);
    auto* standIn = new Control(const_cast<QWidget*>(&window));
    standIn->setObjectName(name);
    standIn->hide();
    return standIn;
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

// Presses a button through its accessibility action, as a screen reader or
// voice control does: the button clicks a moment later without taking the
// focus. Fails the running test when the button offers no press.
void pressThroughAccessibility(QPushButton* button);

// The name of the control that has the input focus, or "(no focus)".
QString focusName();

// Presses a key where the input focus is, as a user does; false when no
// control has the focus.
bool pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// Where the focus is, then where each of so many presses of Tab takes it.
QStringList walkFocus(int presses);

// The rows of a window's layout test, one for the window and one for each
// control as drawn: columns name, container, twips and caption.
void addLayoutRows(const ExpectedLayout::Window& layout, const QString& windowName);

// Checks the row's control in the window: its container, its place in
// pixels of the screen's logical resolution, and its caption. The check runs
// at the scale the screen has; QT_SCALE_FACTOR sets it, 1 unless set. At a
// scale of 2 a control is drawn with twice as many device pixels each way.
void checkLayoutRow(QWidget& window);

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

    // The next message appears in a real message box over the window.
    void showNextInMessageBox();

    ScriptedDialogs dialogs;
    Form1 window;

private:
    std::unique_ptr<QtDialogs> messageBoxes_;
};

// Types into a count field as a user does: click into it, select all, type.
void typeInto(QLineEdit* field, const QString& text);
