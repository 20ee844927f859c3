/*
 * Keeps eight rows in step with the module's chest arrays, whose slots count from 1. A changed
 * item runs from setRowItem through CheckIfValue into the arrays at once, whereas a typed count
 * waits in its row until ValueCheck stores it. Paging doesn't call ValueCheck and overwrites the
 * row texts, so a typed count must be checked before the page moves.
 */
#include "ChestPage.h"

#include "CountField.h"
#include "CountText.h"
#include "Messages.h"

void ChestPage::Form_Load() {
    editor_.setEnabled(false);
    PageBase = kFirstPageBase;
    PreDefinitions();
    ShowItems();
}

void ChestPage::Form_Unload() {
    for (int k = 0; k < kChestRows; ++k) ValueCheck(k);
    editor_.setEnabled(true);
}

// Appends to the entries, so a second run on the same object would list each item twice. Slot k +
// 1 equals slotOf(k) only while PageBase is 1.
void ChestPage::PreDefinitions() {
    for (int code = 0; code < kCatalogueSize; ++code)
        for (auto& row : rows_) row.entries.push_back(module_.ItemName[code]);
    for (int k = 0; k < kChestRows; ++k) setRowItem(k, module_.ChestItem[k + 1]);
}

// PageBase must already be the new one. setRowItem does nothing when the code is unchanged, so
// showCount runs regardless to fetch the new slot's count.
void ChestPage::ShowItems() {
    for (int k = 0; k < kChestRows; ++k) {
        const int slot = slotOf(k);
        setRowItem(k, module_.ChestItem[slot]);
        rows_[k].caption = rowCaption(slot);
        showCount(k, rows_[k].item);
    }
}

// Sets the count field by the row's code, showing the slot's stored count
// for an item that takes one and for an unknown code.
void ChestPage::showCount(int k, int code) {
    auto& row = rows_[k];
    std::string stored = renderCount(module_.ChestValue[slotOf(k)]);
    if (!isCatalogueItem(code)) {
        row.countText = std::move(stored);
        row.countEnabled = false;
        return;
    }
    CountField field = countFieldFor(code, std::move(stored));
    row.countText = std::move(field.text);
    row.countEnabled = field.enabled;
}

void ChestPage::setRowItem(int k, int code) {
    if (rows_[k].item == code) return;
    rows_[k].item = code;
    CheckIfValue(k);
}

// Starts from the slot's stored count, so a newly chosen item that takes a count inherits the old
// one, raised if too low, and an unchecked typed count is dropped.
void ChestPage::CheckIfValue(int Active) {
    auto& row = rows_[Active];
    const int code = row.item;
    const int slot = slotOf(Active);
    showCount(Active, code);
    // A code beyond the catalogue came from the file: the slot keeps its
    // stored code and count.
    if (!isCatalogueItem(code)) return;
    if (TakesCount(code)) row.countText = atLeastLowest(std::move(row.countText));
    module_.ChestItem[slot] = static_cast<std::uint8_t>(code);
    module_.ChestValue[slot] = storeCount(parseCount(row.countText));
}

void ChestPage::ValueCheck(int Active) {
    auto& row = rows_[Active];
    if (!isCatalogueItem(row.item)) return;
    checkCount(row.countText, row.caption, result_);
    module_.ChestValue[slotOf(Active)] = storeCount(parseCount(row.countText));
}

std::string ChestPage::pageName() const {
    return Messages::chestPageName(PageBase, PageBase + kChestRows - 1);
}

// From base 1 the next is 9. At the last page this button is disabled and can't keep the focus, so
// the other is asked to take it.
void ChestPage::NextBut_Click() {
    if (PageBase >= kLastPageBase) return;
    PageBase += kChestRows;
    ShowItems();
    if (PageBase > kFirstPageBase) prevEnabled_ = true;
    if (PageBase >= kLastPageBase) {
        nextEnabled_ = false;
        focusRequest_ = ChestFocus::PrevBut;
    }
}

void ChestPage::PrevBut_Click() {
    if (PageBase <= kFirstPageBase) return;
    PageBase -= kChestRows;
    ShowItems();
    if (PageBase < kLastPageBase) nextEnabled_ = true;
    if (PageBase <= kFirstPageBase) {
        prevEnabled_ = false;
        focusRequest_ = ChestFocus::NextBut;
    }
}

ChestFocus ChestPage::takeFocusRequest() {
    const ChestFocus request = focusRequest_;
    focusRequest_ = ChestFocus::None;
    return request;
}
