// How a count byte becomes the text of a count field, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The count check holds an edited count to kLowestCount..kTopCount, and
// Maximize raises counts to kTopCount.
inline constexpr std::uint8_t kLowestCount = 1;
inline constexpr std::uint8_t kTopCount = 127;

// Decimal digits only: 0 gives "0", 127 gives "127".
std::string renderCount(std::uint8_t count);

// Reads a count text the way a general text-to-number reading does: blanks,
// tabs and line feeds are dropped anywhere; then an optional sign, digits, a
// period and more digits, and an exponent introduced by E or D. "&H" and "&O"
// start hexadecimal and octal whole numbers. Reading stops at the first
// character that does not fit; a text with no number at its start reads 0.
// The period is the decimal point whatever the locale.
double parseCount(std::string_view text);

// Rounds half to even and holds the result to one unsigned byte: a value
// below 0 stores 0 and one above 255 stores 255, never a wrapped byte.
std::uint8_t storeCount(double value);
