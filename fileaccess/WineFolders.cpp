#include "WineFolders.h"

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

#include "SteamFiles.h"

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

std::optional<FoundFolder> folderAt(const fs::path& folder) {
    if (!isFolder(folder)) return std::nullopt;
    return FoundFolder{folder.string(), identity(folder).string()};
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

// ---- The places ----

// What one look at the home folder or a prefix found: prefixes of one
// launcher (or the one prefix of the default or of WINEPREFIX), or Steam's
// libraries and the names of its games added by hand.
struct PlaceFindings {
    std::vector<FoundPrefix> prefixes;
    std::vector<fs::path> steamLibraries;
    std::map<std::string, std::string> shortcutNames;
};

// The prefix in a folder, where its drive_c is there.
std::optional<FoundPrefix> prefixAt(const fs::path& prefix, std::string folderName) {
    auto drive = folderAt(prefix / "drive_c");
    if (!drive) return std::nullopt;
    return FoundPrefix{std::move(folderName), std::move(*drive)};
}

PlaceFindings prefixesIn(const fs::path& home, const std::vector<std::string>& folders) {
    PlaceFindings found;
    for (const std::string& folder : folders)
        for (const fs::path& prefix : foldersIn(home / folder))
            if (auto drive = prefixAt(prefix, prefix.filename().string())) found.prefixes.push_back(*drive);
    return found;
}

// The name of the folder that WINEPREFIX names: where "." and ".." lead to
// their real folders.
std::string winePrefixFolderName(const fs::path& prefix) {
    fs::path named = prefix.lexically_normal();
    while (named.has_relative_path() && !named.has_filename()) named = named.parent_path();
    if (named.filename() == "..") named = identity(prefix);
    return named.filename().string();
}

// Steam's own folders that are there, each once by the folder it leads to,
// with that folder.
std::vector<std::pair<fs::path, fs::path>> steamFoldersIn(const fs::path& home) {
    std::vector<std::pair<fs::path, fs::path>> roots;
    std::set<fs::path> seen;
    for (const char* root : kSteamFolders) {
        if (!isFolder(home / root)) continue;
        fs::path real = identity(home / root);
        if (seen.insert(real).second) roots.emplace_back(home / root, std::move(real));
    }
    return roots;
}

// The libraries that Steam's list in one of its folders names.
std::vector<std::string> librariesListedIn(const fs::path& root) {
    std::vector<std::string> libraries;
    for (const char* listed : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
        for (std::string& library : steamLibrariesListed(contentsOf(root / listed)))
            libraries.push_back(std::move(library));
    return libraries;
}

// The names of the games that each of Steam's users added by hand.
void readShortcutsIn(const fs::path& root, std::map<std::string, std::string>& names) {
    for (const fs::path& user : foldersIn(root / "userdata"))
        readSteamShortcuts(contentsOf(user / "config" / "shortcuts.vdf"), names);
}

// Steam's own folders and the libraries that their lists name, and the games
// added by hand; the libraries themselves are looked at apart, since any of
// them may be on another disk.
PlaceFindings steamHome(const fs::path& home) {
    PlaceFindings found;
    // A library named twice by the same path (as Steam names its own
    // folder in its list) is looked at once.
    std::set<fs::path> named;
    const auto addLibrary = [&](const fs::path& library) {
        if (named.insert(library.lexically_normal()).second) found.steamLibraries.push_back(library);
    };
    for (const auto& [root, real] : steamFoldersIn(home)) {
        addLibrary(root);
        named.insert(real);
        for (const std::string& library : librariesListedIn(root)) addLibrary(library);
        readShortcutsIn(root, found.shortcutNames);
    }
    return found;
}

// The Proton prefixes in a library's steamapps, by their game's number.
std::vector<std::pair<std::string, FoundFolder>> protonPrefixesIn(const fs::path& apps) {
    std::vector<std::pair<std::string, FoundFolder>> prefixes;
    for (const fs::path& game : foldersIn(apps / "compatdata"))
        if (auto drive = folderAt(game / "pfx" / "drive_c")) prefixes.emplace_back(game.filename(), *drive);
    return prefixes;
}

// The games' names and own folders from the manifests in a library's
// steamapps.
void readManifestsIn(const fs::path& apps, SteamLibraryFindings& found) {
    constexpr std::string_view kManifest = "appmanifest_", kEnd = ".acf";
    for (const fs::path& file : entriesOf(apps)) {
        const std::string name = file.filename().string();
        if (!name.starts_with(kManifest) || !name.ends_with(kEnd)) continue;
        const std::string appId = name.substr(kManifest.size(), name.size() - kManifest.size() - kEnd.size());
        const SteamManifest manifest = readSteamManifest(contentsOf(file));
        if (!manifest.name.empty()) found.names.emplace(appId, manifest.name);
        for (const std::string& folder : manifest.installFolders)
            if (auto game = folderAt(apps / "common" / folder)) {
                found.gameFolders.emplace(appId, *game);
                break;
            }
    }
}

std::optional<SteamLibraryFindings> steamLibrary(const fs::path& library) {
    const fs::path apps = library / "steamapps";
    if (!isFolder(apps)) return std::nullopt;
    SteamLibraryFindings found{identity(library).string(), protonPrefixesIn(apps), {}, {}};
    readManifestsIn(apps, found);
    return found;
}

// The places in the home folder and WINEPREFIX's prefix, in the order: the
// default prefix, WINEPREFIX's, Steam's own folders, then each launcher's.
// Every task is given its own copies of what it needs.
std::vector<std::function<PlaceFindings()>> placesIn(const fs::path& home, const fs::path& winePrefix) {
    std::vector<std::function<PlaceFindings()>> places;
    const auto one = [](std::optional<FoundPrefix> prefix) {
        PlaceFindings found;
        if (prefix) found.prefixes.push_back(std::move(*prefix));
        return found;
    };
    if (!home.empty()) places.push_back([home, one] { return one(prefixAt(home / ".wine", {})); });
    if (!winePrefix.empty())
        places.push_back(
            [winePrefix, one] { return one(prefixAt(winePrefix, winePrefixFolderName(winePrefix))); });
    if (home.empty()) return places;
    places.push_back([home] { return steamHome(home); });
    for (const WineLauncher& launcher : wineLaunchers())
        places.push_back([home, folders = launcher.folders] { return prefixesIn(home, folders); });
    return places;
}

// Steam's libraries that are there, of those that answer, each looked at on
// a thread of its own.
std::vector<SteamLibraryFindings> steamLibrariesAt(const std::vector<fs::path>& libraries,
                                                   Clock::duration patience) {
    std::vector<std::function<std::optional<SteamLibraryFindings>()>> tasks;
    for (const fs::path& library : libraries) tasks.push_back([library] { return steamLibrary(library); });
    std::vector<SteamLibraryFindings> found;
    for (auto& library : eachWithin(std::move(tasks), patience))
        if (library && *library) found.push_back(std::move(**library));
    return found;
}

}  // namespace

WineFindings readWineFolders(const std::string& home, const std::string& winePrefix,
                             std::chrono::milliseconds patience) {
    // First each place in the home folder and WINEPREFIX's prefix, then the
    // Steam libraries that the home folder names. Wine takes WINEPREFIX only
    // as an absolute path.
    const fs::path homeFolder(home);
    const fs::path prefix = fs::path(winePrefix).is_absolute() ? fs::path(winePrefix) : fs::path();
    std::vector<std::optional<PlaceFindings>> looked = eachWithin(placesIn(homeFolder, prefix), patience);
    std::size_t next = 0;
    const auto nextPlace = [&] {
        std::optional<PlaceFindings>& place = looked[next++];
        return place ? std::move(*place) : PlaceFindings{};
    };
    const auto onlyPrefix = [](PlaceFindings place) {
        return place.prefixes.empty() ? std::nullopt : std::optional(std::move(place.prefixes.front()));
    };

    WineFindings found;
    if (!home.empty())
        if (auto drive = onlyPrefix(nextPlace())) found.defaultDrive = std::move(drive->drive);
    if (!prefix.empty()) found.winePrefix = onlyPrefix(nextPlace());
    if (home.empty()) return found;
    PlaceFindings steam = nextPlace();
    for (std::size_t k = 0; k < wineLaunchers().size(); ++k)
        found.launcherPrefixes.push_back(nextPlace().prefixes);
    found.steamLibraries = steamLibrariesAt(steam.steamLibraries, patience);
    found.steamShortcutNames = std::move(steam.shortcutNames);
    return found;
}

std::vector<WineDrive> findWineDrives(const std::string& home, const std::string& winePrefix,
                                      std::chrono::milliseconds patience) {
    return wineDrivesOf(readWineFolders(home, winePrefix, patience));
}

std::vector<WineDrive> findWineDrives() {
    const char* home = std::getenv("HOME");
    const char* winePrefix = std::getenv("WINEPREFIX");
    return findWineDrives(home ? home : "", winePrefix ? winePrefix : "");
}
