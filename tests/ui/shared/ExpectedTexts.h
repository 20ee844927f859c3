// The texts the window tests of both editions expect to see, written out
// literally and kept apart from the program's own, so that a changed word in
// either shows.
#pragma once

#include <string>

namespace ExpectedTexts {

inline constexpr const char* kApplicationTitle = "Quorvane 2.0";
inline constexpr const char* kAboutTitle = "About";
inline constexpr const char* kSaveTitle = "Save...";
inline constexpr const char* kNotASave = "That not seemed like a Resident Evil Savegame !";
inline constexpr const char* kOpenTitle = "Open Resident Evil Savegame";
inline constexpr const char* kOpenFilter = "Savedat?.dat|Savedat?.dat";
inline constexpr const char* kHealthTooltip = "Controls Your Health";
// What a list shows for the code 80, which has no entry in the catalogue.
inline constexpr const char* kUnknownItem80 = "Unknown item (code 80)";

inline constexpr const char* kAboutCredit =
    "Quorvane 2.0 - item, health and chest editor for Resident Evil saves";

// The About text as the program passes it on: a line break, the credit line,
// a line break and two more before the last line.
inline std::string aboutText(const std::string& lastLine) {
    std::string text = "\r";
    text += kAboutCredit;
    text += "\r\r\r";
    text += lastLine;
    return text;
}

}  // namespace ExpectedTexts
