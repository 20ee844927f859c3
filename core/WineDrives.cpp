#include "WineDrives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The reading below runs on the lookup's own threads. After each answer of
// a file system it notes the time, so that a place whose file system stops
// answering can be told from one that is merely large.
thread_local std::atomic<Clock::rep>* lastAnswer = nullptr;

void answered() {
    if (lastAnswer) lastAnswer->store(Clock::now().time_since_epoch().count());
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    const bool folder = fs::is_directory(path, error);
    answered();
    return folder;
}

// The entries of a folder, by name; none where it cannot be read.
std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        entries.push_back(entry->path());
        answered();
    }
    answered();
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The folders in a folder, by name.
std::vector<fs::path> foldersIn(const fs::path& folder) {
    std::vector<fs::path> folders = entriesOf(folder);
    std::erase_if(folders, [](const fs::path& entry) { return !isFolder(entry); });
    return folders;
}

// A folder by the one path that every way to it leads to.
fs::path identity(const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    answered();
    return error ? folder.lexically_normal() : real;
}

// A launcher's own files are small; a larger one is not read. Only a regular
// file is opened, and it is read no further than the size it has: a FIFO
// would wait for a writer, and a file of the kernel's such as /proc/kmsg
// has the size 0 and never ends.
constexpr std::uintmax_t kLargestLauncherFile = 1 << 20;

std::string contentsOf(const fs::path& file) {
    struct stat before = {};
    const bool readable = stat(file.c_str(), &before) == 0 && S_ISREG(before.st_mode) && before.st_size > 0 &&
                          static_cast<std::uintmax_t>(before.st_size) <= kLargestLauncherFile;
    answered();
    if (!readable) return {};
    const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    answered();
    if (descriptor < 0) return {};
    std::string contents;
    struct stat opened = {};
    if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == before.st_dev &&
        opened.st_ino == before.st_ino && opened.st_size > 0 &&
        static_cast<std::uintmax_t>(opened.st_size) <= kLargestLauncherFile) {
        contents.resize(static_cast<std::size_t>(opened.st_size));
        std::size_t got = 0;
        for (ssize_t n;
             got < contents.size() && (n = read(descriptor, &contents[got], contents.size() - got)) > 0;) {
            got += static_cast<std::size_t>(n);
            answered();
        }
        contents.resize(got);
    }
    close(descriptor);
    return contents;
}

// Each task on a thread of its own, which owns all it uses; the results of
// those that end, while a task whose file systems leave it without an answer
// for `patience` is given up and left to end whenever they answer.
template <class Result>
std::vector<std::optional<Result>> eachWithin(std::vector<std::function<Result()>> tasks,
                                              Clock::duration patience) {
    struct Task {
        std::atomic<Clock::rep> lastAnswer{Clock::now().time_since_epoch().count()};
        std::optional<Result> result;
        bool ended = false;
        bool givenUp = false;
    };
    struct Shared {
        std::mutex mutex;
        std::condition_variable ended;
        std::vector<std::unique_ptr<Task>> tasks;
    };
    const auto shared = std::make_shared<Shared>();
    for (std::size_t k = 0; k < tasks.size(); ++k) shared->tasks.push_back(std::make_unique<Task>());
    for (std::size_t k = 0; k < tasks.size(); ++k) {
        try {
            std::thread([shared, k, work = std::move(tasks[k])] {
                Task& task = *shared->tasks[k];
                lastAnswer = &task.lastAnswer;
                std::optional<Result> result;
                try {
                    result = work();
                } catch (...) {
                }
                lastAnswer = nullptr;
                const std::lock_guard lock(shared->mutex);
                task.result = std::move(result);
                task.ended = true;
                shared->ended.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            const std::lock_guard lock(shared->mutex);
            shared->tasks[k]->ended = true;  // no thread to be had: nothing found
        }
    }
    std::vector<std::optional<Result>> results(tasks.size());
    std::unique_lock lock(shared->mutex);
    for (;;) {
        bool waiting = false;
        const auto now = Clock::now();
        for (const auto& task : shared->tasks) {
            if (task->ended || task->givenUp) continue;
            const Clock::time_point last{Clock::duration{task->lastAnswer.load()}};
            if (now - last > patience)
                task->givenUp = true;
            else
                waiting = true;
        }
        if (!waiting) break;
        shared->ended.wait_for(lock, std::chrono::milliseconds(10));
    }
    for (std::size_t k = 0; k < tasks.size(); ++k)
        if (shared->tasks[k]->ended) results[k] = std::move(shared->tasks[k]->result);
    return results;
}

// ---- What the places hold, and how their drives are named ----

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Characters that would move or hide others in a name: the marks and
// overrides of the direction of writing, the invisible joiners, spaces and
// operators, and the byte order mark.
bool isInvisibleFormat(char32_t c) {
    return c == 0xad || c == 0x61c || c == 0x180e || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) || c == 0xfeff;
}

// A name read from a file or a folder's name, as one line of text: control
// characters become spaces, invisible formatting is dropped, and the ends
// are trimmed. Bytes that are not UTF-8 are kept as they are.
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

// A launcher's name for the prefix in a folder of that name.
std::string nameOf(const std::string& launcher, const fs::path& folder) {
    const std::string shown = shownName(folder.filename().string());
    return shown.empty() ? launcher : launcher + ": " + shown;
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

// A drive that is there, with the identity by which another way to it is
// known, and the key by which it is ordered within its launcher's drives.
struct Found {
    std::string name;
    fs::path path;
    fs::path identity;
    std::string order;
};

std::optional<Found> driveIn(const fs::path& folder, const std::string& name) {
    if (!isFolder(folder)) return std::nullopt;
    return Found{name, folder, identity(folder), lowered(name)};
}

// What one look at the home folder or a prefix found: drives in one
// launcher's group, or Steam's libraries and the names of its games added
// by hand.
struct Findings {
    std::vector<Found> drives;
    std::vector<fs::path> steamLibraries;
    std::map<std::string, std::string> shortcutNames;
};

Findings prefixesIn(const fs::path& home, const std::string& launcher,
                    const std::vector<std::string>& folders) {
    Findings found;
    for (const std::string& folder : folders)
        for (const fs::path& prefix : foldersIn(home / folder))
            if (auto drive = driveIn(prefix / "drive_c", nameOf(launcher, prefix)))
                found.drives.push_back(*drive);
    return found;
}

// Steam's own folders and the libraries that their libraryfolders.vdf
// lists, and the games added by hand; the libraries themselves are looked
// at apart, since any of them may be on another disk.
Findings steamHome(const fs::path& home) {
    Findings found;
    std::set<fs::path> seenRoots;
    // A library named twice by the same path (as Steam names its own
    // folder in its list) is looked at once.
    std::set<fs::path> named;
    const auto addLibrary = [&](const fs::path& library) {
        if (named.insert(library.lexically_normal()).second) found.steamLibraries.push_back(library);
    };
    // Steam's own folders first, then the links that usually lead to one of
    // them, so that a drive is shown by its real path.
    for (const char* root : {".local/share/Steam", ".steam/debian-installation",
                             ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                             "snap/steam/common/.local/share/Steam", ".steam/steam", ".steam/root"}) {
        if (!isFolder(home / root)) continue;
        const fs::path real = identity(home / root);
        if (!seenRoots.insert(real).second) continue;
        addLibrary(home / root);
        named.insert(real);
        for (const char* listed : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
            for (const auto& [key, value] : steamTextPairs(home / root / listed)) {
                // The list names each library by a "path" inside its own
                // section; an older one gave the path as the library's value.
                const bool numbered = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
                    return c >= '0' && c <= '9';
                });
                if ((lowered(key) == "path" || numbered) && fs::path(value).is_absolute()) addLibrary(value);
            }
        for (const fs::path& user : foldersIn(home / root / "userdata"))
            readShortcuts(user / "config" / "shortcuts.vdf", found.shortcutNames);
    }
    return found;
}

// One of Steam's libraries: the Proton prefixes in it by their game's
// number, and its games' names and own folders from their manifests.
struct SteamLibrary {
    fs::path identity;
    std::vector<std::pair<std::string, Found>> prefixes;
    std::map<std::string, std::string> names;
    std::map<std::string, Found> gameFolders;
};

// Steam names a game's folder below steamapps/common by its manifest's
// installdir: one folder's name, never a path.
bool isPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::optional<SteamLibrary> steamLibrary(const fs::path& library) {
    const fs::path apps = library / "steamapps";
    if (!isFolder(apps)) return std::nullopt;
    SteamLibrary found{identity(library), {}, {}, {}};
    for (const fs::path& game : foldersIn(apps / "compatdata"))
        if (auto drive = driveIn(game / "pfx" / "drive_c", {}))
            found.prefixes.emplace_back(game.filename(), *drive);
    constexpr std::string_view kManifest = "appmanifest_", kEnd = ".acf";
    for (const fs::path& file : entriesOf(apps)) {
        const std::string name = file.filename().string();
        if (!name.starts_with(kManifest) || !name.ends_with(kEnd)) continue;
        const std::string appId = name.substr(kManifest.size(), name.size() - kManifest.size() - kEnd.size());
        for (const auto& [key, value] : steamTextPairs(file)) {
            if (lowered(key) == "name" && !shownName(value).empty())
                found.names.emplace(appId, shownName(value));
            if (lowered(key) == "installdir" && isPlainFolderName(value))
                if (auto folder = driveIn(apps / "common" / value, {}))
                    found.gameFolders.emplace(appId, *folder);
        }
    }
    return found;
}

// Steam's drives, once its libraries are known: each game's Proton prefix
// by the game's name, and beside it the game's own folder.
std::vector<Found> steamDrives(const Findings& home, const std::vector<std::optional<SteamLibrary>>& looked) {
    std::vector<const SteamLibrary*> libraries;
    std::set<fs::path> seen;
    for (const auto& library : looked)
        if (library && seen.insert(library->identity).second) libraries.push_back(&*library);
    const auto gameName = [&](const std::string& appId) {
        for (const SteamLibrary* library : libraries)
            if (const auto name = library->names.find(appId); name != library->names.end())
                return name->second;
        const auto shortcut = home.shortcutNames.find(appId);
        return shortcut != home.shortcutNames.end() ? shortcut->second : appId;
    };
    std::vector<Found> drives;
    for (const SteamLibrary* library : libraries)
        for (const auto& [appId, prefix] : library->prefixes) {
            const std::string name = "Steam: " + gameName(appId);
            // Ordered by the game's name, its own folder right after its
            // prefix.
            drives.push_back({name, prefix.path, prefix.identity, lowered(name) + '\0' + '0'});
            for (const SteamLibrary* other : libraries)
                if (const auto folder = other->gameFolders.find(appId); folder != other->gameFolders.end()) {
                    drives.push_back({name + " (game folder)", folder->second.path, folder->second.identity,
                                      lowered(name) + '\0' + '1'});
                    break;
                }
        }
    return drives;
}

// The name of the prefix that WINEPREFIX names: its folder's name, where
// "." and ".." lead to their real folders.
std::string winePrefixName(const fs::path& prefix) {
    fs::path named = prefix.lexically_normal();
    while (named.has_relative_path() && !named.has_filename()) named = named.parent_path();
    if (named.filename() == "..") named = identity(prefix);
    return nameOf("Wine", named);
}

// The drives of each launcher's group, each drive once, in the order of the
// groups and within one group by name.
class DriveList {
public:
    void addGroup(std::vector<Found> group) {
        std::erase_if(group, [this](const Found& drive) { return !seen_.insert(drive.identity).second; });
        std::stable_sort(group.begin(), group.end(),
                         [](const Found& a, const Found& b) { return a.order < b.order; });
        for (Found& drive : group) drives_.push_back({std::move(drive.name), drive.path.string()});
    }
    std::vector<WineDrive> drives() && { return std::move(drives_); }

private:
    std::set<fs::path> seen_;
    std::vector<WineDrive> drives_;
};

const struct {
    const char* launcher;
    std::vector<std::string> folders;
} kLaunchers[] = {
    {"Lutris", {"Games"}},
    {"Heroic", {"Games/Heroic/Prefixes", "Games/Heroic/Prefixes/default"}},
    {"Bottles", {".local/share/bottles/bottles", ".var/app/com.usebottles.bottles/data/bottles/bottles"}},
    {"PlayOnLinux", {".PlayOnLinux/wineprefix"}},
    {"CrossOver", {".cxoffice"}},
    {"Winetricks", {".local/share/wineprefixes"}},
};

}  // namespace

std::vector<WineDrive> findWineDrives(const std::string& home, const std::string& winePrefix,
                                      std::chrono::milliseconds patience) {
    // First each place in the home folder and WINEPREFIX's prefix, then the
    // Steam libraries that the home folder names. Every task is given its
    // own copies of what it needs.
    std::vector<std::function<Findings()>> places;
    const fs::path homeFolder(home);
    if (!home.empty())
        places.push_back([homeFolder] {
            Findings found;
            if (auto drive = driveIn(homeFolder / ".wine" / "drive_c", "Wine"))
                found.drives.push_back(*drive);
            return found;
        });
    // Wine takes WINEPREFIX only as an absolute path.
    const fs::path prefix(winePrefix);
    if (prefix.is_absolute())
        places.push_back([prefix] {
            Findings found;
            if (auto drive = driveIn(prefix / "drive_c", {})) {
                drive->name = winePrefixName(prefix);
                found.drives.push_back(*drive);
            }
            return found;
        });
    if (!home.empty()) {
        places.push_back([homeFolder] { return steamHome(homeFolder); });
        for (const auto& [launcher, folders] : kLaunchers)
            places.push_back([homeFolder, launcher = std::string(launcher), folders = folders] {
                return prefixesIn(homeFolder, launcher, folders);
            });
    }
    const std::vector<std::optional<Findings>> found = eachWithin(std::move(places), patience);

    std::vector<std::function<SteamLibrary()>> libraries;
    Findings steam;
    for (const auto& place : found)
        if (place && !place->steamLibraries.empty()) steam = *place;
    for (const fs::path& library : steam.steamLibraries)
        libraries.push_back([library] { return steamLibrary(library).value_or(SteamLibrary{}); });
    std::vector<std::optional<SteamLibrary>> looked = eachWithin(std::move(libraries), patience);
    for (auto& library : looked)
        if (library && library->identity.empty()) library.reset();

    DriveList list;
    std::size_t next = 0;
    // The default prefix and WINEPREFIX's come first, each in a group of its
    // own; then Steam's, then the other launchers' in their order.
    const auto addNext = [&] {
        if (next < found.size() && found[next]) list.addGroup(found[next]->drives);
        ++next;
    };
    if (!home.empty()) addNext();
    if (prefix.is_absolute()) addNext();
    if (!home.empty()) {
        ++next;
        list.addGroup(steamDrives(steam, looked));
        for (std::size_t k = 0; k < std::size(kLaunchers); ++k) addNext();
    }
    return std::move(list).drives();
}

std::vector<WineDrive> findWineDrives() {
    const char* home = std::getenv("HOME");
    const char* winePrefix = std::getenv("WINEPREFIX");
    return findWineDrives(home ? home : "", winePrefix ? winePrefix : "");
}
