/*
 * Converts between UTF-8 and UTF-16 by calling the system twice, first for the size, then for the
 * text.
 */
#include "WideText.h"

#include <windows.h>

namespace {

std::optional<std::wstring> converted(std::string_view utf8, DWORD flags) {
    // The system call fails on a length of zero, so empty text is answered here and does not count
    // as a failure.
    if (utf8.empty()) return std::wstring();
    // With the length given, no terminator is counted: the two bytes of "é" give a size of 1.
    const int size =
        MultiByteToWideChar(CP_UTF8, flags, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, flags, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace

std::wstring toWide(std::string_view utf8) { return converted(utf8, 0).value_or(std::wstring()); }

std::optional<std::wstring> toWideExactly(std::string_view utf8) {
    return converted(utf8, MB_ERR_INVALID_CHARS);
}

std::string toUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}
