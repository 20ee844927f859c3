// The form in which the Windows file calls take a path, whatever its length,
// and the rules about paths that the file dialog shares with them.
#pragma once

#include <string>

// The path made full and plain, as the system makes a short path: relative
// to the current folder, "/" as "\", "." and ".." taken out, dots and spaces
// ending the name dropped. A path already in "\\?\" or "\\.\" form, or one
// the system cannot make full, stays as it stands.
std::wstring fullPath(const std::wstring& path);

// A path whose full form is shorter than MAX_PATH (260 characters with the
// closing null) goes to the system as it stands. A longer one opens only in
// its extended-length form, which the system takes without any change: its
// full form (above) given "\\?\", or "\\?\UNC\" in place of the "\\" of a
// path on a server.
std::wstring systemPath(const std::wstring& path);

// Whether a path is too long for the system's short form: MAX_PATH (260)
// characters or more, with no room for the closing null.
bool beyondShortForm(const std::wstring& path);

// Whether a path names its drive and its root ("C:\", "C:/") or a server
// or a system form ("\\"), rather than lying in the current folder.
bool isAbsolute(const std::wstring& path);

// The process's current folder, whatever its length.
std::wstring currentFolder();
