// Where the game's saves lie on Linux: the game runs under Wine or Proton,
// and each Wine prefix has a C: drive of its own, a drive_c folder that is
// usually hidden below the home folder. These are the C: drives of this
// machine's prefixes that the Load dialog offers: the default prefix, the one
// WINEPREFIX names, and those of the common game launchers. They are looked
// up afresh on every call, and nothing is kept or written.
#pragma once

#include <string>
#include <vector>

struct WineDrive {
    // What the player knows the prefix by: "Wine" for the default prefix,
    // else the launcher (Wine itself for WINEPREFIX's) and the game or the
    // prefix's folder, such as "Steam: Resident Evil" or "Lutris: re1".
    std::string name;
    // The drive_c folder, as found (below the home folder, or where a
    // launcher's own list points).
    std::string path;
};

// The drives that exist, each once however many ways lead to it, in the
// order: the default prefix, WINEPREFIX's, then each launcher's by name.
// Paths are taken as bytes; winePrefix may be empty.
std::vector<WineDrive> findWineDrives(const std::string& home, const std::string& winePrefix);

// The same for the user running the program: HOME and WINEPREFIX as the
// environment gives them.
std::vector<WineDrive> findWineDrives();
