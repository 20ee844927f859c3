#include "Editor.h"

#include <vector>

#include "CountText.h"
#include "Messages.h"
#include "SaveFileIo.h"

using namespace SaveFileLayout;

void Editor::Form_Load() {
    ItemList(module_.ItemName);
    PreDefinitions();
}

void Editor::PreDefinitions() {
    for (int code = 0; code < kCatalogueSize; ++code)
        for (auto& row : form_.rows) row.entries.push_back(module_.ItemName[code]);
    for (int row = 0; row < kInventorySlots; ++row) {
        setSlotItem(row, kEmptyItem);
        form_.LoadedSlotItem[row] = 0;
        form_.LoadedSlotValue[row] = 0;
    }
    form_.LoadedHealth = 0;
    form_.HealthMax = kChrisHealthMax;
    module_.GameFile.clear();
}

void Editor::Loaded() {
    form_.Health.enabled = true;
    form_.maxButEnabled = true;
    form_.undoButEnabled = true;
    form_.saveButEnabled = true;
    form_.chestButEnabled = true;
    for (int row = 0; row < kInventorySlots; ++row)
        if (isSlotInUse(form_.Character, row)) form_.rows[row].enabled = true;
}

void Editor::setSlotItem(int Index, int code) {
    auto& row = form_.rows[Index];
    if (row.item == code) return;
    row.item = code;
    Slot1_Click(Index);
}

void Editor::Slot1_Click(int Index) {
    auto& row = form_.rows[Index];
    if (row.item == kEmptyItem) {
        row.countText = "0";
        row.countEnabled = false;
    } else if (TakesCount(row.item)) {
        if (parseCount(row.countText) < 1) row.countText = "1";
        row.countEnabled = true;
    } else {
        row.countText = "1";
        row.countEnabled = false;
    }
}

void Editor::ValueCheck(int Active) {
    auto& text = form_.rows[Active].countText;
    const double t = parseCount(text);
    if (t < kLowestCount) text = renderCount(kLowestCount);
    if (t > kTopCount) text = renderCount(kTopCount);
    if (t < kLowestCount || t > kTopCount)
        result_ = Messages::countHeld(rowCaption(Active + 1), t < kLowestCount ? kLowestCount : kTopCount);
}

void Editor::setCountText(int Index, std::string text) { form_.rows[Index].countText = std::move(text); }

void Editor::setHealthValue(int value) { form_.Health.value = value; }

void Editor::showError(const std::string& text) {
    dialogs_.ShowMessage(text, MessageButtons::Ok, std::nullopt);
}

void Editor::LoadBut_Click() {
    const auto chosen = dialogs_.ChooseFile(Messages::kOpenTitle, Messages::kOpenFilter, "");
    if (!chosen) return;
    const std::string& path = *chosen;

    auto read = readSaveFile(files_, path);
    // The first four bytes are kept once read, also when they are no
    // signature; a failed read leaves them as they were.
    if (read.outcome != ReadOutcome::Failed && read.signature) form_.FileMagic = *read.signature;
    if (read.outcome == ReadOutcome::NotASaveGame) {
        dialogs_.ShowMessage(Messages::kNotASaveGame, MessageButtons::Ok, std::nullopt);
        return;
    }
    if (read.outcome == ReadOutcome::Failed) {
        showError(Messages::couldNotRead(path, read.reason));
        return;
    }

    // Every read has succeeded; only now does the state change, in the
    // order in which the fields lie in the file.
    const SaveFields& fields = read.file.fields;
    module_.GameFile = path;
    gameFileKnown_ = read.file;
    form_.LoadedHealth = fields.health;
    form_.SaveNumber = fields.saveNumber;
    form_.Character = fields.character;

    for (int slot = 1; slot <= kChestSlots; ++slot) {
        module_.LoadedChestItem[slot] = module_.ChestItem[slot] = fields.chestItem(slot);
        module_.LoadedChestValue[slot] = module_.ChestValue[slot] = fields.chestValue(slot);
    }

    for (int row = 0; row < kInventorySlots; ++row) {
        if (!isSlotInUse(form_.Character, row)) continue;
        form_.LoadedSlotItem[row] = fields.inventoryItem(row);
        setSlotItem(row, form_.LoadedSlotItem[row]);
        form_.LoadedSlotValue[row] = fields.inventoryValue(row);
        form_.rows[row].countText = renderCount(form_.LoadedSlotValue[row]);
    }

    if (!isChris(form_.Character)) {
        for (int row = kChrisInventorySlots; row < kInventorySlots; ++row) {
            form_.rows[row].enabled = true;
            setSlotItem(row, form_.LoadedSlotItem[row]);
        }
    } else {
        for (int row = kChrisInventorySlots; row < kInventorySlots; ++row) {
            setSlotItem(row, kEmptyItem);
            form_.rows[row].countText = "0";
            form_.rows[row].enabled = false;
        }
    }
    form_.HealthMax = healthMax(form_.Character);
    form_.Health.maximum = form_.HealthMax;
    form_.Health.value = form_.LoadedHealth;

    Loaded();
    result_ = Messages::loadedGame(isChris(form_.Character), form_.SaveNumber);
}

void Editor::SaveBut_Click() {
    const std::string& path = module_.GameFile;
    if (dialogs_.ShowMessage(path, MessageButtons::OkCancel, Messages::kSaveTitle) == kAnswerCancel) return;

    SaveFields fields;
    // Only the health byte is written; the three bytes after it are not the
    // editor's to change.
    fields.health = static_cast<std::uint8_t>(form_.Health.value);
    fields.character = form_.Character;
    for (int slot = 1; slot <= kChestSlots; ++slot) {
        fields.chestItem(slot) = module_.ChestItem[slot];
        fields.chestValue(slot) = module_.ChestValue[slot];
    }
    for (int row = 0; row < kInventorySlots; ++row) {
        if (!isSlotInUse(form_.Character, row)) continue;
        fields.inventoryItem(row) = static_cast<std::uint8_t>(form_.rows[row].item);
        fields.inventoryValue(row) = storeCount(parseCount(form_.rows[row].countText));
    }

    const Status written = writeSaveFile(files_, path, gameFileKnown_, fields);
    if (!written.ok()) {
        showError(Messages::couldNotSave(path, written.reason()));
        return;
    }
    result_ = Messages::savedTo(path);
}

void Editor::MaxBut_Click() {
    form_.Health.value = form_.HealthMax;
    for (auto& row : form_.rows)
        if (row.item != kEmptyItem && TakesCount(row.item)) row.countText = renderCount(kTopCount);
    for (int slot = 1; slot <= kChestSlots; ++slot) {
        const int item = module_.ChestItem[slot];
        if (item != kEmptyItem && TakesCount(item)) module_.ChestValue[slot] = kTopCount;
    }
    result_ = Messages::kMaximized;
}

void Editor::UndoBut_Click() {
    form_.Health.value = form_.LoadedHealth;
    for (int row = 0; row < kInventorySlots; ++row) {
        if (!isSlotInUse(form_.Character, row)) continue;
        setSlotItem(row, form_.LoadedSlotItem[row]);
        form_.rows[row].countText = renderCount(form_.LoadedSlotValue[row]);
    }
    for (int slot = 1; slot <= kChestSlots; ++slot) {
        module_.ChestItem[slot] = module_.LoadedChestItem[slot];
        module_.ChestValue[slot] = module_.LoadedChestValue[slot];
    }
    result_ = Messages::kUndone;
}

std::string Editor::aboutText() const {
    std::string text;
    text += kLineBreak;
    text += Messages::kAboutCredit;
    text += kLineBreak;
    text += kLineBreak;
    text += kLineBreak;
    if (module_.GameFile != "") {
        text += Messages::loadedGame(isChris(form_.Character), form_.SaveNumber);
    } else {
        text += Messages::kNobodyLoaded;
    }
    return text;
}

void Editor::AboutBut_Click() {
    dialogs_.ShowMessage(aboutText(), MessageButtons::Ok, Messages::kAboutTitle);
}
