// Where the game's saves lie on Linux: the game runs under Wine or Proton,
// and each Wine prefix has a C: drive of its own, a drive_c folder that is
// usually hidden below the home folder. These are the C: drives of this
// machine's prefixes that the Load dialog offers: the default prefix, the one
// WINEPREFIX names, those of the common game launchers and of winetricks,
// and beside each Steam game's prefix the game's own folder, where Steam
// installs it. The file layer reads what is there (fileaccess/WineFolders.h);
// this is how what it found is named, ordered and told apart, and nothing
// here touches the disk.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A folder that is there: its path as found, and the one path that every way
// to it leads to, by which another way to the same folder is known.
struct FoundFolder {
    std::string path;
    std::string identity;
};

// A prefix whose drive_c is there, with the name of the prefix's folder as
// its bytes were read.
struct FoundPrefix {
    std::string folderName;
    FoundFolder drive;
};

// What one of Steam's libraries holds, each game by its number (its appid).
struct SteamLibraryFindings {
    // The library's folder by the one path that every way to it leads to.
    std::string identity;
    // The games' Proton prefixes, in the order of their folders' names.
    std::vector<std::pair<std::string, FoundFolder>> prefixes;
    // The names that the games' manifests give, shown as one line.
    std::map<std::string, std::string> names;
    // The games' own folders that the manifests name and that are there.
    std::map<std::string, FoundFolder> gameFolders;
};

// Each launcher whose prefixes are offered, in the order they are offered,
// with the folders below the home folder where it keeps one folder per
// prefix.
struct WineLauncher {
    std::string name;
    std::vector<std::string> folders;
};
const std::vector<WineLauncher>& wineLaunchers();

// The folders below the home folder where Steam keeps itself: its own
// folders first, then the links that usually lead to one of them, so that a
// drive found both ways is shown by its real path.
inline constexpr const char* kSteamFolders[] = {".local/share/Steam",
                                                ".steam/debian-installation",
                                                ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                                                "snap/steam/common/.local/share/Steam",
                                                ".steam/steam",
                                                ".steam/root"};

// Everything a look at this machine found, of the places that answered; a
// place that gave no answer counts as one where nothing was found.
struct WineFindings {
    // The default prefix's drive, ~/.wine/drive_c.
    std::optional<FoundFolder> defaultDrive;
    // The drive of the prefix that WINEPREFIX names, with the name of the
    // folder that WINEPREFIX means.
    std::optional<FoundPrefix> winePrefix;
    // Steam's libraries in the order its lists name them (a library listed
    // twice may be here twice), and the names of the games added to Steam
    // by hand, by number.
    std::vector<SteamLibraryFindings> steamLibraries;
    std::map<std::string, std::string> steamShortcutNames;
    // The prefixes of each of wineLaunchers(), at the same position; fewer
    // entries where the later launchers found nothing.
    std::vector<std::vector<FoundPrefix>> launcherPrefixes;
};

// The drives found, each once however many ways lead to it (the first way
// found stands), in the order: the default prefix, WINEPREFIX's, Steam's,
// then each launcher's in the order of wineLaunchers(), and within Steam's
// and within each launcher's by name, whatever the letter case; a Steam
// game's own folder comes right after its prefix.
std::vector<WineDrive> wineDrivesOf(const WineFindings& found);

// A name read from a file or a folder's name, as one line of text: control
// characters become spaces, invisible formatting is dropped, and the ends
// are trimmed. Bytes that are not UTF-8 are kept as they are.
std::string shownName(std::string_view name);

// The text with its ASCII capitals made small: Steam's keys and the drives'
// names are compared so, whatever their letter case.
std::string asciiLowered(std::string text);
