// The Wine drives' lookup on the disk: it reads the home folder's and
// WINEPREFIX's prefixes, Steam's lists, manifests and libraries, and the
// launchers' folders, afresh on every call, and hands what it found to the
// core's rule (WineDrives.h), which names and orders the drives. Nothing is
// kept or written.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "WineDrives.h"

// How long a file system may leave the lookup without an answer before the
// drives on it are left out. A local disk answers within milliseconds, and a
// network share that is there within a few tenths of a second; one that has
// not answered in a second is taken to be gone (a share whose server is off,
// a FUSE mount whose daemon hangs), and its drives are left out rather than
// wait for.
constexpr std::chrono::milliseconds kWineDriveLookupPatience{1000};

// What is there, of the places that answer. Paths are taken as bytes;
// winePrefix may be empty. Each place is looked up on a thread of its own,
// and one whose file system stops answering for `patience` is left out, so
// that a file system that hangs holds the answer back by about twice that at
// most (first the home folder's places, then the Steam libraries they name);
// the threads left waiting own all they use, and end whenever it answers.
// Only regular files are read, and no further than the size they have as
// they are opened.
WineFindings readWineFolders(const std::string& home, const std::string& winePrefix,
                             std::chrono::milliseconds patience = kWineDriveLookupPatience);

// The drives that exist, as the core's rule names and orders what
// readWineFolders finds.
std::vector<WineDrive> findWineDrives(const std::string& home, const std::string& winePrefix,
                                      std::chrono::milliseconds patience = kWineDriveLookupPatience);

// The same for the user running the program: HOME and WINEPREFIX as the
// environment gives them.
std::vector<WineDrive> findWineDrives();
