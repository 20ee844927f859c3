// Another program that holds a file open, for the tests of how the editor
// shares a save file with other programs:
//   hold_file.exe read|write SHARING PATH
// SHARING is made of the letters r, w and d (FILE_SHARE_READ, _WRITE,
// _DELETE), or is "-" for none. The program opens the file, writes "held" or
// "failed <error>" and a line break to its standard output, and keeps the
// file open until its standard input ends. A windows program, so that no
// console opens when a test starts it.
#include <windows.h>
// After windows.h, on which it builds.
#include <shellapi.h>

#include <string>

namespace {

void say(const std::string& line) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
              nullptr);
}

DWORD sharingOf(const std::wstring& letters) {
    DWORD sharing = 0;
    for (const wchar_t letter : letters) {
        if (letter == L'r') sharing |= FILE_SHARE_READ;
        if (letter == L'w') sharing |= FILE_SHARE_WRITE;
        if (letter == L'd') sharing |= FILE_SHARE_DELETE;
    }
    return sharing;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 4) {
        say("usage: hold_file read|write SHARING PATH\n");
        return 2;
    }
    const DWORD access = std::wstring(arguments[1]) == L"write" ? GENERIC_WRITE : GENERIC_READ;
    const HANDLE file = CreateFileW(arguments[3], access, sharingOf(arguments[2]), nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    LocalFree(arguments);
    if (file == INVALID_HANDLE_VALUE) {
        say("failed " + std::to_string(GetLastError()) + "\n");
        return 1;
    }
    say("held\n");
    char byte = 0;
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr) && read > 0) {
    }
    CloseHandle(file);
    return 0;
}
