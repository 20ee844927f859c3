// Where the game's saves lie on Linux: the game runs under Wine or Proton,
// and each Wine prefix has a C: drive of its own, a drive_c folder that is
// usually hidden below the home folder. These are the C: drives of this
// machine's prefixes that the Load dialog offers: the default prefix, the one
// WINEPREFIX names, those of the common game launchers and of winetricks,
// and beside each Steam game's prefix the game's own folder, where Steam
// installs it. They are looked up afresh on every call, and nothing is kept
// or written.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct WineDrive {
    // What the player knows the prefix by: "Wine" for the default prefix,
    // else the launcher (Wine itself for WINEPREFIX's) and the game or the
    // prefix's folder, such as "Steam: Resident Evil" or "Lutris: re1"; a
    // Steam game's own folder is "Steam: Resident Evil (game folder)".
    std::string name;
    // The drive_c folder (or the game's folder), as found: below the home
    // folder, or where a launcher's own list points.
    std::string path;
};

// How long a file system may leave the lookup without an answer before the
// drives on it are left out. A local disk answers within milliseconds, and a
// network share that is there within a few tenths of a second; one that has
// not answered in a second is taken to be gone (a share whose server is off,
// a FUSE mount whose daemon hangs), and its drives are left out rather than
// wait for.
constexpr std::chrono::milliseconds kWineDriveLookupPatience{1000};

// The drives that exist, each once however many ways lead to it, in the
// order: the default prefix, WINEPREFIX's, then each launcher's by name.
// Paths are taken as bytes; winePrefix may be empty. Each place is looked
// up on a thread of its own, and one whose file system stops answering for
// `patience` is left out, so that a file system that hangs holds the answer
// back by about twice that at most (first the home folder's places, then the
// Steam libraries they name); the threads left waiting own all they use,
// and end whenever it answers. Only regular files are read, and no further
// than the size they have as they are opened.
std::vector<WineDrive> findWineDrives(const std::string& home, const std::string& winePrefix,
                                      std::chrono::milliseconds patience = kWineDriveLookupPatience);

// The same for the user running the program: HOME and WINEPREFIX as the
// environment gives them.
std::vector<WineDrive> findWineDrives();
