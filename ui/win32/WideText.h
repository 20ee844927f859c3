// The program keeps its texts in UTF-8; the Windows API takes UTF-16. These
// convert at that boundary, and only there.
#pragma once

#include <string>
#include <string_view>

// Invalid UTF-8 becomes U+FFFD rather than being dropped.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
