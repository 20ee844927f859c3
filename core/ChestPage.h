// The chest window's page model: eight rows showing eight consecutive chest
// slots, the chest row rule and count check, paging by eight, and the commit
// of the page on display when the window closes. It edits the working chest
// in place; there is no private copy to cancel.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Editor.h"

inline constexpr int kChestRows = 8;
inline constexpr int kFirstPageBase = 1;
inline constexpr int kLastPageBase = SaveFileLayout::kChestSlots - kChestRows + 1;
// The character code of the Escape key, whose press in any of the window's
// controls closes it.
inline constexpr int kEscapeKeyAscii = 27;

struct ChestRow {
    std::vector<std::string> entries;  // position = item code
    // The selected code; a stored code of 76 or more stays here, shown as an
    // unknown item, until the user chooses an entry.
    int item = kNoSelection;
    std::string countText = "1";
    bool countEnabled = true;
    std::string caption = "Item 1";
};

// Where a page move asks the window to put the input focus.
enum class ChestFocus { None, PrevBut, NextBut };

class ChestPage {
public:
    explicit ChestPage(Editor& editor) : editor_(editor), module_(editor.module()) {}

    int PageBase = kFirstPageBase;

    const ChestRow& row(int k) const { return rows_[k]; }
    bool prevEnabled() const { return prevEnabled_; }
    bool nextEnabled() const { return nextEnabled_; }
    // The slots on display, as screen readers tell the page.
    std::string pageName() const;

    // Opening and closing, with the main window disabled in between.
    void Form_Load();
    void Form_Unload();

    void PreDefinitions();
    void ShowItems();
    void CheckIfValue(int Active);
    void ValueCheck(int Active);
    void NextBut_Click();
    void PrevBut_Click();

    // Sets row k's item, by the user's choice or by an operation; the chest
    // row rule runs at once when the code changes.
    void setRowItem(int k, int code);
    void setCountText(int k, std::string text) { rows_[k].countText = std::move(text); }

    // The focus move the last page change asked for, once.
    ChestFocus takeFocusRequest();
    // What screen readers are told of a count held to its limits, taken
    // once; empty when there is nothing to tell.
    std::string takeResult() { return std::exchange(result_, std::string()); }

private:
    int slotOf(int k) const { return PageBase + k; }
    void showCount(int k, int code);

    Editor& editor_;
    Module1& module_;
    std::array<ChestRow, kChestRows> rows_{};
    bool prevEnabled_ = false;
    bool nextEnabled_ = true;
    ChestFocus focusRequest_ = ChestFocus::None;
    std::string result_;
};
