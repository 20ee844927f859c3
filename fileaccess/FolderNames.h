// The names in a folder, as the bytes the file system gives them, for the
// checks that Qt cannot make: Qt reads every name as UTF-8 and passes over
// one that is not.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Whether the folder holds an entry (other than "." and "..") whose name
// `matches`; the names are looked at in the file system's order, up to the
// first that matches. False where the folder cannot be read.
bool folderHoldsName(const std::string& folder, const std::function<bool(std::string_view name)>& matches);
