#include "TestSupport.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <utility>

using namespace SaveFileLayout;

// Starts with nothing writable and opens up the health byte, then the item and value byte of each
// slot that may change. Inventory slots that this character does not use stay closed.
std::vector<bool> writableOffsets(std::uint8_t character) {
    std::vector<bool> writable(kFileSize, false);
    writable[kHealthOffset] = true;
    // Chest slots run from 1 to kChestSlots inclusive, while inventory slots below run from 0 to
    // kInventorySlots - 1.
    for (int slot = 1; slot <= kChestSlots; ++slot)
        writable[chestItemOffset(slot)] = writable[chestValueOffset(slot)] = true;
    for (int slot = 0; slot < kInventorySlots; ++slot)
        if (isSlotInUse(character, slot))
            writable[inventoryItemOffset(slot)] = writable[inventoryValueOffset(slot)] = true;
    return writable;
}

TempDir::TempDir() {
    // One generator serves the whole process and is seeded once, so each new folder takes the next
    // number and parallel test processes draw from different seeds.
    static std::mt19937_64 names{std::random_device{}()};
    path_ = std::filesystem::temp_directory_path() / ("quorvane-test-" + std::to_string(names()));
    std::filesystem::create_directory(path_);
    // Open to every user whatever the umask, for the tests that run as
    // another user (ReadOnlyFile).
    namespace fs = std::filesystem;
    // Replaces the mode instead of adding to it, so the folder ends at 0755.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

// Both calls take an error code, because an exception leaving a destructor would end the test
// program.
TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken rights from the folder. Without write and search permission for the
    // owner, its entries could not be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open ends here too, since writing to a stream that has failed leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

#ifdef _WIN32

// The read-only attribute binds administrators too.
ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
}

// No user was changed on this platform, so there is nothing to take back, and the file keeps its
// mark.
ReadOnlyFile::~ReadOnlyFile() = default;

#else

namespace {

// The unprivileged user and group of Debian, "nobody" and "nogroup".
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Reads errno, so it must come straight after the call that failed, before another call can change
// it.
std::string systemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// Marks the file, moves to another user if the process is root, then tries the mark out by opening
// the file. System calls that fail here do not throw but leave their reason in notBinding_, which
// a test should look at before relying on the mark.
ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (geteuid() == 0) {
        // The file becomes the other user's own, as a user's save is; the
        // folder lets that user in whatever the umask was.
        if (chown(path.c_str(), kNobody, kNogroup) != 0) {
            notBinding_ = systemError("root cannot give the file to the user nobody");
            return;
        }
        // Done while still root, as the new user could not change a folder that is not its own.
        // Adding keeps the owner's rights on the folder.
        fs::permissions(fs::path(path).parent_path(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        // The effective user alone changes, so root can take itself back.
        if (setegid(kNogroup) != 0) {
            notBinding_ = systemError("root cannot take on the group nogroup");
            return;
        }
        // The group had to change first: once the effective user is no longer root, the system
        // would refuse the new group.
        if (seteuid(kNobody) != 0) {
            notBinding_ = systemError("root cannot take on the user nobody");
            // tookOtherUser_ is still false, so the destructor would not undo the group. Running
            // on under a half-changed identity would falsify later tests, hence the abort.
            if (setegid(0) != 0) std::abort();
            return;
        }
        // Set only after both changes succeeded, as the destructor takes back both.
        tookOtherUser_ = true;
    }
    const int reading = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (reading < 0) {
        notBinding_ = systemError("the file cannot be read");
        return;
    }
    close(reading);
    // Opened without truncating or creating, so the trial leaves the content alone even if it
    // succeeds. Here a failure is the wanted result.
    const int writing = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (writing >= 0) {
        close(writing);
        notBinding_ = "the file can still be opened for writing";
    }
}

// Root stays the saved user while only the effective one changes, which is what lets seteuid(0)
// succeed. Under root this object must go before its TempDir, whose cleanup needs root's rights
// again; declaring it after the folder ensures that.
ReadOnlyFile::~ReadOnlyFile() {
    if (!tookOtherUser_) return;
    // The user first: only root may set the group back.
    if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
}

#endif

::testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected) {
    // Lengths are compared first, because the loop below uses offsets of one file to index the
    // other.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "length " << actual.size() << ", expected " << expected.size();
    auto failure = ::testing::AssertionFailure();
    int differences = 0;
    for (std::size_t offset = 0; offset < actual.size(); ++offset) {
        if (actual[offset] == expected[offset]) continue;
        // Only the first eight differences are spelled out, but all are counted: with 20 differing
        // bytes the message lists eight and ends in "20 bytes differ".
        if (++differences <= 8)
            failure << "offset " << offset << ": " << int(actual[offset]) << ", expected "
                    << int(expected[offset]) << "; ";
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return failure << differences << " bytes differ";
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators hand over raw bytes, where formatted reading would skip whitespace.
    // An empty file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest calls PrintTo when it prints a value of this type. The int casts keep byte-sized
// values from appearing as characters.
void PrintTo(const Module1& module, std::ostream* out) {
    *out << "GameFile \"" << module.GameFile << "\", chest (item/count, loaded item/count):";
    for (int slot = 1; slot <= kChestSlots; ++slot)
        *out << " " << slot << "=" << int(module.ChestItem[slot]) << "/" << int(module.ChestValue[slot])
             << "," << int(module.LoadedChestItem[slot]) << "/" << int(module.LoadedChestValue[slot]);
}

// The four button flags are printed without a gap, in the order max, undo, save, chest: 1011 means
// that only undo is off.
void PrintTo(const Form1State& form, std::ostream* out) {
    *out << "FileMagic " << form.FileMagic << ", Character " << int(form.Character) << ", SaveNumber "
         << int(form.SaveNumber) << ", HealthMax " << int(form.HealthMax) << ", LoadedHealth "
         << int(form.LoadedHealth) << ", slider " << form.Health.value << "/" << form.Health.maximum
         << (form.Health.enabled ? "" : " disabled") << ", buttons " << form.maxButEnabled
         << form.undoButEnabled << form.saveButEnabled << form.chestButEnabled
         << (form.enabled ? "" : ", window disabled") << ", rows:";
    for (int row = 0; row < kInventorySlots; ++row) {
        const InventoryRow& r = form.rows[row];
        *out << " " << row << "=" << r.item << (r.enabled ? "" : "(off)") << ":\"" << r.countText << "\""
             << (r.countEnabled ? "" : "(off)") << " loaded " << int(form.LoadedSlotItem[row]) << "/"
             << int(form.LoadedSlotValue[row]) << " entries " << r.entries.size() << ";";
    }
}

int ScriptedDialogs::ShowMessage(const std::string& text, MessageButtons buttons,
                                 const std::optional<std::string>& title) {
    messages.push_back({text, buttons, title});
    // The hook is emptied before it runs, so it runs once, and it may show a message itself or set
    // a new hook for the next one without calling itself again.
    if (whileNextMessageShows) std::exchange(whileNextMessageShows, nullptr)();
    // Looked at after the hook has run, so an answer that the hook adds still serves this message.
    if (messageAnswers.empty()) return kAnswerOk;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::ChooseFile(const std::string& title, const std::string& filter,
                                                       const std::string& initialName) {
    fileChoices.push_back({title, filter, initialName});
    if (fileAnswers.empty()) return std::nullopt;
    // An empty optional in the queue cancels one call and keeps the later answers in step: with
    // nothing, then a path, the second call gets the path.
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

namespace {

// Writes into the counts of the access that made it, so calls on several open files add up in one
// log. Asking for the identity is not logged.
class RecordingOpenFile : public OpenFile {
public:
    RecordingOpenFile(std::unique_ptr<OpenFile> inner, RecordingFileAccess::Counts& counts)
        : inner_(std::move(inner)), counts_(counts) {}

    Result<std::uint64_t> length() override {
        ++counts_.lengths;
        return inner_->length();
    }
    FileIdentity identity() const override { return inner_->identity(); }
    Status readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
        ++counts_.reads;
        // Logs the range asked for, even when the inner read then fails.
        counts_.readRanges.emplace_back(offset, buffer.size());
        return inner_->readAt(offset, buffer);
    }
    Status writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        ++counts_.writes;
        counts_.writeRanges.emplace_back(offset, bytes.size());
        return inner_->writeAt(offset, bytes);
    }
    Status flush() override {
        ++counts_.flushes;
        return inner_->flush();
    }
    Status close() override {
        // Counts explicit calls, a repeated one included; a file that is merely destroyed adds
        // nothing.
        ++counts_.closes;
        return inner_->close();
    }

private:
    std::unique_ptr<OpenFile> inner_;
    RecordingFileAccess::Counts& counts_;
};

}  // namespace

Result<std::uint64_t> RecordingFileAccess::lengthOf(const std::string& path) {
    ++counts.lengthOf;
    return inner_.lengthOf(path);
}

Result<std::unique_ptr<OpenFile>> RecordingFileAccess::openForReading(const std::string& path) {
    return wrap(inner_.openForReading(path));
}

Result<std::unique_ptr<OpenFile>> RecordingFileAccess::openForWriting(const std::string& path) {
    return wrap(inner_.openForWriting(path));
}

Result<std::unique_ptr<OpenFile>> RecordingFileAccess::wrap(Result<std::unique_ptr<OpenFile>> opened) {
    // Counts attempts to open, for reading and writing alike, the failed ones included.
    ++counts.opens;
    if (!opened.ok()) return opened;
    return std::unique_ptr<OpenFile>(std::make_unique<RecordingOpenFile>(std::move(opened.value()), counts));
}

const char* stepName(FileStep step) {
    switch (step) {
        case FileStep::LengthOf:
            return "length by path";
        case FileStep::Open:
            return "open";
        case FileStep::Length:
            return "length of the open file";
        case FileStep::Read:
            return "read";
        case FileStep::Write:
            return "write";
        case FileStep::Flush:
            return "flush";
        case FileStep::Close:
            return "close";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets compilers
    // warn when a new step has no name.
    return "?";
}

// Decides for one call whether it fails, and counts it only if it is of the chosen step while
// armed. With occurrence 3, the first two such calls pass and the third fires; later ones fail
// only with forGood.
bool FaultyFileAccess::failNow(FileStep step) {
    if (!armed || step != step_) return false;
    if (fired_) return forGood_;
    fired_ = ++seen_ == occurrence_;
    return fired_;
}

namespace {

class FaultyOpenFile : public OpenFile {
public:
    FaultyOpenFile(std::unique_ptr<OpenFile> inner, FaultyFileAccess& access)
        : inner_(std::move(inner)), access_(access) {}

    Result<std::uint64_t> length() override {
        // The fault is decided before the inner call, so a failed step never reaches the real
        // file: after an injected write fault its bytes are unchanged. Only close differs.
        if (access_.failNow(FileStep::Length)) return Failure{FaultyFileAccess::kReason};
        return inner_->length();
    }
    FileIdentity identity() const override { return inner_->identity(); }
    Status readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
        if (access_.failNow(FileStep::Read)) return Failure{FaultyFileAccess::kReason};
        return inner_->readAt(offset, buffer);
    }
    Status writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (access_.failNow(FileStep::Write)) return Failure{FaultyFileAccess::kReason};
        return inner_->writeAt(offset, bytes);
    }
    Status flush() override {
        if (access_.failNow(FileStep::Flush)) return Failure{FaultyFileAccess::kReason};
        return inner_->flush();
    }
    Status close() override {
        // The inner file is closed first, so an injected fault reports failure without leaving the
        // file open.
        const Status closed = inner_->close();
        if (access_.failNow(FileStep::Close)) return Failure{FaultyFileAccess::kReason};
        return closed;
    }

private:
    std::unique_ptr<OpenFile> inner_;
    FaultyFileAccess& access_;
};

}  // namespace

Result<std::uint64_t> FaultyFileAccess::lengthOf(const std::string& path) {
    if (failNow(FileStep::LengthOf)) return Failure{kReason};
    return inner_.lengthOf(path);
}

Result<std::unique_ptr<OpenFile>> FaultyFileAccess::openForReading(const std::string& path) {
    return wrap(inner_.openForReading(path));
}

Result<std::unique_ptr<OpenFile>> FaultyFileAccess::openForWriting(const std::string& path) {
    return wrap(inner_.openForWriting(path));
}

Result<std::unique_ptr<OpenFile>> FaultyFileAccess::wrap(Result<std::unique_ptr<OpenFile>> opened) {
    // The inner open has already run, so a fault drops the file it opened. Opens that failed by
    // themselves are counted as occurrences too.
    if (failNow(FileStep::Open)) return Failure{kReason};
    if (!opened.ok()) return opened;
    // All open files share this access and its count: if the first file takes two writes,
    // occurrence 3 falls on the first write of the second.
    return std::unique_ptr<OpenFile>(std::make_unique<FaultyOpenFile>(std::move(opened.value()), *this));
}
