// The chest window, driven with clicks and keys on the offscreen platform:
// its layout and properties, the focus order on every kind of page, paging,
// editing, and every way of closing it, each ending with a Save and a check
// of the bytes.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "CatalogueTable.h"
#include "ExpectedTexts.h"
#include "Form2.h"
#include "SaveFileLayout.h"
#include "UiTestSupport.h"
#include "WindowCases.h"

using namespace SaveFileLayout;
using namespace WindowSaves;

namespace {

class ChestWindow {
public:
    explicit ChestWindow(const Bytes& bytes) : save(bytes) { main.load(save); }

    // Opens the chest window over the active main window as "Items in
    // chest" does, without waiting; nullptr when either does not become
    // active.
    Form2* open() {
        if (!showActive(main.window)) return nullptr;
        chest = main.window.createChestWindow();
        finished = std::make_unique<QSignalSpy>(chest.get(), &QDialog::finished);
        chest->open();
        return waitUntilActive(*chest) ? chest.get() : nullptr;
    }

    template <typename Control = QWidget>
    Control* get(const QString& name) const {
        return control<Control>(*chest, name);
    }
    QComboBox* list(int row) const { return get<QComboBox>(indexed("ChestItemL", row)); }
    QLineEdit* count(int row) const { return get<QLineEdit>(indexed("ChestValueL", row)); }
    QLabel* caption(int row) const { return get<QLabel>(indexed("ItemL", row)); }
    QPushButton* button(const char* name) const { return get<QPushButton>(QString::fromLatin1(name)); }

    // Saves through the main window and returns the file's bytes.
    QByteArray saved() {
        click(main.button("SaveBut"));
        return save.bytes();
    }

    SaveOnDisk save;
    MainWindow main;
    std::unique_ptr<Form2> chest;
    std::unique_ptr<QSignalSpy> finished;
};

}  // namespace

class Form2Test : public QObject {
    Q_OBJECT

private slots:
    // The window that the rows of layout share goes with the last of them.
    void init() {
        if (QTest::currentTestFunction() != QLatin1String("layout")) layoutWindow_.reset();
    }
    void cleanupTestCase() { layoutWindow_.reset(); }
    void windowProperties();
    void layout_data();
    void layout();
    void focusOrder_data();
    void focusOrder();
    void paging();
    void closing_data();
    void closing();
    void editingAndPaging();
    void countCheckRunsBeforeAPressThatLeavesTheFocus_data();
    void countCheckRunsBeforeAPressThatLeavesTheFocus();
    void unknownItemIsKept();

private:
    std::unique_ptr<ChestWindow> layoutWindow_;
};

void Form2Test::windowProperties() {
    ChestWindow window(chestSave());
    QVERIFY(window.open());
    Form2& chest = *window.chest;

    QCOMPARE(chest.windowTitle(), QStringLiteral("Quorvane V2.0 (Chest)"));
    const Qt::WindowFlags flags = chest.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(chest.isModal());
    QCOMPARE(chest.size(), QSize(5340 / 15, 5265 / 15));
    QCOMPARE(chest.minimumSize(), chest.maximumSize());
    QVERIFY((chest.geometry().center() - window.main.window.geometry().center()).manhattanLength() <= 2);
    QCOMPARE(QApplication::focusWidget(), window.list(0));

    for (int row = 0; row < 8; ++row) {
        QCOMPARE(window.list(row)->count(), 76);
        for (const auto& item : CatalogueTable::kItems)
            QCOMPARE(window.list(row)->itemText(item.code), item.name);
        QCOMPARE(window.count(row)->maxLength(), 3);
        QCOMPARE(window.list(row)->accessibleName(), QStringLiteral("Item %1").arg(row + 1));
        QCOMPARE(window.count(row)->accessibleName(), QStringLiteral("Item %1 count").arg(row + 1));
    }
    for (const char* name : {"PrevBut", "NextBut"}) {
        QVERIFY(!window.button(name)->autoDefault());
        QVERIFY(!window.button(name)->isDefault());
    }
    QVERIFY(!window.button("PrevBut")->isEnabled());
    QVERIFY(window.button("NextBut")->isEnabled());

    // While the chest is open the main window takes no input.
    for (const char* name : {"LoadBut", "AboutBut", "SaveBut", "Health", "Slot1_0"})
        QVERIFY2(!window.main.get(QString::fromLatin1(name))->isEnabled(), name);
}

void Form2Test::layout_data() { addLayoutRows(ExpectedLayout::chestWindow(), QStringLiteral("Form2")); }

// One window serves all the rows, which only look at it.
void Form2Test::layout() {
    if (!layoutWindow_) {
        layoutWindow_ = std::make_unique<ChestWindow>(chestSave());
        if (!layoutWindow_->open()) layoutWindow_.reset();
        QVERIFY2(layoutWindow_, "the chest window opens");
    }
    checkLayoutRow(*layoutWindow_->chest);
}

void Form2Test::focusOrder_data() {
    QTest::addColumn<QStringList>("paging");
    QTest::addColumn<QStringList>("order");

    for (const WindowCases::ChestFocusCase& c : WindowCases::kChestFocusOrders)
        QTest::newRow(c.name) << toQStringList(c.paging) << toQStringList(c.order);
}

void Form2Test::focusOrder() {
    QFETCH(QStringList, paging);
    QFETCH(QStringList, order);

    ChestWindow window(chestSave());
    QVERIFY(window.open());
    // Paged by keyboard: Space on the button that has the focus.
    for (const QString& name : paging) {
        window.get(name)->setFocus(Qt::TabFocusReason);
        QVERIFY(pressOnFocus(Qt::Key_Space));
    }
    QCOMPARE(walkFocus(order.size() - 1), order);
}

void Form2Test::paging() {
    ChestWindow window(chestSave());
    QVERIFY(window.open());

    for (int firstSlot : {9, 17, 25, 33, 41}) {
        click(window.button("NextBut"));
        QCOMPARE(window.caption(0)->text(), QStringLiteral("Item %1").arg(firstSlot));
        QCOMPARE(window.caption(7)->text(), QStringLiteral("Item %1").arg(firstSlot + 7));
        QCOMPARE(window.list(0)->accessibleName(), QStringLiteral("Item %1").arg(firstSlot));
        QVERIFY(window.button("PrevBut")->isEnabled());
    }
    QVERIFY(!window.button("NextBut")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), window.button("PrevBut"));

    // Space on the focused button pages like a click.
    QTest::keyClick(window.button("PrevBut"), Qt::Key_Space);
    QCOMPARE(window.caption(0)->text(), QStringLiteral("Item 33"));
    for (int k = 0; k < 4; ++k) click(window.button("PrevBut"));
    QCOMPARE(window.caption(0)->text(), QStringLiteral("Item 1"));
    QVERIFY(!window.button("PrevBut")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), window.button("NextBut"));

    // Closed on a later page, the window opens again on the first.
    click(window.button("NextBut"));
    window.chest->close();
    QVERIFY(window.open());
    QCOMPARE(window.caption(0)->text(), QStringLiteral("Item 1"));
    QVERIFY(!window.button("PrevBut")->isEnabled());
}

void Form2Test::closing_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("shifted");
    for (const WindowCases::ChestClosingCase& c : WindowCases::kChestClosings)
        QTest::newRow(c.name) << QString::fromLatin1(c.escapeIn ? c.escapeIn : "close") << c.shifted;
    QTest::newRow("a rejection from code") << "reject" << false;
}

void Form2Test::closing() {
    QFETCH(QString, route);
    QFETCH(bool, shifted);

    ChestWindow window(chestSave());
    QVERIFY(window.open());
    Form2& chest = *window.chest;
    click(window.button("NextBut"));
    QCOMPARE(window.count(3)->text(), QStringLiteral("200"));
    typeInto(window.count(3), QStringLiteral("50"));

    if (route == QLatin1String("close")) {
        chest.close();
    } else if (route == QLatin1String("reject")) {
        chest.reject();
    } else {
        QWidget* target = window.get(route);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Escape, shifted ? Qt::ShiftModifier : Qt::NoModifier);
    }

    QVERIFY(!chest.isVisible());
    QCOMPARE(window.finished->count(), 1);
    QVERIFY(window.main.button("LoadBut")->isEnabled());
    QVERIFY(window.main.list(0)->isEnabled());

    // The page on display is committed: the typed count is stored, Empty
    // slots store 1.
    QCOMPARE(differences(window.saved(), WindowCases::afterClosing()), QString());
}

void Form2Test::editingAndPaging() {
    ChestWindow window(chestSave());
    QVERIFY(window.open());

    // Row 5 (slot 6): from Empty down to Knife and on to Baretta.
    window.list(5)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.list(5), Qt::Key_Down);
    QCOMPARE(window.count(5)->text(), QStringLiteral("1"));
    QVERIFY(!window.count(5)->isEnabled());
    QTest::keyClick(window.list(5), Qt::Key_Down);
    QCOMPARE(window.list(5)->currentIndex(), int{kBaretta});
    QVERIFY(window.count(5)->isEnabled());

    // Clicking Next while a count field has the focus checks the count
    // first, then pages.
    typeInto(window.count(0), QStringLiteral("300"));
    click(window.button("NextBut"));
    QCOMPARE(window.caption(0)->text(), QStringLiteral("Item 9"));
    click(window.button("PrevBut"));
    QCOMPARE(window.count(0)->text(), QStringLiteral("127"));

    QVERIFY(pressOnFocus(Qt::Key_Escape));
    QCOMPARE(window.finished->count(), 1);

    Bytes expected = afterOpening();
    setChestSlot(expected, 1, kBaretta, 127);
    setChestSlot(expected, 6, kBaretta, 1);
    committedEmpty(expected, 1, {1, 3, 6});
    QCOMPARE(differences(window.saved(), expected), QString());
}

void Form2Test::countCheckRunsBeforeAPressThatLeavesTheFocus_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("stored");

    QTest::newRow("Next, a count above the top") << "NextBut" << 0 << "300" << 1 << 127;
    QTest::newRow("Previous, a count within the range") << "PrevBut" << 3 << "55" << 12 << 55;
}

// A screen reader's press pages while the focus stays in the count field:
// the field's check runs first and stores the count of the page it was
// typed on, and only there.
void Form2Test::countCheckRunsBeforeAPressThatLeavesTheFocus() {
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, slot);
    QFETCH(int, stored);

    ChestWindow window(chestSave());
    QVERIFY(window.open());
    const bool forward = button == QLatin1String("NextBut");
    const char* back = forward ? "PrevBut" : "NextBut";
    if (!forward) click(window.button("NextBut"));
    const QString firstCaption = QStringLiteral("Item %1").arg(slot - row);

    typeInto(window.count(row), typed);
    QCOMPARE(QApplication::focusWidget(), window.count(row));
    pressThroughAccessibility(window.button(qPrintable(button)));
    QVERIFY2(QTest::qWaitFor([&] { return window.caption(0)->text() != firstCaption; }),
             "the press did not page");

    const ChestArray& counts = window.main.window.editor().module().ChestValue;
    QCOMPARE(int{counts[slot]}, stored);
    // On the new page the row is an Empty slot, whose field the page change
    // disabled, taking the focus from it: no check runs there, and the
    // slot keeps its stored count.
    const int slotNowInTheRow = forward ? slot + 8 : slot - 8;
    QCOMPARE(int{counts[slotNowInTheRow]}, 0);
    click(window.button(back));
    QCOMPARE(window.caption(0)->text(), firstCaption);
    QCOMPARE(window.count(row)->text(), QString::number(stored));
}

void Form2Test::unknownItemIsKept() {
    ChestWindow window(chestSave());
    QVERIFY(window.open());
    click(window.button("NextBut"));
    click(window.button("NextBut"));

    QComboBox* list = window.list(3);
    QCOMPARE(window.caption(3)->text(), QStringLiteral("Item 20"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->placeholderText(), QString::fromLatin1(ExpectedTexts::kUnknownItem80));
    QCOMPARE(list->count(), 76);
    QCOMPARE(window.count(3)->text(), QStringLiteral("9"));
    QVERIFY(!window.count(3)->isEnabled());

    QVERIFY(pressOnFocus(Qt::Key_Escape));
    Bytes expected = afterOpening();
    committedEmpty(expected, 17, {20});
    QCOMPARE(differences(window.saved(), expected), QString());
}

QTEST_MAIN(Form2Test)
#include "Form2Test.moc"
