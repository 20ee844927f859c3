#include "WineDrives.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The folders in a folder, by name; none where it cannot be read.
std::vector<fs::path> foldersIn(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (isFolder(entry->path())) folders.push_back(entry->path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A launcher's own files are small; a larger one is not read.
std::string contentsOf(const fs::path& file) {
    constexpr std::uintmax_t kLargest = 1 << 20;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kLargest) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A name read from a file, as one line of text.
std::string shownName(std::string_view name) {
    std::string shown;
    for (const char c : name) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    const auto first = shown.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}

// The "key" "value" pairs of one of Steam's text files (libraryfolders.vdf,
// appmanifest_N.acf), at any depth: quoted strings with backslash escapes,
// and braces around sections.
std::vector<std::pair<std::string, std::string>> steamTextPairs(const fs::path& file) {
    const std::string text = contentsOf(file);
    std::vector<std::optional<std::string>> tokens;  // no value for a brace
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '{' || text[at] == '}') {
            tokens.emplace_back();
        } else if (text[at] == '"') {
            std::string token;
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\' && at + 1 < text.size()) ++at;
                token += text[at];
            }
            tokens.emplace_back(std::move(token));
        }
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
        if (tokens[k] && tokens[k + 1]) {
            pairs.emplace_back(*tokens[k], *tokens[k + 1]);
            ++k;
        }
    return pairs;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The games added to Steam by hand, from a user's shortcuts.vdf, a binary
// file of nested maps: by the number of their Proton prefix (their appid as
// an unsigned number), their name.
void readShortcuts(const fs::path& file, std::map<std::string, std::string>& names) {
    const std::string bytes = contentsOf(file);
    std::size_t at = 0;
    const auto text = [&]() -> std::optional<std::string> {
        const auto end = bytes.find('\0', at);
        if (end == std::string::npos) return std::nullopt;
        std::string read = bytes.substr(at, end - at);
        at = end + 1;
        return read;
    };
    // Reads one map's entries up to its end mark; false where the file is
    // cut short, nests deeper than Steam's own (a list of games, each with a
    // list of tags), or holds a kind of entry not known here.
    constexpr int kDeepest = 8;
    const std::function<bool(int)> map = [&](int depth) -> bool {
        if (depth > kDeepest) return false;
        std::optional<std::uint32_t> appId;
        std::string appName;
        while (at < bytes.size()) {
            const auto kind = static_cast<unsigned char>(bytes[at++]);
            if (kind == 0x08) {
                if (appId && !shownName(appName).empty()) names[std::to_string(*appId)] = shownName(appName);
                return true;
            }
            const auto key = text();
            if (!key) return false;
            if (kind == 0x00) {
                if (!map(depth + 1)) return false;
            } else if (kind == 0x01) {
                const auto value = text();
                if (!value) return false;
                if (lowered(*key) == "appname") appName = *value;
            } else if (kind == 0x02) {
                if (at + 4 > bytes.size()) return false;
                std::uint32_t value = 0;
                for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
                at += 4;
                if (lowered(*key) == "appid") appId = value;
            } else if (kind == 0x03 || kind == 0x04 || kind == 0x06) {
                at += 4;  // a number, a pointer or a colour
            } else if (kind == 0x07) {
                at += 8;
            } else {
                return false;
            }
        }
        return false;
    };
    map(0);
}

class DriveList {
public:
    // Adds the drive below a prefix folder, if there is one and it is not
    // listed already by another way to it.
    void addPrefix(const fs::path& prefix, const std::string& name) { addDrive(prefix / "drive_c", name); }

    void addDrive(const fs::path& drive, const std::string& name) {
        if (!isFolder(drive)) return;
        if (!seen_.insert(identity(drive)).second) return;
        group_.push_back({name, drive.string()});
    }

    // Ends one launcher's drives, which are listed by name.
    void endGroup() {
        std::stable_sort(group_.begin(), group_.end(), [](const WineDrive& a, const WineDrive& b) {
            return lowered(a.name) < lowered(b.name);
        });
        drives_.insert(drives_.end(), std::make_move_iterator(group_.begin()),
                       std::make_move_iterator(group_.end()));
        group_.clear();
    }

    std::vector<WineDrive> drives() && {
        endGroup();
        return std::move(drives_);
    }

    // A folder by the one path that every way to it leads to.
    static fs::path identity(const fs::path& folder) {
        std::error_code error;
        const fs::path real = fs::canonical(folder, error);
        return error ? folder.lexically_normal() : real;
    }

private:
    std::set<fs::path> seen_;
    std::vector<WineDrive> group_;
    std::vector<WineDrive> drives_;
};

// Proton's prefixes, one for each game in each of Steam's libraries: the
// library that Steam is installed in and those its libraryfolders.vdf lists.
void addSteamDrives(const fs::path& home, DriveList& list) {
    std::vector<fs::path> roots;
    std::set<fs::path> seenRoots;
    // Steam's own folders first, then the links that usually lead to one of
    // them, so that a drive is shown by its real path.
    for (const char* root : {".local/share/Steam", ".steam/debian-installation",
                             ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                             "snap/steam/common/.local/share/Steam", ".steam/steam", ".steam/root"})
        if (isFolder(home / root) && seenRoots.insert(DriveList::identity(home / root)).second)
            roots.push_back(home / root);

    std::vector<fs::path> libraries;
    std::set<fs::path> seenLibraries;
    std::map<std::string, std::string> shortcutNames;
    const auto addLibrary = [&](const fs::path& library) {
        if (isFolder(library / "steamapps") && seenLibraries.insert(DriveList::identity(library)).second)
            libraries.push_back(library);
    };
    for (const fs::path& root : roots) {
        addLibrary(root);
        for (const char* listed : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
            for (const auto& [key, value] : steamTextPairs(root / listed)) {
                // The list names each library by a "path" inside its own
                // section; an older one gave the path as the library's value.
                const bool numbered = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
                    return c >= '0' && c <= '9';
                });
                if ((lowered(key) == "path" || numbered) && fs::path(value).is_absolute()) addLibrary(value);
            }
        for (const fs::path& user : foldersIn(root / "userdata"))
            readShortcuts(user / "config" / "shortcuts.vdf", shortcutNames);
    }

    const auto gameName = [&](const std::string& appId) {
        for (const fs::path& library : libraries)
            for (const auto& [key, value] :
                 steamTextPairs(library / "steamapps" / ("appmanifest_" + appId + ".acf")))
                if (lowered(key) == "name" && !shownName(value).empty()) return shownName(value);
        const auto shortcut = shortcutNames.find(appId);
        return shortcut != shortcutNames.end() ? shortcut->second : appId;
    };
    for (const fs::path& library : libraries)
        for (const fs::path& game : foldersIn(library / "steamapps" / "compatdata"))
            list.addPrefix(game / "pfx", "Steam: " + gameName(game.filename().string()));
    list.endGroup();
}

// Launchers that keep each prefix in a folder of its own below one folder.
void addLauncherDrives(const fs::path& home, DriveList& list) {
    const struct {
        const char* launcher;
        std::vector<const char*> folders;
    } launchers[] = {
        {"Lutris", {"Games"}},
        {"Heroic", {"Games/Heroic/Prefixes", "Games/Heroic/Prefixes/default"}},
        {"Bottles", {".local/share/bottles/bottles", ".var/app/com.usebottles.bottles/data/bottles/bottles"}},
        {"PlayOnLinux", {".PlayOnLinux/wineprefix"}},
        {"CrossOver", {".cxoffice"}},
    };
    for (const auto& [launcher, folders] : launchers) {
        for (const char* folder : folders)
            for (const fs::path& prefix : foldersIn(home / folder))
                list.addPrefix(prefix, std::string(launcher) + ": " + prefix.filename().string());
        list.endGroup();
    }
}

}  // namespace

std::vector<WineDrive> findWineDrives(const std::string& home, const std::string& winePrefix) {
    DriveList list;
    if (!home.empty()) list.addPrefix(fs::path(home) / ".wine", "Wine");
    list.endGroup();
    // Wine takes WINEPREFIX only as an absolute path.
    fs::path prefix(winePrefix);
    while (prefix.has_relative_path() && !prefix.has_filename()) prefix = prefix.parent_path();
    if (prefix.is_absolute() && prefix.has_filename())
        list.addPrefix(prefix, "Wine: " + prefix.filename().string());
    list.endGroup();
    if (home.empty()) return std::move(list).drives();
    addSteamDrives(home, list);
    addLauncherDrives(home, list);
    return std::move(list).drives();
}

std::vector<WineDrive> findWineDrives() {
    const char* home = std::getenv("HOME");
    const char* winePrefix = std::getenv("WINEPREFIX");
    return findWineDrives(home ? home : "", winePrefix ? winePrefix : "");
}
