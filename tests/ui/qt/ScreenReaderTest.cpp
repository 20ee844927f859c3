// What a screen reader is told about the item rows of both windows, read
// through Qt's accessibility interface: each item list is named by its row
// and has the item it shows as its value, its row label is its label, and
// each count field is named by its row, on every page of the chest too.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

#include "Form2.h"
#include "SaveFileLayout.h"
#include "UiTestSupport.h"

using namespace SaveFileLayout;

namespace {

constexpr quint8 kChris = 0;
constexpr quint8 kJill = 1;
constexpr quint8 kBeyondCatalogue = 90;

// The item names the rows below show, as the catalogue has them.
const std::map<quint8, QString> kItemNames{
    {0, QStringLiteral("Empty")},
    {1, QStringLiteral("Knife")},
    {2, QStringLiteral("Baretta")},
    {3, QStringLiteral("Pumpgun")},
    {11, QStringLiteral("Clips for Baretta")},
    {47, QStringLiteral("Ink Ribbons")},
    {48, QStringLiteral("Lighter")},
    {68, QStringLiteral("Green Herb")},
};

// The inventory's items, row by row, one of them beyond the catalogue.
constexpr quint8 kInventory[kInventorySlots] = {2, 1, 11, 0, kBeyondCatalogue, 47, 68, 0};

// Chest slots on the first, second, third and last page, one of them with
// a code beyond the catalogue.
const std::map<int, quint8> kChestItems{{1, 48}, {2, 3}, {10, 47}, {20, kBeyondCatalogue}, {48, 68}};

Bytes readerSave() {
    Bytes save = makeSave(kJill, 70);
    save[kSaveNumberOffset] = 14;
    for (int slot = 0; slot < kInventorySlots; ++slot) setInventorySlot(save, slot, kInventory[slot], 1);
    for (const auto& [slot, item] : kChestItems) setChestSlot(save, slot, item, 1);
    return save;
}

// What the list shows for a code: its catalogue name, or the text shown for
// a code without one.
QString shownFor(quint8 item, const QComboBox& list) {
    return item == kBeyondCatalogue ? list.placeholderText() : kItemNames.at(item);
}

QAccessibleInterface* accessible(QWidget* widget) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(widget);
    if (!found) qFatal("No accessibility interface for %s", qPrintable(widget->objectName()));
    return found;
}

// The label that the list names as its own, among its label relations.
QLabel* labelOfList(QAccessibleInterface* list) {
    for (const auto& [target, relation] : list->relations(QAccessible::Label))
        if (auto* label = qobject_cast<QLabel*>(target->object())) return label;
    return nullptr;
}

// One row as a screen reader reads it.
void checkRow(QComboBox* list, QLineEdit* count, const QString& caption, const QString& shown) {
    QAccessibleInterface* listInterface = accessible(list);
    QCOMPARE(listInterface->role(), QAccessible::ComboBox);
    QCOMPARE(listInterface->text(QAccessible::Name), caption);
    QCOMPARE(listInterface->text(QAccessible::Value), shown);
    QAccessibleTextInterface* text = listInterface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), shown);

    QLabel* label = labelOfList(listInterface);
    QVERIFY2(label, qPrintable(list->objectName() + QStringLiteral(" has no label")));
    QCOMPARE(label->text(), caption);
    bool labelNamesTheList = false;
    for (const auto& [target, relation] : accessible(label)->relations(QAccessible::Labelled))
        labelNamesTheList = labelNamesTheList || target == listInterface;
    QVERIFY2(labelNamesTheList, qPrintable(label->objectName()));

    QCOMPARE(accessible(count)->text(QAccessible::Name), caption + QStringLiteral(" count"));
}

#define CHECK_ROW(...)                          \
    do {                                        \
        checkRow(__VA_ARGS__);                  \
        if (QTest::currentTestFailed()) return; \
    } while (false)

}  // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowRows();
    void choosingAnItemKeepsTheRowsName();
    void chestRowsOnEveryPage();
    void healthSliderIsNamed();
    void anOpenListIsToldAsExpanded();
    void aControlOfARowThatCannotBeUsedIsDescribedAsUnavailable();
    void resultsAreToldWithNothingNewOnScreen();
    void aFrameIsReadByItsOwnCaption();
};

void ScreenReaderTest::mainWindowRows() {
    MainWindow main;
    for (int row = 0; row < kInventorySlots; ++row)
        CHECK_ROW(main.list(row), main.count(row), QStringLiteral("Item %1").arg(row + 1),
                  QStringLiteral("Empty"));

    const SaveOnDisk save(readerSave());
    main.load(save);
    for (int row = 0; row < kInventorySlots; ++row)
        CHECK_ROW(main.list(row), main.count(row), QStringLiteral("Item %1").arg(row + 1),
                  shownFor(kInventory[row], *main.list(row)));
}

void ScreenReaderTest::choosingAnItemKeepsTheRowsName() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(readerSave());
    main.load(save);

    QComboBox* list = main.list(0);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    CHECK_ROW(list, main.count(0), QStringLiteral("Item 1"), QStringLiteral("Pumpgun"));

    // The closed list's entries hold the chosen one as selected, where a
    // screen reader looks for it (and waits seconds for one it cannot find).
    QAccessibleInterface* entries = accessible(list)->child(0);
    QVERIFY(entries && entries->tableInterface());
    QVERIFY(!list->view()->isVisible());
    const QList<QAccessibleInterface*> selected = entries->tableInterface()->selectedCells();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front()->text(QAccessible::Name), QStringLiteral("Pumpgun"));
}

void ScreenReaderTest::chestRowsOnEveryPage() {
    MainWindow main;
    const SaveOnDisk save(readerSave());
    main.load(save);
    const std::unique_ptr<Form2> chest = main.window.createChestWindow();

    const auto checkPage = [&chest](int firstSlot) {
        for (int k = 0; k < 8; ++k) {
            const int slot = firstSlot + k;
            auto* list = control<QComboBox>(*chest, indexed("ChestItemL", k));
            const auto item = kChestItems.find(slot);
            checkRow(list, control<QLineEdit>(*chest, indexed("ChestValueL", k)),
                     QStringLiteral("Item %1").arg(slot),
                     shownFor(item == kChestItems.end() ? 0 : item->second, *list));
            if (QTest::currentTestFailed()) return;
        }
    };
    // Forward to the last page, then back to the first.
    const int pages[] = {1, 9, 17, 25, 33, 41, 33, 25, 17, 9, 1};
    for (std::size_t turn = 0; turn < std::size(pages); ++turn) {
        if (turn > 0) {
            const char* button = pages[turn] > pages[turn - 1] ? "NextBut" : "PrevBut";
            control<QPushButton>(*chest, QString::fromLatin1(button))->click();
        }
        checkPage(pages[turn]);
        if (QTest::currentTestFailed()) return;
    }
}

// Named as its frame is captioned, with the health as its value, before and
// after a load.
void ScreenReaderTest::healthSliderIsNamed() {
    MainWindow main;
    const auto checkSlider = [&main](int health) {
        QAccessibleInterface* slider = accessible(main.health());
        QCOMPARE(slider->role(), QAccessible::Slider);
        QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Health"));
        QAccessibleValueInterface* value = slider->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), health);
    };
    checkSlider(0);
    if (QTest::currentTestFailed()) return;

    const SaveOnDisk save(readerSave());
    main.load(save);
    checkSlider(70);
}

// Each item list is told as one that opens; while its entries show it is
// told as expanded, and no longer once they are gone. In the chest too.
void ScreenReaderTest::anOpenListIsToldAsExpanded() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const SaveOnDisk save(readerSave());
    main.load(save);
    const std::unique_ptr<Form2> chest = main.window.createChestWindow();
    chest->open();
    QVERIFY(waitUntilActive(*chest));

    for (QComboBox* list :
         {main.list(0), main.list(7), control<QComboBox>(*chest, QStringLiteral("ChestItemL_0")),
          control<QComboBox>(*chest, QStringLiteral("ChestItemL_5"))}) {
        const QString name = list->objectName();
        QVERIFY2(accessible(list)->state().expandable, qPrintable(name));
        QVERIFY2(!accessible(list)->state().expanded,
                 qPrintable(name + QStringLiteral(" told as open while closed")));
        list->showPopup();
        QVERIFY2(QTest::qWaitFor([list] { return list->view()->isVisible(); }), qPrintable(name));
        QVERIFY2(accessible(list)->state().expanded, qPrintable(name + QStringLiteral(" not told as open")));
        list->hidePopup();
        QVERIFY2(QTest::qWaitFor([list] { return !list->view()->isVisible(); }), qPrintable(name));
        QVERIFY2(!accessible(list)->state().expanded,
                 qPrintable(name + QStringLiteral(" still told as open")));
    }
}

// Screen readers tell no disabled state of a list or a text field, so a
// row's list or count field that cannot be used says so in its description,
// and says nothing more once it can be used again.
void ScreenReaderTest::aControlOfARowThatCannotBeUsedIsDescribedAsUnavailable() {
    MainWindow main;
    const QString unavailable = QStringLiteral("Unavailable");
    const auto descriptions = [&main](int row) {
        return std::pair{accessible(main.list(row))->text(QAccessible::Description),
                         accessible(main.count(row))->text(QAccessible::Description)};
    };
    for (int row = 0; row < kInventorySlots; ++row)
        QCOMPARE(descriptions(row), std::pair(unavailable, unavailable));

    // Chris: rows 7 and 8 are not his; a Knife takes no count, Ink Ribbons do.
    Bytes chris = makeSave(kChris, 70);
    setInventorySlot(chris, 0, 1, 1);
    setInventorySlot(chris, 1, 47, 5);
    setChestSlot(chris, 2, 47, 3);
    const SaveOnDisk chrisSave(chris);
    main.load(chrisSave);
    QCOMPARE(descriptions(0), std::pair(QString(), unavailable));
    QCOMPARE(descriptions(1), std::pair(QString(), QString()));
    QCOMPARE(descriptions(6), std::pair(unavailable, unavailable));
    QCOMPARE(descriptions(7), std::pair(unavailable, unavailable));

    Bytes jill = makeSave(kJill, 70);
    setInventorySlot(jill, 7, 47, 5);
    const SaveOnDisk jillSave(jill);
    main.load(jillSave);
    QCOMPARE(descriptions(6), std::pair(QString(), unavailable));
    QCOMPARE(descriptions(7), std::pair(QString(), QString()));

    // The chest's count fields too: its row 2 holds Ink Ribbons, the rest
    // of the page nothing.
    main.load(chrisSave);
    const std::unique_ptr<Form2> chest = main.window.createChestWindow();
    for (int k = 0; k < 8; ++k) {
        auto* list = control<QComboBox>(*chest, indexed("ChestItemL", k));
        auto* count = control<QLineEdit>(*chest, indexed("ChestValueL", k));
        QCOMPARE(accessible(list)->text(QAccessible::Description), QString());
        QCOMPARE(accessible(count)->text(QAccessible::Description), k == 1 ? QString() : unavailable);
    }
}

// Results are told to screen readers (what Orca speaks of them is heard
// in OrcaSpeechTest) with nothing new on screen.
void ScreenReaderTest::resultsAreToldWithNothingNewOnScreen() {
    MainWindow main;
    QVERIFY(showActive(main.window));
    const auto shownControls = [&main] {
        QStringList shown;
        for (QWidget* widget : main.window.findChildren<QWidget*>())
            if (widget->isVisible()) shown.append(widget->objectName());
        return shown;
    };
    const QStringList shownBefore = shownControls();
    const SaveOnDisk save(readerSave());
    main.load(save);
    main.button("MaxBut")->click();
    main.button("UndoBut")->click();
    QTest::qWait(500);
    QCOMPARE(shownControls(), shownBefore);
}

// A frame inside another is named by its own caption, and the enclosing
// frame is not its label: a screen reader would call it by that caption
// instead ("Chest" for the chest window's "Items").
void ScreenReaderTest::aFrameIsReadByItsOwnCaption() {
    MainWindow main;
    const std::unique_ptr<Form2> chest = main.window.createChestWindow();
    const struct {
        QWidget* window;
        const char* frame;
        const char* caption;
    } frames[] = {
        {chest.get(), "Frame1", "Chest"},
        {chest.get(), "Frame2", "Items"},
        {&main.window, "Frame1", "Health"},
    };
    for (const auto& f : frames) {
        QAccessibleInterface* frame = accessible(control<QGroupBox>(*f.window, QString::fromLatin1(f.frame)));
        QCOMPARE(frame->text(QAccessible::Name), QString::fromLatin1(f.caption));
        for (const auto& [target, relation] : frame->relations(QAccessible::Label))
            QVERIFY2(!qobject_cast<QGroupBox*>(target->object()),
                     qPrintable(QStringLiteral("%1 labelled by the frame %2")
                                    .arg(QString::fromLatin1(f.caption), target->text(QAccessible::Name))));
    }
}

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
