// The system's own words for a Windows error code, in the user's language.
#pragma once

#include <string>

// As UTF-8, without the period and line break that end them, as strerror
// gives them on POSIX; "system error N" where the system has none.
std::string systemReason(unsigned long error);
