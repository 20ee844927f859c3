#include <gtest/gtest.h>

#include "ItemCatalogue.h"

TEST(ItemCatalogue, FillsCodes0To75ExactlyAndLeavesTheRestEmpty) {
    ItemNameTable names{};
    ItemList(names);
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {0, "Empty"},
        {1, "Knife"},
        {2, "Baretta"},
        {4, "Colt Python (DUM DUM)"},
        {18, "Flame Munition for Bazooka"},
        {19, "Empty Bottle"},
        {30, "Crank (Hex.)"},
        {46, "Sun Crest"},
        {47, "Ink Ribbons"},
        {48, "Lighter"},
        {60, "Lab Key (P. Room Key)"},
        {73, "Mixture Of Green, Blue & Red Herb"},
        {75, "Mixture Of Green, Green & Blue Herb"},
    };
    for (const auto& c : cases) EXPECT_EQ(names[c.code], c.name) << "code " << c.code;
    for (int code = 0; code < kCatalogueSize; ++code) EXPECT_FALSE(names[code].empty()) << "code " << code;
    for (int code = kCatalogueSize; code < kItemNameTableSize; ++code)
        EXPECT_TRUE(names[code].empty()) << "code " << code;
}

TEST(ItemCatalogue, OnlyWeaponsAmmunitionAndInkRibbonsTakeACount) {
    for (int code = 0; code <= 255; ++code) {
        const bool expected = (code >= 2 && code <= 18) || code == 47;
        EXPECT_EQ(TakesCount(code), expected) << "code " << code;
    }
}
