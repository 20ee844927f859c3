// The main window, driven with clicks and keys on the offscreen platform:
// its start-up state and layout, loading and saving through its buttons
// with the bytes on disk checked, the focus order, the count fields, and the
// messages it asks for.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include "Form2.h"
#include "ItemCatalogue.h"
#include "Messages.h"
#include "SaveFileLayout.h"
#include "UiTestSupport.h"

using namespace SaveFileLayout;

namespace {

constexpr quint8 kChris = 0;
constexpr quint8 kJill = 1;

// Item codes used by the saves below.
constexpr quint8 kKnife = 1;
constexpr quint8 kBaretta = 2;
constexpr quint8 kClips = 11;
constexpr quint8 kInkRibbons = 47;
constexpr quint8 kLighter = 48;
constexpr quint8 kGreenHerb = 68;
constexpr quint8 kBeyondCatalogue = 80;

// A save with countable, count-less and empty rows in every slot in use.
QByteArray inventorySave(quint8 character) {
    QByteArray save = makeSave(character, 77, 12);
    setInventorySlot(save, 0, kBaretta, 15);
    setInventorySlot(save, 1, kKnife, 1);
    setInventorySlot(save, 2, kEmptyItem, 0);
    setInventorySlot(save, 3, kClips, 200);
    setInventorySlot(save, 4, kGreenHerb, 1);
    setInventorySlot(save, 5, kEmptyItem, 0);
    // Read only for Jill; for Chris these bytes are never touched.
    setInventorySlot(save, 6, kLighter, 1);
    setInventorySlot(save, 7, kInkRibbons, 3);
    setChestSlot(save, 1, kClips, 30);
    setChestSlot(save, 2, kKnife, 1);
    setChestSlot(save, 48, kInkRibbons, 5);
    return save;
}

std::string aboutText(const std::string& lastLine) {
    std::string text;
    text += kLineBreak;
    text += Messages::kAboutCredit;
    text += kLineBreak;
    text += kLineBreak;
    text += kLineBreak;
    return text + lastLine;
}

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void windowProperties();
    void startUpState();
    void geometry_data();
    void geometry();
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
    void chestButtonOpensTheChestModally();
    void closingEndsWithoutAQuestion();
};

void Form1Test::windowProperties() {
    MainWindow main;
    QVERIFY(showActive(main.window));

    QCOMPARE(main.window.windowTitle(), QStringLiteral("Quorvane V2.0 "));
    QVERIFY(!main.window.windowIcon().isNull());
    const Qt::WindowFlags flags = main.window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(main.window.size(), QSize(5160 / 15, 6690 / 15));
    QCOMPARE(main.window.minimumSize(), main.window.maximumSize());

    const QPoint screenCentre = main.window.screen()->availableGeometry().center();
    QVERIFY((main.window.geometry().center() - screenCentre).manhattanLength() <= 2);

    QCOMPARE(QApplication::focusWidget(), main.button("LoadBut"));
    QCOMPARE(main.health()->toolTip(), QStringLiteral("Controls Your Health"));
    for (QPushButton* button : main.window.findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->text().contains(QLatin1Char('&')), qPrintable(button->objectName()));
    }
    for (int row = 0; row < kInventorySlots; ++row) {
        const QString caption = QStringLiteral("Item %1").arg(row + 1);
        QCOMPARE(main.list(row)->accessibleName(), caption);
        QCOMPARE(main.count(row)->accessibleName(), caption + QStringLiteral(" count"));
        QCOMPARE(main.count(row)->maxLength(), 3);
    }
}

void Form1Test::startUpState() {
    MainWindow main;

    for (int row = 0; row < kInventorySlots; ++row) {
        QComboBox* list = main.list(row);
        QCOMPARE(list->count(), kCatalogueSize);
        QCOMPARE(list->itemText(0), QStringLiteral("Empty"));
        QCOMPARE(list->itemText(kCatalogueSize - 1), QStringLiteral("Mixture Of Green, Green & Blue Herb"));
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

void Form1Test::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");

    const auto row = [](const QString& name, const char* container, QRect twips, const char* caption = "") {
        QTest::newRow(qPrintable(name))
            << name << QString::fromLatin1(container) << twips << QString::fromLatin1(caption);
    };
    row(QStringLiteral("Frame1"), "Form1", {120, 120, 4935, 975}, "Health");
    row(QStringLiteral("Health"), "Frame1", {120, 240, 4695, 375});
    row(QStringLiteral("Label1"), "Frame1", {120, 600, 615, 255}, "Danger");
    row(QStringLiteral("Label4"), "Frame1", {2160, 600, 615, 255}, "Caution");
    row(QStringLiteral("Label2"), "Frame1", {4440, 600, 375, 255}, "Fine");
    row(QStringLiteral("Frame2"), "Form1", {120, 1200, 4935, 4335}, "Inventory");
    const char* labels[] = {"Label3", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10", "Label11"};
    const char* captions[] = {"Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Item 7", "Item 8"};
    for (int i = 0; i < kInventorySlots; ++i) {
        row(QString::fromLatin1(labels[i]), "Frame2", {120, 480 + 480 * i, i < 2 ? 615 : 495, 255},
            captions[i]);
        row(indexed("Slot1", i), "Frame2", {720, 360 + 480 * i, 3495, 315});
        row(indexed("Value1", i), "Frame2", {4320, 360 + 480 * i, 375, 285});
    }
    row(QStringLiteral("Frame3"), "Form1", {120, 5520, 4935, 975});
    row(QStringLiteral("LoadBut"), "Frame3", {120, 240, 855, 255}, "Load");
    row(QStringLiteral("MaxBut"), "Frame3", {1080, 240, 855, 255}, "Maximize");
    row(QStringLiteral("UndoBut"), "Frame3", {2040, 240, 855, 255}, "Undo");
    row(QStringLiteral("SaveBut"), "Frame3", {3000, 240, 855, 255}, "Save");
    row(QStringLiteral("AboutBut"), "Frame3", {3960, 240, 855, 255}, "About");
    row(QStringLiteral("ChestBut"), "Frame3", {120, 600, 4695, 255}, "Items in chest");
}

void Form1Test::geometry() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);

    MainWindow main;
    QCOMPARE(main.window.logicalDpiX(), 96);
    QCOMPARE(main.window.logicalDpiY(), 96);
    QWidget* widget = main.get(name);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    if (auto* label = qobject_cast<QLabel*>(widget)) QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), caption);
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) QCOMPARE(frame->title(), caption);
}

void Form1Test::focusOrder_data() {
    QTest::addColumn<std::optional<quint8>>("character");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("before a load Tab goes between Load and About only")
        << std::optional<quint8>() << QStringList{"LoadBut", "AboutBut", "LoadBut"};
    QTest::newRow("after a Chris load rows 6 and 7 and disabled count fields are passed over")
        << std::optional<quint8>(kChris)
        << QStringList{"LoadBut", "Health",   "Slot1_0", "Value1_0", "Slot1_1",  "Slot1_2",
                       "Slot1_3", "Value1_3", "Slot1_4", "Slot1_5",  "ChestBut", "MaxBut",
                       "UndoBut", "AboutBut", "SaveBut", "LoadBut"};
    QTest::newRow("after a Jill load all eight rows take the focus")
        << std::optional<quint8>(kJill)
        << QStringList{"LoadBut",  "Health",  "Slot1_0",  "Value1_0", "Slot1_1", "Slot1_2",  "Slot1_3",
                       "Value1_3", "Slot1_4", "Slot1_5",  "Slot1_6",  "Slot1_7", "Value1_7", "ChestBut",
                       "MaxBut",   "UndoBut", "AboutBut", "SaveBut",  "LoadBut"};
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

    QStringList visited{QApplication::focusWidget()->objectName()};
    while (visited.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
}

void Form1Test::loadShowsTheSave_data() {
    QTest::addColumn<quint8>("character");
    QTest::addColumn<int>("healthTop");
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QList<bool>>("countEnabled");
    QTest::addColumn<int>("rowsInUse");

    QTest::newRow("a Chris save fills six rows and leaves rows 6 and 7 empty and disabled")
        << kChris << 140 << QList<int>{kBaretta, kKnife, 0, kClips, kGreenHerb, 0, 0, 0}
        << QStringList{"15", "1", "0", "200", "1", "0", "0", "0"}
        << QList<bool>{true, false, false, true, false, false, false, false} << 6;
    QTest::newRow("a Jill save fills all eight rows")
        << kJill << 96 << QList<int>{kBaretta, kKnife, 0, kClips, kGreenHerb, 0, kLighter, kInkRibbons}
        << QStringList{"15", "1", "0", "200", "1", "0", "1", "3"}
        << QList<bool>{true, false, false, true, false, false, false, true} << 8;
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
    for (int row = 0; row < kInventorySlots; ++row) {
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
    QCOMPARE(save.bytes(), inventorySave(character));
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
    QByteArray expected = inventorySave(kChris);
    setHealth(expected, 75);
    setInventorySlot(expected, 0, kBaretta, 9);
    setInventorySlot(expected, 1, kEmptyItem, 0);
    setInventorySlot(expected, 2, kBaretta, 42);
    QCOMPARE(save.bytes(), expected);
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
    QByteArray maximized = inventorySave(kJill);
    setHealth(maximized, 96);
    setInventorySlot(maximized, 0, kBaretta, 127);
    setInventorySlot(maximized, 3, kClips, 127);
    setInventorySlot(maximized, 7, kInkRibbons, 127);
    setChestSlot(maximized, 1, kClips, 127);
    setChestSlot(maximized, 48, kInkRibbons, 127);
    QCOMPARE(save.bytes(), maximized);

    click(main.button("UndoBut"));
    QCOMPARE(main.health()->value(), 77);
    QCOMPARE(main.count(3)->text(), QStringLiteral("200"));
    click(main.button("SaveBut"));
    QCOMPARE(save.bytes(), inventorySave(kJill));
}

void Form1Test::unknownItemAndHighHealthAreKept() {
    MainWindow main;
    QByteArray original = inventorySave(kChris);
    setHealth(original, 200);
    setInventorySlot(original, 4, kBeyondCatalogue, 9);
    const SaveOnDisk save(original);
    main.load(save);

    QComboBox* list = main.list(4);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->placeholderText(), QStringLiteral("Unknown item (code 80)"));
    QCOMPARE(list->count(), kCatalogueSize);
    QVERIFY(list->isEnabled());
    QCOMPARE(main.count(4)->text(), QStringLiteral("9"));
    QVERIFY(!main.count(4)->isEnabled());
    QCOMPARE(main.health()->value(), 140);

    click(main.button("SaveBut"));
    QCOMPARE(save.bytes(), original);

    // Choosing an entry replaces the unknown code like any other.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex(), kCatalogueSize - 1);
    QCOMPARE(main.count(4)->text(), QStringLiteral("1"));
    click(main.button("SaveBut"));
    QByteArray expected = original;
    setInventorySlot(expected, 4, kCatalogueSize - 1, 1);
    QCOMPARE(save.bytes(), expected);
}

void Form1Test::countField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("afterLeaving");

    QTest::newRow("a fourth character is refused") << "1234"
                                                   << "123"
                                                   << "123";
    QTest::newRow("a count above the top becomes 127 when the field is left") << "200"
                                                                              << "200"
                                                                              << "127";
    QTest::newRow("a text without a number becomes 1 when the field is left") << "ab"
                                                                              << "ab"
                                                                              << "1";
    QTest::newRow("a count within the range stays as typed") << "007"
                                                             << "007"
                                                             << "007";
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
    QByteArray expected = inventorySave(kChris);
    setInventorySlot(expected, 3, kClips, 127);
    QCOMPARE(save.bytes(), expected);
}

void Form1Test::messages_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<MessageButtons>>("buttons");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("fileUntouched");

    const QString none = QStringLiteral("(none)");
    QTest::newRow("About before any load names nobody")
        << "about" << QStringList{QString::fromStdString(aboutText(Messages::kNobodyLoaded))}
        << QList<MessageButtons>{MessageButtons::Ok} << QStringList{"About"} << true;
    QTest::newRow("About after a load names the character and saving number")
        << "load, about"
        << QStringList{QString::fromStdString(aboutText(std::string(Messages::kJillLoaded) + " 12"))}
        << QList<MessageButtons>{MessageButtons::Ok} << QStringList{"About"} << true;
    QTest::newRow("a file of the wrong length is refused with the application title")
        << "load short" << QStringList{QString::fromLatin1(Messages::kNotASaveGame)}
        << QList<MessageButtons>{MessageButtons::Ok} << QStringList{none} << true;
    QTest::newRow("Save asks with the path alone, and Cancel writes nothing")
        << "load, edit, save cancelled" << QStringList{"<path>"}
        << QList<MessageButtons>{MessageButtons::OkCancel} << QStringList{"Save..."} << true;
    QTest::newRow("a save to a file that is gone is reported")
        << "load, remove, save" << QStringList{"<path>", "Could not save <path>: "}
        << QList<MessageButtons>{MessageButtons::OkCancel, MessageButtons::Ok} << QStringList{"Save...", none}
        << false;
}

void Form1Test::messages() {
    QFETCH(QString, scenario);
    QFETCH(QStringList, texts);
    QFETCH(QList<MessageButtons>, buttons);
    QFETCH(QStringList, titles);
    QFETCH(bool, fileUntouched);

    MainWindow main;
    const QByteArray original = inventorySave(kJill);
    const SaveOnDisk save(original);
    const QString path = QString::fromStdString(save.path());
    if (scenario.startsWith(QLatin1String("load"))) {
        QByteArray bytes = original;
        if (scenario == QLatin1String("load short")) bytes.chop(1);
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
    if (fileUntouched) QCOMPARE(save.bytes(), original);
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
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ChestItemL_0"));
        QVERIFY(chest->isEnabled());
        for (const char* name : {"LoadBut", "AboutBut", "Health", "Slot1_0"})
            QVERIFY2(!main.get(QString::fromLatin1(name))->isEnabled(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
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
    QByteArray expected = inventorySave(kJill);
    for (int slot = 3; slot <= 8; ++slot) setChestSlot(expected, slot, kEmptyItem, 1);
    QCOMPARE(save.bytes(), expected);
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
    QCOMPARE(save.bytes(), inventorySave(kChris));
}

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
