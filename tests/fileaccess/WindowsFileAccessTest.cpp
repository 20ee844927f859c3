// The system file access of Windows on the real file system, alone and under
// the editor's Load and Save: names in any script, what is not a regular
// file, a file marked read-only, a file that another program holds open, and
// a file that changed between Load and Save. The system's reasons are
// compared with its own text for the error, which differs between Windows
// versions, languages and Wine; a run in French shows that they arrive as
// UTF-8.
// windows.h declares a function named OpenFile, as the editor names its class
// of an open file; it is renamed out of the way while included.
#define OpenFile WindowsApiOpenFile
#include <windows.h>
#undef OpenFile

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Editor.h"
#include "Messages.h"
#include "SystemFileAccess.h"
#include "TestSupport.h"
#include "WideText.h"
#include "WindowsVolumes.h"

using namespace SaveFileLayout;
namespace fs = std::filesystem;

namespace {

// The editor and the file access take paths as UTF-8 in std::string, while u8string() gives
// char8_t, so the bytes are copied over one by one. path.string() would go through the code page
// instead and could lose letters.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The system's words for an error as the user reads them in a message box.
std::string systemText(DWORD error) {
    // Stays null if the system has no text for the error; the result is then an empty string.
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system expects the address of the pointer where the buffer's
    // address belongs, hence the cast. IGNORE_INSERTS is needed because no arguments are passed
    // for placeholders in the text, and MAX_WIDTH_MASK keeps the system's own line breaks out of
    // it.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words = utf8(fs::path(text ? text : L""));
    // The buffer belongs to the caller and comes from LocalAlloc; freeing null does nothing.
    LocalFree(text);
    while (!words.empty() && std::string(". \r\n").find(words.back()) != std::string::npos) words.pop_back();
    return words;
}

// A file that cannot be opened reads as no bytes, so a comparison with a save fails instead of
// throwing.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A failed ASSERT_TRUE returns from this helper only; the test that called it is marked as failed
// but goes on.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << utf8(path);
}

// A Chris save with one countable item in the inventory and one in the chest.
Bytes chrisSave() {
    Bytes save = makeSave(0, 100);
    setInventorySlot(save, 0, 2, 15);
    setChestSlot(save, 1, 12, 30);
    return save;
}

// The same save after Maximize and Save.
Bytes maximizedChrisSave() {
    // Built from the unchanged save, so that a comparison also catches any byte that Save altered
    // beyond the health and the two counts.
    Bytes save = chrisSave();
    save[kHealthOffset] = 140;
    save[inventoryValueOffset(0)] = 127;
    save[chestValueOffset(1)] = 127;
    return save;
}

// Another program holding a file open (tests/win32/HoldFile.cpp, beside this
// test program) until this object goes.
class HeldFile {
public:
    HeldFile(const std::string& access, const std::string& sharing, const std::string& path) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE childInput = nullptr, childOutput = nullptr;
        CreatePipe(&childInput, &input_, &inherited, 0);
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        CreatePipe(&output_, &childOutput, &inherited, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);

        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const fs::path helper = fs::path(self).parent_path() / L"hold_file.exe";
        std::wstring command = L"\"" + helper.wstring() + L"\" " + toWide(access) + L" " + toWide(sharing) +
                               L" \"" + toWide(path) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = startup.hStdError = childOutput;
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &process_);
        CloseHandle(childInput);
        CloseHandle(childOutput);

        char letter = 0;
        DWORD read = 0;
        while (started_ && ReadFile(output_, &letter, 1, &read, nullptr) && read == 1 && letter != '\n')
            answer_ += letter;
    }
    ~HeldFile() {
        CloseHandle(input_);
        if (started_) {
            WaitForSingleObject(process_.hProcess, 10000);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(output_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // "held", or "failed" and the error.
    const std::string& answer() const { return answer_; }

private:
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    // The handles in process_ are valid only if this is true.
    BOOL started_ = FALSE;
    PROCESS_INFORMATION process_{};
    std::string answer_;
};

// An editor on the system's file access, on files in a folder whose name is
// in three scripts.
class WindowsFiles : public ::testing::Test {
protected:
    WindowsFiles() : editor(dialogs, systemFileAccess()) {
        fs::create_directory(folder);
        editor.Form_Load();
    }

    std::string place(const Bytes& save, const std::string& name = "SAVEDAT0.DAT") {
        const fs::path path = folder / fs::path(toWide(name));
        writeFile(path, save);
        return utf8(path);
    }

    // The path must be set before the click, because the file dialog is answered from it during
    // the click.
    void load(const std::string& path) {
        dialogs.choose(path);
        editor.LoadBut_Click();
    }

    // Save asks before it writes, so the OK is queued first. The question's text is the path,
    // which is why the tests expect the path as the first message of each save.
    void save() {
        dialogs.messageAnswers.push_back(kAnswerOk);
        editor.SaveBut_Click();
    }

    // The texts of the messages shown since the last call.
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& message : dialogs.messages) texts.push_back(message.text);
        dialogs.messages.clear();
        return texts;
    }

    // The order of these members matters: folder is made from dir, and the editor keeps to
    // dialogs, so each must be constructed after what it uses and destroyed before it.
    TempDir dir;
    const fs::path folder = dir.path() / fs::path(u8"Spielstände ñ ジル");
    ScriptedDialogs dialogs;
    Editor editor;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(WindowsFiles, LoadAndSaveWorkInAFolderWithNonAsciiLetters) {
    const std::string path = place(chrisSave());
    load(path);
    EXPECT_EQ(messages(), Texts{});
    EXPECT_EQ(editor.module().GameFile, path);
    EXPECT_EQ(editor.row(0).countText, "15");
    editor.MaxBut_Click();
    save();
    EXPECT_EQ(messages(), Texts{path}) << "only the question before saving";
    EXPECT_TRUE(sameBytes(readFile(fs::path(toWide(path))), maximizedChrisSave()));
}

TEST_F(WindowsFiles, LoadAndSaveWorkAtAPathLongerThanMaxPath) {
    // The "\\?\" prefix lets the test itself make folders beyond MAX_PATH. That form takes no
    // relative path, hence absolute(). Each added name has 60 letters, well within the limit for a
    // single name, until the path has at least 520 characters.
    fs::path deep = fs::path(L"\\\\?\\" + fs::absolute(folder).wstring());
    while (deep.wstring().size() < 2 * MAX_PATH) deep /= std::wstring(60, L'ä');
    fs::create_directories(deep);
    const fs::path file = deep / L"SAVEDAT1.DAT";
    writeFile(file, chrisSave());
    // Drops the four characters of "\\?\", so the editor gets a plain long path and the file
    // access has to cope with its length.
    const std::string path = utf8(fs::path(file.wstring().substr(4)));  // as the file dialog gives it
    load(path);
    EXPECT_EQ(messages(), Texts{});
    editor.MaxBut_Click();
    save();
    EXPECT_EQ(messages(), Texts{path});
    EXPECT_TRUE(sameBytes(readFile(file), maximizedChrisSave()));
}

TEST_F(WindowsFiles, AReadOnlyFileLoadsAndSaveSaysWhyItWroteNothing) {
    const std::string path = place(chrisSave());
    ASSERT_TRUE(SetFileAttributesW(toWide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    load(path);
    EXPECT_EQ(messages(), Texts{}) << "a load only reads";
    editor.MaxBut_Click();
    save();
    EXPECT_EQ(messages(), (Texts{path, "Could not save " + path + ": " + systemText(ERROR_ACCESS_DENIED)}));
    SetFileAttributesW(toWide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(sameBytes(readFile(fs::path(toWide(path))), chrisSave()));
}

TEST_F(WindowsFiles, WhatIsNotARegularFileIsTurnedAway) {
    // The process id keeps the names apart when two runs of the tests overlap.
    const std::wstring pipeName = L"\\\\.\\pipe\\quorvane-test-" + std::to_wstring(GetCurrentProcessId());
    // One instance for each open below.
    const HANDLE pipes[] = {
        CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, 0, 2, 0, 0, 0, nullptr),
        CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, 0, 2, 0, 0, 0, nullptr),
    };
    for (const HANDLE pipe : pipes) ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    FileAccess& files = systemFileAccess();
    for (const std::string& path : {utf8(folder), std::string("NUL"), utf8(fs::path(pipeName))}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files.lengthOf(path).ok());
        EXPECT_EQ(files.openForReading(path).reason(), "it is not a regular file");
        EXPECT_EQ(files.openForWriting(path).reason(), "it is not a regular file");
    }
    for (const HANDLE pipe : pipes) CloseHandle(pipe);

    load(utf8(folder));
    // Through the editor a folder gets the same message as a file that is no save, not the reason
    // given by the file access.
    EXPECT_EQ(messages(), Texts{"That not seemed like a Resident Evil Savegame !"});
}

// The words are those of the POSIX file layer, which the robustness tests
// check on Linux.
TEST_F(WindowsFiles, AShortReadAndACallAfterCloseFailWithTheSameWordsAsOnLinux) {
    const std::string path = place(Bytes(10, 1));
    auto opened = systemFileAccess().openForWriting(path);
    ASSERT_TRUE(opened.ok()) << opened.reason();
    OpenFile& file = *opened.value();
    std::uint8_t buffer[4];
    EXPECT_EQ(file.readAt(8, buffer).reason(), "the file ended before the data the editor needs");
    ASSERT_TRUE(file.close().ok());
    const std::uint8_t bytes[] = {2};
    for (const Status& late : {file.readAt(0, buffer), file.writeAt(0, bytes), file.flush(), file.close()})
        EXPECT_EQ(late.reason(), "the file is already closed");
    EXPECT_EQ(file.length().reason(), "the file is already closed");
    EXPECT_EQ(readFile(fs::path(toWide(path))), Bytes(10, 1)) << "a call after close reached the file";
}

TEST_F(WindowsFiles, AFileHeldOpenByAnotherProgram) {
    const struct Case {
        const char* name;
        const char* access;
        const char* sharing;
        bool loads;
        bool saves;
    } cases[] = {
        {"a reader that lets others read and write", "read", "rw", true, true},
        {"a reader that lets others only read", "read", "r", true, false},
        {"a reader that lets nobody in", "read", "-", false, false},
        {"a writer that lets others read and write", "write", "rw", false, false},
    };
    const std::string sharingViolation = systemText(ERROR_SHARING_VIOLATION);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = place(chrisSave(), "SAVEDAT" + std::to_string(number++) + ".DAT");
        load(path);
        ASSERT_EQ(messages(), Texts{});
        {
            HeldFile held(c.access, c.sharing, path);
            ASSERT_EQ(held.answer(), "held");
            load(path);
            EXPECT_EQ(messages(),
                      (c.loads ? Texts{} : Texts{"Could not read " + path + ": " + sharingViolation}));
            editor.MaxBut_Click();
            save();
            EXPECT_EQ(
                messages(),
                (c.saves ? Texts{path} : Texts{path, "Could not save " + path + ": " + sharingViolation}));
        }
        EXPECT_TRUE(
            sameBytes(readFile(fs::path(toWide(path))), c.saves ? maximizedChrisSave() : chrisSave()));
        editor.UndoBut_Click();
    }
}

TEST_F(WindowsFiles, SaveTellsWhyWhenTheFileChangedSinceTheLoad) {
    const struct Case {
        const char* name;
        void (*change)(const fs::path& path);
        std::string reason;
    } cases[] = {
        {"the file is gone", [](const fs::path& p) { fs::remove(p); }, systemText(ERROR_FILE_NOT_FOUND)},
        {"the file became a folder",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "it is not a regular file"},
        {"the file shrank", [](const fs::path& p) { fs::resize_file(p, 2000); },
         "the file is no longer 2690 bytes long, so nothing was written; load the file again"},
        {"the file grew", [](const fs::path& p) { fs::resize_file(p, 2691); },
         "the file is no longer 2690 bytes long, so nothing was written; load the file again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = place(chrisSave(), std::string(c.name) + ".dat");
        const fs::path file(toWide(path));
        load(path);
        editor.MaxBut_Click();
        c.change(file);
        const bool wasFile = fs::is_regular_file(file);
        const Bytes before = wasFile ? readFile(file) : Bytes{};
        messages();
        save();
        EXPECT_EQ(messages(), (Texts{path, "Could not save " + path + ": " + c.reason}));
        EXPECT_EQ(fs::is_regular_file(file), wasFile) << "nothing was made in the file's place";
        if (wasFile) {
            EXPECT_TRUE(sameBytes(readFile(file), before));
        }
    }
}

TEST_F(WindowsFiles, TellsFilesApartByTheirNumbers) {
    const std::string path = place(chrisSave(), "Savedat1.dat");
    const fs::path file(toWide(path));
    const fs::path hardLink = folder / L"hard link.dat";
    ASSERT_TRUE(CreateHardLinkW(hardLink.c_str(), file.c_str(), nullptr)) << GetLastError();
    const auto identity = [](const fs::path& at) {
        auto opened = systemFileAccess().openForReading(utf8(at));
        EXPECT_TRUE(opened.ok()) << opened.reason();
        return opened.ok() ? opened.value()->identity() : FileIdentity{};
    };
    const FileIdentity loaded = identity(file);
    EXPECT_FALSE(loaded.trusted) << "under Wine, whatever file system lies beneath";
    EXPECT_TRUE(identity(file).sameNumbers(loaded)) << "the same file, opened again";
    EXPECT_TRUE(identity(hardLink).sameNumbers(loaded)) << "the file, by another name";
    writeFile(folder / L"new.dat", chrisSave());
    ASSERT_TRUE(MoveFileExW((folder / L"new.dat").c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(identity(file).sameNumbers(loaded)) << "a file renamed over it";
}

// Run once more in French (tests/core/CMakeLists.txt), where the reasons hold
// letters outside ASCII; Wine takes the user's language from LC_ALL.
TEST(WindowsFileAccessReasons, AreTheSystemsWordsInUtf8WithoutTheClosingPeriod) {
    TempDir dir;
    const fs::path file = dir.path() / L"SAVEDAT0.DAT";
    writeFile(file, chrisSave());
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto denied = systemFileAccess().openForWriting(utf8(file));
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_FALSE(denied.ok());

    const char* language = std::getenv("LC_ALL");
    if (language && std::string(language).starts_with("fr_")) {
        // Without French in force the fixed text below would fail for a reason that has nothing to
        // do with the file access.
        ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_FRENCH);
        EXPECT_EQ(denied.reason(), "Accès refusé");
    } else {
        EXPECT_EQ(denied.reason(), systemText(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(systemFileAccess().lengthOf(utf8(dir.path() / L"missing.dat")).reason(),
              systemText(ERROR_FILE_NOT_FOUND));
    // The byte FF occurs nowhere in valid UTF-8, so the conversion of the path has to fail.
    EXPECT_EQ(systemFileAccess().openForReading("\xff.dat").reason(),
              systemText(ERROR_NO_UNICODE_TRANSLATION))
        << "a path that is not UTF-8 is refused, not changed";
    for (const std::string& reason : {denied.reason(), systemText(ERROR_FILE_NOT_FOUND)}) {
        // Two empty texts would have passed the comparisons above, and back() needs at least one
        // character.
        ASSERT_FALSE(reason.empty());
        EXPECT_EQ(std::string(". \r\n").find(reason.back()), std::string::npos) << '"' << reason << '"';
    }
}

namespace {

// The answers the fakes give about a file's volume.
struct VolumeAnswers {
    const wchar_t* fileSystem;  // none when the system does not tell
    bool share;
    bool wine;
};
VolumeAnswers answers{};

const VolumeCalls kFakeVolumeCalls{
    [](void*, std::wstring& name) {
        if (answers.fileSystem == nullptr) return false;
        name = answers.fileSystem;
        return true;
    },
    [](void*) { return answers.share; },
    [] { return answers.wine; },
};

}  // namespace

TEST(WindowsFileNumbers, AreTrustedOnlyOnALocalNtfsVolumeOutsideWine) {
    const struct Case {
        const char* name;
        VolumeAnswers answers;
        bool trusted;
    } cases[] = {
        {"NTFS", {L"NTFS", false, false}, true},
        {"FAT32", {L"FAT32", false, false}, false},
        {"exFAT", {L"exFAT", false, false}, false},
        {"ReFS", {L"ReFS", false, false}, false},
        {"a share on NTFS", {L"NTFS", true, false}, false},
        {"a volume that does not tell its file system", {nullptr, false, false}, false},
        {"NTFS as Wine answers for any file system", {L"NTFS", false, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers = c.answers;
        EXPECT_EQ(fileNumbersTrusted(nullptr, kFakeVolumeCalls), c.trusted);
    }
    EXPECT_TRUE(realVolumeCalls().underWine()) << "these tests run under Wine";
}

namespace {

std::uint64_t fileIndexOf(const fs::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return known ? static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow : 0;
}

// Makes Linux forget every file it does not hold open, as it does when
// memory runs short: Wine starts a Linux shell for it, since it lets no
// Windows program write the kernel's settings. Wine does not wait for a
// Linux program to end, so the shell leaves a mark once it is done.
void dropCaches() {
    const std::string mark = "/tmp/quorvane-caches-dropped-" + std::to_string(GetCurrentProcessId());
    std::wstring command =
        toWide("/bin/sh -c \"sync && echo 3 >/proc/sys/vm/drop_caches && touch " + mark + "\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process))
        << "cannot start a Linux shell: " << GetLastError();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const fs::path marked = L"Z:" + toWide(mark);
    for (int tries = 0; tries < 1000 && !fs::exists(marked); ++tries) Sleep(10);
    ASSERT_TRUE(fs::exists(marked)) << "the caches were not dropped within ten seconds";
    fs::remove(marked);
}

}  // namespace

// A FAT image served by fusefat, whose folder tests/win32/fat-image-test
// mounts and names in QUORVANE_FAT_FOLDER. Wine tells its volume as NTFS,
// and fusefat numbers the file anew once Linux has forgotten it: the very
// file loaded is saved all the same, and another save put in its place with
// the same health, character and pairs but another saving number is not.
TEST(WindowsFatImage, TheVeryFileLoadedIsSavedAfterLinuxForgetsIt) {
    const char* folderName = std::getenv("QUORVANE_FAT_FOLDER");
    ASSERT_NE(folderName, nullptr) << "tests/win32/fat-image-test runs this test";
    const fs::path folder(toWide(folderName));
    const fs::path file = folder / L"SAVEDAT0.DAT";
    const fs::path other = folder / L"SAVEDAT1.DAT";
    writeFile(file, chrisSave());
    // Another save, as the file is once saved, but for its saving number.
    Bytes otherSave = maximizedChrisSave();
    otherSave[kSaveNumberOffset] ^= 1;
    writeFile(other, otherSave);

    ScriptedDialogs dialogs;
    Editor editor(dialogs, systemFileAccess());
    editor.Form_Load();
    dialogs.choose(utf8(file));
    editor.LoadBut_Click();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    const std::uint64_t loaded = fileIndexOf(file);

    dropCaches();
    fileIndexOf(other);  // asked for first, the other file takes a new number
    ASSERT_NE(fileIndexOf(file), loaded) << "fusefat kept the number, so this case shows nothing";
    editor.MaxBut_Click();
    dialogs.messageAnswers.push_back(kAnswerOk);
    editor.SaveBut_Click();
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().text;
    EXPECT_TRUE(sameBytes(readFile(file), maximizedChrisSave()));

    ASSERT_TRUE(DeleteFileW(file.c_str()));
    ASSERT_TRUE(MoveFileW(other.c_str(), file.c_str()));
    dialogs.messages.clear();
    dialogs.messageAnswers.push_back(kAnswerOk);
    editor.SaveBut_Click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(
        dialogs.messages[1].text,
        "Could not save " + utf8(file) +
            ": the file has changed since it was loaded or last saved, so nothing was written; load the "
            "file again");
    EXPECT_TRUE(sameBytes(readFile(file), otherSave));
}
