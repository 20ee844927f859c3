// The filter text that both editions' file dialogs are given, split into
// the entries each dialog shows.
#include <gtest/gtest.h>

#include "Dialogs.h"

TEST(FileTypes, AFilterGivesOneEntryForEachTextAndPattern) {
    const struct Case {
        const char* filter;
        std::vector<FileType> expected;
    } cases[] = {
        {"Savedat?.dat|Savedat?.dat", {{"Savedat?.dat", "Savedat?.dat"}}},
        {"Saves|Savedat?.dat|All files|*.*", {{"Saves", "Savedat?.dat"}, {"All files", "*.*"}}},
        {"Saves|Savedat?.dat|All files", {{"Saves", "Savedat?.dat"}}},
        {"Empty pattern|", {{"Empty pattern", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(fileTypesOf(c.filter), c.expected);
    }
}
