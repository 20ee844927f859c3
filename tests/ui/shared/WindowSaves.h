// The saves that the window tests of both editions load, made in code, and
// the files they expect to find after an edit. Plain C++ over the save
// builder, free of any window toolkit.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "TestSaves.h"

namespace WindowSaves {

inline constexpr std::uint8_t kChris = 0;
inline constexpr std::uint8_t kJill = 1;

// Item codes used by the saves below and by the tests' edits.
inline constexpr std::uint8_t kEmpty = 0;
inline constexpr std::uint8_t kKnife = 1;
inline constexpr std::uint8_t kBaretta = 2;
inline constexpr std::uint8_t kPumpgun = 3;
inline constexpr std::uint8_t kClips = 11;
inline constexpr std::uint8_t kInkRibbons = 47;
inline constexpr std::uint8_t kLighter = 48;
inline constexpr std::uint8_t kGreenHerb = 68;
inline constexpr std::uint8_t kBeyondCatalogue = 80;

// A save with countable, count-less and empty rows in every slot in use:
// health 77, saving number 12, and Clips, Knife and Ink Ribbons in the
// chest's slots 1, 2 and 48.
Bytes inventorySave(std::uint8_t character);

// The Chris inventory save with a health above the top, 200, and in row 4
// the code 80, beyond the catalogue, with count 9.
Bytes unknownItemSave();

// The inventory save as Maximize writes it: the health at the character's
// top, and every countable item of the rows in use and of the chest at 127.
Bytes maximizedInventorySave(std::uint8_t character);

// Page 1 holds a countable item stored with count 0 and a count-less item
// with count 5; page 2 a count above the top and an ordinary count; page 3
// a code beyond the catalogue. Every other slot is Empty with count 0.
Bytes chestSave();

// The chest as the opening fill leaves page 1: the stored 0 of a countable
// item becomes 1, a count-less item stores 1.
Bytes afterOpening();

// Every Empty slot of the page committed on closing stores count 1.
void committedEmpty(Bytes& save, int firstSlot, std::initializer_list<int> except = {});

}  // namespace WindowSaves
