#include "Form2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "ControlEvents.h"
#include "RowDrawing.h"
#include "Twips.h"

namespace {

// Sizes and positions in twips, as the window was drawn. The first row's
// list belongs to Frame1 and its count field to Frame2, the other rows'
// count fields to the window itself; in the window they form one grid.
constexpr int kClientWidth = 5340;
constexpr int kClientHeight = 5265;
constexpr int kFrameWidth = 4935;
constexpr int kRowPitch = 480;
constexpr int kListWidth = 3495;
constexpr int kListHeight = 315;
constexpr int kFieldWidth = 375;
constexpr int kFieldHeight = 285;
constexpr int kButtonWidth = 2295;
constexpr int kButtonHeight = 255;

QString indexedName(const char* name, int index) { return QStringLiteral("%1_%2").arg(name).arg(index); }

}  // namespace

Form2::Form2(Editor& editor, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      page_(editor) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Quorvane V2.0 (Chest)"));
    setFixedSize(twipsSize(*this, kClientWidth, kClientHeight));
    // Centred on the main window's client area; the toolkit's own placement
    // of dialogs depends on the window manager.
    if (owner) setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), owner->geometry()));

    createFrames();
    createRows();
    createButtons();
    connectControls();
    setFocusOrder();

    Form_Load();
}

void Form2::createFrames() {
    Frame1 = new QGroupBox(QStringLiteral("Chest"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeInTwips(*Frame1, 120, 120, 5175, 5055);

    Frame2 = new QGroupBox(QStringLiteral("Items"), Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeInTwips(*Frame2, 120, 240, kFrameWidth, 4095);

    Frame3 = new QGroupBox(Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    placeInTwips(*Frame3, 120, 4320, kFrameWidth, 615);
}

void Form2::createRows() {
    for (int k = 0; k < kChestRows; ++k) {
        const int pitch = kRowPitch * k;

        ItemL[k] = new QLabel(QStringLiteral("Item 1"), Frame2);
        ItemL[k]->setObjectName(indexedName("ItemL", k));
        // Level with the text of the list beside it.
        ItemL[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        placeInTwips(*ItemL[k], 120, 360 + pitch, 615, 255);

        ChestItemL[k] = new QComboBox(k == 0 ? Frame1 : Frame2);
        ChestItemL[k]->setObjectName(indexedName("ChestItemL", k));
        if (k == 0)
            placeInTwips(*ChestItemL[k], 960, 480, kListWidth, kListHeight);
        else
            placeInTwips(*ChestItemL[k], 840, 240 + pitch, kListWidth, kListHeight);

        // Created after the frames, so the fields of the window lie above them.
        ChestValueL[k] = new QLineEdit(QStringLiteral("1"), k == 0 ? static_cast<QWidget*>(Frame2) : this);
        ChestValueL[k]->setObjectName(indexedName("ChestValueL", k));
        ChestValueL[k]->setMaxLength(3);
        if (k == 0)
            placeInTwips(*ChestValueL[k], 4440, 240, kFieldWidth, kFieldHeight);
        else
            placeInTwips(*ChestValueL[k], 4680, 600 + pitch, kFieldWidth, kFieldHeight);
    }
}

void Form2::createButtons() {
    const auto addButton = [this](const char* name, const char* caption, int left) {
        auto* button = new QPushButton(QString::fromLatin1(caption), Frame3);
        button->setObjectName(QString::fromLatin1(name));
        // A dialog's buttons would otherwise take Enter as their click.
        button->setAutoDefault(false);
        button->setDefault(false);
        placeInTwips(*button, left, 240, kButtonWidth, kButtonHeight);
        return button;
    };
    PrevBut = addButton("PrevBut", "Previous", 120);
    NextBut = addButton("NextBut", "Next", 2520);
    PrevBut->setEnabled(false);
}

void Form2::connectControls() {
    for (int k = 0; k < kChestRows; ++k) {
        // activated comes from the user alone, never from a selection set
        // in code.
        connect(ChestItemL[k], &QComboBox::activated, this, [this, k] { ChestItemL_Click(k); });
        connect(ChestValueL[k], &QLineEdit::textEdited, this, [this, k] { ChestValueL_Change(k); });
        ChestItemL[k]->installEventFilter(this);
        ChestValueL[k]->installEventFilter(this);
    }
    connect(NextBut, &QPushButton::clicked, this, &Form2::NextBut_Click);
    connect(PrevBut, &QPushButton::clicked, this, &Form2::PrevBut_Click);
    NextBut->installEventFilter(this);
    PrevBut->installEventFilter(this);
}

void Form2::setFocusOrder() {
    QWidget* previous = nullptr;
    for (int k = 0; k < kChestRows; ++k) {
        for (QWidget* control :
             {static_cast<QWidget*>(ChestItemL[k]), static_cast<QWidget*>(ChestValueL[k])}) {
            if (previous) setTabOrder(previous, control);
            previous = control;
        }
    }
    setTabOrder(previous, PrevBut);
    setTabOrder(PrevBut, NextBut);
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    // After the commit nothing reaches the page any more; the fields lose
    // the focus as the window hides.
    if (unloaded_) return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const int keyAscii = keyAsciiOf(static_cast<const QKeyEvent&>(*event));
        for (int k = 0; k < kChestRows; ++k) {
            if (watched == ChestItemL[k]) ChestItemL_KeyPress(k, keyAscii);
            if (watched == ChestValueL[k]) ChestValueL_KeyPress(k, keyAscii);
        }
        if (watched == NextBut) NextBut_KeyPress(keyAscii);
        if (watched == PrevBut) PrevBut_KeyPress(keyAscii);
        // Escape has closed the window; the control needs it no more.
        if (unloaded_) return true;
    } else if (losesInputFocus(*event)) {
        for (int k = 0; k < kChestRows; ++k)
            if (watched == ChestValueL[k]) ChestValueL_LostFocus(k);
    }
    return QDialog::eventFilter(watched, event);
}

void Form2::done(int result) {
    if (!unloaded_) Form_Unload();
    QDialog::done(result);
}

void Form2::closeOnEscape(int KeyAscii) {
    if (KeyAscii == kEscapeKeyAscii) close();
}

void Form2::ChestItemL_Click(int Index) {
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
    page_.ValueCheck(Index);
    showState();
}

void Form2::Form_Load() {
    page_.Form_Load();
    showState();
    ChestItemL[0]->setFocus();
}

void Form2::Form_Unload() {
    unloaded_ = true;
    page_.Form_Unload();
    showState();
}

void Form2::NextBut_Click() {
    page_.NextBut_Click();
    showState();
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
    for (int k = 0; k < kChestRows; ++k) {
        const ChestRow& row = page_.row(k);
        const QSignalBlocker listBlocker(ChestItemL[k]);
        const QSignalBlocker fieldBlocker(ChestValueL[k]);
        showItemList(*ChestItemL[k], row.entries, row.item);
        showCountText(*ChestValueL[k], row.countText);
        ChestValueL[k]->setEnabled(row.countEnabled);
        ItemL[k]->setText(QString::fromStdString(row.caption));
        nameRowForScreenReaders(*ChestItemL[k], *ChestValueL[k], row.caption);
    }
    PrevBut->setEnabled(page_.prevEnabled());
    NextBut->setEnabled(page_.nextEnabled());
}
