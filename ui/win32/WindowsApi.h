// The Windows API headers, as every file of the Windows front end includes
// them: windows.h and the common controls, which need it first. windows.h
// declares a function named OpenFile, which would hide the editor's own
// OpenFile class; it is renamed out of the way while included.
#pragma once

#define OpenFile WindowsApiOpenFile
#include <windows.h>
#undef OpenFile

#include <commctrl.h>
