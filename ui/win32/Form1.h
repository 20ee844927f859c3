// The main window: the health slider, the eight inventory rows and the
// command buttons. Each control event is one call into the Editor; the
// window then draws the Editor's state and decides nothing itself.
#pragma once

#include <array>
#include <memory>

#include "DescribedWindow.h"
#include "Editor.h"

class Form2;

class Form1 : public DescribedWindow {
public:
    // Runs the load handler and creates the window in the state it gives;
    // the window is shown by show(), centred on the work area of its
    // monitor.
    Form1(Dialogs& dialogs, FileAccess& files);
    ~Form1() override;

    Editor& editor() { return editor_; }
    void show();
    // What the window needs only once it has been drawn and the program
    // waits for the user: the slider's tooltip.
    void afterFirstFrame();

    // Creates the chest window over this one, loaded and shown but without
    // its modal loop; "Items in chest" runs the loop.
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
    void Health_Change();

    // Draws the Editor's state.
    void showState();

private:
    void findControls();
    void showIcon();
    void pressButton(HWND button);
    void checkCountBeforeAction();
    int rowOf(const std::array<HWND, SaveFileLayout::kInventorySlots>& controls, HWND control) const;

    std::string startText(const WindowDescription::ControlDescription& control) const override;
    void onCommand(int id, int code, HWND control) override;
    void onClose() override;
    void onHorizontalScroll(HWND control) override;
    void onDrawItem(const DRAWITEMSTRUCT& item) override;
    void onDpiChanged(int dpi, const RECT& suggested) override;

    Editor editor_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;

    HWND Health = nullptr;
    // The slider's position as the last drawing of the state left it.
    int healthShown_ = -1;
    std::array<HWND, SaveFileLayout::kInventorySlots> Slot1{};
    std::array<HWND, SaveFileLayout::kInventorySlots> Value1{};
    HWND LoadBut = nullptr;
    HWND MaxBut = nullptr;
    HWND UndoBut = nullptr;
    HWND SaveBut = nullptr;
    HWND AboutBut = nullptr;
    HWND ChestBut = nullptr;
};
