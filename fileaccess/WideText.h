// The program keeps its texts in UTF-8; the Windows API takes UTF-16. These
// convert at that boundary, and only there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Invalid UTF-8 becomes U+FFFD rather than being dropped.
std::wstring toWide(std::string_view utf8);
// Invalid UTF-8 gives nothing, and the system's reason is the thread's last
// error: a path is refused, never changed into another one.
std::optional<std::wstring> toWideExactly(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
