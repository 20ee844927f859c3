#include "Form1.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include "Announcement.h"
#include "ControlEvents.h"
#include "DescribedWindow.h"
#include "Form2.h"
#include "ModalReturn.h"
#include "RowDrawing.h"

// Outside any namespace, as Q_INIT_RESOURCE requires: the icon lives in this
// static library, whose resource object the linker would otherwise drop.
static void loadIconResource() { Q_INIT_RESOURCE(quorvane); }

using SaveFileLayout::kInventorySlots;

Form1::Form1(Dialogs& dialogs, FileAccess& files, QWidget* parent)
    : QWidget(parent, windowFlagsOf(WindowDescription::form1())), editor_(dialogs, files) {
    loadIconResource();
    setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.svg")));
    buildWindow(*this, WindowDescription::form1());
    findControls();
    connectControls();

    Form_Load();
    focusFirstInTabOrder(*this, WindowDescription::form1());
    placeOnScreen();
}

Form1::~Form1() = default;

void Form1::findControls() {
    Frame1 = describedControl<QGroupBox>(*this, "Frame1");
    Health = describedControl<QSlider>(*this, "Health");
    Frame2 = describedControl<QGroupBox>(*this, "Frame2");
    for (int i = 0; i < kInventorySlots; ++i) {
        Slot1[i] = describedControl<QComboBox>(*this, "Slot1", i);
        Value1[i] = describedControl<QLineEdit>(*this, "Value1", i);
    }
    Frame3 = describedControl<QGroupBox>(*this, "Frame3");
    LoadBut = describedControl<QPushButton>(*this, "LoadBut");
    MaxBut = describedControl<QPushButton>(*this, "MaxBut");
    UndoBut = describedControl<QPushButton>(*this, "UndoBut");
    SaveBut = describedControl<QPushButton>(*this, "SaveBut");
    AboutBut = describedControl<QPushButton>(*this, "AboutBut");
    ChestBut = describedControl<QPushButton>(*this, "ChestBut");
}

void Form1::connectControls() {
    const auto onClick = [this](QPushButton* button, void (Form1::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            checkCountBeforeAction();
            (this->*handler)();
        });
    };
    onClick(LoadBut, &Form1::LoadBut_Click);
    onClick(MaxBut, &Form1::MaxBut_Click);
    onClick(UndoBut, &Form1::UndoBut_Click);
    onClick(SaveBut, &Form1::SaveBut_Click);
    onClick(AboutBut, &Form1::AboutBut_Click);
    onClick(ChestBut, &Form1::ChestBut_Click);
    connect(Health, &QSlider::valueChanged, this, &Form1::Health_Change);
    for (int i = 0; i < kInventorySlots; ++i) {
        // activated comes from the user alone, never from a selection set
        // in code.
        connect(Slot1[i], &QComboBox::activated, this, [this, i] { Slot1_Click(i); });
        connect(Value1[i], &QLineEdit::textEdited, this, [this, i] { Value1_Change(i); });
        Value1[i]->installEventFilter(this);
    }
}

// The client area goes to the centre; move() would place the frame's corner,
// whose size is not known before the window is first shown.
void Form1::placeOnScreen() {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (losesInputFocus(*watched, *event)) {
        for (int i = 0; i < kInventorySlots; ++i)
            if (watched == Value1[i]) Value1_LostFocus(i);
    }
    return QWidget::eventFilter(watched, event);
}

// A click by mouse or keyboard takes the focus from a count field before
// the button acts, and the field's check runs then. A press that leaves the
// focus where it is (a screen reader's, a click from code) runs it here.
void Form1::checkCountBeforeAction() {
    for (int i = 0; i < kInventorySlots; ++i)
        if (focusWidget() == Value1[i]) Value1_LostFocus(i);
}

void Form1::Form_Load() {
    editor_.Form_Load();
    showState();
}

void Form1::LoadBut_Click() {
    editor_.LoadBut_Click();
    showState();
}

void Form1::MaxBut_Click() {
    editor_.MaxBut_Click();
    showState();
}

void Form1::UndoBut_Click() {
    editor_.UndoBut_Click();
    showState();
}

void Form1::SaveBut_Click() {
    editor_.SaveBut_Click();
    showState();
}

void Form1::AboutBut_Click() {
    editor_.AboutBut_Click();
    showState();
}

std::unique_ptr<Form2> Form1::createChestWindow() {
    auto chest = std::make_unique<Form2>(editor_, this);
    connect(chest.get(), &QDialog::finished, this, &Form1::showState);
    // The chest window's load has disabled this window.
    showState();
    return chest;
}

void Form1::ChestBut_Click() {
    const std::unique_ptr<Form2> chest = createChestWindow();
    chest->exec();
    activateAfterModal(this);
    // Disabling this window took the focus from the button; give it back.
    ChestBut->setFocus();
}

void Form1::Slot1_Click(int Index) {
    editor_.setSlotItem(Index, Slot1[Index]->currentIndex());
    showState();
}

void Form1::Value1_Change(int Index) {
    editor_.setCountText(Index, Value1[Index]->text().toStdString());
    showState();
}

void Form1::Value1_LostFocus(int Index) {
    editor_.Value1_LostFocus(Index);
    showState();
}

void Form1::Health_Change(int value) {
    editor_.setHealthValue(value);
    showState();
}

void Form1::showState() {
    const Form1State& state = editor_.form();
    // The result is told once the controls show it.
    const std::string result = editor_.takeResult();
    const auto tellResult = qScopeGuard([this, &result] {
        if (!result.empty()) announce(*this, QString::fromStdString(result));
    });
    // The chest window disables the window's content, not the window, which
    // would disable the chest window with it.
    for (QGroupBox* frame : {Frame1, Frame2, Frame3}) frame->setEnabled(state.enabled);

    {
        const QSignalBlocker blocker(Health);
        Health->setMaximum(state.Health.maximum);
        // A health above the top stays in the editor; the slider bounds the
        // value it is given and so draws it at the top.
        Health->setValue(state.Health.value);
        Health->setEnabled(state.Health.enabled);
    }

    for (int i = 0; i < kInventorySlots; ++i) {
        const InventoryRow& row = editor_.row(i);
        const QSignalBlocker listBlocker(Slot1[i]);
        const QSignalBlocker fieldBlocker(Value1[i]);
        showItemList(*Slot1[i], row.entries, row.item);
        enableRowControl(*Slot1[i], row.enabled);
        showCountText(*Value1[i], row.countText);
        enableRowControl(*Value1[i], row.countEnabled);
    }

    MaxBut->setEnabled(state.maxButEnabled);
    UndoBut->setEnabled(state.undoButEnabled);
    SaveBut->setEnabled(state.saveButEnabled);
    ChestBut->setEnabled(state.chestButEnabled);
}
