// The C: drives of Wine's and the game launchers' prefixes, found in a home
// folder that each test makes, and their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WineDrives.h"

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

TEST(WineDrives, EachPrefixOfWineAndTheLaunchersIsOfferedOnceByItsName) {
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
              "\"AppState\"\n{\n\t\"appid\"\t\t\"304240\"\n\t\"name\"\t\t\"Resident Evil\"\n}\n");
    makeDrive(steam / "steamapps/compatdata/3141592653/pfx");
    writeText(steam / "userdata/1234/config/shortcuts.vdf",
              std::string("\x00", 1) + "shortcuts" + '\0' +
                  shortcutEntry("0", 3141592653u, "RE from the disc") + '\x08' + '\x08');
    makeDrive(steam / "steamapps/compatdata/22380/pfx");
    fs::create_directories(steam / "steamapps/compatdata/99999/pfx");
    const fs::path library = root.path() / "games disk" / "SteamLibrary";
    makeDrive(library / "steamapps/compatdata/1000/pfx");
    writeText(library / "steamapps/appmanifest_1000.acf",
              "\"AppState\" { \"name\" \"Alone \\\"in\\\" the Dark\" }");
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

    // WINEPREFIX names a prefix outside the home folder.
    const fs::path own = root.path() / "prefixes" / "re-classic";
    makeDrive(own);

    expectDrives(findWineDrives(home.string(), own.string() + "/"),
                 {
                     {"Wine", home / ".wine/drive_c"},
                     {"Wine: re-classic", own / "drive_c"},
                     {"Steam: 22380", steam / "steamapps/compatdata/22380/pfx/drive_c"},
                     {"Steam: Alone \"in\" the Dark", library / "steamapps/compatdata/1000/pfx/drive_c"},
                     {"Steam: RE from the disc", steam / "steamapps/compatdata/3141592653/pfx/drive_c"},
                     {"Steam: Resident Evil", steam / "steamapps/compatdata/304240/pfx/drive_c"},
                     {"Lutris: resident-evil", home / "Games/resident-evil/drive_c"},
                     {"Heroic: Resident Evil", home / "Games/Heroic/Prefixes/default/Resident Evil/drive_c"},
                     {"Bottles: Gaming", home / ".local/share/bottles/bottles/Gaming/drive_c"},
                     {"PlayOnLinux: RE1", home / ".PlayOnLinux/wineprefix/RE1/drive_c"},
                 });
}

TEST(WineDrives, WinePrefixAddsOnlyAPrefixNotListedAlready) {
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

TEST(WineDrives, AHomeWithoutPrefixesOffersNothing) {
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
