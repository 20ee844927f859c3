// Shared pieces of the core tests: save files made in code (TestSaves.h), a
// temporary folder, scripted dialogs that record every call, and a file
// access that counts what reaches the file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "EditorState.h"
#include "FileAccess.h"
#include "SaveFileLayout.h"
#include "TestSaves.h"

// The offsets Save may write for a save of this character.
std::vector<bool> writableOffsets(std::uint8_t character);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void writeBytes(const std::string& path, const Bytes& bytes);

// Marks a file read-only and makes the mark bind for as long as this object
// lives. It binds every user but root by itself; under root, as CI runs the
// tests, the file is given to the unprivileged user "nobody", as whom the
// process works meanwhile, and is root again after. So a test of a file that
// cannot be written is as strong under root, and the file is the user's own,
// whose mark the user could take off.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Why the mark does not bind here: the file can still be opened for
    // writing, or can no longer be read. Nothing when it binds.
    const std::optional<std::string>& notBinding() const { return notBinding_; }

private:
    bool tookOtherUser_ = false;
    std::optional<std::string> notBinding_;
};

// Compares two whole files, naming the length and the offsets that differ.
::testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected);
Bytes readBytes(const std::string& path);

// Short forms of the editor state for failure messages, so that two states
// that differ can be told apart by eye.
void PrintTo(const Module1& module, std::ostream* out);
void PrintTo(const Form1State& form, std::ostream* out);

struct MessageCall {
    std::string text;
    MessageButtons buttons;
    std::optional<std::string> title;
};

struct ChooseFileCall {
    std::string title;
    std::string filter;
    std::string initialName;
};

class ScriptedDialogs : public Dialogs {
public:
    // Answers for the coming calls, in order. Without one, a message is
    // answered OK and a file choice is cancelled.
    std::deque<int> messageAnswers;
    std::deque<std::optional<std::string>> fileAnswers;

    std::vector<MessageCall> messages;
    std::vector<ChooseFileCall> fileChoices;

    // Runs while the next message shows, as another program could act while
    // the user reads it.
    std::function<void()> whileNextMessageShows;

    void choose(const std::string& path) { fileAnswers.push_back(path); }

    int ShowMessage(const std::string& text, MessageButtons buttons,
                    const std::optional<std::string>& title) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& filter,
                                          const std::string& initialName) override;
};

// Passes every call on to another file access and keeps a log of them.
class RecordingFileAccess : public FileAccess {
public:
    explicit RecordingFileAccess(FileAccess& inner) : inner_(inner) {}

    struct Counts {
        int lengthOf = 0, opens = 0, lengths = 0, reads = 0, writes = 0, flushes = 0, closes = 0;
        std::vector<std::pair<std::uint64_t, std::size_t>> readRanges, writeRanges;
    };
    Counts counts;

    Result<std::uint64_t> lengthOf(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForReading(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForWriting(const std::string& path) override;

private:
    Result<std::unique_ptr<OpenFile>> wrap(Result<std::unique_ptr<OpenFile>> opened);

    FileAccess& inner_;
};

// The steps of a load or a save at which a fault can be injected.
enum class FileStep { LengthOf, Open, Length, Read, Write, Flush, Close };
const char* stepName(FileStep step);

// Passes calls on to another file access but fails the n-th call (counted
// from 1) of one step, as an input or output error would; for a device that
// failed for good, also every later call of that step.
class FaultyFileAccess : public FileAccess {
public:
    FaultyFileAccess(FileAccess& inner, FileStep step, int occurrence, bool forGood = false)
        : inner_(inner), step_(step), occurrence_(occurrence), forGood_(forGood) {}

    static constexpr const char* kReason = "injected fault";

    // Until armed, calls pass through and are not counted.
    bool armed = true;

    // True once the fault was injected.
    bool fired() const { return fired_; }
    // Called by the open files this access hands out.
    bool failNow(FileStep step);

    Result<std::uint64_t> lengthOf(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForReading(const std::string& path) override;
    Result<std::unique_ptr<OpenFile>> openForWriting(const std::string& path) override;

private:
    Result<std::unique_ptr<OpenFile>> wrap(Result<std::unique_ptr<OpenFile>> opened);

    FileAccess& inner_;
    FileStep step_;
    int occurrence_;
    bool forGood_;
    int seen_ = 0;
    bool fired_ = false;
};
