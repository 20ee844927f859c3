// The editor's state record: the program-wide data, the main window's data
// and the state of the main window's controls that the rules read and write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ItemCatalogue.h"
#include "SaveFileLayout.h"

// Chest arrays use the save's numbering, slots 1..48; element 0 is never used.
using ChestArray = std::array<std::uint8_t, SaveFileLayout::kChestSlots + 1>;
// Inventory arrays by row 0..7; element 8 is never used.
using SlotArray = std::array<std::uint8_t, SaveFileLayout::kInventorySlots + 1>;

// A list's selection before anything was chosen in it.
inline constexpr int kNoSelection = -1;

// The caption of a row that shows a slot: "Item 1" for slot 1.
inline std::string rowCaption(int slotNumber) { return "Item " + std::to_string(slotNumber); }

struct Module1 {
    ItemNameTable ItemName{};
    ChestArray LoadedChestItem{};
    ChestArray LoadedChestValue{};
    ChestArray ChestItem{};
    ChestArray ChestValue{};
    std::string GameFile;

    bool operator==(const Module1&) const = default;
};

// One inventory row: the item list Slot1(r) and the count field Value1(r).
struct InventoryRow {
    std::vector<std::string> entries;  // the list's entries; position = item code
    // The selected item code. A code of 76 or more comes only from a file:
    // the row keeps it so that Save writes back what was read.
    int item = kNoSelection;
    bool enabled = false;
    std::string countText = "1";
    bool countEnabled = false;

    bool operator==(const InventoryRow&) const = default;
};

struct HealthSlider {
    // The value may lie above the maximum when a file holds such a health;
    // it is kept as read so that Save writes it back unchanged.
    int value = 0;
    int maximum = SaveFileLayout::kChrisHealthMax;
    bool enabled = false;

    bool operator==(const HealthSlider&) const = default;
};

struct Form1State {
    std::uint32_t FileMagic = 0;
    std::uint8_t HealthMax = 0;
    std::uint8_t Character = 0;
    std::uint8_t SaveNumber = 0;
    std::uint8_t LoadedHealth = 0;
    SlotArray LoadedSlotItem{};
    SlotArray LoadedSlotValue{};

    std::array<InventoryRow, SaveFileLayout::kInventorySlots> rows{};
    HealthSlider Health;
    bool maxButEnabled = false;
    bool undoButEnabled = false;
    bool saveButEnabled = false;
    bool chestButEnabled = false;
    // False while the chest window is open over the main window.
    bool enabled = true;

    bool operator==(const Form1State&) const = default;
};
