// The names in a folder as the file system gives them, also those that are
// not UTF-8.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "FolderNames.h"
#include "TestSupport.h"

TEST(FolderNames, EachNameIsGivenByItsBytes) {
    TempDir dir;
    // SAVEDAT0.DAT's name in Latin-1, with a letter that is not UTF-8.
    const std::string latin1 = "SAVEDAT\xe9.DAT";
    writeBytes(dir.file(latin1), {});
    writeBytes(dir.file("SAVEDAT0.DAT"), {});
    std::filesystem::create_directory(dir.path() / "folder");

    std::set<std::string> seen;
    EXPECT_FALSE(folderHoldsName(dir.path().string(), [&seen](std::string_view name) {
        seen.emplace(name);
        return false;
    }));
    EXPECT_EQ(seen, (std::set<std::string>{latin1, "SAVEDAT0.DAT", "folder"}));
    EXPECT_TRUE(
        folderHoldsName(dir.path().string(), [&latin1](std::string_view name) { return name == latin1; }));

    int looked = 0;
    const auto anyName = [&looked](std::string_view) { return ++looked > 0; };
    EXPECT_TRUE(folderHoldsName(dir.path().string(), anyName));
    EXPECT_EQ(looked, 1) << "the names after the first that matches are not looked at";
    for (const std::string& none : {dir.file("missing"), dir.file("SAVEDAT0.DAT")}) {
        EXPECT_FALSE(folderHoldsName(none, anyName)) << none;
    }
    EXPECT_EQ(looked, 1) << "a folder that cannot be read gives no name";
}
