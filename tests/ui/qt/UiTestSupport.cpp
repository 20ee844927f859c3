/*
 * Lets a test act on windows as a user does and compare what they show or write with what is
 * expected. MainWindow::load queues a save's path in ScriptedDialogs and then clicks, and
 * ChooseFile hands the queued path out. Answers therefore have to be queued, and whenModalOpens
 * called, before the step that needs them. Layout tests work in two halves: addLayoutRows fills
 * the data columns that checkLayoutRow fetches for each row.
 */
#include "UiTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <utility>

// The size is passed along, so zero bytes inside a save do not end the copy.
QByteArray toQByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QStringList toQStringList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list.append(QString::fromStdString(text));
    return list;
}

QString differences(const QByteArray& actual, const Bytes& expectedBytes) {
    const QByteArray expected = toQByteArray(expectedBytes);
    // Unequal lengths end the comparison here, which lets the loop below use one offset for both
    // arrays.
    if (actual.size() != expected.size())
        return QStringLiteral("length %1, expected %2").arg(actual.size()).arg(expected.size());
    QStringList differing;
    qsizetype count = 0;
    for (qsizetype offset = 0; offset < actual.size(); ++offset) {
        if (actual[offset] == expected[offset]) continue;
        // Counting goes on after the eighth difference, so the total stays true: with 10 differing
        // bytes the text lists the first 8 and ends in "10 bytes differ".
        if (++count <= 8)
            differing.append(QStringLiteral("offset %1: %2, expected %3")
                                 .arg(offset)
                                 .arg(quint8(actual[offset]))
                                 .arg(quint8(expected[offset])));
    }
    if (count == 0) return {};
    return differing.join(QStringLiteral("; ")) + QStringLiteral("; %1 bytes differ").arg(count);
}

SaveOnDisk::SaveOnDisk(const Bytes& bytes, const QString& name) {
    const QString path = QDir(folder_.path()).filePath(name);
    QFile file(path);
    // A save that cannot be written ends the whole test program through qFatal. The file is closed
    // when the constructor returns, so its bytes are on disk before path() can be used.
    if (!file.open(QIODevice::WriteOnly) || file.write(toQByteArray(bytes)) != qsizetype(bytes.size()))
        qFatal("Cannot write %s", qPrintable(path));
    path_ = path.toStdString();
}

QByteArray SaveOnDisk::bytes() const {
    QFile file(QString::fromStdString(path_));
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file gives the same empty result as an empty one; only this warning tells
        // them apart.
        qWarning("Cannot read %s: %s", path_.c_str(), qPrintable(file.errorString()));
        return {};
    }
    return file.readAll();
}

void SaveOnDisk::remove() const { QFile::remove(QString::fromStdString(path_)); }

int ScriptedDialogs::ShowMessage(const std::string& text, MessageButtons buttons,
                                 const std::optional<std::string>& title) {
    // Recorded before anything else, so the hook already finds this call in messages. The
    // reference the hook gets points into that vector and may stop being valid once another
    // message is recorded.
    messages.push_back({text, buttons, title});
    if (whileMessageShows) whileMessageShows(messages.back());
    // The pointer is cleared before the box opens, so a second message arriving while the box
    // still waits is scripted. An answer given in the box leaves messageAnswers untouched.
    if (Dialogs* boxes = std::exchange(nextInMessageBox, nullptr))
        return boxes->ShowMessage(text, buttons, title);
    if (messageAnswers.empty()) return kAnswerOk;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::ChooseFile(const std::string&, const std::string&,
                                                       const std::string&) {
    ++fileChoices;
    // A queued nullopt cancels just as an empty queue does, which lets a test cancel one choice
    // and answer the next.
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString indexed(const char* name, int index) { return QStringLiteral("%1_%2").arg(name).arg(index); }

namespace {

// Acts once a modal window is open, or with none once the deadline has
// passed: the program may run its own events before it opens the window.
void actWhenModalOpens(std::function<void(QWidget* modal)> action, QDeadlineTimer deadline) {
    // The timer lets the caller go on and open its dialog; the lambda then runs from the event
    // loop, which may be the dialog's own.
    QTimer::singleShot(0, [action, deadline] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        // The same deadline is handed to every retry, so the 10 ms polls share one limit instead
        // of starting it anew.
        if (!modal && !deadline.hasExpired()) {
            QTimer::singleShot(10, [action, deadline] { actWhenModalOpens(action, deadline); });
            return;
        }
        // The action has to cope with a null modal, which it gets when the deadline passes. It may
        // also close or delete the dialog itself: the QPointer then turns null or the dialog is
        // hidden, and the closing below is skipped.
        action(modal);
        if (modal && modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
}

}  // namespace

void whenModalOpens(std::function<void(QWidget* modal)> action) {
    constexpr int kLongestWaitMs = 5000;
    actWhenModalOpens(std::move(action), QDeadlineTimer(kLongestWaitMs));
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

void pressThroughAccessibility(QPushButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        QTest::qFail(qPrintable(button->objectName() + QStringLiteral(" offers no press action")), __FILE__,
                     __LINE__);
        return;
    }
    actions->doAction(QAccessibleActionInterface::pressAction());
}

QString focusName() {
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("(no focus)");
}

bool pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return false;
    QTest::keyClick(focused, key, modifiers);
    return true;
}

// Gives up to presses + 1 names, the starting place first: walkFocus(3) gives four. It stops early
// once nothing has the focus.
QStringList walkFocus(int presses) {
    QStringList visited{focusName()};
    for (int n = 0; n < presses && pressOnFocus(Qt::Key_Tab); ++n) visited.append(focusName());
    return visited;
}

void addLayoutRows(const ExpectedLayout::Window& layout, const QString& windowName) {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");

    // The window's row has an empty container and its origin at 0, 0. Its name has to equal the
    // window's objectName, by which checkLayoutRow recognises it.
    QTest::newRow(qPrintable(windowName))
        << windowName << QString() << QRect(0, 0, layout.clientWidth, layout.clientHeight)
        << QString::fromStdString(layout.caption);
    for (const ExpectedLayout::Control& c : layout.controls)
        QTest::newRow(c.name.c_str())
            << QString::fromStdString(c.name) << QString::fromStdString(c.container)
            << QRect(c.left, c.top, c.width, c.height) << QString::fromStdString(c.caption);
}

void checkLayoutRow(QWidget& window) {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);

    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    QCOMPARE(window.devicePixelRatio(), scale);
    // The division by 15 below holds only at 96 dpi: an inch is 1440 twips, and 1440 / 96 = 15.
    QCOMPARE(window.logicalDpiX(), 96);
    QCOMPARE(window.logicalDpiY(), 96);

    // Every place drawn is a whole number of pixels at 96 dpi, 15 twips each.
    for (int twipsValue : {twips.x(), twips.y(), twips.width(), twips.height()})
        QVERIFY2(twipsValue % 15 == 0, "a place drawn between two pixels");
    const QRect pixels(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    const bool isWindow = name == window.objectName();
    QWidget* widget = isWindow ? &window : control(window, name);
    if (isWindow) {
        // Only the size is compared for the window, as its place on the screen is not part of the
        // layout.
        QCOMPARE(widget->size(), pixels.size());
        QCOMPARE(widget->windowTitle(), caption);
    } else {
        QVERIFY(widget->parentWidget());
        QCOMPARE(widget->parentWidget()->objectName(), container);
        // The geometry is relative to the parent widget, so left and top count from the container
        // and not from the window.
        QCOMPARE(widget->geometry(), pixels);
    }
    // Drawn with as many device pixels as the scale asks: at a scale of 2 a
    // control 255 twips high is 34 pixels high.
    QCOMPARE(widget->grab().size(), pixels.size() * scale);

    // Captions are compared for these three kinds alone; for another kind of control the caption
    // column goes unchecked.
    if (auto* label = qobject_cast<QLabel*>(widget)) QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), caption);
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) QCOMPARE(frame->title(), caption);
}

QComboBox* MainWindow::list(int row) const { return get<QComboBox>(indexed("Slot1", row)); }
QLineEdit* MainWindow::count(int row) const { return get<QLineEdit>(indexed("Value1", row)); }
QPushButton* MainWindow::button(const char* name) const {
    return get<QPushButton>(QString::fromLatin1(name));
}
QSlider* MainWindow::health() const { return get<QSlider>(QStringLiteral("Health")); }

void MainWindow::load(const SaveOnDisk& save) {
    // Answers left over from earlier are used up first, so the queue should be empty here for this
    // save to be the one chosen.
    dialogs.fileAnswers.push_back(save.path());
    click(button("LoadBut"));
}

void MainWindow::showNextInMessageBox() {
    // The boxes are made once and kept by this object, because ScriptedDialogs holds only a bare
    // pointer to them.
    if (!messageBoxes_) messageBoxes_ = std::make_unique<QtDialogs>(&window);
    dialogs.nextInMessageBox = messageBoxes_.get();
}

void typeInto(QLineEdit* field, const QString& text) {
    click(field);
    // With everything selected, the first typed character replaces the old text. An empty text
    // types nothing and so leaves the old content in place.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}
