// Faults put in place of the system calls under the file access, at every
// call of a Load and of a Save. An interrupted call must be retried and a
// short transfer finished, so the outcome is the same as without the fault.
// An error must abandon a Load with the editor exactly as it was, or fail a
// Save with the reason told and every one of the 2690 bytes as it was; only
// where the earlier bytes cannot be put back does the Save say that the file
// may be partly written, and then each byte is either as it was or as the
// whole Save would have made it. No descriptor is left open either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>

#include "Editor.h"
#include "Messages.h"
#include "PosixFileAccess.h"
#include "SystemFileAccess.h"
#include "TestSupport.h"

using namespace SaveFileLayout;

namespace {

enum class Call { Stat, Open, Fstat, Pread, Pwrite, Fsync, Close };

enum class Fault {
    Interrupted,     // -1 with EINTR, once
    Failed,          // -1 with an error the call can give
    Short,           // half of the bytes asked for
    OneByteEach,     // one byte, in this transfer and every later one
    Nothing,         // no byte: the end of the file, or a device that took nothing
    FailedForGood,   // -1 with an error, in this call and every later one
    PartThenFailed,  // half of the bytes asked for, then -1 with an error in the next call
};

const char* callName(Call call) {
    switch (call) {
        case Call::Stat:
            return "stat";
        case Call::Open:
            return "open";
        case Call::Fstat:
            return "fstat";
        case Call::Pread:
            return "pread";
        case Call::Pwrite:
            return "pwrite";
        case Call::Fsync:
            return "fsync";
        case Call::Close:
            return "close";
    }
    return "?";
}

const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::Interrupted:
            return "interrupted";
        case Fault::Failed:
            return "error";
        case Fault::Short:
            return "short transfer";
        case Fault::OneByteEach:
            return "one byte per transfer";
        case Fault::Nothing:
            return "no byte transferred";
        case Fault::FailedForGood:
            return "error from then on";
        case Fault::PartThenFailed:
            return "short transfer, then an error";
    }
    return "?";
}

int errorOf(Call call) {
    switch (call) {
        case Call::Open:
            return EACCES;
        case Call::Pwrite:
            return ENOSPC;
        default:
            return EIO;
    }
}

// The fault to inject: the n-th call (from 1) of one kind that the fault can
// apply to. The call table holds plain functions, so this lives here.
struct Injection {
    bool armed = false;
    Call call = Call::Open;
    Fault fault = Fault::Failed;
    int occurrence = 1;
    int seen = 0;
    bool fired = false;
    bool followedUp = false;  // the error after a part was transferred

    bool hits(Call made, std::size_t count = 0) {
        if (!armed || made != call) return false;
        if (fired) {
            if (fault == Fault::PartThenFailed && !followedUp) return followedUp = true;
            return fault == Fault::OneByteEach || fault == Fault::FailedForGood;
        }
        // Halving or trickling one byte is no fault for a one-byte transfer.
        const bool splits =
            fault == Fault::Short || fault == Fault::OneByteEach || fault == Fault::PartThenFailed;
        if (splits && count < 2) return false;
        fired = ++seen == occurrence;
        return fired;
    }
} injection;

int failWith(int error) {
    errno = error;
    return -1;
}

// The outcome of a faulted call that does not transfer data.
int faulted(Call call) { return failWith(injection.fault == Fault::Interrupted ? EINTR : errorOf(call)); }

int fakeOpen(const char* path, int flags) {
    if (injection.hits(Call::Open)) return faulted(Call::Open);
    return realSystemCalls().open(path, flags);
}

int fakeFstat(int fd, struct stat* info) {
    if (injection.hits(Call::Fstat)) return faulted(Call::Fstat);
    return realSystemCalls().fstat(fd, info);
}

int fakeStat(const char* path, struct stat* info) {
    if (injection.hits(Call::Stat)) return faulted(Call::Stat);
    return realSystemCalls().stat(path, info);
}

// A faulted transfer moves the bytes it reports, like the system would.
template <typename Transfer, typename Buffer>
ssize_t transfer(Call call, Transfer real, int fd, Buffer buffer, size_t count, off_t offset) {
    if (!injection.hits(call, count)) return real(fd, buffer, count, offset);
    switch (injection.fault) {
        case Fault::Interrupted:
        case Fault::Failed:
        case Fault::FailedForGood:
            return faulted(call);
        case Fault::Short:
            return real(fd, buffer, count / 2, offset);
        case Fault::OneByteEach:
            return real(fd, buffer, 1, offset);
        case Fault::Nothing:
            return 0;
        case Fault::PartThenFailed:
            return injection.followedUp ? faulted(call) : real(fd, buffer, count / 2, offset);
    }
    return -1;
}

ssize_t fakePread(int fd, void* buffer, size_t count, off_t offset) {
    return transfer(Call::Pread, realSystemCalls().pread, fd, buffer, count, offset);
}

ssize_t fakePwrite(int fd, const void* buffer, size_t count, off_t offset) {
    return transfer(Call::Pwrite, realSystemCalls().pwrite, fd, buffer, count, offset);
}

int fakeFsync(int fd) {
    if (injection.hits(Call::Fsync)) return faulted(Call::Fsync);
    return realSystemCalls().fsync(fd);
}

// Linux releases the descriptor even when close reports a failure.
int fakeClose(int fd) {
    const bool hit = injection.hits(Call::Close);
    const int closed = realSystemCalls().close(fd);
    return hit ? faulted(Call::Close) : closed;
}

const SystemCalls kFaultyCalls{fakeOpen,
                               fakeFstat,
                               fakeStat,
                               fakePread,
                               fakePwrite,
                               fakeFsync,
                               fakeClose,
                               ::fstatfs,
                               realSystemCalls().fstatx,
                               realSystemCalls().generation};

bool faultIsInvisible(Fault fault) {
    return fault == Fault::Interrupted || fault == Fault::Short || fault == Fault::OneByteEach;
}

std::vector<Fault> faultsFor(Call call) {
    if (call == Call::Pread)
        return {Fault::Interrupted, Fault::Failed,  Fault::Short,
                Fault::OneByteEach, Fault::Nothing, Fault::PartThenFailed};
    if (call == Call::Pwrite)
        return {Fault::Interrupted, Fault::Failed,        Fault::Short,         Fault::OneByteEach,
                Fault::Nothing,     Fault::FailedForGood, Fault::PartThenFailed};
    if (call == Call::Fsync) return {Fault::Interrupted, Fault::Failed, Fault::FailedForGood};
    return {Fault::Interrupted, Fault::Failed};
}

// Whether the Save can no longer be sure to put the file back as it was: the
// device fails every write from the second on (the health is written) or
// every flush, or the file is already closed. A device that fails every
// write from the first on has changed nothing, which the Save reads back.
bool cannotPutBack(Call call, Fault fault, int occurrence) {
    if (fault == Fault::FailedForGood) return call == Call::Fsync || occurrence > 1;
    return call == Call::Close;
}

const Call kCalls[] = {Call::Stat,   Call::Open,  Call::Fstat, Call::Pread,
                       Call::Pwrite, Call::Fsync, Call::Close};

// The reason the file access gives for a fault that cannot be hidden.
std::string reasonFor(Call call, Fault fault) {
    if (fault == Fault::Nothing)
        return call == Call::Pread ? "the file ended before the data the editor needs"
                                   : "the system wrote nothing";
    return std::generic_category().message(errorOf(call));
}

long openDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator{});
}

Bytes storedSave() {
    Bytes save = makeSave(1, 50);
    setInventorySlot(save, 0, 2, 10);
    setInventorySlot(save, 7, 47, 3);
    setChestSlot(save, 1, 12, 3);
    setChestSlot(save, 48, 5, 0);
    return save;
}

// Runs one action under every fault at every call it makes, and hands each
// injection to `check`. Counts what was injected, by call.
template <typename Action, typename Check>
void injectEverywhere(const char* actionName, Action action, Check check) {
    std::map<std::string, int> injected;
    int total = 0;
    for (Call call : kCalls) {
        for (Fault fault : faultsFor(call)) {
            for (int occurrence = 1;; ++occurrence) {
                injection = Injection{};
                injection.call = call;
                injection.fault = fault;
                injection.occurrence = occurrence;
                const std::string name = std::string(faultName(fault)) + " at " + callName(call) + " #" +
                                         std::to_string(occurrence);
                SCOPED_TRACE(name);
                const long descriptors = openDescriptors();
                const bool fired = action(call, fault);
                injection.armed = false;
                EXPECT_EQ(openDescriptors(), descriptors) << "no descriptor outlives the action";
                if (!fired) break;
                check(call, fault);
                ++injected[callName(call)];
                ++total;
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    std::cout << actionName << ": " << total << " system-call faults injected:";
    for (const auto& [call, count] : injected) std::cout << " " << call << " x" << count;
    std::cout << "\n";
}

class SystemCallFaults : public ::testing::Test {
protected:
    SystemCallFaults() : editor(dialogs, files) { editor.Form_Load(); }

    void loadUnfaulted(const std::string& path) {
        injection.armed = false;
        dialogs.choose(path);
        editor.LoadBut_Click();
        dialogs.messages.clear();
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    PosixFileAccess files{kFaultyCalls};
    Editor editor;
};

}  // namespace

TEST_F(SystemCallFaults, ALoadIsWholeOrAbandonedAndTold) {
    const std::string first = dir.file("first.dat");
    const std::string second = dir.file("SAVEDAT1.DAT");
    writeBytes(first, makeSave(0, 20));
    writeBytes(second, storedSave());

    // What the editor shows once the second file has loaded without a fault.
    ScriptedDialogs referenceDialogs;
    Editor reference(referenceDialogs, systemFileAccess());
    reference.Form_Load();
    for (const auto& path : {first, second}) {
        referenceDialogs.choose(path);
        reference.LoadBut_Click();
    }
    ASSERT_TRUE(referenceDialogs.messages.empty());

    Module1 moduleBefore;
    Form1State formBefore;
    injectEverywhere(
        "Load",
        [&](Call, Fault) {
            loadUnfaulted(first);
            moduleBefore = editor.module();
            formBefore = editor.form();
            injection.armed = true;
            dialogs.choose(second);
            editor.LoadBut_Click();
            return injection.fired;
        },
        [&](Call call, Fault fault) {
            if (faultIsInvisible(fault)) {
                EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
                EXPECT_EQ(editor.module(), reference.module());
                EXPECT_EQ(editor.form(), reference.form());
                return;
            }
            ASSERT_EQ(dialogs.messages.size(), 1u);
            // A length that cannot be taken makes the file no save file.
            const std::string told = call == Call::Stat
                                         ? "That not seemed like a Resident Evil Savegame !"
                                         : Messages::couldNotRead(second, reasonFor(call, fault));
            EXPECT_EQ(dialogs.messages[0].text, told);
            EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(dialogs.messages[0].title, std::nullopt);
            EXPECT_EQ(editor.module(), moduleBefore);
            EXPECT_EQ(editor.form(), formBefore);
        });
    EXPECT_TRUE(sameBytes(readBytes(second), storedSave())) << "a load only reads";
}

TEST_F(SystemCallFaults, ASaveIsWholeOrToldAndLeavesTheFileAsItWas) {
    const std::string path = dir.file("SAVEDAT2.DAT");
    const Bytes stored = storedSave();
    // The file is put back before every save, and so loaded again: a save
    // writes only into a file that still holds what was loaded.
    const auto loadAndEdit = [&] {
        writeBytes(path, stored);
        loadUnfaulted(path);
        editor.MaxBut_Click();
        editor.setHealthValue(77);
        editor.setSlotItem(3, 15);
        editor.module().ChestItem[20] = 33;
    };
    loadAndEdit();
    const Module1 module = editor.module();
    const Form1State form = editor.form();

    dialogs.messageAnswers.push_back(kAnswerOk);
    editor.SaveBut_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const Bytes saved = readBytes(path);
    ASSERT_FALSE(sameBytes(saved, stored)) << "the edits change the file";

    injectEverywhere(
        "Save",
        [&](Call, Fault) {
            loadAndEdit();
            dialogs.messages.clear();
            dialogs.messageAnswers.push_back(kAnswerOk);
            injection.armed = true;
            editor.SaveBut_Click();
            return injection.fired;
        },
        [&](Call call, Fault fault) {
            EXPECT_EQ(editor.module(), module) << "a save changes nothing in the editor";
            EXPECT_EQ(editor.form(), form);
            const Bytes after = readBytes(path);
            if (faultIsInvisible(fault)) {
                EXPECT_EQ(dialogs.messages.size(), 1u) << "no message follows a successful save";
                EXPECT_TRUE(sameBytes(after, saved));
                return;
            }
            ASSERT_EQ(dialogs.messages.size(), 2u) << "the failure is told";
            // Once all is written and closed, the file is opened again to
            // make sure the path still names it.
            if (injection.occurrence == 2 &&
                (call == Call::Open || call == Call::Fstat || call == Call::Close)) {
                EXPECT_EQ(dialogs.messages[1].text,
                          "Could not save " + path + ": " + reasonFor(call, fault) +
                              "; the edit was written, but it could not be made sure that the file at this "
                              "path is the one written");
                EXPECT_TRUE(sameBytes(after, saved));
                return;
            }
            if (!cannotPutBack(call, fault, injection.occurrence)) {
                EXPECT_EQ(dialogs.messages[1].text, "Could not save " + path + ": " + reasonFor(call, fault));
                EXPECT_TRUE(sameBytes(after, stored)) << "the file holds what it held before";
                return;
            }
            EXPECT_EQ(dialogs.messages[1].text, "Could not save " + path + ": " + reasonFor(call, fault) +
                                                    "; the file may be partly written");
            ASSERT_EQ(after.size(), kFileSize);
            for (std::size_t offset = 0; offset < after.size(); ++offset)
                ASSERT_TRUE(after[offset] == stored[offset] || after[offset] == saved[offset])
                    << "offset " << offset << " holds " << int(after[offset]);
        });
}
