// The main window, driven with clicks and keys on the offscreen platform:
// its start-up state and layout, loading and saving through its buttons
// with the bytes on disk checked, the focus order, the count fields, and the
// messages it asks for, also answered by keyboard in the real message boxes.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include "CatalogueTable.h"
#include "DesktopEntry.h"
#include "EditorFont.h"
#include "ExpectedTexts.h"
#include "Form2.h"
#include "SaveFileLayout.h"
#include "UiTestSupport.h"
#include "WindowCases.h"

using namespace SaveFileLayout;
using namespace WindowSaves;

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    // The window that the rows of layout share goes with the last of them.
    void init() {
        if (QTest::currentTestFunction() != QLatin1String("layout")) layoutWindow_.reset();
    }
    void cleanupTestCase() { layoutWindow_.reset(); }
    void windowProperties();
    void startUpState();
    void layout_data();
    void layout();
    void focusOrder_data();
    void focusOrder();
    void loadShowsTheSave_data();
    void loadShowsTheSave();
    void editsThroughTheControlsReachTheFile();
    void maximizeThenUndo();
    void unknownItemAndHighHealthAreKept();
    void countField_data();
    void countField();
    void countCheckRunsBeforeTheButtonsClick();
    void countCheckRunsBeforeAPressThatLeavesTheFocus_data();
    void countCheckRunsBeforeAPressThatLeavesTheFocus();
    void aLoadThatDisablesTheFocusedFieldLeavesItsCount();
    void messages_data();
    void messages();
    void messageBoxesAnsweredByKeyboard_data();
    void messageBoxesAnsweredByKeyboard();
    void chestButtonOpensTheChestModally();
    void closingEndsWithoutAQuestion();
    void pageKeysMoveTheHealthByThePageStep();
    void arrowKeysKeepTheFocus_data();
    void arrowKeysKeepTheFocus();
    void keysThroughTheChestsOwnLoop_data();
    void keysThroughTheChestsOwnLoop();
    void identityOnTheDesktop();
    void whatAPersonSees();

private:
    std::unique_ptr<MainWindow> layoutWindow_;
};

void Form1Test::windowProperties() {
    MainWindow main;
    QVERIFY(showActive(main.window));

    QCOMPARE(main.window.windowTitle(), QStringLiteral("Quorvane V2.0 "));
    QVERIFY2(!main.window.windowIcon().isNull(),
             "no window icon: Qt draws it with its SVG plugins (package libqt6svg6 on Debian 12, "
             "qt6-svg-plugins from Debian 13 on)");
    const Qt::WindowFlags flags = main.window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(main.window.size(), QSize(5160 / 15, 6690 / 15));
    QCOMPARE(main.window.minimumSize(), main.window.maximumSize());

    const QPoint screenCentre = main.window.screen()->availableGeometry().center();
    QVERIFY((main.window.geometry().center() - screenCentre).manhattanLength() <= 2);

    QCOMPARE(QApplication::focusWidget(), main.button("LoadBut"));
    QCOMPARE(main.health()->toolTip(), QString::fromLatin1(ExpectedTexts::kHealthTooltip));
    for (QPushButton* button : main.window.findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->text().contains(QLatin1Char('&')), qPrintable(button->objectName()));
    }
    for (int row = 0; row < 8; ++row) {
        const QString caption = QStringLiteral("Item %1").arg(row + 1);
        QCOMPARE(main.list(row)->accessibleName(), caption);
        QCOMPARE(main.count(row)->accessibleName(), caption + QStringLiteral(" count"));
        QCOMPARE(main.count(row)->maxLength(), 3);
    }
}

void Form1Test::startUpState() {
    MainWindow main;

    for (int row = 0; row < 8; ++row) {
        QComboBox* list = main.list(row);
        QCOMPARE(list->count(), 76);
        for (const auto& item : CatalogueTable::kItems) QCOMPARE(list->itemText(item.code), item.name);
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(!list->isEnabled());
        QVERIFY(!list->isEditable());
        QCOMPARE(main.count(row)->text(), QStringLiteral("0"));
        QVERIFY(!main.count(row)->isEnabled());
    }
    QVERIFY(!main.health()->isEnabled());
    QVERIFY(main.button("LoadBut")->isEnabled());
    QVERIFY(main.button("AboutBut")->isEnabled());
    for (const char* name : {"MaxBut", "UndoBut", "SaveBut", "ChestBut"})
        QVERIFY2(!main.button(name)->isEnabled(), name);
    QVERIFY(main.dialogs.messages.empty());
    QCOMPARE(main.dialogs.fileChoices, 0);
}

void Form1Test::layout_data() { addLayoutRows(ExpectedLayout::mainWindow(), QStringLiteral("Form1")); }

// One window serves all the rows, which only look at it.
void Form1Test::layout() {
    if (!layoutWindow_) {
        layoutWindow_ = std::make_unique<MainWindow>();
        layoutWindow_->window.show();
    }
    checkLayoutRow(layoutWindow_->window);
}

void Form1Test::focusOrder_data() {
    QTest::addColumn<std::optional<quint8>>("character");
    QTest::addColumn<QStringList>("order");

    for (const WindowCases::MainFocusCase& c : WindowCases::kMainFocusOrders)
        QTest::newRow(c.name) << c.character << toQStringList(c.order);
}

void Form1Test::focusOrder() {
    QFETCH(std::optional<quint8>, character);
    QFETCH(QStringList, order);

    MainWindow main;
    QVERIFY(showActive(main.window));
    std::optional<SaveOnDisk> save;
    if (character) {
        save.emplace(inventorySave(*character));
        main.load(*save);
        main.button("LoadBut")->setFocus(Qt::OtherFocusReason);
    }

    QCOMPARE(walkFocus(order.size() - 1), order);
}

void Form1Test::loadShowsTheSave_data() {
    QTest::addColumn<quint8>("character");
    QTest::addColumn<int>("healthTop");
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QList<bool>>("countEnabled");
    QTest::addColumn<int>("rowsInUse");

    for (const WindowCases::LoadCase& c : WindowCases::kLoads) {
        QStringList counts;
        for (const char* count : c.counts) counts.append(QString::fromLatin1(count));
        QTest::newRow(c.name) << c.character << c.healthTop << QList<int>(c.items.begin(), c.items.end())
                              << counts << QList<bool>(c.countEnabled.begin(), c.countEnabled.end())
                              << c.rowsInUse;
    }
}

void Form1Test::loadShowsTheSave() {
    QFETCH(quint8, character);
    QFETCH(int, healthTop);
    QFETCH(QList<int>, items);
    QFETCH(QStringList, counts);
    QFETCH(QList<bool>, countEnabled);
    QFETCH(int, rowsInUse);

    MainWindow main;
    const SaveOnDisk save(inventorySave(character));
    main.load(save);

    QCOMPARE(main.health()->maximum(), healthTop);
    QCOMPARE(main.health()->value(), 77);
    QVERIFY(main.health()->isEnabled());
    for (int row = 0; row < 8; ++row) {
        QCOMPARE(main.list(row)->currentIndex(), items[row]);
        QCOMPARE(main.list(row)->isEnabled(), row < rowsInUse);
        QCOMPARE(main.count(row)->text(), counts[row]);
        QCOMPARE(main.count(row)->isEnabled(), countEnabled[row]);
    }
    for (const char* name : {"MaxBut", "UndoBut", "SaveBut", "ChestBut"})
        QVERIFY2(main.button(name)->isEnabled(), name);

    // Written back unedited, the file keeps every byte; for Chris the pairs
    // of rows 6 and 7 are not written at all.
    click(main.button("SaveBut"));
    QCOMPARE(main.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(differences(save.bytes(), inventorySave(character)), QString());
}

void Form1Test::editsThroughTheControlsReachTheFile() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);

    // Row 2: from Empty two entries down to Baretta, whose count starts at 1.
    main.list(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.list(2), Qt::Key_Down);
    QTest::keyClick(main.list(2), Qt::Key_Down);
    QCOMPARE(main.list(2)->currentIndex(), int{kBaretta});
    QCOMPARE(main.count(2)->text(), QStringLiteral("1"));
    QVERIFY(main.count(2)->isEnabled());
    typeInto(main.count(2), QStringLiteral("42"));

    // Row 1: Knife back to Empty.
    main.list(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.list(1), Qt::Key_Home);
    QCOMPARE(main.count(1)->text(), QStringLiteral("0"));
    QVERIFY(!main.count(1)->isEnabled());

    // Row 0: a new count typed over the loaded one.
    typeInto(main.count(0), QStringLiteral("9"));

    // The health slider, two steps down by keyboard.
    main.health()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.health(), Qt::Key_Left);
    QTest::keyClick(main.health(), Qt::Key_Left);
    QCOMPARE(main.health()->value(), 75);

    click(main.button("SaveBut"));
    Bytes expected = inventorySave(kChris);
    expected[kHealthOffset] = 75;
    setInventorySlot(expected, 0, kBaretta, 9);
    setInventorySlot(expected, 1, kEmptyItem, 0);
    setInventorySlot(expected, 2, kBaretta, 42);
    QCOMPARE(differences(save.bytes(), expected), QString());
}

void Form1Test::maximizeThenUndo() {
    MainWindow main;
    const SaveOnDisk save(inventorySave(kJill));
    main.load(save);

    click(main.button("MaxBut"));
    QCOMPARE(main.health()->value(), 96);
    QCOMPARE(main.count(0)->text(), QStringLiteral("127"));
    QCOMPARE(main.count(1)->text(), QStringLiteral("1"));
    click(main.button("SaveBut"));
    QCOMPARE(differences(save.bytes(), maximizedInventorySave(kJill)), QString());

    click(main.button("UndoBut"));
    QCOMPARE(main.health()->value(), 77);
    QCOMPARE(main.count(3)->text(), QStringLiteral("200"));
    click(main.button("SaveBut"));
    QCOMPARE(differences(save.bytes(), inventorySave(kJill)), QString());
}

void Form1Test::unknownItemAndHighHealthAreKept() {
    MainWindow main;
    const Bytes original = unknownItemSave();
    const SaveOnDisk save(original);
    main.load(save);

    QComboBox* list = main.list(4);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->placeholderText(), QString::fromLatin1(ExpectedTexts::kUnknownItem80));
    QCOMPARE(list->count(), 76);
    QVERIFY(list->isEnabled());
    QCOMPARE(main.count(4)->text(), QStringLiteral("9"));
    QVERIFY(!main.count(4)->isEnabled());
    QCOMPARE(main.health()->value(), 140);

    click(main.button("SaveBut"));
    QCOMPARE(differences(save.bytes(), original), QString());

    // Choosing an entry replaces the unknown code like any other.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex(), 75);
    QCOMPARE(main.count(4)->text(), QStringLiteral("1"));
    click(main.button("SaveBut"));
    Bytes expected = original;
    setInventorySlot(expected, 4, 75, 1);
    QCOMPARE(differences(save.bytes(), expected), QString());
}

void Form1Test::countField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("afterLeaving");

    for (const WindowCases::CountCase& c : WindowCases::kCounts)
        QTest::newRow(c.name) << QString::fromLatin1(c.typed) << QString::fromLatin1(c.whileTyping)
                              << QString::fromLatin1(c.afterLeaving);
}

void Form1Test::countField() {
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, afterLeaving);

    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);

    typeInto(main.count(0), typed);
    QCOMPARE(main.count(0)->text(), whileTyping);
    QTest::keyClick(main.count(0), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main.list(1));
    QCOMPARE(main.count(0)->text(), afterLeaving);
}

void Form1Test::countCheckRunsBeforeTheButtonsClick() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);

    QString shownWhenAsked;
    main.dialogs.whileMessageShows = [&](const MessageCall&) { shownWhenAsked = main.count(3)->text(); };
    typeInto(main.count(3), QStringLiteral("250"));
    click(main.button("SaveBut"));

    QCOMPARE(shownWhenAsked, QStringLiteral("127"));
    Bytes expected = inventorySave(kChris);
    setInventorySlot(expected, 3, kClips, 127);
    QCOMPARE(differences(save.bytes(), expected), QString());
}

void Form1Test::countCheckRunsBeforeAPressThatLeavesTheFocus_data() {
    QTest::addColumn<QString>("button");
    // Maximize and Undo set the count themselves: a check before them
    // leaves nothing to see.
    QTest::newRow("Load, cancelled") << "LoadBut";
    QTest::newRow("Save") << "SaveBut";
    QTest::newRow("About") << "AboutBut";
    QTest::newRow("Items in chest, closed again") << "ChestBut";
}

// A screen reader's press clicks a button while the focus stays in the
// count field: the field's check runs all the same, before the button's
// action.
void Form1Test::countCheckRunsBeforeAPressThatLeavesTheFocus() {
    QFETCH(QString, button);

    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);
    main.dialogs.fileChoices = 0;

    QString shownWhenAsked;
    main.dialogs.whileMessageShows = [&](const MessageCall&) { shownWhenAsked = main.count(3)->text(); };
    bool chestOpened = false;
    QTimer chestCloser;
    connect(&chestCloser, &QTimer::timeout, [&] {
        if (auto* chest = qobject_cast<Form2*>(QApplication::activeModalWidget())) {
            chestOpened = true;
            shownWhenAsked = main.count(3)->text();
            chest->reject();
        }
    });
    chestCloser.start(10);

    typeInto(main.count(3), QStringLiteral("250"));
    QCOMPARE(QApplication::focusWidget(), main.count(3));
    pressThroughAccessibility(main.button(qPrintable(button)));
    QVERIFY2(QTest::qWaitFor(
                 [&] { return main.dialogs.fileChoices + main.dialogs.messages.size() > 0 || chestOpened; }),
             "the press did nothing");

    QCOMPARE(main.count(3)->text(), QStringLiteral("127"));
    if (button != QLatin1String("LoadBut")) QCOMPARE(shownWhenAsked, QStringLiteral("127"));
    Bytes expected = inventorySave(kChris);
    if (button == QLatin1String("SaveBut")) setInventorySlot(expected, 3, kClips, 127);
    QCOMPARE(differences(save.bytes(), expected), QString());
}

// Loaded by a press that leaves the focus in a count field, a save whose
// row there is Empty disables that field, which takes the focus from it.
// The user did not leave the field: no check runs on the new row, and the
// Empty slot keeps its stored count of 0.
void Form1Test::aLoadThatDisablesTheFocusedFieldLeavesItsCount() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk first(inventorySave(kChris));
    main.load(first);
    Bytes emptyRow = inventorySave(kChris);
    setInventorySlot(emptyRow, 3, kEmpty, 0);
    const SaveOnDisk second(emptyRow);

    typeInto(main.count(3), QStringLiteral("50"));
    main.dialogs.fileAnswers.push_back(second.path());
    pressThroughAccessibility(main.button("LoadBut"));
    QVERIFY2(QTest::qWaitFor([&] { return !main.count(3)->isEnabled(); }), "the second save did not load");
    QCOMPARE(main.count(3)->text(), QStringLiteral("0"));

    click(main.button("SaveBut"));
    QCOMPARE(main.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(differences(second.bytes(), emptyRow), QString());
}

void Form1Test::messages_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<MessageButtons>>("buttons");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("fileUntouched");

    for (const WindowCases::MessageCase& c : WindowCases::kMessages) {
        QStringList texts, titles;
        for (const std::string& text : c.texts) texts.append(QString::fromStdString(text));
        for (const std::optional<std::string>& title : c.titles)
            titles.append(title ? QString::fromStdString(*title) : QStringLiteral("(none)"));
        QTest::newRow(c.name) << QString::fromStdString(c.scenario) << texts
                              << QList<MessageButtons>(c.buttons.begin(), c.buttons.end()) << titles
                              << c.fileUntouched;
    }
}

void Form1Test::messages() {
    QFETCH(QString, scenario);
    QFETCH(QStringList, texts);
    QFETCH(QList<MessageButtons>, buttons);
    QFETCH(QStringList, titles);
    QFETCH(bool, fileUntouched);

    MainWindow main;
    const Bytes original = inventorySave(kJill);
    const SaveOnDisk save(original);
    const QString path = QString::fromStdString(save.path());
    if (scenario.startsWith(QLatin1String("load"))) {
        Bytes bytes = original;
        if (scenario == QLatin1String("load short")) bytes.pop_back();
        const SaveOnDisk chosen(bytes);
        main.load(scenario == QLatin1String("load short") ? chosen : save);
    }
    if (scenario.contains(QLatin1String("edit"))) click(main.button("MaxBut"));
    if (scenario.contains(QLatin1String("remove"))) save.remove();
    if (scenario.contains(QLatin1String("cancelled"))) main.dialogs.messageAnswers.push_back(kAnswerCancel);
    if (scenario.contains(QLatin1String("save"))) click(main.button("SaveBut"));
    if (scenario.contains(QLatin1String("about"))) click(main.button("AboutBut"));

    QCOMPARE(main.dialogs.messages.size(), static_cast<std::size_t>(texts.size()));
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const MessageCall& call = main.dialogs.messages[static_cast<std::size_t>(k)];
        const QString expected = QString(texts[k]).replace(QStringLiteral("<path>"), path);
        if (expected.endsWith(QLatin1String(": ")))
            QVERIFY2(QString::fromStdString(call.text).startsWith(expected), call.text.c_str());
        else
            QCOMPARE(QString::fromStdString(call.text), expected);
        QCOMPARE(call.buttons, buttons[k]);
        QCOMPARE(call.title ? QString::fromStdString(*call.title) : QStringLiteral("(none)"), titles[k]);
    }
    if (fileUntouched) QCOMPARE(differences(save.bytes(), original), QString());
}

void Form1Test::messageBoxesAnsweredByKeyboard_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<bool>("written");

    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const QString saveTitle = QString::fromLatin1(ExpectedTexts::kSaveTitle);
    QTest::newRow("Escape on the Save question answers Cancel and nothing is written")
        << "save" << Qt::Key_Escape << saveTitle << "<path>" << okCancel << false;
    QTest::newRow("Enter on the Save question gives OK, the default button, and the save is written")
        << "save" << Qt::Key_Return << saveTitle << "<path>" << okCancel << true;
    const QString applicationTitle = QString::fromLatin1(ExpectedTexts::kApplicationTitle);
    const QString notASave = QString::fromLatin1(ExpectedTexts::kNotASave);
    QTest::newRow("Escape closes the rejection of a file that is no save")
        << "not a save" << Qt::Key_Escape << applicationTitle << notASave
        << QMessageBox::StandardButtons(QMessageBox::Ok) << false;
    QTest::newRow("Enter closes the rejection of a file that is no save")
        << "not a save" << Qt::Key_Return << applicationTitle << notASave
        << QMessageBox::StandardButtons(QMessageBox::Ok) << false;
    // The box shows each carriage return as a line break.
    const QString aboutTitle = QString::fromLatin1(ExpectedTexts::kAboutTitle);
    const QString about = QStringLiteral("\n%1\n\n\nLoaded Game of : Chris - Saving No. 12")
                              .arg(QString::fromLatin1(ExpectedTexts::kAboutCredit));
    QTest::newRow("Escape closes About") << "about" << Qt::Key_Escape << aboutTitle << about
                                         << QMessageBox::StandardButtons(QMessageBox::Ok) << false;
    QTest::newRow("Enter closes About") << "about" << Qt::Key_Return << aboutTitle << about
                                        << QMessageBox::StandardButtons(QMessageBox::Ok) << false;
}

// The real message boxes over the main window, answered with a key where
// the box puts the focus, as a user answers them.
void Form1Test::messageBoxesAnsweredByKeyboard() {
    QFETCH(QString, scenario);
    QFETCH(Qt::Key, key);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(bool, written);

    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);
    QVERIFY2(main.dialogs.messages.empty(), "the save loads without a message");
    click(main.button("MaxBut"));
    Bytes shortFile = inventorySave(kChris);
    shortFile.pop_back();
    const SaveOnDisk notASave(shortFile);

    QString seenTitle, seenText;
    QMessageBox::StandardButtons seenButtons;
    bool answered = false;
    bool closedByTheKey = false;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, "a message box is open");
        QVERIFY(waitUntilActive(*box));
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenButtons = box->standardButtons();
        answered = pressOnFocus(key);
        closedByTheKey = !box->isVisible();
    });
    main.showNextInMessageBox();
    if (scenario == QLatin1String("save")) click(main.button("SaveBut"));
    if (scenario == QLatin1String("not a save")) main.load(notASave);
    if (scenario == QLatin1String("about")) click(main.button("AboutBut"));

    QCOMPARE(main.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(answered, "a control of the box has the focus");
    QVERIFY2(closedByTheKey, "the key closes the box");
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, QString(text).replace(QStringLiteral("<path>"), QString::fromStdString(save.path())));
    QCOMPARE(seenButtons, buttons);

    QCOMPARE(differences(save.bytes(), written ? maximizedInventorySave(kChris) : inventorySave(kChris)),
             QString());
    // The rejected file leaves the editor on the save it showed.
    QCOMPARE(main.health()->value(), 140);
    QCOMPARE(differences(notASave.bytes(), shortFile), QString());
}

void Form1Test::chestButtonOpensTheChestModally() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kJill));
    main.load(save);

    bool checked = false;
    whenModalOpens([&](QWidget* modal) {
        auto* chest = qobject_cast<Form2*>(modal);
        QVERIFY(chest);
        QVERIFY(chest->isModal());
        QCOMPARE(chest->parentWidget(), &main.window);
        QVERIFY(waitUntilActive(*chest));
        QCOMPARE(focusName(), QStringLiteral("ChestItemL_0"));
        QVERIFY(chest->isEnabled());
        for (const char* name : {"LoadBut", "AboutBut", "Health", "Slot1_0"})
            QVERIFY2(!main.get(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(pressOnFocus(Qt::Key_Escape));
        QVERIFY(!chest->isVisible());
        checked = true;
    });
    click(main.button("ChestBut"));

    QVERIFY(checked);
    QVERIFY(main.button("LoadBut")->isEnabled());
    QVERIFY(main.list(0)->isEnabled());
    QVERIFY(main.window.findChildren<Form2*>().isEmpty());
    QCOMPARE(main.window.focusWidget(), main.button("ChestBut"));

    // Opening and closing at once normalises the first page: the count-less
    // Knife in slot 2 keeps 1, the Clips in slot 1 keep 30.
    click(main.button("SaveBut"));
    Bytes expected = inventorySave(kJill);
    for (int slot = 3; slot <= 8; ++slot) setChestSlot(expected, slot, kEmptyItem, 1);
    QCOMPARE(differences(save.bytes(), expected), QString());
}

void Form1Test::closingEndsWithoutAQuestion() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);
    click(main.button("MaxBut"));

    QVERIFY(main.window.close());
    QVERIFY(!main.window.isVisible());
    QVERIFY(main.dialogs.messages.empty());
    QCOMPARE(differences(save.bytes(), inventorySave(kChris)), QString());
}

// The step by which Page Up and Page Down move the health, in both editions.
constexpr int kHealthPageStep = 10;

void Form1Test::pageKeysMoveTheHealthByThePageStep() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kChris));
    main.load(save);

    QSlider* health = main.health();
    health->setFocus(Qt::TabFocusReason);
    QVERIFY(pressOnFocus(Qt::Key_PageUp));
    QCOMPARE(health->value(), 77 + kHealthPageStep);
    QVERIFY(pressOnFocus(Qt::Key_PageDown));
    QVERIFY(pressOnFocus(Qt::Key_PageDown));
    QCOMPARE(health->value(), 77 - kHealthPageStep);
    QCOMPARE(focusName(), QStringLiteral("Health"));

    click(main.button("SaveBut"));
    Bytes expected = inventorySave(kChris);
    expected[kHealthOffset] = 77 - kHealthPageStep;
    QCOMPARE(differences(save.bytes(), expected), QString());
}

void Form1Test::arrowKeysKeepTheFocus_data() {
    // 0 for the main window, else the page of the chest window.
    QTest::addColumn<int>("chestPage");
    QTest::addColumn<QString>("name");

    for (const char* name :
         {"LoadBut", "MaxBut", "UndoBut", "SaveBut", "AboutBut", "ChestBut", "Value1_0", "Value1_7"})
        QTest::newRow(name) << 0 << QString::fromLatin1(name);
    // Row 0's count field lies in a frame, those of the other rows in the
    // window itself.
    for (const auto& [page, name] : {std::pair{1, "NextBut"}, std::pair{1, "ChestValueL_0"},
                                     std::pair{2, "PrevBut"}, std::pair{2, "ChestValueL_3"}})
        QTest::newRow(qPrintable(QStringLiteral("chest page %1 %2").arg(page).arg(QLatin1String(name))))
            << page << QString::fromLatin1(name);
}

// Neither window moves the focus by arrow keys: on a button they do
// nothing, in a count field they move the cursor.
void Form1Test::arrowKeysKeepTheFocus() {
    QFETCH(int, chestPage);
    QFETCH(QString, name);

    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(chestPage ? chestSave() : inventorySave(kJill));
    main.load(save);
    std::unique_ptr<Form2> chest;
    QWidget* window = &main.window;
    if (chestPage) {
        chest = main.window.createChestWindow();
        chest->open();
        QVERIFY(waitUntilActive(*chest));
        if (chestPage == 2) control<QPushButton>(*chest, QStringLiteral("NextBut"))->click();
        window = chest.get();
    }
    QWidget* target = control(*window, name);
    QVERIFY2(target->isEnabled(), "the control takes the focus");
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), name);

    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        QVERIFY(pressOnFocus(key));
        QVERIFY2(focusName() == name, qPrintable(QStringLiteral("the key %1 moved the focus to %2")
                                                     .arg(QKeySequence(key).toString(), focusName())));
    }
    if (chest) {
        QCOMPARE(control<QLabel>(*chest, QStringLiteral("ItemL_0"))->text(),
                 QStringLiteral("Item %1").arg(chestPage == 2 ? 9 : 1));
        chest->close();
    }
    QVERIFY(main.dialogs.messages.empty());
}

void Form1Test::keysThroughTheChestsOwnLoop_data() {
    QTest::addColumn<bool>("fromACountField");
    QTest::newRow("opened by a click on Items in chest") << false;
    // As a screen reader's press does: the button is pressed from code and
    // the focus stays in the count field.
    QTest::newRow("opened by a press that leaves the focus in a count field") << true;
}

// Tab, Enter and Escape pressed while the chest window's own modal loop
// runs; afterwards the focus is back on "Items in chest".
void Form1Test::keysThroughTheChestsOwnLoop() {
    QFETCH(bool, fromACountField);

    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kJill));
    main.load(save);

    QStringList focusSeen;
    QString captionAfterEnter;
    bool openAfterEnter = false;
    bool closedByEscape = false;
    whenModalOpens([&](QWidget* modal) {
        auto* chest = qobject_cast<Form2*>(modal);
        QVERIFY2(chest, "the chest window is open");
        QVERIFY(waitUntilActive(*chest));
        focusSeen.append(focusName());
        QVERIFY(pressOnFocus(Qt::Key_Tab));
        focusSeen.append(focusName());
        // Tab selects the field's text; the typed count replaces it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("300"));
        // Enter does nothing: the window has no default button.
        QVERIFY(pressOnFocus(Qt::Key_Return));
        QVERIFY(pressOnFocus(Qt::Key_Tab));
        focusSeen.append(focusName());
        control(*chest, QStringLiteral("NextBut"))->setFocus(Qt::TabFocusReason);
        QVERIFY(pressOnFocus(Qt::Key_Enter));
        captionAfterEnter = control<QLabel>(*chest, QStringLiteral("ItemL_0"))->text();
        openAfterEnter = chest->isVisible();
        QVERIFY(pressOnFocus(Qt::Key_Escape));
        closedByEscape = !chest->isVisible();
    });
    if (fromACountField) {
        typeInto(main.count(0), QStringLiteral("300"));
        main.button("ChestBut")->click();
    } else {
        click(main.button("ChestBut"));
    }

    QCOMPARE(focusSeen, (QStringList{"ChestItemL_0", "ChestValueL_0", "ChestItemL_1"}));
    QVERIFY2(openAfterEnter, "Enter closed the chest window");
    QCOMPARE(captionAfterEnter, QStringLiteral("Item 1"));
    QVERIFY2(closedByEscape, "Escape closed the chest window");
    QVERIFY(main.window.findChildren<Form2*>().isEmpty());
    // The offscreen platform activates no window when the chest window
    // hides; a window manager activates the main window.
    QVERIFY(showActive(main.window));
    QCOMPARE(focusName(), QStringLiteral("ChestBut"));

    // The 300 typed over the first chest slot's Clips was held to 127 as Tab
    // left the field; so was the count left in row 0 of the inventory.
    click(main.button("SaveBut"));
    Bytes expected = inventorySave(kJill);
    setChestSlot(expected, 1, kClips, 127);
    for (int slot = 3; slot <= 8; ++slot) setChestSlot(expected, slot, kEmptyItem, 1);
    if (fromACountField) setInventorySlot(expected, 0, kBaretta, 127);
    QCOMPARE(differences(save.bytes(), expected), QString());
}

// The name the program gives the desktop, which a Wayland compositor gets as
// the window's app id, is that of the desktop entry installed with it; the
// main window asks the window manager for its system menu, the chest window
// does not (it is a tool window).
void Form1Test::identityOnTheDesktop() {
    const QStringList entries =
        QDir(QStringLiteral(QUORVANE_DATA_FOLDER)).entryList({QStringLiteral("*.desktop")});
    QCOMPARE(entries, QStringList{QStringLiteral("org.quorvane.Quorvane.desktop")});
    nameDesktopEntry();
    QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), entries.front());

    MainWindow main;
    QVERIFY(main.window.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(main.window.windowFlags() & Qt::WindowType_Mask, Qt::Window);
}

namespace {

qreal screenScale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                                        : 1.0;
}

// The texts a control shows: its caption; for a chest row label the
// captions of its row on every page; for a list every entry and the text for
// a code without one; for a count field the widest count.
QStringList textsOf(const QString& name, const QString& caption, QWidget* control) {
    if (qobject_cast<QComboBox*>(control)) {
        QStringList texts{QStringLiteral("Unknown item (code 255)")};
        for (const auto& item : CatalogueTable::kItems) texts.append(QString::fromLatin1(item.name));
        return texts;
    }
    if (qobject_cast<QLineEdit*>(control)) return {QStringLiteral("255")};
    if (name.startsWith(QLatin1String("ItemL_"))) {
        QStringList texts;
        for (int slot = 1 + name.mid(6).toInt(); slot <= 48; slot += 8)
            texts.append(QStringLiteral("Item %1").arg(slot));
        return texts;
    }
    return caption.isEmpty() ? QStringList() : QStringList{caption};
}

// The box a control draws its text in, in its own coordinates: a label's
// contents, a button's face inside its edge, a frame's caption, which must
// end above the highest control the frame holds, a count field's text
// area, a list's field beside its arrow.
QRect textBox(QWidget* control) {
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        QRect box =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        for (QWidget* inside : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            box.setBottom(std::min(box.bottom(), inside->geometry().top() - 1));
        return box;
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        // QLineEdit keeps two pixels clear on either side of its text.
        return field->style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, field)
            .adjusted(2, 0, -2, 0);
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                             list);
    }
    return control->contentsRect();
}

// The device pixels that lie wholly inside a rectangle of logical pixels.
QRect devicePixelsInside(const QRect& logical, qreal scale) {
    const int left = qCeil(logical.left() * scale), top = qCeil(logical.top() * scale);
    const int right = qFloor((logical.right() + 1) * scale) - 1,
              bottom = qFloor((logical.bottom() + 1) * scale) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The first device pixel of the rectangle where two drawings differ, as a
// sentence; empty when they agree in all of it.
QString firstDifference(const QImage& shown, const QImage& expected, const QRect& pixels,
                        const QPoint& offset) {
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (shown.pixel(x, y) != expected.pixel(QPoint(x, y) + offset))
                return QStringLiteral("drawn in %1 at device pixel (%2, %3), over %4")
                    .arg(shown.pixelColor(x, y).name())
                    .arg(x)
                    .arg(y)
                    .arg(expected.pixelColor(QPoint(x, y) + offset).name());
    return {};
}

// Checks one window as drawn: each control's font, each text in its box,
// the background of labels and frames, and where a list's text starts.
QStringList faultsOf(QWidget& window, const ExpectedLayout::Window& layout) {
    QStringList faults;
    const qreal scale = window.devicePixelRatio();
    const QColor own = window.palette().color(QPalette::Window);
    const QImage shown = window.grab().toImage();
    for (const ExpectedLayout::Control& drawnControl : layout.controls) {
        const QString name = QString::fromStdString(drawnControl.name);
        QWidget* widget = control(window, name);
        const QFontInfo font(widget->font());
        if (font.family() != QLatin1String("DejaVu Sans Condensed") || font.pointSize() != 8)
            faults.append(QStringLiteral("%1 in %2 %3 pt").arg(name, font.family()).arg(font.pointSize()));

        const QFontMetrics metrics(widget->font());
        const QRect box = textBox(widget);
        for (const QString& text : textsOf(name, QString::fromStdString(drawnControl.caption), widget)) {
            const QSize size(metrics.horizontalAdvance(text), metrics.height());
            if (size.width() > box.width() || size.height() > box.height())
                faults.append(QStringLiteral("\"%1\" in %2 is %3 x %4 pixels, its box %5 x %6")
                                  .arg(text, name)
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(box.width())
                                  .arg(box.height()));
        }

        // A label shows what lies behind it beside and below its text: the
        // window as drawn without it.
        const QPoint inWindow = widget->mapTo(&window, QPoint());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const int textWidth = metrics.horizontalAdvance(label->text());
            // The lists of the first two rows reach over the end of their
            // labels, the slider over the top of the three below it.
            int width = label->width();
            int top = 0;
            for (QWidget* sibling :
                 label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (sibling == label || !sibling->geometry().intersects(label->geometry())) continue;
                if (sibling->x() > label->x())
                    width = std::min(width, sibling->x() - label->x());
                else
                    top = std::max(top, sibling->geometry().bottom() + 1 - label->y());
            }
            const QRect bare = textWidth + 2 < width
                                   ? QRect(textWidth + 2, top, width - textWidth - 2, label->height() - top)
                                   : QRect(0, metrics.height() + 1, width, 2);
            const QRect pixels = devicePixelsInside(bare.translated(inWindow), scale);
            label->hide();
            const QImage behind = window.grab().toImage();
            label->show();
            const QString difference = firstDifference(shown, behind, pixels, {});
            if (pixels.isEmpty()) faults.append(name + QStringLiteral(" leaves no place bare"));
            if (!difference.isEmpty()) faults.append(name + QStringLiteral(" ") + difference);
        }
        // A frame is drawn just inside its left edge, from below its caption
        // to its foot, in shades near the window's own background.
        if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            const int top = frame->contentsRect().top();
            const QRect pixels =
                devicePixelsInside(QRect(3, top, 4, frame->height() - top - 4).translated(inWindow), scale);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
            [&] {
                for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                    for (int x = pixels.left(); x <= pixels.right(); ++x) {
                        const QColor inside = shown.pixelColor(x, y);
                        if (!near(inside.red(), own.red()) || !near(inside.green(), own.green()) ||
                            !near(inside.blue(), own.blue())) {
                            faults.append(
                                QStringLiteral("%1 drawn in %2 at device pixel (%3, %4), the window in %5")
                                    .arg(name, inside.name())
                                    .arg(x)
                                    .arg(y)
                                    .arg(own.name()));
                            return;
                        }
                    }
            }();
        }

        // The text of a list starts a few pixels into its field, as many at
        // every scale: the first dark column lies clear of its left edge and
        // within three of it (two at 96 dpi, two or three at 144).
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            const QImage face = list->grab().toImage();
            const QRect field = devicePixelsInside(box, scale);
            int firstInk = -1;
            for (int x = field.left(); x <= field.right() && firstInk < 0; ++x)
                for (int y = field.top(); y <= field.bottom(); ++y)
                    if (qGray(face.pixel(x, y)) < 128) {
                        firstInk = x;
                        break;
                    }
            if (firstInk < 0)
                faults.append(QStringLiteral("%1 shows no text").arg(name));
            else if (firstInk == field.left() || firstInk - field.left() > qCeil(3 * scale))
                faults.append(
                    QStringLiteral("the text of %1 starts %2 device pixels into its field at scale %3")
                        .arg(name)
                        .arg(firstInk - field.left())
                        .arg(scale));
        }
    }
    return faults;
}

}  // namespace

// Both windows as a person sees them, once at 96 dpi and once at 144
// (the entry Form1Test.at144dpi): in the program's own font, every text
// within its box, labels over what lies behind them, frames in shades of the
// window's background, each list's text a few pixels into its field.
void Form1Test::whatAPersonSees() {
    struct RestoreFont {
        QFont font = QApplication::font();
        ~RestoreFont() { QApplication::setFont(font); }
    } restoreFont;
    useEditorFont();
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(inventorySave(kJill));
    main.load(save);
    QCOMPARE(main.window.devicePixelRatio(), screenScale());
    const QStringList mainFaults = faultsOf(main.window, ExpectedLayout::mainWindow());
    QVERIFY2(mainFaults.isEmpty(), qPrintable(mainFaults.join(QStringLiteral("; "))));

    const std::unique_ptr<Form2> chest = main.window.createChestWindow();
    chest->open();
    QVERIFY(waitUntilActive(*chest));
    const QStringList chestFaults = faultsOf(*chest, ExpectedLayout::chestWindow());
    QVERIFY2(chestFaults.isEmpty(), qPrintable(chestFaults.join(QStringLiteral("; "))));
}

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
