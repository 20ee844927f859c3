// The item catalogue written out name by name, with whether each item takes
// an editable count: what the tests of the catalogue and of the windows'
// item lists compare the program with. Kept apart from the program's own
// table so that a typo in either shows.
#pragma once

#include <array>

namespace CatalogueTable {

// One expected row. It is a plain aggregate filled by position, so the order of these fields must
// match the order of the values in the rows of kItems.
struct Item {
    // Equal to the row's index in kItems. The catalogue test asserts this before it compares the
    // name, because it uses the index to look up the program's name.
    int code;
    // Compared with the text that ItemList fills in, so spellings such as "Baretta" and "Yello-6"
    // are part of the expectation and can change only together with that text.
    const char* name;
    // True for codes 2 to 18 and for code 47, eighteen rows in all; TakesCount has to give the
    // same answer for each row.
    bool takesCount;
};

// The size is written out so that a row too many does not compile. A row too few does compile: the
// array is then filled up at the end with a row of code 0, a null name and false, which the check
// of code against index catches, since 0 is not 75. A row inserted or dropped in the middle shifts
// the later codes away from their indexes and is caught the same way.
inline constexpr std::array<Item, 76> kItems{{
    {0, "Empty", false},
    {1, "Knife", false},
    {2, "Baretta", true},
    {3, "Pumpgun", true},
    {4, "Colt Python (DUM DUM)", true},
    {5, "Colt Python (Magnum)", true},
    {6, "Flamethrower", true},
    {7, "Bazooka (Explosive)", true},
    {8, "Bazooka (Acid)", true},
    {9, "Bazooka (Flame)", true},
    {10, "Rocketlauncher", true},
    {11, "Clips for Baretta", true},
    {12, "Shells for Pumpgun", true},
    {13, "DUM DUM Rounds for Colt Python", true},
    {14, "Magnum Rounds for Colt Python", true},
    {15, "Fuel for Flamethrower", true},
    {16, "Explosive Munition for Bazooka", true},
    {17, "Acid Munition for Bazooka", true},
    {18, "Flame Munition for Bazooka", true},
    {19, "Empty Bottle", false},
    {20, "Bottle Water", false},
    {21, "Bottle UMB No.2", false},
    {22, "Bottle UMB No.4", false},
    {23, "Bottle UMB No.7", false},
    {24, "Bottle UMB No.13", false},
    {25, "Bottle Yello-6", false},
    {26, "Bottle NP-003", false},
    {27, "Bottle V-Jolt", false},
    {28, "Broken Shotgun", false},
    {29, "Crank (Square)", false},
    {30, "Crank (Hex.)", false},
    {31, "Emblem", false},
    {32, "Gold Emblem", false},
    {33, "Blue Jewel", false},
    {34, "Red Jewel", false},
    {35, "Music Notes", false},
    {36, "Wolf Medal", false},
    {37, "Eagle Medal", false},
    {38, "Chemicals (Herbicide)", false},
    {39, "Battery", false},
    {40, "MO Disk", false},
    {41, "Wind Crest", false},
    {42, "Flare", false},
    {43, "Slides", false},
    {44, "Moon Crest", false},
    {45, "Star Crest", false},
    {46, "Sun Crest", false},
    {47, "Ink Ribbons", true},
    {48, "Lighter", false},
    {49, "Lock Pick", false},
    {50, "Oil", false},
    {51, "Mansion Key (Sword)", false},
    {52, "Mansion Key (Armour)", false},
    {53, "Mansion Key (Shield)", false},
    {54, "Mansion Key (Helmet)", false},
    {55, "Lab Key (Master)", false},
    {56, "Special Key (Closet)", false},
    {57, "Dormitory Key (002)", false},
    {58, "Dormitory Key (003)", false},
    {59, "Control Room Key", false},
    {60, "Lab Key (P. Room Key)", false},
    {61, "Small Key (Desk Key)", false},
    {62, "Red Book (Blank)", false},
    {63, "Doom Book 2", false},
    {64, "Doom Book 1", false},
    {65, "First Aid Spray", false},
    {66, "Serum", false},
    {67, "Red Herb", false},
    {68, "Green Herb", false},
    {69, "Blue Herb", false},
    {70, "Mixture Of Red & Green Herb", false},
    {71, "Mixture Of Green & Green Herb", false},
    {72, "Mixture Of Green & Blue Herb", false},
    {73, "Mixture Of Green, Blue & Red Herb", false},
    {74, "Mixture Of Green, Green & Green Herb", false},
    {75, "Mixture Of Green, Green & Blue Herb", false},
}};

}  // namespace CatalogueTable
