// The main window: the health slider, the eight inventory rows and the
// command buttons. Each control event is one call into the Editor; the
// window then draws the Editor's state and decides nothing itself.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "Editor.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;
class Form2;

class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(Dialogs& dialogs, FileAccess& files, QWidget* parent = nullptr);
    ~Form1() override;

    Editor& editor() { return editor_; }

    // Creates the chest window over this one, already loaded; the window
    // draws itself again when the chest window closes. "Items in chest"
    // shows it modal with exec().
    std::unique_ptr<Form2> createChestWindow();

    void Form_Load();
    void LoadBut_Click();
    void MaxBut_Click();
    void UndoBut_Click();
    void SaveBut_Click();
    void ChestBut_Click();
    void AboutBut_Click();
    void Slot1_Click(int Index);
    void Value1_Change(int Index);
    void Value1_LostFocus(int Index);
    void Health_Change(int value);

    // Draws the Editor's state; signals are blocked meanwhile.
    void showState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findControls();
    void connectControls();
    void placeOnScreen();
    void checkCountBeforeAction();

    Editor editor_;

    QGroupBox* Frame1 = nullptr;
    QSlider* Health = nullptr;

    QGroupBox* Frame2 = nullptr;
    std::array<QComboBox*, SaveFileLayout::kInventorySlots> Slot1{};
    std::array<QLineEdit*, SaveFileLayout::kInventorySlots> Value1{};

    QGroupBox* Frame3 = nullptr;
    QPushButton* LoadBut = nullptr;
    QPushButton* MaxBut = nullptr;
    QPushButton* UndoBut = nullptr;
    QPushButton* SaveBut = nullptr;
    QPushButton* AboutBut = nullptr;
    QPushButton* ChestBut = nullptr;
};
