#include "Form2.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "Announcement.h"
#include "ControlEvents.h"
#include "DescribedWindow.h"
#include "RowDrawing.h"

Form2::Form2(Editor& editor, QWidget* owner)
    : QDialog(owner, windowFlagsOf(WindowDescription::form2())), page_(editor) {
    buildWindow(*this, WindowDescription::form2());
    // Centred on the main window's client area; the toolkit's own placement
    // of dialogs depends on the window manager.
    if (owner) setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), owner->geometry()));
    findControls();
    connectControls();

    // Comes last, because showState writes through the pointers that findControls fills.
    Form_Load();
}

void Form2::findControls() {
    for (int k = 0; k < kChestRows; ++k) {
        ItemL[k] = describedControl<QLabel>(*this, "ItemL", k);
        ChestItemL[k] = describedControl<QComboBox>(*this, "ChestItemL", k);
        ChestValueL[k] = describedControl<QLineEdit>(*this, "ChestValueL", k);
    }
    PrevBut = describedControl<QPushButton>(*this, "PrevBut");
    NextBut = describedControl<QPushButton>(*this, "NextBut");
}

void Form2::connectControls() {
    for (int k = 0; k < kChestRows; ++k) {
        // activated comes from the user alone, never from a selection set
        // in code.
        connect(ChestItemL[k], &QComboBox::activated, this, [this, k] { ChestItemL_Click(k); });
        // textEdited, unlike textChanged, stays silent when setText is called, so a redraw is not
        // taken for typing.
        connect(ChestValueL[k], &QLineEdit::textEdited, this, [this, k] { ChestValueL_Change(k); });
        // Key presses go to the control that has the focus, so the window sees them only by
        // watching each control.
        ChestItemL[k]->installEventFilter(this);
        ChestValueL[k]->installEventFilter(this);
    }
    connect(NextBut, &QPushButton::clicked, this, [this] {
        checkCountBeforeAction();
        NextBut_Click();
    });
    connect(PrevBut, &QPushButton::clicked, this, [this] {
        checkCountBeforeAction();
        PrevBut_Click();
    });
    NextBut->installEventFilter(this);
    PrevBut->installEventFilter(this);
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    // After the commit nothing reaches the page any more; the fields lose
    // the focus as the window hides.
    if (unloaded_) return QDialog::eventFilter(watched, event);

    // Escape closes the window from any of its controls, also with a
    // modifier held, which the dialog's own Escape passes over; the control
    // needs it no more.
    if (event->type() == QEvent::KeyPress && static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (losesInputFocus(*watched, *event)) {
        for (int k = 0; k < kChestRows; ++k)
            if (watched == ChestValueL[k]) ChestValueL_LostFocus(k);
    }
    return QDialog::eventFilter(watched, event);
}

void Form2::done(int result) {
    // The guard keeps a second call from committing again. The commit comes before QDialog::done,
    // which hides the window and ends exec().
    if (!unloaded_) Form_Unload();
    QDialog::done(result);
}

// As in the main window: a press that leaves the focus in a count field
// runs the field's check before the page changes under it.
void Form2::checkCountBeforeAction() {
    for (int k = 0; k < kChestRows; ++k)
        if (focusWidget() == ChestValueL[k]) ChestValueL_LostFocus(k);
}

void Form2::closeOnEscape(int KeyAscii) {
    // On a visible dialog close() runs through reject() to done(), so the page is already
    // committed when this returns and eventFilter finds unloaded_ set.
    if (KeyAscii == kEscapeKeyAscii) close();
}

void Form2::ChestItemL_Click(int Index) {
    // The position in the list is the item code. activated follows a choice of an existing entry,
    // so the index is not -1 here.
    page_.setRowItem(Index, ChestItemL[Index]->currentIndex());
    showState();
}

void Form2::ChestItemL_KeyPress(int, int KeyAscii) { closeOnEscape(KeyAscii); }

void Form2::ChestValueL_Change(int Index) {
    page_.setCountText(Index, ChestValueL[Index]->text().toStdString());
    showState();
}

void Form2::ChestValueL_KeyPress(int, int KeyAscii) { closeOnEscape(KeyAscii); }

void Form2::ChestValueL_LostFocus(int Index) {
    // Told only of the field the player leaves, not of the rows a page turn
    // or the closing checks.
    page_.takeResult();
    page_.ValueCheck(Index);
    showState();
    const std::string held = page_.takeResult();
    if (!held.empty()) announce(*this, QString::fromStdString(held));
}

void Form2::Form_Load() {
    page_.Form_Load();
    showState();
    // Follows the drawing, because showState settles what is enabled and a disabled widget cannot
    // take the focus.
    focusFirstInTabOrder(*this, WindowDescription::form2());
}

void Form2::Form_Unload() {
    // Set before the commit and the redraw: disabling a focused field makes it lose the focus, and
    // that event must not start another count check.
    unloaded_ = true;
    page_.Form_Unload();
    showState();
}

void Form2::NextBut_Click() {
    page_.NextBut_Click();
    showState();
    // The redraw has to come first, since the button asked for may be disabled until showState
    // enables it.
    moveFocusAsAsked();
}

void Form2::NextBut_KeyPress(int KeyAscii) { closeOnEscape(KeyAscii); }

void Form2::PrevBut_Click() {
    page_.PrevBut_Click();
    showState();
    moveFocusAsAsked();
}

void Form2::PrevBut_KeyPress(int KeyAscii) { closeOnEscape(KeyAscii); }

void Form2::moveFocusAsAsked() {
    switch (page_.takeFocusRequest()) {
        case ChestFocus::PrevBut:
            PrevBut->setFocus();
            break;
        case ChestFocus::NextBut:
            NextBut->setFocus();
            break;
        case ChestFocus::None:
            break;
    }
}

void Form2::showState() {
    // A page turn leaves the focus on the button; its new description is
    // what a screen reader tells of it. It goes first: a screen reader
    // drops the events of a change that comes among the page's many others.
    const QString pageName = QString::fromStdString(page_.pageName());
    PrevBut->setAccessibleDescription(pageName);
    NextBut->setAccessibleDescription(pageName);
    for (int k = 0; k < kChestRows; ++k) {
        const ChestRow& row = page_.row(k);
        const QSignalBlocker listBlocker(ChestItemL[k]);
        const QSignalBlocker fieldBlocker(ChestValueL[k]);
        showItemList(*ChestItemL[k], row.entries, row.item);
        showCountText(*ChestValueL[k], row.countText);
        enableRowControl(*ChestValueL[k], row.countEnabled);
        ItemL[k]->setText(QString::fromStdString(row.caption));
        nameRowForScreenReaders(*ChestItemL[k], *ChestValueL[k], row.caption);
    }
    PrevBut->setEnabled(page_.prevEnabled());
    NextBut->setEnabled(page_.nextEnabled());
}
