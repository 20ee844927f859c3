// What Steam's own files say, read from bytes made in code.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SteamFiles.h"

namespace {

using Names = std::map<std::string, std::string>;

// The pieces of Steam's binary shortcuts.vdf: an entry's kind, its key and
// its value, and the end of a map.
std::string mapOf(const std::string& key) { return std::string(1, '\x00') + key + '\0'; }
// Key and value each end in a zero byte, so key "0" with value "Horror" becomes 01, "0", 00,
// "Horror", 00.
std::string textOf(const std::string& key, const std::string& value) {
    return std::string(1, '\x01') + key + '\0' + value + '\0';
}
// The value follows the key as four bytes, low byte first: 1234 is 0x04D2 and gives D2 04 00 00.
// Another kind makes an entry that the reader has to pass over.
std::string numberOf(const std::string& key, std::uint32_t value, char kind = '\x02') {
    std::string entry = std::string(1, kind) + key + '\0';
    for (int k = 0; k < 4; ++k) entry += static_cast<char>(value >> (8 * k) & 0xff);
    return entry;
}
const std::string kEnd(1, '\x08');

// One game added by hand, as Steam writes it, with what else it keeps.
std::string game(const std::string& key, std::uint32_t appId, const std::string& name) {
    // The first end closes the tags and the second the game, so a reader must keep count of nested
    // maps. The tag's key "0" can also equal the key of a game.
    return mapOf(key) + numberOf("appid", appId) + textOf("AppName", name) +
           textOf("Exe", "\"C:\\RE\\re.exe\"") + numberOf("LastPlayTime", 1700000000) + mapOf("tags") +
           textOf("0", "Horror") + kEnd + kEnd;
}

// One end closes the shortcuts map, the other the outermost level, which has no opening entry of
// its own.
std::string shortcuts(const std::string& games) { return mapOf("shortcuts") + games + kEnd + kEnd; }

}  // namespace

// A path counts under the key "path", in capitals or not, or under a number, and only if absolute.
// So "/mnt/x" under "label", the number under "TimeNextStatsReport" and "~/games" are all left
// out.
TEST(SteamFiles, ALibraryListNamesLibrariesByTheirAbsolutePaths) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> libraries;
    } cases[] = {
        {"each library's path in its own section",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/share/"
         "Steam\"\n\t\t\"label\"\t\t\"\"\n"
         "\t\t\"apps\"\n\t\t{\n\t\t\t\"304240\"\t\t\"123\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/"
         "games\"\n\t}\n}\n",
         {"/home/p/.local/share/Steam", "/mnt/games"}},
        {"an older list, each path a numbered value",
         "\"LibraryFolders\" { \"TimeNextStatsReport\" \"1700000000\" \"1\" \"/mnt/old\" \"2\" "
         "\"/mnt/older\" }",
         {"/mnt/old", "/mnt/older"}},
        {"the key in capitals", "\"libraryfolders\" { \"0\" { \"PATH\" \"/mnt/a\" } }", {"/mnt/a"}},
        {"escaped quotes and backslashes in a path",
         "\"0\" { \"path\" \"/mnt/\\\"RE\\\" \\\\ games\" }",
         {"/mnt/\"RE\" \\ games"}},
        {"relative paths and other keys",
         "\"0\" { \"path\" \"games\" \"label\" \"/mnt/x\" } \"1\" \"~/games\"",
         {}},
        {"a list cut short after a key", "\"libraryfolders\" { \"0\" { \"path\" ", {}},
        {"no list", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(steamLibrariesListed(c.text), c.libraries) << c.what;
}

// The first name that shows something wins: a zero-width space between blanks does not count, and
// a line break inside a name becomes a space. Each usable folder is kept, so of six "installdir"
// values only the plain "RE" remains. The literal is split after \x7f because the escape would
// otherwise take the E of "ELF" as one more digit.
TEST(SteamFiles, AManifestGivesTheGamesNameAndFolder) {
    const struct {
        const char* what;
        std::string text;
        std::string name;
        std::vector<std::string> folders;
    } cases[] = {
        {"as Steam writes it",
         "\"AppState\"\n{\n\t\"appid\"\t\t\"304240\"\n\t\"name\"\t\t\"Resident Evil\"\n"
         "\t\"installdir\"\t\t\"Resident Evil\"\n}\n",
         "Resident Evil",
         {"Resident Evil"}},
        {"the keys in capitals, the name with escapes and a line break",
         "\"AppState\" { \"NAME\" \"Alone \\\"in\\\"\nthe Dark\" \"InstallDir\" \"AloneDark\" }",
         "Alone \"in\" the Dark",
         {"AloneDark"}},
        {"the first name that shows something",
         "\"AppState\" { \"name\" \" \u200B \" \"name\" \"RE\" \"name\" \"Later\" }",
         "RE",
         {}},
        {"folders that are no folder's name, or a path",
         "\"AppState\" { \"installdir\" \"..\" \"installdir\" \".\" \"installdir\" \"\" "
         "\"installdir\" \"../RE\" \"installdir\" \"/opt/RE\" \"installdir\" \"RE\" }",
         "",
         {"RE"}},
        {"not a manifest",
         "\x7f"
         "ELF\x02\x01",
         "",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SteamManifest manifest = readSteamManifest(c.text);
        EXPECT_EQ(manifest.name, c.name);
        EXPECT_EQ(manifest.installFolders, c.folders);
    }
}

// Names are keyed by the appid in unsigned decimal: 3141592653 is above 2147483647 and would turn
// negative as a signed number. Blanks and line breaks around a name are dropped, and a name that
// shows nothing does not replace an earlier one.
TEST(SteamFiles, ShortcutsNameTheGamesAddedByHand) {
    // The case that drops the last six bytes loses both ends, the closing zero and "ror", so the
    // text breaks off after "Hor". The appid and name of "Cut" are still there in full, yet it
    // must not be named: a game counts only once its map has ended.
    const std::string cutShort = mapOf("shortcuts") + game("0", 1234, "Whole") + game("1", 5678, "Cut");
    // In the case with several kinds, 3, 4 and 6 carry four bytes and 7 carries eight, so four
    // more follow its number. Those are 01, the kind of a text, and a reader that skipped too few
    // would take them for an entry. Kind 5 stands for one whose length the reader cannot tell, and
    // the game before it must be kept.
    const struct {
        const char* what;
        std::string bytes;
        Names names;
    } cases[] = {
        {"two games, the appid a 32-bit number in little-endian order",
         shortcuts(game("0", 3141592653u, "RE from the disc") + game("1", 7, "  Jill\n")),
         {{"3141592653", "RE from the disc"}, {"7", "Jill"}}},
        {"a later entry for the same game",
         shortcuts(game("0", 7, "First") + game("1", 7, "Second")),
         {{"7", "Second"}}},
        {"an entry whose name shows nothing",
         shortcuts(game("0", 7, "First") + game("1", 7, "\u202E ")),
         {{"7", "First"}}},
        {"an entry without an appid", shortcuts(mapOf("0") + textOf("AppName", "No number") + kEnd), {}},
        {"numbers, pointers, colours and 64-bit numbers passed over",
         shortcuts(mapOf("0") + numberOf("n", 1, '\x03') + numberOf("p", 2, '\x04') +
                   numberOf("c", 3, '\x06') + numberOf("w", 4, '\x07') + std::string(4, '\x01') +
                   numberOf("appid", 9) + textOf("appname", "Kinds") + kEnd),
         {{"9", "Kinds"}}},
        {"a kind not known, after a game read whole",
         shortcuts(game("0", 1, "Known") + mapOf("1") + std::string(1, '\x05') + "x" + '\0' + kEnd),
         {{"1", "Known"}}},
        {"a file cut short inside a game, after a game read whole",
         cutShort.substr(0, cutShort.size() - 6),
         {{"1234", "Whole"}}},
        {"an appid cut short",
         mapOf("shortcuts") + mapOf("0") + std::string(1, '\x02') + "appid" + '\0' + "ab",
         {}},
        {"no file", "", {}},
    };
    for (const auto& c : cases) {
        // A fresh map for each case, since the reader adds to the names it is given.
        Names names;
        readSteamShortcuts(c.bytes, names);
        EXPECT_EQ(names, c.names) << c.what;
    }

    // A game that an earlier file named is named again by a later one.
    Names names;
    // The three calls share one map: the last replaces the name of 7 and leaves 8, which it does
    // not mention, as it was.
    readSteamShortcuts(shortcuts(game("0", 7, "First user's")), names);
    readSteamShortcuts(shortcuts(game("0", 8, "Other")), names);
    readSteamShortcuts(shortcuts(game("0", 7, "Second user's")), names);
    EXPECT_EQ(names, (Names{{"7", "Second user's"}, {"8", "Other"}}));
}
