/*
 * Compares ItemList and TakesCount with the hand-written table, then checks the codes past its
 * end, which must have an empty name and take no count.
 */
#include <gtest/gtest.h>

#include "CatalogueTable.h"
#include "ItemCatalogue.h"

using CatalogueTable::kItems;

TEST(ItemCatalogue, NamesEveryCodeFrom0To75AndLeaves76To80Empty) {
    ItemNameTable names{};
    ItemList(names);
    for (std::size_t n = 0; n < kItems.size(); ++n) {
        const auto& item = kItems[n];
        ASSERT_EQ(item.code, static_cast<int>(n)) << "the table runs in code order";
        EXPECT_EQ(names.at(n), item.name) << "code " << item.code;
    }
    for (std::size_t code = 76; code <= 80; ++code) EXPECT_EQ(names.at(code), "") << "code " << code;
}

TEST(ItemCatalogue, OnlyWeaponsAmmunitionAndInkRibbonsTakeACount) {
    for (const auto& item : kItems) EXPECT_EQ(TakesCount(item.code), item.takesCount) << item.name;
    // A code read from a single byte can be as high as 255, so the range beyond the catalogue is
    // covered too.
    for (int code = 76; code <= 255; ++code) EXPECT_FALSE(TakesCount(code)) << "code " << code;
}
