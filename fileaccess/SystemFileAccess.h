// The file system of the machine the program runs on: POSIX calls on Linux,
// the wide Windows calls on Windows. Everything else reaches files only
// through the FileAccess interface, and folders only through this layer's
// WineFolders.h and FolderNames.h.
#pragma once

#include "FileAccess.h"

// The one system file access of the program. Paths are UTF-8.
FileAccess& systemFileAccess();
