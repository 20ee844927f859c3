#include "WineDrives.h"

#include <algorithm>
#include <set>

namespace {

// Characters that would move or hide others in a name: the marks and
// overrides of the direction of writing, the invisible joiners, spaces and
// operators, and the byte order mark.
bool isInvisibleFormat(char32_t c) {
    return c == 0xad || c == 0x61c || c == 0x180e || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) || c == 0xfeff;
}

// A launcher's name for the prefix in a folder of that name.
std::string nameOf(const std::string& launcher, const std::string& folderName) {
    const std::string shown = shownName(folderName);
    return shown.empty() ? launcher : launcher + ": " + shown;
}

// A drive to offer, with the key by which it is ordered within its group.
struct Offered {
    std::string name;
    FoundFolder folder;
    std::string order;
};

Offered offered(std::string name, const FoundFolder& folder) {
    std::string order = asciiLowered(name);
    return {std::move(name), folder, std::move(order)};
}

// Steam's drives: each game's Proton prefix by the game's name, and beside
// it the game's own folder. A game is named by the first library whose
// manifest names it, else as it was added by hand, else by its number.
std::vector<Offered> steamDrives(const WineFindings& found) {
    std::vector<const SteamLibraryFindings*> libraries;
    std::set<std::string> seen;
    for (const SteamLibraryFindings& library : found.steamLibraries)
        if (seen.insert(library.identity).second) libraries.push_back(&library);
    const auto gameName = [&](const std::string& appId) {
        for (const SteamLibraryFindings* library : libraries)
            if (const auto name = library->names.find(appId); name != library->names.end())
                return name->second;
        const auto shortcut = found.steamShortcutNames.find(appId);
        return shortcut != found.steamShortcutNames.end() ? shortcut->second : appId;
    };
    std::vector<Offered> drives;
    for (const SteamLibraryFindings* library : libraries)
        for (const auto& [appId, prefix] : library->prefixes) {
            const std::string name = "Steam: " + gameName(appId);
            // Ordered by the game's name, its own folder right after its
            // prefix.
            drives.push_back({name, prefix, asciiLowered(name) + '\0' + '0'});
            for (const SteamLibraryFindings* other : libraries)
                if (const auto folder = other->gameFolders.find(appId); folder != other->gameFolders.end()) {
                    drives.push_back(
                        {name + " (game folder)", folder->second, asciiLowered(name) + '\0' + '1'});
                    break;
                }
        }
    return drives;
}

// The drives of each group, each drive once, in the order of the groups and
// within one group by name.
class DriveList {
public:
    void addGroup(std::vector<Offered> group) {
        std::erase_if(group,
                      [this](const Offered& drive) { return !seen_.insert(drive.folder.identity).second; });
        std::stable_sort(group.begin(), group.end(),
                         [](const Offered& a, const Offered& b) { return a.order < b.order; });
        for (Offered& drive : group) drives_.push_back({std::move(drive.name), std::move(drive.folder.path)});
    }
    std::vector<WineDrive> drives() && { return std::move(drives_); }

private:
    std::set<std::string> seen_;
    std::vector<WineDrive> drives_;
};

}  // namespace

const std::vector<WineLauncher>& wineLaunchers() {
    static const std::vector<WineLauncher> launchers = {
        {"Lutris", {"Games"}},
        {"Heroic", {"Games/Heroic/Prefixes", "Games/Heroic/Prefixes/default"}},
        {"Bottles", {".local/share/bottles/bottles", ".var/app/com.usebottles.bottles/data/bottles/bottles"}},
        {"PlayOnLinux", {".PlayOnLinux/wineprefix"}},
        {"CrossOver", {".cxoffice"}},
        {"Winetricks", {".local/share/wineprefixes"}},
    };
    return launchers;
}

std::vector<WineDrive> wineDrivesOf(const WineFindings& found) {
    DriveList list;
    // The default prefix and WINEPREFIX's come first, each in a group of its
    // own; then Steam's, then the other launchers' in their order.
    if (found.defaultDrive) list.addGroup({offered("Wine", *found.defaultDrive)});
    if (found.winePrefix)
        list.addGroup({offered(nameOf("Wine", found.winePrefix->folderName), found.winePrefix->drive)});
    list.addGroup(steamDrives(found));
    const std::vector<WineLauncher>& launchers = wineLaunchers();
    for (std::size_t k = 0; k < launchers.size() && k < found.launcherPrefixes.size(); ++k) {
        std::vector<Offered> group;
        for (const FoundPrefix& prefix : found.launcherPrefixes[k])
            group.push_back(offered(nameOf(launchers[k].name, prefix.folderName), prefix.drive));
        list.addGroup(std::move(group));
    }
    return std::move(list).drives();
}

std::string asciiLowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string shownName(std::string_view name) {
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xe  ? 3
                                   : lead >> 3 == 0x1e ? 4
                                                       : 1;
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        bool valid = at + length <= name.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[at + k]);
            valid = next >> 6 == 0x2;
            c = c << 6 | (next & 0x3f);
        }
        if (!valid) {
            shown += name[at++];
            continue;
        }
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            shown += ' ';
        else if (!isInvisibleFormat(c))
            shown += name.substr(at, length);
        at += length;
    }
    const auto first = shown.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}
