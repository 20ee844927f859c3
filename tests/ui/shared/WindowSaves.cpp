/*
 * Builds whole save images by writing single bytes and slots over what makeSave returns. Expected
 * images start from the plain ones, so a change to inventorySave or chestSave carries into what
 * the tests compare against. The builders return their own copy, while committedEmpty changes the
 * caller's bytes in place.
 */
#include "WindowSaves.h"

#include <algorithm>

#include "SaveFileLayout.h"

namespace WindowSaves {

Bytes inventorySave(std::uint8_t character) {
    Bytes save = makeSave(character, 77);
    save[SaveFileLayout::kSaveNumberOffset] = 12;
    setInventorySlot(save, 0, kBaretta, 15);
    setInventorySlot(save, 1, kKnife, 1);
    setInventorySlot(save, 2, kEmpty, 0);
    // Above the 127 that Maximize or leaving the field gives, so a kept count differs from a
    // corrected one.
    setInventorySlot(save, 3, kClips, 200);
    setInventorySlot(save, 4, kGreenHerb, 1);
    setInventorySlot(save, 5, kEmpty, 0);
    // Read only for Jill; for Chris these bytes are never touched.
    setInventorySlot(save, 6, kLighter, 1);
    setInventorySlot(save, 7, kInkRibbons, 3);
    setChestSlot(save, 1, kClips, 30);
    setChestSlot(save, 2, kKnife, 1);
    setChestSlot(save, 48, kInkRibbons, 5);
    return save;
}

Bytes unknownItemSave() {
    Bytes save = inventorySave(kChris);
    save[SaveFileLayout::kHealthOffset] = 200;
    setInventorySlot(save, 4, kBeyondCatalogue, 9);
    return save;
}

Bytes maximizedInventorySave(std::uint8_t character) {
    Bytes save = inventorySave(character);
    save[SaveFileLayout::kHealthOffset] = character == kJill ? 96 : 140;
    setInventorySlot(save, 0, kBaretta, 127);
    setInventorySlot(save, 3, kClips, 127);
    // Chris's rows 6 and 7 are not in use and keep their bytes.
    if (character == kJill) setInventorySlot(save, 7, kInkRibbons, 127);
    setChestSlot(save, 1, kClips, 127);
    setChestSlot(save, 48, kInkRibbons, 127);
    return save;
}

Bytes chestSave() {
    Bytes save = makeSave(kJill, 50);
    setChestSlot(save, 1, kBaretta, 0);
    setChestSlot(save, 3, kKnife, 5);
    setChestSlot(save, 12, kClips, 200);
    setChestSlot(save, 13, kInkRibbons, 90);
    setChestSlot(save, 20, kBeyondCatalogue, 9);
    return save;
}

// Slots 12, 13 and 20 lie on later pages, so even the 200 in slot 12 stays.
Bytes afterOpening() {
    Bytes save = chestSave();
    setChestSlot(save, 1, kBaretta, 1);
    setChestSlot(save, 3, kKnife, 1);
    return save;
}

// Contents are not looked at: a filled slot missing from except is overwritten. With firstSlot 9
// and except {12, 13}, slots 9 to 11 and 14 to 16 change.
void committedEmpty(Bytes& save, int firstSlot, std::initializer_list<int> except) {
    for (int slot = firstSlot; slot < firstSlot + 8; ++slot)
        if (std::find(except.begin(), except.end(), slot) == except.end())
            setChestSlot(save, slot, kEmpty, 1);
}

}  // namespace WindowSaves
