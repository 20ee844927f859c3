// The chest window: eight rows of the chest page with Previous and Next,
// modal over the main window. Each control event is one call into the
// ChestPage it owns; the window then draws the page. Closing it by any
// means commits the page on display once and enables the main window again
// before the window is destroyed, so that the main window takes the
// activation back.
#pragma once

#include <array>
#include <functional>

#include "ChestPage.h"
#include "DescribedWindow.h"

class Form2 : public DescribedWindow {
public:
    // Runs its load handler (which disables the owner), creates the window
    // in the state it gives and shows it centred on the owner. ownerChanged
    // draws the owner again after its state changed.
    Form2(Editor& editor, HWND owner, std::function<void()> ownerChanged);
    // Destroying a window that is still open closes it as any closing does.
    ~Form2() override;

    const ChestPage& page() const { return page_; }

    // The modal loop: returns when the window has closed. A WM_QUIT that
    // arrives meanwhile closes the window and is posted again for the loop
    // of the main window.
    void runModal();
    // Closes the window as its title bar's close button does.
    void close();

    void ChestItemL_Click(int Index);
    void ChestItemL_KeyPress(int Index, int KeyAscii);
    void ChestValueL_Change(int Index);
    void ChestValueL_KeyPress(int Index, int KeyAscii);
    void ChestValueL_LostFocus(int Index);
    void Form_Load();
    void Form_Unload();
    void NextBut_Click();
    void NextBut_KeyPress(int KeyAscii);
    void PrevBut_Click();
    void PrevBut_KeyPress(int KeyAscii);

private:
    void findControls();
    void closeOnEscape(int KeyAscii);
    void checkCountBeforeAction();
    void moveFocusAsAsked();
    void showState();
    void nameRows();
    int rowOf(const std::array<HWND, kChestRows>& controls, HWND control) const;

    std::string startText(const WindowDescription::ControlDescription& control) const override;
    void onCommand(int id, int code, HWND control) override;
    void onClose() override;
    void onDrawItem(const DRAWITEMSTRUCT& item) override;

    ChestPage page_;
    HWND owner_;
    std::function<void()> ownerChanged_;
    bool unloaded_ = false;

    std::array<HWND, kChestRows> ItemL{};
    std::array<HWND, kChestRows> ChestItemL{};
    std::array<HWND, kChestRows> ChestValueL{};
    HWND PrevBut = nullptr;
    HWND NextBut = nullptr;
};
