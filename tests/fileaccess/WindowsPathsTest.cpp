// The form in which the Windows file layer hands a path to the system,
// checked against the rules Windows documents for path lengths, which Wine
// does not enforce: a path of MAX_PATH characters or more with the closing
// null opens on Windows only in the "\\?\" form, and the system takes that
// form without any change, with no "/" for "\", no "." or "..", no relative
// path and no dots or spaces dropped from the end of a name.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "WindowsPaths.h"

namespace {

// A path of the given length: the start, then names of 99 letters and a
// separator each, as many as it takes.
std::wstring filled(std::wstring start, std::size_t length, wchar_t separator = L'\\') {
    const std::size_t from = start.size();
    while (start.size() < length) start += (start.size() - from) % 100 == 99 ? separator : L'a';
    if (start.back() == separator) start.back() = L'z';
    return start;
}

std::wstring withBackslashes(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

struct Case {
    const char* name;
    std::wstring path;
    std::wstring expected;
};

// Run in Windows' own folder, which stands for any current folder.
class WindowsPaths : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t windows[MAX_PATH]{};
        ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
        ASSERT_TRUE(SetCurrentDirectoryW(windows));
        here = currentFolder() + L"\\";
    }
    void TearDown() override { SetCurrentDirectoryW(before_.c_str()); }

    std::wstring here;
    const std::wstring longName = filled(L"D:\\", 300);

private:
    const std::wstring before_ = currentFolder();
};

}  // namespace

TEST_F(WindowsPaths, ALongPathIsMadeFullAndGivenTheExtendedLengthForm) {
    const std::wstring drive = here.substr(0, 2);
    const Case cases[] = {
        {"259 characters and the null fit MAX_PATH", filled(L"D:\\", 259), filled(L"D:\\", 259)},
        {"260 characters do not", filled(L"D:\\", 260), L"\\\\?\\" + filled(L"D:\\", 260)},
        {"261 characters do not", filled(L"D:\\", 261), L"\\\\?\\" + filled(L"D:\\", 261)},
        {"a short path on a drive", L"D:\\Spiele\\SAVEDAT0.DAT", L"D:\\Spiele\\SAVEDAT0.DAT"},
        {"a long path on a server", filled(L"\\\\server\\share\\", 300),
         L"\\\\?\\UNC\\" + filled(L"\\\\server\\share\\", 300).substr(2)},
        {"a short path on a server", L"\\\\server\\share\\SAVEDAT0.DAT", L"\\\\server\\share\\SAVEDAT0.DAT"},
        {"the extended-length form as it stands", L"\\\\?\\D:/x/./" + longName.substr(3),
         L"\\\\?\\D:/x/./" + longName.substr(3)},
        {"a device as it stands", L"\\\\.\\pipe\\" + longName.substr(3),
         L"\\\\.\\pipe\\" + longName.substr(3)},
        {"a short relative path", L"saves\\SAVEDAT0.DAT", L"saves\\SAVEDAT0.DAT"},
        {"a relative path shorter than MAX_PATH in a folder that makes it longer",
         filled(L"", MAX_PATH - here.size()), L"\\\\?\\" + here + filled(L"", MAX_PATH - here.size())},
        {"a long path from the root of the current drive", L"\\" + longName.substr(3),
         L"\\\\?\\" + drive + L"\\" + longName.substr(3)},
        {"forward slashes", filled(L"D:/", 300, L'/'),
         L"\\\\?\\" + withBackslashes(filled(L"D:/", 300, L'/'))},
        {"\".\" and \"..\"", L"D:\\x\\.\\y\\..\\" + longName.substr(3),
         L"\\\\?\\D:\\x\\" + longName.substr(3)},
        {"dots and spaces ending the name", longName + L"\\SAVEDAT0.DAT. .",
         L"\\\\?\\" + longName + L"\\SAVEDAT0.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(systemPath(c.path), c.expected);
    }
}

// The full form that the file dialog looks long paths up by, the same as the
// one the files open by, at any length: the system's form of it is the full
// form given "\\?\", never a second reading of the path.
TEST_F(WindowsPaths, AFullPathIsAbsoluteAndPlainAtAnyLength) {
    const Case cases[] = {
        {"a short path with \".\", \"..\" and \"/\"", L"D:/x/./y/../SAVEDAT0.DAT", L"D:\\x\\SAVEDAT0.DAT"},
        {"a long path with \".\", \"..\" and \"/\"", L"D:/x/./y/../" + longName.substr(3),
         L"D:\\x\\" + longName.substr(3)},
        {"a relative path", L"saves\\SAVEDAT0.DAT", here + L"saves\\SAVEDAT0.DAT"},
        {"the extended-length form as it stands", L"\\\\?\\D:/x/./" + longName.substr(3),
         L"\\\\?\\D:/x/./" + longName.substr(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fullPath(c.path), c.expected);
        if (c.expected.size() >= MAX_PATH && !c.path.starts_with(L"\\\\?\\")) {
            EXPECT_EQ(systemPath(c.path), L"\\\\?\\" + c.expected);
        }
    }
}
