// The main window, driven with clicks and keys on the offscreen platform:
// its start-up state and layout, loading and saving through its buttons
// with the bytes on disk checked, the focus order, the count fields, and the
// messages it asks for, also answered by keyboard in the real message boxes.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include "CatalogueTable.h"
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
    void messages_data();
    void messages();
    void messageBoxesAnsweredByKeyboard_data();
    void messageBoxesAnsweredByKeyboard();
    void chestButtonOpensTheChestModally();
    void closingEndsWithoutAQuestion();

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

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
