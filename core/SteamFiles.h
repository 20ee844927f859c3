// What Steam's own files say, read from their bytes: the libraries that its
// list names, a game's name and folder from its manifest, and the names of
// the games added to Steam by hand. The file layer reads the files
// (fileaccess/WineFolders.h); nothing here touches the disk.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The libraries that a libraryfolders.vdf lists, by their absolute paths,
// in the order listed.
std::vector<std::string> steamLibrariesListed(std::string_view text);

// What a game's manifest (appmanifest_N.acf) says of it: its name as shown
// (empty where it gives none), and the names of the game's folder below the
// library's steamapps/common, each one folder's name and never a path.
struct SteamManifest {
    std::string name;
    std::vector<std::string> installFolders;
};
SteamManifest readSteamManifest(std::string_view text);

// The games added to Steam by hand, from a user's shortcuts.vdf, a binary
// file of nested maps: by the number of their Proton prefix (their appid as
// an unsigned number), their name as shown. Each game read sets its entry,
// over one that an earlier file or entry set.
void readSteamShortcuts(std::string_view bytes, std::map<std::string, std::string>& names);
