#include "Form1.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include "ControlEvents.h"
#include "Form2.h"
#include "RowDrawing.h"
#include "Twips.h"

// Outside any namespace, as Q_INIT_RESOURCE requires: the icon lives in this
// static library, whose resource object the linker would otherwise drop.
static void loadIconResource() { Q_INIT_RESOURCE(quorvane); }

namespace {

using SaveFileLayout::kInventorySlots;

// Sizes and positions in twips, as the window was drawn.
constexpr int kClientWidth = 5160;
constexpr int kClientHeight = 6690;
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 4935;
constexpr int kLabelHeight = 255;
constexpr int kRowPitch = 480;
constexpr int kListTop = 360;
constexpr int kRowLabelTop = 480;
constexpr std::array<int, kInventorySlots> kRowLabelWidth{615, 615, 495, 495, 495, 495, 495, 495};
constexpr int kButtonTop = 240;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 255;

// The row labels carry the names they were drawn with.
constexpr std::array<const char*, kInventorySlots> kRowLabelNames{"Label3", "Label5", "Label6",  "Label7",
                                                                  "Label8", "Label9", "Label10", "Label11"};

// A caption stands at the top of its box, level with the text of the list
// beside it.
constexpr Qt::Alignment kCaptionAlignment = Qt::AlignLeft | Qt::AlignTop;

QString indexedName(const char* name, int index) { return QStringLiteral("%1_%2").arg(name).arg(index); }

}  // namespace

Form1::Form1(Dialogs& dialogs, FileAccess& files, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      editor_(dialogs, files) {
    loadIconResource();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvane V2.0 "));
    setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.svg")));
    setFixedSize(twipsSize(*this, kClientWidth, kClientHeight));

    createHealthFrame();
    createInventoryFrame();
    createButtonFrame();
    connectControls();
    setFocusOrder();

    Form_Load();
    LoadBut->setFocus();
    placeOnScreen();
}

Form1::~Form1() = default;

void Form1::createHealthFrame() {
    Frame1 = new QGroupBox(QStringLiteral("Health"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeInTwips(*Frame1, kFrameLeft, 120, kFrameWidth, 975);

    Health = new QSlider(Qt::Horizontal, Frame1);
    Health->setObjectName(QStringLiteral("Health"));
    Health->setToolTip(QStringLiteral("Controls Your Health"));
    Health->setFocusPolicy(Qt::StrongFocus);
    Health->setPageStep(10);
    placeInTwips(*Health, 120, 240, 4695, 375);

    const auto addLabel = [this](const char* name, const char* caption, int left, int width) {
        auto* label = new QLabel(QString::fromLatin1(caption), Frame1);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(kCaptionAlignment);
        placeInTwips(*label, left, 600, width, kLabelHeight);
        return label;
    };
    Label1 = addLabel("Label1", "Danger", 120, 615);
    Label4 = addLabel("Label4", "Caution", 2160, 615);
    Label2 = addLabel("Label2", "Fine", 4440, 375);
}

void Form1::createInventoryFrame() {
    Frame2 = new QGroupBox(QStringLiteral("Inventory"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeInTwips(*Frame2, kFrameLeft, 1200, kFrameWidth, 4335);

    for (int i = 0; i < kInventorySlots; ++i) {
        const int pitch = kRowPitch * i;
        const std::string caption = rowCaption(i + 1);

        rowLabels[i] = new QLabel(QString::fromStdString(caption), Frame2);
        rowLabels[i]->setObjectName(QString::fromLatin1(kRowLabelNames[i]));
        rowLabels[i]->setAlignment(kCaptionAlignment);
        placeInTwips(*rowLabels[i], 120, kRowLabelTop + pitch, kRowLabelWidth[i], kLabelHeight);

        Slot1[i] = new QComboBox(Frame2);
        Slot1[i]->setObjectName(indexedName("Slot1", i));
        Slot1[i]->setEnabled(false);
        placeInTwips(*Slot1[i], 720, kListTop + pitch, 3495, 315);

        Value1[i] = new QLineEdit(QStringLiteral("1"), Frame2);
        Value1[i]->setObjectName(indexedName("Value1", i));
        Value1[i]->setMaxLength(3);
        Value1[i]->setEnabled(false);
        placeInTwips(*Value1[i], 4320, kListTop + pitch, 375, 285);

        nameRowForScreenReaders(*Slot1[i], *Value1[i], caption);
    }
}

QPushButton* Form1::createButton(const char* name, const char* caption, int left, int top, int width) {
    auto* button = new QPushButton(QString::fromLatin1(caption), Frame3);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    placeInTwips(*button, left, top, width, kButtonHeight);
    return button;
}

void Form1::createButtonFrame() {
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    placeInTwips(*Frame3, kFrameLeft, 5520, kFrameWidth, 975);

    LoadBut = createButton("LoadBut", "Load", 120, kButtonTop, kButtonWidth);
    MaxBut = createButton("MaxBut", "Maximize", 1080, kButtonTop, kButtonWidth);
    UndoBut = createButton("UndoBut", "Undo", 2040, kButtonTop, kButtonWidth);
    SaveBut = createButton("SaveBut", "Save", 3000, kButtonTop, kButtonWidth);
    AboutBut = createButton("AboutBut", "About", 3960, kButtonTop, kButtonWidth);
    ChestBut = createButton("ChestBut", "Items in chest", 120, 600, 4695);
    for (QPushButton* button : {MaxBut, UndoBut, SaveBut, ChestBut}) button->setEnabled(false);
}

void Form1::connectControls() {
    connect(LoadBut, &QPushButton::clicked, this, &Form1::LoadBut_Click);
    connect(MaxBut, &QPushButton::clicked, this, &Form1::MaxBut_Click);
    connect(UndoBut, &QPushButton::clicked, this, &Form1::UndoBut_Click);
    connect(SaveBut, &QPushButton::clicked, this, &Form1::SaveBut_Click);
    connect(AboutBut, &QPushButton::clicked, this, &Form1::AboutBut_Click);
    connect(ChestBut, &QPushButton::clicked, this, &Form1::ChestBut_Click);
    connect(Health, &QSlider::valueChanged, this, &Form1::Health_Change);
    for (int i = 0; i < kInventorySlots; ++i) {
        // activated comes from the user alone, never from a selection set
        // in code.
        connect(Slot1[i], &QComboBox::activated, this, [this, i] { Slot1_Click(i); });
        connect(Value1[i], &QLineEdit::textEdited, this, [this, i] { Value1_Change(i); });
        Value1[i]->installEventFilter(this);
    }
}

void Form1::setFocusOrder() {
    std::vector<QWidget*> order{LoadBut, Health};
    for (int i = 0; i < kInventorySlots; ++i) {
        order.push_back(Slot1[i]);
        order.push_back(Value1[i]);
    }
    order.insert(order.end(), {ChestBut, MaxBut, UndoBut, AboutBut, SaveBut});
    for (std::size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1], order[k]);
}

// The client area goes to the centre; move() would place the frame's corner,
// whose size is not known before the window is first shown.
void Form1::placeOnScreen() {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (losesInputFocus(*event)) {
        for (int i = 0; i < kInventorySlots; ++i)
            if (watched == Value1[i]) Value1_LostFocus(i);
    }
    return QWidget::eventFilter(watched, event);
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
        Slot1[i]->setEnabled(row.enabled);
        showCountText(*Value1[i], row.countText);
        Value1[i]->setEnabled(row.countEnabled);
    }

    MaxBut->setEnabled(state.maxButEnabled);
    UndoBut->setEnabled(state.undoButEnabled);
    SaveBut->setEnabled(state.saveButEnabled);
    ChestBut->setEnabled(state.chestButEnabled);
}
