#include "Editor.h"

#include <vector>

#include "CountField.h"
#include "CountText.h"
#include "Messages.h"
#include "SaveFileIo.h"

using namespace SaveFileLayout;

void Editor::Form_Load() {
    // The names must be in place before PreDefinitions copies them into the rows' lists.
    ItemList(module_.ItemName);
    PreDefinitions();
}

void Editor::PreDefinitions() {
    // Entries are appended in code order, so position equals item code; a second run would double
    // each list.
    for (int code = 0; code < kCatalogueSize; ++code)
        for (auto& row : form_.rows) row.entries.push_back(module_.ItemName[code]);
    for (int row = 0; row < kInventorySlots; ++row) {
        // A fresh row holds kNoSelection, so this counts as a change and the row rule turns the
        // initial count "1" into "0".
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
    // Stored before the call, because Slot1_Click reads the code from the row.
    row.item = code;
    Slot1_Click(Index);
}

void Editor::Slot1_Click(int Index) {
    auto& row = form_.rows[Index];
    CountField field = countFieldFor(row.item, atLeastLowest(row.countText));
    row.countText = std::move(field.text);
    row.countEnabled = field.enabled;
}

void Editor::ValueCheck(int Active) {
    checkCount(form_.rows[Active].countText, rowCaption(Active + 1), result_);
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

    const SaveFileRead read = readSaveFile(files_, path);
    if (!accepted(path, read)) return;

    // Every read has succeeded; only now does the state change, in the
    // order in which the fields lie in the file.
    takeLoadedFile(path, read.file);
    showLoadedInventory(read.file.fields);
    showCharacter();

    Loaded();
    result_ = Messages::loadedGame(isChris(form_.Character), form_.SaveNumber);
}

// Keeps the signature and tells why a file is not loaded; true when it is.
bool Editor::accepted(const std::string& path, const SaveFileRead& read) {
    // The first four bytes are kept once read, also when they are no
    // signature; a failed read leaves them as they were.
    if (read.outcome != ReadOutcome::Failed && read.signature) form_.FileMagic = *read.signature;
    if (read.outcome == ReadOutcome::NotASaveGame) {
        dialogs_.ShowMessage(Messages::kNotASaveGame, MessageButtons::Ok, std::nullopt);
        return false;
    }
    if (read.outcome == ReadOutcome::Failed) {
        showError(Messages::couldNotRead(path, read.reason));
        return false;
    }
    return true;
}

// The path, the health, saving number and character, and the whole chest,
// working and as loaded.
void Editor::takeLoadedFile(const std::string& path, const KnownFile& file) {
    const SaveFields& fields = file.fields;
    module_.GameFile = path;
    gameFileKnown_ = file;
    form_.LoadedHealth = fields.health;
    form_.SaveNumber = fields.saveNumber;
    form_.Character = fields.character;

    for (int slot = 1; slot <= kChestSlots; ++slot) {
        module_.LoadedChestItem[slot] = module_.ChestItem[slot] = fields.chestItem(slot);
        module_.LoadedChestValue[slot] = module_.ChestValue[slot] = fields.chestValue(slot);
    }
}

// Each row in use shows its slot's item and then the stored count, whatever
// text the row rule gave it.
void Editor::showLoadedInventory(const SaveFields& fields) {
    for (int row = 0; row < kInventorySlots; ++row) {
        if (!isSlotInUse(form_.Character, row)) continue;
        form_.LoadedSlotItem[row] = fields.inventoryItem(row);
        setSlotItem(row, form_.LoadedSlotItem[row]);
        form_.LoadedSlotValue[row] = fields.inventoryValue(row);
        form_.rows[row].countText = renderCount(form_.LoadedSlotValue[row]);
    }
}

// A Chris save leaves rows 6 and 7 empty and disabled. A Jill save has
// shown its items there already, and setting a row to the code it holds is
// no change; Loaded enables those rows.
void Editor::showCharacter() {
    if (isChris(form_.Character)) {
        for (int row = kChrisInventorySlots; row < kInventorySlots; ++row) {
            setSlotItem(row, kEmptyItem);
            form_.rows[row].countText = renderCount(0);
            form_.rows[row].enabled = false;
        }
    }
    form_.HealthMax = healthMax(form_.Character);
    form_.Health.maximum = form_.HealthMax;
    form_.Health.value = form_.LoadedHealth;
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
