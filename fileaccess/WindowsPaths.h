// The form in which the Windows file calls take a path, whatever its length.
#pragma once

#include <string>

// A path whose full form is shorter than MAX_PATH (260 characters with the
// closing null) goes to the system as it stands. A longer one opens only in
// its extended-length form, which the system takes without any change: it
// is made full and plain first, as the system makes a short path (relative
// to the current folder, "/" as "\", "." and ".." taken out, dots and
// spaces ending the name dropped), then given "\\?\", or "\\?\UNC\" in place
// of the "\\" of a path on a server. A path already in "\\?\" or "\\.\" form
// is left as it is.
std::wstring systemPath(const std::wstring& path);
