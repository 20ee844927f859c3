// The fixed catalogue of the 76 items the editor knows, by item code, and the
// rule that decides which items carry an editable count.
#pragma once

#include <array>
#include <string>

// Room for codes 0..80; ItemList fills 0..75 and the rest stay empty.
inline constexpr int kItemNameTableSize = 81;
inline constexpr int kCatalogueSize = 76;  // codes 0..75, 0 = "Empty"
inline constexpr int kEmptyItem = 0;

using ItemNameTable = std::array<std::string, kItemNameTableSize>;

void ItemList(ItemNameTable& itemName);

// True for codes 2..18 and 47: the items whose count the user may edit.
constexpr bool TakesCount(int code) { return (code > 1 && code < 19) || code == 47; }

constexpr bool isCatalogueItem(int code) { return code >= 0 && code < kCatalogueSize; }
