/*
 * Builds a complete save in memory in layers: a pattern over the whole file, then the signature,
 * health, character and emptied slots on top, so the pattern has to come first. Tests then fill
 * single slots through the two setters, which count chest slots from 1 and inventory slots from 0.
 */
#include "TestSaves.h"

#include <algorithm>

#include "SaveFileLayout.h"

using namespace SaveFileLayout;

Bytes makeSave(std::uint8_t character, std::uint8_t health) {
    Bytes save(kFileSize);
    // Mixing in the high part tells offsets 256 apart from each other: offset 5 holds 5, while
    // offset 261 holds 5 ^ 1 = 4.
    for (std::size_t offset = 0; offset < save.size(); ++offset)
        save[offset] = static_cast<std::uint8_t>(offset ^ (offset >> 8));
    std::copy(kSignatureBytes.begin(), kSignatureBytes.end(), save.begin());
    save[kHealthOffset] = health;
    save[kCharacterOffset] = character;
    for (int slot = 1; slot <= kChestSlots; ++slot) setChestSlot(save, slot, 0, 0);
    for (int slot = 0; slot < kInventorySlots; ++slot) setInventorySlot(save, slot, 0, 0);
    return save;
}

void setChestSlot(Bytes& save, int slot, std::uint8_t item, std::uint8_t count) {
    save[chestItemOffset(slot)] = item;
    save[chestValueOffset(slot)] = count;
}

void setInventorySlot(Bytes& save, int slot, std::uint8_t item, std::uint8_t count) {
    save[inventoryItemOffset(slot)] = item;
    save[inventoryValueOffset(slot)] = count;
}
