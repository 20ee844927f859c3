/*
 * Asks the system for an error's message, turns it into UTF-8 and trims its end, falling back to
 * the number.
 */
#include "WindowsErrors.h"

#include <windows.h>

#include <string_view>

#include "WideText.h"

std::string systemReason(unsigned long error) {
    // The system allocates the text and stores its address here, hence the cast below and the
    // LocalFree.
    wchar_t* text = nullptr;
    // MAX_WIDTH_MASK joins a message of several lines into one.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason;
    if (length > 0) reason = toUtf8(std::wstring_view(text, length));
    if (text) LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n'))
        reason.pop_back();
    // Error 5 with no text left gives "system error 5".
    if (reason.empty()) reason = "system error " + std::to_string(error);
    return reason;
}
