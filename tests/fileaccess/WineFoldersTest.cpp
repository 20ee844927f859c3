// The C: drives of Wine's and the game launchers' prefixes, found in a home
// folder that each test makes, and their names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StoppedFatMount.h"
#include "TestSupport.h"
#include "WineFolders.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void makeDrive(const fs::path& prefix) { fs::create_directories(prefix / "drive_c" / "users"); }

// One entry of Steam's shortcuts.vdf: a map of the game added by hand, with
// its appid (a 32-bit number) and its name.
std::string shortcutEntry(const std::string& key, std::uint32_t appId, const std::string& name) {
    std::string entry = std::string("\x00", 1) + key + '\0';
    entry += std::string("\x02", 1) + "appid" + '\0';
    for (int k = 0; k < 4; ++k) entry += static_cast<char>(appId >> (8 * k) & 0xff);
    entry += std::string("\x01", 1) + "AppName" + '\0' + name + '\0';
    entry += std::string("\x01", 1) + "Exe" + '\0' + "\"C:\\RE\\re.exe\"" + '\0';
    entry += std::string("\x00", 1) + "tags" + '\0' + std::string("\x01", 1) + "0" + '\0' + "Horror" + '\0' +
             '\x08';
    return entry + '\x08';
}

std::string described(const std::vector<WineDrive>& drives) {
    std::ostringstream text;
    for (const WineDrive& drive : drives) text << "  " << drive.name << " at " << drive.path << '\n';
    return drives.empty() ? "  (none)\n" : text.str();
}

struct Expected {
    std::string name;
    fs::path path;
};

void expectDrives(const std::vector<WineDrive>& found, const std::vector<Expected>& expected) {
    std::vector<WineDrive> wanted;
    for (const Expected& drive : expected) wanted.push_back({drive.name, drive.path.string()});
    EXPECT_EQ(described(found), described(wanted));
}

}  // namespace

TEST(WineFolders, EachPrefixOfWineAndTheLaunchersIsOfferedOnceByItsName) {
    TempDir root;
    const fs::path home = root.path() / "home" / "player";
    makeDrive(home / ".wine");

    // Steam in its usual place, reached also through ~/.steam/steam; a game
    // of its own with its manifest, a game added by hand, and one whose
    // manifest is gone; a second library on another disk, listed in
    // libraryfolders.vdf; a prefix folder that Proton has not filled yet.
    const fs::path steam = home / ".local/share/Steam";
    makeDrive(steam / "steamapps/compatdata/304240/pfx");
    writeText(steam / "steamapps/appmanifest_304240.acf",
              "\"AppState\"\n{\n\t\"appid\"\t\t\"304240\"\n\t\"name\"\t\t\"Resident Evil\"\n"
              "\t\"installdir\"\t\t\"Resident Evil\"\n}\n");
    fs::create_directories(steam / "steamapps/common/Resident Evil");
    makeDrive(steam / "steamapps/compatdata/3141592653/pfx");
    writeText(steam / "userdata/1234/config/shortcuts.vdf",
              std::string("\x00", 1) + "shortcuts" + '\0' +
                  shortcutEntry("0", 3141592653u, "RE from the disc") + '\x08' + '\x08');
    makeDrive(steam / "steamapps/compatdata/22380/pfx");
    fs::create_directories(steam / "steamapps/compatdata/99999/pfx");
    const fs::path library = root.path() / "games disk" / "SteamLibrary";
    makeDrive(library / "steamapps/compatdata/1000/pfx");
    writeText(library / "steamapps/appmanifest_1000.acf",
              "\"AppState\" { \"name\" \"Alone \\\"in\\\" the Dark\" \"installdir\" \"AloneDark\" }");
    fs::create_directories(library / "steamapps/common/AloneDark");
    // A manifest whose installdir would lead out of the library, and one
    // whose game's folder is gone.
    makeDrive(library / "steamapps/compatdata/1001/pfx");
    writeText(library / "steamapps/appmanifest_1001.acf",
              "\"AppState\" { \"name\" \"Out\" \"installdir\" \"..\" }");
    makeDrive(library / "steamapps/compatdata/1002/pfx");
    writeText(library / "steamapps/appmanifest_1002.acf",
              "\"AppState\" { \"name\" \"Gone\" \"installdir\" \"Gone\" }");
    // The Flatpak's Steam, with a game of its own.
    const fs::path flatpak = home / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
    makeDrive(flatpak / "steamapps/compatdata/304241/pfx");
    writeText(flatpak / "steamapps/appmanifest_304241.acf",
              "\"AppState\" { \"name\" \"Resident Evil Director's Cut\" \"installdir\" \"RE DC\" }");
    fs::create_directories(flatpak / "steamapps/common/RE DC");
    writeText(steam / "steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string() +
                  "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.string() + "\"\n\t}\n}\n");
    fs::create_directories(home / ".steam");
    fs::create_directory_symlink(steam, home / ".steam/steam");

    // Lutris's prefixes below ~/Games, beside a folder that is no prefix;
    // Heroic's, Bottles' and PlayOnLinux's in their own folders.
    makeDrive(home / "Games/resident-evil");
    fs::create_directories(home / "Games/screenshots");
    makeDrive(home / "Games/Heroic/Prefixes/default/Resident Evil");
    makeDrive(home / ".local/share/bottles/bottles/Gaming");
    makeDrive(home / ".PlayOnLinux/wineprefix/RE1");
    makeDrive(home / ".local/share/wineprefixes/re-tricks");

    // WINEPREFIX names a prefix outside the home folder.
    const fs::path own = root.path() / "prefixes" / "re-classic";
    makeDrive(own);

    expectDrives(
        findWineDrives(home.string(), own.string() + "/"),
        {
            {"Wine", home / ".wine/drive_c"},
            {"Wine: re-classic", own / "drive_c"},
            {"Steam: 22380", steam / "steamapps/compatdata/22380/pfx/drive_c"},
            {"Steam: Alone \"in\" the Dark", library / "steamapps/compatdata/1000/pfx/drive_c"},
            {"Steam: Alone \"in\" the Dark (game folder)", library / "steamapps/common/AloneDark"},
            {"Steam: Gone", library / "steamapps/compatdata/1002/pfx/drive_c"},
            {"Steam: Out", library / "steamapps/compatdata/1001/pfx/drive_c"},
            {"Steam: RE from the disc", steam / "steamapps/compatdata/3141592653/pfx/drive_c"},
            {"Steam: Resident Evil", steam / "steamapps/compatdata/304240/pfx/drive_c"},
            {"Steam: Resident Evil (game folder)", steam / "steamapps/common/Resident Evil"},
            {"Steam: Resident Evil Director's Cut", flatpak / "steamapps/compatdata/304241/pfx/drive_c"},
            {"Steam: Resident Evil Director's Cut (game folder)", flatpak / "steamapps/common/RE DC"},
            {"Lutris: resident-evil", home / "Games/resident-evil/drive_c"},
            {"Heroic: Resident Evil", home / "Games/Heroic/Prefixes/default/Resident Evil/drive_c"},
            {"Bottles: Gaming", home / ".local/share/bottles/bottles/Gaming/drive_c"},
            {"PlayOnLinux: RE1", home / ".PlayOnLinux/wineprefix/RE1/drive_c"},
            {"Winetricks: re-tricks", home / ".local/share/wineprefixes/re-tricks/drive_c"},
        });
}

TEST(WineFolders, WinePrefixAddsOnlyAPrefixNotListedAlready) {
    TempDir root;
    const fs::path home = root.path() / "home";
    makeDrive(home / ".wine");
    makeDrive(root.path() / "other");
    const struct {
        const char* what;
        std::string winePrefix;
        std::vector<Expected> expected;
    } cases[] = {
        {"unset", "", {{"Wine", home / ".wine/drive_c"}}},
        {"the default prefix again", (home / ".wine").string() + "//", {{"Wine", home / ".wine/drive_c"}}},
        {"a prefix with a drive",
         (root.path() / "other").string(),
         {{"Wine", home / ".wine/drive_c"}, {"Wine: other", root.path() / "other/drive_c"}}},
        {"a relative path, which Wine refuses", "other", {{"Wine", home / ".wine/drive_c"}}},
        {"a prefix not made yet", (root.path() / "new").string(), {{"Wine", home / ".wine/drive_c"}}},
        {"a path ending in a dot, named by its real folder",
         (root.path() / "other").string() + "/.",
         {{"Wine", home / ".wine/drive_c"}, {"Wine: other", root.path() / "other/./drive_c"}}},
        {"a path ending in two dots, named by its real folder",
         (root.path() / "other/drive_c").string() + "/..",
         {{"Wine", home / ".wine/drive_c"}, {"Wine: other", root.path() / "other/drive_c/../drive_c"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path working = fs::current_path();
        fs::current_path(root.path());
        const auto found = findWineDrives(home.string(), c.winePrefix);
        fs::current_path(working);
        expectDrives(found, c.expected);
    }
}

// Names made from folders' names are one line of text that reads as it is
// written, and a launcher's prefixes are ordered by name whatever the letter
// case.
TEST(WineFolders, FolderNamesAreShownCleanAndInOrder) {
    TempDir root;
    const fs::path home = root.path() / "home";
    const struct {
        const char* what;
        std::string folder;
        std::string shown;
    } cases[] = {
        {"lower case first", "alpha", "Lutris: alpha"},
        {"upper case among lower", "Beta", "Lutris: Beta"},
        {"a line break", "re\nnight", "Lutris: re night"},
        {"a right-to-left override and its end", "\u202Elive\u202C", "Lutris: live"},
        {"an isolate, a mark and a zero-width space", "\u2067x\u200F\u200By\u2069", "Lutris: xy"},
        {"a byte order mark and a soft hyphen", "\uFEFFre\u00ADmake", "Lutris: remake"},
        {"a control character of the second set", "re\u0085x", "Lutris: re x"},
        {"a name that is not UTF-8", "re\xe9", "Lutris: re\xe9"},
        {"upper case last", "ZED", "Lutris: ZED"},
    };
    for (const auto& c : cases) makeDrive(home / "Games" / c.folder);
    std::vector<Expected> expected;
    for (const auto& c : cases) expected.push_back({c.shown, home / "Games" / c.folder / "drive_c"});
    // By name: "alpha", "Beta", "live", "re night", "re x", "remake",
    // "re\xe9", "xy", "ZED".
    std::vector<std::size_t> order = {0, 1, 3, 2, 6, 5, 7, 4, 8};
    std::vector<Expected> ordered;
    for (std::size_t k : order) ordered.push_back(expected[k]);
    expectDrives(findWineDrives(home.string(), ""), ordered);
}

// Steam's shortcuts.vdf as deep as Steam's own files may nest (the file's
// maps around a list of games, each with a list of tags, here inside five
// maps more) is read; one map deeper is not. A launcher's files are read up
// to 1 MiB.
TEST(WineFolders, LauncherFilesAreReadWithinTheirLimits) {
    const auto nested = [](int around) {
        std::string file;
        for (int k = 0; k < around; ++k) file += std::string("\x00", 1) + "m" + '\0';
        file += std::string("\x00", 1) + "shortcuts" + '\0' + shortcutEntry("0", 1234u, "Deep") + '\x08';
        for (int k = 0; k < around; ++k) file += '\x08';
        return file + '\x08';
    };
    const auto manifest = [](std::size_t size) {
        std::string text = "\"AppState\" { \"name\" \"Large\" \"padding\" \"";
        const std::string end = "\" }";
        text += std::string(size - text.size() - end.size(), 'x');
        return text + end;
    };
    const struct {
        const char* what;
        std::string shortcuts;
        std::string manifest;
        std::vector<std::string> names;
    } cases[] = {
        {"as deep as read", nested(5), "", {"Steam: 1000", "Steam: Deep"}},
        {"a map too deep", nested(6), "", {"Steam: 1000", "Steam: 1234"}},
        {"a manifest of 64 KiB", "", manifest(64 << 10), {"Steam: 1234", "Steam: Large"}},
        {"a manifest of 1 MiB", "", manifest(1 << 20), {"Steam: 1234", "Steam: Large"}},
        {"a manifest larger", "", manifest((1 << 20) + 1), {"Steam: 1000", "Steam: 1234"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const fs::path steam = root.path() / ".local/share/Steam";
        makeDrive(steam / "steamapps/compatdata/1234/pfx");
        makeDrive(steam / "steamapps/compatdata/1000/pfx");
        if (!c.shortcuts.empty()) writeText(steam / "userdata/1/config/shortcuts.vdf", c.shortcuts);
        if (!c.manifest.empty()) writeText(steam / "steamapps/appmanifest_1000.acf", c.manifest);
        std::vector<std::string> names;
        for (const WineDrive& drive : findWineDrives(root.path().string(), "")) names.push_back(drive.name);
        EXPECT_EQ(names, c.names);
    }
}

// Steam's files that are no regular file, or have no end, are not read: a
// FIFO that no one writes, and (as root, who may open it) /proc/kmsg, whose
// size reads as 0. The game is offered by its number, and the lookup goes
// on to the rest.
TEST(WineFolders, FilesThatAreNotRegularAreNotRead) {
    TempDir root;
    const fs::path steam = root.path() / ".local/share/Steam";
    makeDrive(steam / "steamapps/compatdata/1000/pfx");
    makeDrive(steam / "steamapps/compatdata/2000/pfx");
    makeDrive(root.path() / "Games/re");
    const fs::path fifo = root.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, steam / "steamapps/appmanifest_1000.acf");
    fs::create_symlink(fifo, steam / "steamapps/libraryfolders.vdf");
    const bool kernelLog = geteuid() == 0 && fs::exists("/proc/kmsg");
    if (kernelLog) fs::create_symlink("/proc/kmsg", steam / "steamapps/appmanifest_2000.acf");
    fs::create_directories(steam / "userdata/1/config");
    fs::create_symlink(kernelLog ? fs::path("/proc/kmsg") : fifo, steam / "userdata/1/config/shortcuts.vdf");
    expectDrives(findWineDrives(root.path().string(), ""),
                 {
                     {"Steam: 1000", steam / "steamapps/compatdata/1000/pfx/drive_c"},
                     {"Steam: 2000", steam / "steamapps/compatdata/2000/pfx/drive_c"},
                     {"Lutris: re", root.path() / "Games/re/drive_c"},
                 });
    if (!kernelLog) GTEST_SKIP() << "/proc/kmsg is tried only as root";
}

// A Steam library on a file system that no longer answers is left out, and
// the rest is offered; the lookup returns (the guard's minute is only there
// to fail rather than hang).
TEST(WineFolders, ALibraryThatDoesNotAnswerIsLeftOut) {
    TempDir root;
    const fs::path home = root.path() / "home";
    StoppedFatMount share(root.path(), [](const fs::path& mount) {
        makeDrive(mount / "SteamLibrary/steamapps/compatdata/1000/pfx");
        writeText(mount / "SteamLibrary/steamapps/appmanifest_1000.acf", "\"AppState\" { \"name\" \"Far\" }");
    });
    if (share.notMounted()) GTEST_SKIP() << *share.notMounted();
    const fs::path steam = home / ".local/share/Steam";
    makeDrive(steam / "steamapps/compatdata/304240/pfx");
    writeText(
        steam / "steamapps/libraryfolders.vdf",
        "\"libraryfolders\" { \"1\" { \"path\" \"" + (share.path() / "SteamLibrary").string() + "\" } }");
    makeDrive(home / "Games/re");
    // On a thread of its own, which a lookup that hangs leaves behind.
    const auto answer = std::make_shared<std::promise<std::vector<WineDrive>>>();
    std::future<std::vector<WineDrive>> lookup = answer->get_future();
    std::thread([answer, home] { answer->set_value(findWineDrives(home.string(), "")); }).detach();
    ASSERT_EQ(lookup.wait_for(std::chrono::minutes(1)), std::future_status::ready)
        << "the lookup waits for the share";
    expectDrives(lookup.get(), {
                                   {"Steam: 304240", steam / "steamapps/compatdata/304240/pfx/drive_c"},
                                   {"Lutris: re", home / "Games/re/drive_c"},
                               });
}

TEST(WineFolders, AHomeWithoutPrefixesOffersNothing) {
    TempDir root;
    const fs::path home = root.path() / "home";
    // Folders that look like a launcher's but hold no prefix, and Steam's
    // files cut short or made up, which are read without harm.
    fs::create_directories(home / ".wine");
    fs::create_directories(home / "Games/notes");
    fs::create_directories(home / ".local/share/Steam/steamapps/compatdata/304240/pfx");
    writeText(home / ".local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"0\" { \"path\" \"");
    writeText(home / ".local/share/Steam/userdata/1/config/shortcuts.vdf",
              std::string(4096, '\0') + std::string("\x00", 1) + "x");
    std::string deep;
    for (int k = 0; k < 100000; ++k) deep += std::string("\x00", 1) + "a" + '\0';
    writeText(home / ".local/share/Steam/userdata/2/config/shortcuts.vdf", deep);
    expectDrives(findWineDrives(home.string(), ""), {});
    expectDrives(findWineDrives("", ""), {});
}
