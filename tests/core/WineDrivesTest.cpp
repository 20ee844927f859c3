// How the drives that a look at the disk found are named, ordered and told
// apart, on findings made in code: no folder is read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "WineDrives.h"

namespace {

// A folder reached by its own path only.
FoundFolder at(const std::string& path) { return {path, path}; }

// A folder reached by a path that leads to another's.
FoundFolder at(const std::string& path, const std::string& identity) { return {path, identity}; }

// Turns the list into lines of text, so that one comparison covers names, paths and order, and
// GoogleTest can show which lines differ. An empty list gets a line of its own to be visible in a
// failure message.
std::string described(const std::vector<WineDrive>& drives) {
    std::ostringstream text;
    for (const WineDrive& drive : drives) text << "  " << drive.name << " at " << drive.path << '\n';
    return drives.empty() ? "  (none)\n" : text.str();
}

// The launchers' positions in the findings: the order in which they are
// offered.
enum Launcher { kLutris, kHeroic, kBottles, kPlayOnLinux, kCrossOver, kWinetricks, kLaunchers };

// Gives each launcher an empty list, so the tests can assign by enumerator. kLaunchers comes last
// in the enumeration and so equals the number of launchers, six.
WineFindings withLaunchers() {
    WineFindings found;
    found.launcherPrefixes.resize(kLaunchers);
    return found;
}

}  // namespace

// Expects the default prefix first, then the one from WINEPREFIX, then Steam, then the launchers
// in the order of the enumeration. Within a group the names sort without regard to case: alpha,
// Beta, ZED, where a comparison by bytes would put alpha last.
TEST(WineDriveRule, EachDriveIsNamedAndOrderedByItsLauncherAndItsName) {
    WineFindings found = withLaunchers();
    // Given last to first, as a reader could find them.
    found.launcherPrefixes[kWinetricks] = {{"re-tricks", at("/t/re-tricks/drive_c")}};
    found.launcherPrefixes[kBottles] = {{"Gaming", at("/b/Gaming/drive_c")}};
    // The second name holds only a space and invisible characters, so nothing of it can be shown:
    // its drive is called plain "Lutris" and sorts ahead of the named ones.
    found.launcherPrefixes[kLutris] = {
        {"ZED", at("/g/ZED/drive_c")},
        {"\u200B \u202E", at("/g/blank/drive_c")},
        {"Beta", at("/g/Beta/drive_c")},
        {"alpha", at("/g/alpha/drive_c")},
    };
    found.defaultDrive = at("/h/.wine/drive_c");
    found.winePrefix = FoundPrefix{"re-classic", at("/p/re-classic/drive_c")};

    // Steam's games: named by the first library whose manifest names them,
    // else as added by hand, else by number; a game's own folder may be in
    // another library than its prefix.
    SteamLibraryFindings first{"/s", {}, {}, {}};
    // Each of these three is named by another source: 20 by this library's manifest, 30 by the
    // shortcut names, and 40 by neither, which leaves "Steam: 40".
    first.prefixes = {{"20", at("/s/compatdata/20/pfx/drive_c")},
                      {"30", at("/s/compatdata/30/pfx/drive_c")},
                      {"40", at("/s/compatdata/40/pfx/drive_c")}};
    // Game 10 has its name here but its prefix in the second library, so names must be looked up
    // across all libraries.
    first.names = {{"20", "Resident Evil & More"}, {"10", "Resident Evil"}};
    first.gameFolders = {{"10", at("/s/common/RE")}};
    SteamLibraryFindings second{"/d", {}, {}, {}};
    second.prefixes = {{"10", at("/d/compatdata/10/pfx/drive_c")},
                       {"50", at("/d/compatdata/50/pfx/drive_c")}};
    // The first library has already named game 10 "Resident Evil", so "Another name" must not
    // appear. Game 50 is named only here.
    second.names = {{"10", "Another name"}, {"50", "Alone in the Dark"}};
    // For game 10 the folder of the first library, /s/common/RE, wins over this one.
    second.gameFolders = {{"10", at("/d/common/RE")}, {"50", at("/d/common/AloneDark")}};
    found.steamLibraries = {first, second};
    // A manifest name goes before a shortcut name: 50 stays "Alone in the Dark", while 30 has no
    // manifest and takes its name from here.
    found.steamShortcutNames = {{"30", "RE from the disc"}, {"50", "Not this name"}};

    // A game's folder comes right after its prefix, ahead of "Resident Evil & More". Sorting the
    // finished texts would not give this, as "&" comes before "(" in ASCII, so the game's name
    // must decide first.
    EXPECT_EQ(described(wineDrivesOf(found)),
              described({
                  {"Wine", "/h/.wine/drive_c"},
                  {"Wine: re-classic", "/p/re-classic/drive_c"},
                  {"Steam: 40", "/s/compatdata/40/pfx/drive_c"},
                  {"Steam: Alone in the Dark", "/d/compatdata/50/pfx/drive_c"},
                  {"Steam: Alone in the Dark (game folder)", "/d/common/AloneDark"},
                  {"Steam: RE from the disc", "/s/compatdata/30/pfx/drive_c"},
                  {"Steam: Resident Evil", "/d/compatdata/10/pfx/drive_c"},
                  {"Steam: Resident Evil (game folder)", "/s/common/RE"},
                  {"Steam: Resident Evil & More", "/s/compatdata/20/pfx/drive_c"},
                  {"Lutris", "/g/blank/drive_c"},
                  {"Lutris: alpha", "/g/alpha/drive_c"},
                  {"Lutris: Beta", "/g/Beta/drive_c"},
                  {"Lutris: ZED", "/g/ZED/drive_c"},
                  {"Bottles: Gaming", "/b/Gaming/drive_c"},
                  {"Winetricks: re-tricks", "/t/re-tricks/drive_c"},
              }));
}

// A folder that two ways lead to is offered once: the way of the earlier
// group, and within a group the way found first, whatever its name.
TEST(WineDriveRule, EachDriveIsOfferedOnceByTheWayFoundFirst) {
    // Each case builds its findings from paths paired with identities. Equal identities mark the
    // same folder, while the expected list shows the path of the way that was kept.
    struct Case {
        const char* what;
        WineFindings found;
        std::vector<WineDrive> expected;
    };
    std::vector<Case> cases;
    {
        WineFindings found = withLaunchers();
        found.defaultDrive = at("/h/.wine/drive_c");
        // The path differs from the default drive's but the identity is the same, so the earlier
        // group keeps it and the name "link" is not offered.
        found.winePrefix = FoundPrefix{"link", at("/h/link/drive_c", "/h/.wine/drive_c")};
        cases.push_back({"WINEPREFIX names the default prefix", found, {{"Wine", "/h/.wine/drive_c"}}});
    }
    {
        WineFindings found = withLaunchers();
        found.launcherPrefixes[kBottles] = {{"re", at("/b/re/drive_c")}};
        // Assigned after Bottles but earlier in the enumeration, so Lutris keeps the folder, shown
        // under its own path /g/re/drive_c rather than the identity.
        found.launcherPrefixes[kLutris] = {{"re", at("/g/re/drive_c", "/b/re/drive_c")}};
        cases.push_back({"a Lutris prefix that is a Bottles one", found, {{"Lutris: re", "/g/re/drive_c"}}});
    }
    {
        WineFindings found = withLaunchers();
        // zeta and alpha lead to the same folder. zeta was found first and stays, although alpha
        // sorts before it; only then are the remaining two sorted, giving beta, zeta.
        found.launcherPrefixes[kHeroic] = {{"zeta", at("/g/zeta/drive_c", "/x/drive_c")},
                                           {"alpha", at("/g/alpha/drive_c", "/x/drive_c")},
                                           {"beta", at("/g/beta/drive_c")}};
        cases.push_back({"two ways within one launcher",
                         found,
                         {{"Heroic: beta", "/g/beta/drive_c"}, {"Heroic: zeta", "/g/zeta/drive_c"}}});
    }
    {
        WineFindings found = withLaunchers();
        SteamLibraryFindings library{"/s", {{"10", at("/s/compatdata/10/pfx/drive_c")}}, {{"10", "RE"}}, {}};
        SteamLibraryFindings linked{
            "/l",
            {{"20", at("/l/compatdata/20/pfx/drive_c", "/s/compatdata/10/pfx/drive_c")}},
            {{"20", "A game"}},
            {{"20", at("/l/common/A", "/g/re/drive_c")}}};
        // The prefix of game 20 is the one already found for game 10, so "A game" is left with its
        // game folder alone. That folder is also the Lutris prefix set below, and Steam, as the
        // earlier group, keeps it.
        found.steamLibraries = {library, linked};
        found.launcherPrefixes[kLutris] = {{"re", at("/g/re/drive_c")}};
        cases.push_back(
            {"a Steam prefix reached from two libraries, and a game's folder that is a Lutris prefix",
             found,
             {{"Steam: A game (game folder)", "/l/common/A"},
              {"Steam: RE", "/s/compatdata/10/pfx/drive_c"}}});
    }
    {
        WineFindings found = withLaunchers();
        const SteamLibraryFindings library{
            "/s", {{"10", at("/s/compatdata/10/pfx/drive_c")}}, {{"10", "RE"}}, {}};
        // The second copy brings the same identities again, so the drive must still be offered
        // once.
        found.steamLibraries = {library, library};
        cases.push_back({"a library listed twice", found, {{"Steam: RE", "/s/compatdata/10/pfx/drive_c"}}});
    }
    for (const Case& c : cases) {
        // Adds the case's description to a failure in the comparison below, which otherwise would
        // not tell which case it came from.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(described(wineDrivesOf(c.found)), described(c.expected));
    }
}

// Covers findings without any launcher lists as well as findings with six empty ones.
TEST(WineDriveRule, NothingFoundOffersNothing) {
    EXPECT_EQ(described(wineDrivesOf({})), described({}));
    EXPECT_EQ(described(wineDrivesOf(withLaunchers())), described({}));
}

// Names are one line of text that reads as it is written.
TEST(WineDriveRule, NamesAreShownAsOneLine) {
    // Line breaks, tabs and other control characters each become one space, so "\r\n" leaves two.
    // Marks and joiners without a width vanish with no space in their place, and blanks at the
    // ends are cut. Bytes that are not valid UTF-8 stay as they are, so such a name is still
    // shown. A name may end up empty.
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"a plain name", "Resident Evil", "Resident Evil"},
        {"line breaks and tabs", "re\r\nnight\tx", "re  night x"},
        {"a control character of the second set", "re\u0085x", "re x"},
        {"blanks at both ends", "  re  ", "re"},
        {"overrides and isolates of the direction of writing", "\u202Elive\u202C \u2067x\u2069", "live x"},
        {"marks, invisible joiners and spaces", "\u200Ex\u200F\u200By\u200D\u2060z\u061C\u180E", "xyz"},
        {"a byte order mark and a soft hyphen", "\uFEFFre\u00ADmake", "remake"},
        {"letters outside ASCII", "Jill \u00e9t\u00e9 \u30b8\u30eb \U0001F9DF",
         "Jill \u00e9t\u00e9 \u30b8\u30eb \U0001F9DF"},
        {"a byte that is not UTF-8", "re\xe9", "re\xe9"},
        {"lead bytes without their continuation", "\xc3x re\xe3", "\xc3x re\xe3"},
        {"nothing but blanks and marks", " \u200B\t\u202E ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shownName(c.name), c.shown) << c.what;
}
