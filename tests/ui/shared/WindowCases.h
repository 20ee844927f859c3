// The cases that the window tests of both editions run, row by row: what a
// load shows, what a count field becomes, where Tab goes, the messages the
// main window asks for, and the ways of closing the chest window. Only the
// driving differs between the editions (Qt Test's clicks and keys, or the
// Windows messages a user's input produces); the cases and what they expect
// are these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "ExpectedTexts.h"
#include "WindowSaves.h"

namespace WindowCases {

using namespace WindowSaves;

// What the main window shows, row by row, once inventorySave(character) is
// loaded.
struct LoadCase {
    const char* name;
    std::uint8_t character;
    int healthTop;
    std::array<int, 8> items;
    std::array<const char*, 8> counts;
    std::array<bool, 8> countEnabled;
    int rowsInUse;
};

inline constexpr LoadCase kLoads[] = {
    {"a Chris save fills six rows and leaves rows 6 and 7 empty and disabled",
     kChris,
     140,
     {kBaretta, kKnife, kEmpty, kClips, kGreenHerb, kEmpty, kEmpty, kEmpty},
     {"15", "1", "0", "200", "1", "0", "0", "0"},
     {true, false, false, true, false, false, false, false},
     6},
    {"a Jill save fills all eight rows",
     kJill,
     96,
     {kBaretta, kKnife, kEmpty, kClips, kGreenHerb, kEmpty, kLighter, kInkRibbons},
     {"15", "1", "0", "200", "1", "0", "1", "3"},
     {true, false, false, true, false, false, false, true},
     8},
};

// A text typed over the count of row 0 (Baretta 15 in inventorySave), what
// the field shows while the user types, and after the user leaves it.
struct CountCase {
    const char* name;
    const char* typed;
    const char* whileTyping;
    const char* afterLeaving;
};

inline constexpr CountCase kCounts[] = {
    {"a fourth character is refused", "1234", "123", "123"},
    {"a count above the top becomes 127 when the field is left", "200", "200", "127"},
    {"a text without a number becomes 1 when the field is left", "ab", "ab", "1"},
    {"a count within the range stays as typed", "007", "007", "007"},
};

// Where Tab goes in the main window from the Load button round to it again:
// before any load, or after loading inventorySave(character).
struct MainFocusCase {
    const char* name;
    std::optional<std::uint8_t> character;
    std::vector<std::string> order;
};

inline const std::vector<MainFocusCase> kMainFocusOrders{
    {"before a load Tab goes between Load and About only", std::nullopt, {"LoadBut", "AboutBut", "LoadBut"}},
    {"after a Chris load rows 6 and 7 and disabled count fields are passed over",
     kChris,
     {"LoadBut", "Health", "Slot1_0", "Value1_0", "Slot1_1", "Slot1_2", "Slot1_3", "Value1_3", "Slot1_4",
      "Slot1_5", "ChestBut", "MaxBut", "UndoBut", "AboutBut", "SaveBut", "LoadBut"}},
    {"after a Jill load all eight rows take the focus",
     kJill,
     {"LoadBut", "Health", "Slot1_0", "Value1_0", "Slot1_1", "Slot1_2", "Slot1_3", "Value1_3", "Slot1_4",
      "Slot1_5", "Slot1_6", "Slot1_7", "Value1_7", "ChestBut", "MaxBut", "UndoBut", "AboutBut", "SaveBut",
      "LoadBut"}},
};

// Where Tab goes in the chest window opened on chestSave(), after paging by
// keyboard (Space on each button named, in turn): from the control with the
// focus round to it again. Only countable items have count fields that take
// the focus: Baretta in slot 1, Clips and Ink Ribbons in slots 12 and 13.
struct ChestFocusCase {
    const char* name;
    std::vector<std::string> paging;
    std::vector<std::string> order;
};

inline const std::vector<ChestFocusCase> kChestFocusOrders{
    {"on the first page as opened, Previous is passed over",
     {},
     {"ChestItemL_0", "ChestValueL_0", "ChestItemL_1", "ChestItemL_2", "ChestItemL_3", "ChestItemL_4",
      "ChestItemL_5", "ChestItemL_6", "ChestItemL_7", "NextBut", "ChestItemL_0"}},
    {"on a middle page Previous comes before Next",
     {"NextBut"},
     {"NextBut", "ChestItemL_0", "ChestItemL_1", "ChestItemL_2", "ChestItemL_3", "ChestValueL_3",
      "ChestItemL_4", "ChestValueL_4", "ChestItemL_5", "ChestItemL_6", "ChestItemL_7", "PrevBut", "NextBut"}},
    {"paged to the last page, the focus is on Previous and Next is passed over",
     {"NextBut", "NextBut", "NextBut", "NextBut", "NextBut"},
     {"PrevBut", "ChestItemL_0", "ChestItemL_1", "ChestItemL_2", "ChestItemL_3", "ChestItemL_4",
      "ChestItemL_5", "ChestItemL_6", "ChestItemL_7", "PrevBut"}},
    {"paged back to the first page, the focus is on Next and Previous is passed over",
     {"NextBut", "PrevBut"},
     {"NextBut", "ChestItemL_0", "ChestValueL_0", "ChestItemL_1", "ChestItemL_2", "ChestItemL_3",
      "ChestItemL_4", "ChestItemL_5", "ChestItemL_6", "ChestItemL_7", "NextBut"}},
};

// The messages the main window asks for, in order, in a scenario played on
// inventorySave(kJill). The scenario's steps, in the order they run: "load"
// (the save) or "load short" (a copy a byte short), "edit" (Maximize),
// "remove" (the save's file), "cancelled" (the answer to the next
// message), "save", "about". In a text "<path>" stands for the save's
// path; a text ending in ": " goes on with the system's reason. A title of
// nothing asks for the application title.
struct MessageCase {
    const char* name;
    std::string scenario;
    std::vector<std::string> texts;
    std::vector<MessageButtons> buttons;
    std::vector<std::optional<std::string>> titles;
    bool fileUntouched;
};

inline const std::vector<MessageCase> kMessages{
    {"About before any load names nobody",
     "about",
     {ExpectedTexts::aboutText("Loaded Game of : Nobody")},
     {MessageButtons::Ok},
     {ExpectedTexts::kAboutTitle},
     true},
    {"About after a load names the character and saving number",
     "load, about",
     {ExpectedTexts::aboutText("Loaded Game of : Jill - Saving No. 12")},
     {MessageButtons::Ok},
     {ExpectedTexts::kAboutTitle},
     true},
    {"a file of the wrong length is refused with the application title",
     "load short",
     {ExpectedTexts::kNotASave},
     {MessageButtons::Ok},
     {std::nullopt},
     true},
    {"Save asks with the path alone, and Cancel writes nothing",
     "load, edit, save cancelled",
     {"<path>"},
     {MessageButtons::OkCancel},
     {ExpectedTexts::kSaveTitle},
     true},
    {"a save to a file that is gone is reported",
     "load, remove, save",
     {"<path>", "Could not save <path>: "},
     {MessageButtons::OkCancel, MessageButtons::Ok},
     {ExpectedTexts::kSaveTitle, std::nullopt},
     false},
};

// The ways of closing the chest window that both editions have, each from
// the second page of chestSave() with "50" typed over the 200 of row 3
// (slot 12) and the focus still in that field. The tests of each edition add
// the ways its own toolkit has.
struct ChestClosingCase {
    const char* name;
    // The control that has the focus when Escape is pressed; none for the
    // title bar's close.
    const char* escapeIn;
    // Escape is pressed with Shift held: it is the Escape key all the same.
    bool shifted = false;
};

inline constexpr ChestClosingCase kChestClosings[] = {
    {"Escape in the count field being typed in", "ChestValueL_3"},
    {"Escape in a list", "ChestItemL_0"},
    {"Escape on Previous", "PrevBut"},
    {"Escape on Next", "NextBut"},
    {"Shift+Escape in a list", "ChestItemL_0", true},
    {"Shift+Escape in the count field being typed in", "ChestValueL_3", true},
    {"the title bar's close", nullptr},
};

// The file saved after any of those ways: the page on display committed,
// with the typed count stored and its Empty slots storing 1.
inline Bytes afterClosing() {
    Bytes save = afterOpening();
    setChestSlot(save, 12, kClips, 50);
    committedEmpty(save, 9, {12, 13});
    return save;
}

}  // namespace WindowCases
