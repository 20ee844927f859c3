/*
 * Makes paths full and judges by the full form's length whether they need the extended-length
 * prefix. Paths already in system form pass through unchanged, and so do those that cannot be made
 * full.
 */
#include "WindowsPaths.h"

#include <windows.h>

namespace {

bool hasSystemForm(const std::wstring& path) {
    return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}

}  // namespace

std::wstring fullPath(const std::wstring& path) {
    if (hasSystemForm(path)) return path;
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    // The size asked for counts the closing null and the length written does not, so a result of
    // size or more means the path no longer fitted.
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size) return path;
    full.resize(written);
    return full;
}

std::wstring systemPath(const std::wstring& path) {
    if (hasSystemForm(path)) return path;
    const std::wstring full = fullPath(path);
    // A relative path can be short and its full form not: the length that
    // counts is the full one's.
    if (!beyondShortForm(full) || hasSystemForm(full)) return path;
    // \\srv\share\a becomes \\?\UNC\srv\share\a.
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool beyondShortForm(const std::wstring& path) { return path.size() >= MAX_PATH; }

bool isAbsolute(const std::wstring& path) {
    return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.starts_with(L"\\\\");
}

std::wstring currentFolder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}
