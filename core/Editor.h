// The main window's operations on the editor state: start-up, the inventory
// row rule and count check, Load, Save, Maximize, Undo and the About text.
// The window forwards each control event to one of these and then draws the
// state; it holds no rule of its own.
#pragma once

#include <string>
#include <utility>

#include "Dialogs.h"
#include "EditorState.h"
#include "FileAccess.h"
#include "SaveFileIo.h"

class Editor {
public:
    Editor(Dialogs& dialogs, FileAccess& files) : dialogs_(dialogs), files_(files) {}

    const Module1& module() const { return module_; }
    Module1& module() { return module_; }
    const Form1State& form() const { return form_; }
    const InventoryRow& row(int index) const { return form_.rows[index]; }

    void Form_Load();
    void PreDefinitions();
    void Loaded();

    // Sets row Index's item, by the user's choice or by an operation. The row
    // rule runs at once when the code changes; choosing the code the row
    // already holds is no change.
    void setSlotItem(int Index, int code);
    void Slot1_Click(int Index);
    void ValueCheck(int Active);
    void Value1_LostFocus(int Index) { ValueCheck(Index); }

    // What the user types into a count field, and where the user puts the
    // health slider.
    void setCountText(int Index, std::string text);
    void setHealthValue(int value);

    void LoadBut_Click();
    void SaveBut_Click();
    void MaxBut_Click();
    void UndoBut_Click();
    void AboutBut_Click();
    std::string aboutText() const;

    // What screen readers are told of the last operation's result, taken
    // once; empty when there is nothing to tell.
    std::string takeResult() { return std::exchange(result_, std::string()); }

    // The chest window disables the main window while it is open.
    void setEnabled(bool enabled) { form_.enabled = enabled; }

private:
    void showError(const std::string& text);
    bool accepted(const std::string& path, const SaveFileRead& read);
    void takeLoadedFile(const std::string& path, const KnownFile& file);
    void showLoadedInventory(const SaveFields& fields);
    void showCharacter();

    Dialogs& dialogs_;
    FileAccess& files_;
    Module1 module_;
    Form1State form_;
    // What the editor last knew of the file GameFile names, so that a Save
    // writes into that file alone and only as long as it holds what was
    // loaded or last saved.
    KnownFile gameFileKnown_;
    std::string result_;
};
