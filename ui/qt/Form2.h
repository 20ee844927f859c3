// The chest window: eight rows of the chest page with Previous and Next,
// modal over the main window. Each control event is one call into the
// ChestPage it owns; the window then draws the page. Closing it by any
// means commits the page on display once and enables the main window.
#pragma once

#include <QDialog>
#include <array>

#include "ChestPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Form2 : public QDialog {
    Q_OBJECT

public:
    Form2(Editor& editor, QWidget* owner);

    const ChestPage& page() const { return page_; }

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

    // Every way of closing ends here: Escape, the title bar, reject().
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findControls();
    void connectControls();
    void checkCountBeforeAction();
    void closeOnEscape(int KeyAscii);
    void moveFocusAsAsked();
    void showState();

    ChestPage page_;
    bool unloaded_ = false;

    std::array<QLabel*, kChestRows> ItemL{};
    std::array<QComboBox*, kChestRows> ChestItemL{};
    std::array<QLineEdit*, kChestRows> ChestValueL{};
    QPushButton* PrevBut = nullptr;
    QPushButton* NextBut = nullptr;
};
