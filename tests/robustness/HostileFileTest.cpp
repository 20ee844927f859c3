// Hostile files on the real file system, each loaded or saved through the
// editor with the system file access: files of the wrong length or signature,
// things that are not regular files, links, paths that are odd or too long,
// and files that change between the length test and the open or between Load
// and Save. Each gives its message and changes nothing, neither in the editor
// nor on disk; the ones that are saves load and save.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Editor.h"
#include "Messages.h"
#include "PosixFileAccess.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using namespace SaveFileLayout;

namespace {

// Runs once right after the next length test by path, as if another program
// changed the file between that test and the open.
std::function<void()> afterLengthTest;

int statThenInterfere(const char* path, struct stat* info) {
    const int result = realSystemCalls().stat(path, info);
    if (afterLengthTest) std::exchange(afterLengthTest, nullptr)();
    return result;
}

// Runs once right before the next write, as if another program renamed a
// file over the save while a slow disk took the write.
std::function<void()> atNextWrite;

ssize_t interfereThenWrite(int fd, const void* buffer, size_t count, off_t offset) {
    if (atNextWrite) std::exchange(atNextWrite, nullptr)();
    return realSystemCalls().pwrite(fd, buffer, count, offset);
}

// Tells every file system as FUSE, whose numbers are not to be trusted.
bool numbersMadeUpAfresh = false;

int fstatfsAsFuseWhenAsked(int fd, struct statfs* info) {
    const int status = realSystemCalls().fstatfs(fd, info);
    if (numbersMadeUpAfresh) info->f_type = 0x65735546;
    return status;
}

const SystemCalls& interferingCalls() {
    static SystemCalls calls = [] {
        SystemCalls c = realSystemCalls();
        c.stat = statThenInterfere;
        c.pwrite = interfereThenWrite;
        c.fstatfs = fstatfsAsFuseWhenAsked;
        return c;
    }();
    return calls;
}

Bytes goodSave() {
    Bytes save = makeSave(1, 44);
    setInventorySlot(save, 0, 3, 7);
    setInventorySlot(save, 6, 47, 2);
    setChestSlot(save, 1, 2, 50);
    return save;
}

Bytes withoutSignature() {
    Bytes save = goodSave();
    save[0] = 0x54;
    return save;
}

Bytes bigEndianSignature() {
    Bytes save = goodSave();
    std::copy(kSignatureBytes.rbegin(), kSignatureBytes.rend(), save.begin());
    return save;
}

Bytes resized(std::size_t length) {
    Bytes save = goodSave();
    save.resize(length, 0x5A);
    return save;
}

void replaceWithFolder(const std::string& path) {
    fs::remove(path);
    fs::create_directory(path);
}

void replaceWithPipe(const std::string& path) {
    fs::remove(path);
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

void replaceWithDanglingLink(const std::string& path) {
    fs::remove(path);
    fs::create_symlink(path + ".gone", path);
}

// Makes nested folders through descriptors, since a path longer than the
// system's limit cannot be handed to it whole, and writes the save into the
// deepest one under a name that brings the whole path to `length` bytes.
std::string fileAtPathLength(const std::string& base, std::size_t length, const Bytes& bytes) {
    std::string path = base;
    int folder = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    const std::string component(200, 'd');
    while (path.size() + 1 + NAME_MAX < length) {
        mkdirat(folder, component.c_str(), 0700);
        const int inner = openat(folder, component.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = inner;
        path += "/" + component;
    }
    const std::string name(length - path.size() - 1, 'f');
    const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    close(folder);
    if (file < 0 || write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot write the deep file: " + std::string(std::strerror(errno)));
    close(file);
    return path + "/" + name;
}

// Removes a tree through descriptors, for trees whose paths are too long.
void removeTree(int parent, const char* name) {
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (folder >= 0) {
        DIR* entries = fdopendir(folder);
        while (dirent* entry = readdir(entries)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            if (unlinkat(folder, entry->d_name, 0) != 0) removeTree(folder, entry->d_name);
        }
        closedir(entries);
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

enum class When {
    AtLoad,                    // the path is chosen as it is
    BetweenLengthTestAndOpen,  // a valid save, changed by another program during the Load
    BetweenLoadAndSave,        // a valid save that loads, changed before the Save
};

enum class Expect {
    NotASave,   // the message for a file that is not a save
    ReadFails,  // "Could not read <path>: <reason>"
    SaveFails,  // "Could not save <path>: <reason>"
    LoadsAndSaves,
};

struct HostileCase {
    const char* name;
    When when;
    // Prepares the case in the folder, where the valid save `plain` already
    // lies, and returns the path the user chooses.
    std::function<std::string(const std::string& folder, const std::string& plain)> choose;
    Expect expect;
    std::string reason;
    // What another program does to the file, for the cases that change it.
    void (*spoil)(const std::string& path) = nullptr;
};

std::string chosen(const std::string& folder, const char* name) { return folder + "/" + name; }

std::string plainSave(const std::string&, const std::string& plain) { return plain; }

std::vector<HostileCase> hostileCases() {
    const auto fileOf = [](Bytes bytes) {
        return [bytes](const std::string&, const std::string& plain) {
            writeBytes(plain, bytes);
            return plain;
        };
    };
    const std::string sizeChanged = Messages::sizeChanged(kFileSize);
    const std::string notRegular = "it is not a regular file";
    return {
        {"an empty file", When::AtLoad, fileOf({}), Expect::NotASave, ""},
        {"a file of 2689 bytes", When::AtLoad, fileOf(resized(kFileSize - 1)), Expect::NotASave, ""},
        {"a file of 2691 bytes", When::AtLoad, fileOf(resized(kFileSize + 1)), Expect::NotASave, ""},
        {"2690 bytes without the signature", When::AtLoad, fileOf(withoutSignature()), Expect::NotASave, ""},
        {"the signature stored big-endian", When::AtLoad, fileOf(bigEndianSignature()), Expect::NotASave, ""},
        {"a missing file", When::AtLoad,
         [](const std::string& folder, const std::string&) { return chosen(folder, "SAVEDAT9.DAT"); },
         Expect::NotASave, ""},
        {"a folder", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             fs::create_directory(chosen(folder, "SAVEDAT8.DAT"));
             return chosen(folder, "SAVEDAT8.DAT");
         },
         Expect::NotASave, ""},
        {"a named pipe", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             replaceWithPipe(chosen(folder, "SAVEDAT7.DAT"));
             return chosen(folder, "SAVEDAT7.DAT");
         },
         Expect::NotASave, ""},
        {"a device that never ends", When::AtLoad,
         [](const std::string&, const std::string&) { return std::string("/dev/zero"); }, Expect::NotASave,
         ""},
        {"a dangling link", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             fs::create_symlink(chosen(folder, "nowhere.dat"), chosen(folder, "SAVEDAT6.DAT"));
             return chosen(folder, "SAVEDAT6.DAT");
         },
         Expect::NotASave, ""},
        {"a link to itself", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             fs::create_symlink(chosen(folder, "SAVEDAT5.DAT"), chosen(folder, "SAVEDAT5.DAT"));
             return chosen(folder, "SAVEDAT5.DAT");
         },
         Expect::NotASave, ""},
        {"a name longer than a folder entry can hold", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             return folder + "/" + std::string(NAME_MAX + 1, 's');
         },
         Expect::NotASave, ""},
        {"a path longer than the system's limit", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             return fileAtPathLength(folder, PATH_MAX + 100, goodSave());
         },
         Expect::NotASave, ""},
        {"a path just within the system's limit", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             return fileAtPathLength(folder, PATH_MAX - 1, goodSave());
         },
         Expect::LoadsAndSaves, ""},
        {"a link to a valid save", When::AtLoad,
         [](const std::string& folder, const std::string& plain) {
             fs::create_symlink(plain, chosen(folder, "link.dat"));
             return chosen(folder, "link.dat");
         },
         Expect::LoadsAndSaves, ""},
        {"a path with non-ASCII characters", When::AtLoad,
         [](const std::string& folder, const std::string&) {
             const std::string path =
                 folder + "/Sauvegarde \xc3\xa9t\xc3\xa9 \xe3\x82\xb8\xe3\x83\xab/Savedat1.dat";
             fs::create_directory(fs::path(path).parent_path());
             writeBytes(path, goodSave());
             return path;
         },
         Expect::LoadsAndSaves, ""},
        {"a file that vanishes after the length test", When::BetweenLengthTestAndOpen, plainSave,
         Expect::ReadFails, "No such file or directory", [](const std::string& p) { fs::remove(p); }},
        {"a file that shrinks after the length test", When::BetweenLengthTestAndOpen, plainSave,
         Expect::ReadFails, "the file ended before the data the editor needs",
         [](const std::string& p) { fs::resize_file(p, 600); }},
        {"a file that becomes a folder after the length test", When::BetweenLengthTestAndOpen, plainSave,
         Expect::ReadFails, notRegular, replaceWithFolder},
        {"a file that becomes a named pipe after the length test", When::BetweenLengthTestAndOpen, plainSave,
         Expect::ReadFails, notRegular, replaceWithPipe},
        {"a file that vanishes between Load and Save", When::BetweenLoadAndSave, plainSave, Expect::SaveFails,
         "No such file or directory", [](const std::string& p) { fs::remove(p); }},
        {"a file that shrinks between Load and Save", When::BetweenLoadAndSave, plainSave, Expect::SaveFails,
         sizeChanged, [](const std::string& p) { fs::resize_file(p, 2000); }},
        {"a file that grows between Load and Save", When::BetweenLoadAndSave, plainSave, Expect::SaveFails,
         sizeChanged, [](const std::string& p) { fs::resize_file(p, 4000); }},
        {"a file that becomes a folder between Load and Save", When::BetweenLoadAndSave, plainSave,
         Expect::SaveFails, notRegular, replaceWithFolder},
        {"a file that becomes a named pipe between Load and Save", When::BetweenLoadAndSave, plainSave,
         Expect::SaveFails, notRegular, replaceWithPipe},
        {"a file that becomes a dangling link between Load and Save", When::BetweenLoadAndSave, plainSave,
         Expect::SaveFails, "No such file or directory", replaceWithDanglingLink},
    };
}

// What lies at a path, as far as the editor could have changed it.
struct DiskState {
    fs::file_type type = fs::file_type::none;
    Bytes bytes;  // of a regular file, or of the file a link names

    bool operator==(const DiskState&) const = default;
};

DiskState diskState(const std::string& path) {
    std::error_code error;
    DiskState state;
    state.type = fs::symlink_status(path, error).type();
    if (fs::is_regular_file(fs::status(path, error))) state.bytes = readBytes(path);
    return state;
}

void PrintTo(const DiskState& state, std::ostream* out) {
    *out << "file type " << static_cast<int>(state.type) << ", " << state.bytes.size() << " bytes";
}

// Makes a folder unwritable even for root: a read-only bind mount of it, in a
// mount namespace of this process's own so that no other process sees it.
// Returns why that cannot be done.
std::optional<std::string> mountReadOnly(const std::string& folder) {
    const auto failed = [](const char* step) { return std::string(step) + ": " + std::strerror(errno); };
    if (unshare(CLONE_NEWNS) != 0) return failed("cannot have a mount namespace of its own");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("cannot keep mounts private");
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return failed("cannot bind a folder");
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        umount2(folder.c_str(), MNT_DETACH);
        return failed("cannot make a mount read-only");
    }
    return std::nullopt;
}

struct Unmount {
    std::string folder;
    ~Unmount() {
        if (!folder.empty()) umount2(folder.c_str(), MNT_DETACH);
    }
};

// A case that blocks is reported by name and ends the test program.
const char* runningCase = "";

void reportBlockedCase(int) {
    const char text[] = "a hostile case blocked the editor: ";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    (void)!write(STDERR_FILENO, runningCase, std::strlen(runningCase));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(1);
}

class HostileFiles : public ::testing::Test {
protected:
    HostileFiles() : editor(dialogs, files) { editor.Form_Load(); }

    ~HostileFiles() override {
        // Trees too deep for a path are taken down through descriptors.
        const int folder = open(dir.path().parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        removeTree(folder, dir.path().filename().c_str());
        close(folder);
    }

    void load(const std::string& path) {
        dialogs.messages.clear();
        dialogs.choose(path);
        editor.LoadBut_Click();
    }

    void save() {
        dialogs.messages.clear();
        dialogs.messageAnswers.push_back(kAnswerOk);
        editor.SaveBut_Click();
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    PosixFileAccess files{interferingCalls()};
    Editor editor;
};

}  // namespace

TEST_F(HostileFiles, EachGivesItsMessageAndChangesNothing) {
    const std::vector<HostileCase> cases = hostileCases();
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const HostileCase& c = cases[n];
        SCOPED_TRACE(c.name);
        runningCase = c.name;
        signal(SIGALRM, reportBlockedCase);
        alarm(30);
        const struct Disarm {
            ~Disarm() { alarm(0); }
        } disarm;
        const std::string folder = dir.file("case" + std::to_string(n));
        fs::create_directory(folder);
        const std::string plain = folder + "/SAVEDAT0.DAT";
        writeBytes(plain, goodSave());
        writeBytes(dir.file("earlier.dat"), makeSave(0, 20));
        load(dir.file("earlier.dat"));
        ASSERT_TRUE(dialogs.messages.empty());

        const std::string path = c.choose(folder, plain);
        DiskState left = diskState(path);
        if (c.when == When::BetweenLengthTestAndOpen) {
            afterLengthTest = [&] {
                c.spoil(path);
                left = diskState(path);
            };
        }
        Module1 module = editor.module();
        Form1State form = editor.form();
        load(path);
        afterLengthTest = nullptr;

        switch (c.expect) {
            case Expect::NotASave:
            case Expect::ReadFails: {
                ASSERT_EQ(dialogs.messages.size(), 1u);
                const std::string told = c.expect == Expect::NotASave
                                             ? "That not seemed like a Resident Evil Savegame !"
                                             : Messages::couldNotRead(path, c.reason);
                EXPECT_EQ(dialogs.messages[0].text, told);
                EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
                // A signature that was read is kept in FileMagic, and nothing else.
                if (c.expect == Expect::NotASave && left.bytes.size() == kFileSize)
                    form.FileMagic =
                        decodeSignature({left.bytes[0], left.bytes[1], left.bytes[2], left.bytes[3]});
                EXPECT_EQ(editor.module(), module);
                EXPECT_EQ(editor.form(), form);
                break;
            }
            case Expect::SaveFails: {
                ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
                editor.MaxBut_Click();
                c.spoil(path);
                left = diskState(path);
                module = editor.module();
                form = editor.form();
                save();
                ASSERT_EQ(dialogs.messages.size(), 2u);
                EXPECT_EQ(dialogs.messages[1].text, Messages::couldNotSave(path, c.reason));
                EXPECT_EQ(editor.module(), module);
                EXPECT_EQ(editor.form(), form);
                break;
            }
            case Expect::LoadsAndSaves: {
                ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
                EXPECT_EQ(editor.module().GameFile, path);
                save();
                EXPECT_EQ(dialogs.messages.size(), 1u);
                EXPECT_TRUE(sameBytes(readBytes(path), goodSave()));
                editor.setHealthValue(33);
                save();
                ASSERT_EQ(left.bytes.size(), kFileSize);
                left.bytes[kHealthOffset] = 33;
                break;
            }
        }
        EXPECT_EQ(diskState(path), left) << "what lies at the path is as the case left it";
    }
}

TEST_F(HostileFiles, AFileThatCannotBeWrittenIsToldAndKeptAsItWas) {
    // A save can be unwritable by its own mark or by the file system it lies
    // on; the mark binds everyone (ReadOnlyFile), a read-only file system is
    // had only where this process may have mounts of its own.
    enum class Lock { Mark, FileSystem };
    struct Way {
        const char* name;
        Lock lock;
        const char* reason;
    };
    const Way ways[] = {{"a file marked read-only", Lock::Mark, "Permission denied"},
                        {"a file on a read-only file system", Lock::FileSystem, "Read-only file system"}};
    std::vector<std::string> untried;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string folder = dir.file(way.name);
        fs::create_directory(folder);
        const std::string path = folder + "/SAVEDAT0.DAT";
        writeBytes(path, goodSave());
        std::optional<ReadOnlyFile> marked;
        Unmount unmount;
        std::optional<std::string> why;
        if (way.lock == Lock::Mark) {
            marked.emplace(path);
            why = marked->notBinding();
        } else {
            why = mountReadOnly(folder);
            if (!why) unmount.folder = folder;
        }
        if (why) {
            untried.push_back(std::string(way.name) + ": " + *why);
            continue;
        }
        load(path);
        ASSERT_TRUE(dialogs.messages.empty())
            << "a file that cannot be written loads: " << dialogs.messages[0].text;
        editor.MaxBut_Click();
        save();
        ASSERT_EQ(dialogs.messages.size(), 2u) << "the failed save is told";
        EXPECT_EQ(dialogs.messages[1].text, "Could not save " + path + ": " + way.reason);
        EXPECT_TRUE(sameBytes(readBytes(path), goodSave()));
    }
    if (untried.size() == std::size(ways)) GTEST_SKIP() << untried[0] << "; " << untried[1];
    for (const std::string& note : untried) std::cout << "not tried here: " << note << "\n";
}

TEST_F(HostileFiles, AFileWithoutAnyWriteBitIsNeverWrittenWhoeverSaves) {
    // Players take every write bit off a save to keep it safe. Root may write
    // such a file all the same, so the editor itself holds to the mark; run
    // as anyone else, the system refuses the open with the same reason.
    const mode_t modes[] = {0444, 0440, 0400, 0000};
    for (const mode_t mode : modes) {
        SCOPED_TRACE("mode 0" + std::to_string(mode >> 6) + std::to_string(mode >> 3 & 7) +
                     std::to_string(mode & 7) + (geteuid() == 0 ? ", run as root" : ""));
        const std::string path = dir.file("SAVEDAT" + std::to_string(mode) + ".DAT");
        writeBytes(path, goodSave());
        load(path);
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
        ASSERT_EQ(chmod(path.c_str(), mode), 0) << std::strerror(errno);
        editor.MaxBut_Click();
        save();
        ASSERT_EQ(dialogs.messages.size(), 2u) << "the refused save is told";
        EXPECT_EQ(dialogs.messages[1].text, "Could not save " + path + ": Permission denied");
        struct stat info = {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << "the mark stays as the user set it";
        // Anyone but root reads a file of mode 0000 back only once its owner may.
        ASSERT_EQ(chmod(path.c_str(), mode | S_IRUSR), 0) << std::strerror(errno);
        EXPECT_TRUE(sameBytes(readBytes(path), goodSave()));
    }
}

TEST_F(HostileFiles, ASaveCutShortByTheFileSizeLimitPutsTheFileBack) {
    // Under a limit of 600 bytes on the size of the files this process may
    // write, and with its signal ignored, the health byte at 542 can be
    // written and the pairs from 708 on cannot. The Save runs in a child
    // process, so that the limit binds nothing else, and hands its messages
    // back through a pipe.
    const std::string path = dir.file("SAVEDAT0.DAT");
    writeBytes(path, goodSave());
    load(path);
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    editor.MaxBut_Click();

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        close(pipeEnds[0]);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 600;
        if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        save();
        std::string told;
        for (const auto& message : dialogs.messages) told += message.text + "\n";
        const bool sent = write(pipeEnds[1], told.data(), told.size()) == static_cast<ssize_t>(told.size());
        _exit(sent ? 0 : 3);
    }
    close(pipeEnds[1]);
    std::string told;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) told.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving child ended with " << status;
    EXPECT_EQ(told, path + "\nCould not save " + path + ": File too large\n");
    EXPECT_TRUE(sameBytes(readBytes(path), goodSave())) << "the file holds what it held before";
}

namespace {

// Gives this process a mount namespace of its own, in which nothing mounted
// may reach the system's own mounts: the mount that holds the folder is made
// private. That is "/" on most systems, but in a chroot "/" need not be a
// mount at all.
void mountsOfItsOwn(const std::string& folder) {
    if (unshare(CLONE_NEWNS) != 0)
        throw std::runtime_error(std::string("no mount namespace of its own: ") + std::strerror(errno));
    fs::path holder = fs::path(folder);
    while (mount(nullptr, holder.c_str(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        if (errno != EINVAL || holder == holder.root_path())
            throw std::runtime_error("cannot make the mount of " + folder +
                                     " private: " + std::strerror(errno));
        holder = holder.parent_path();
    }
}

void run(const std::string& command, const std::string& failure) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error(failure + ": " + command);
}

// A small ext4 image on a loop device, in a mount namespace of this
// process's own. ext4 gives a deleted file's inode number to the next file
// made; an image made with 128-byte inodes keeps no creation times.
class Ext4ImageMount {
public:
    Ext4ImageMount(const std::string& folder, int inodeSize)
        : image_(folder + "/ext4.img"), mount_(folder + "/mnt") {
        fs::create_directory(mount_);
        if (geteuid() != 0) {
            why_ = "mounting a disk image needs root";
            return;
        }
        mountsOfItsOwn(folder);
        run("truncate -s 8M " + image_ + " && mkfs.ext4 -q -F -I " + std::to_string(inodeSize) + " " +
                image_ + " >/dev/null 2>&1",
            "mkfs.ext4 (package e2fsprogs) failed");
        plugIn();
    }
    ~Ext4ImageMount() {
        umount2(mount_.c_str(), MNT_DETACH);
        for (const auto& device : devices_) (void)!std::system(("losetup -d " + device).c_str());
    }
    Ext4ImageMount(const Ext4ImageMount&) = delete;
    Ext4ImageMount& operator=(const Ext4ImageMount&) = delete;

    const std::optional<std::string>& notMounted() const { return why_; }
    std::string file(const std::string& name) const { return mount_ + "/" + name; }

    // As a disk unplugged and plugged in again: the image comes back on
    // another loop device, since the one it had stays taken.
    void plugInAgain() {
        if (umount2(mount_.c_str(), 0) != 0)
            throw std::runtime_error(std::string("cannot unmount the image: ") + std::strerror(errno));
        plugIn();
    }

private:
    void plugIn() {
        FILE* attached = popen(("losetup -f --show " + image_ + " 2>/dev/null").c_str(), "r");
        char device[64] = {};
        const bool read = attached != nullptr && fgets(device, sizeof device, attached) != nullptr;
        if (attached == nullptr || pclose(attached) != 0 || !read)
            throw std::runtime_error("losetup cannot attach the image to a loop device");
        devices_.emplace_back(device);
        devices_.back().erase(devices_.back().find_last_not_of('\n') + 1);
        run("mount " + devices_.back() + " " + mount_, "the image cannot be mounted");
    }

    std::string image_;
    std::string mount_;
    std::vector<std::string> devices_;
    std::optional<std::string> why_;
};

// A FAT image served by fusefat, in a mount namespace of this process's own.
// fusefat numbers files in the order it is asked for them, afresh at every
// mount, as FUSE does wherever a file system keeps no numbers of its own.
class FatImageMount {
public:
    explicit FatImageMount(const std::string& folder) : image_(folder + "/fat.img"), mount_(folder + "/mnt") {
        fs::create_directory(mount_);
        if (geteuid() != 0) {
            why_ = "mounting a FUSE file system here needs root";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0)
            throw std::runtime_error(std::string("/dev/fuse: ") + std::strerror(errno));
        mountsOfItsOwn(folder);
        const std::string make = "mkfs.fat -C " + image_ + " 4096 >/dev/null";
        if (std::system(make.c_str()) != 0) throw std::runtime_error("mkfs.fat (package dosfstools) failed");
        start();
    }
    ~FatImageMount() { stop(); }
    FatImageMount(const FatImageMount&) = delete;
    FatImageMount& operator=(const FatImageMount&) = delete;

    const std::optional<std::string>& notMounted() const { return why_; }
    std::string file(const std::string& name) const { return mount_ + "/" + name; }

    void remount() {
        stop();
        start();
    }

private:
    void start() {
        server_ = fork();
        if (server_ == 0) {
            // It reports every request on its standard output.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            execlp("fusefat", "fusefat", "-f", "-o", "rw+", image_.c_str(), mount_.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; tries < 1000; ++tries) {
            struct statfs info = {};
            if (statfs(mount_.c_str(), &info) == 0 && info.f_type == 0x65735546) return;
            int status = 0;
            if (waitpid(server_, &status, WNOHANG) == server_) {
                server_ = -1;
                throw std::runtime_error(WIFEXITED(status) && WEXITSTATUS(status) == 127
                                             ? "fusefat (package fusefat) cannot be run"
                                             : "fusefat ended without mounting the image");
            }
            usleep(10000);
        }
        throw std::runtime_error("fusefat did not mount the image within ten seconds");
    }

    void stop() {
        if (server_ <= 0) return;
        umount2(mount_.c_str(), MNT_DETACH);
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

    std::string image_;
    std::string mount_;
    pid_t server_ = -1;
    std::optional<std::string> why_;
};

ino_t numberOf(const std::string& path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

// A save on a FAT image: between Load and Save the file system forgets the
// file and numbers it anew. The very file is saved all the same, and a save
// swapped in meanwhile is still turned away by its bytes.
TEST_F(HostileFiles, ASaveOnAFileSystemThatRenumbersItsFilesIsWritten) {
    FatImageMount fat(dir.path().string());
    if (fat.notMounted()) GTEST_SKIP() << *fat.notMounted();
    const std::string path = fat.file("SAVEDAT1.DAT");
    const std::string other = fat.file("SAVEDAT2.DAT");
    writeBytes(other, makeSave(0, 20));
    writeBytes(path, goodSave());
    fat.remount();
    load(path);
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    const ino_t loaded = numberOf(path);

    fat.remount();
    numberOf(other);  // asked for first, the other file takes the number
    ASSERT_NE(numberOf(path), loaded) << "fusefat kept the number, so this case shows nothing";
    editor.setHealthValue(33);
    save();
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().text;
    Bytes expected = goodSave();
    expected[kHealthOffset] = 33;
    EXPECT_TRUE(sameBytes(readBytes(path), expected));

    // Another save takes the file's place (Debian 13's fusefat renames
    // only onto a free name).
    fs::remove(path);
    fs::rename(other, path);
    editor.setHealthValue(34);
    save();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(
        dialogs.messages[1].text,
        "Could not save " + path +
            ": the file has changed since it was loaded or last saved, so nothing was written; load the "
            "file again");
    EXPECT_TRUE(sameBytes(readBytes(path), makeSave(0, 20)));
}

namespace {

struct stat statusOf(const std::string& path) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) throw std::runtime_error(path + ": " + std::strerror(errno));
    return info;
}

}  // namespace

// On ext4 a save deleted and copied anew gets the deleted file's inode
// number back. With the same health, character and pairs, only bytes the
// editor does not read differ: the copy is still turned away, by its
// creation time, or by its generation where the inodes keep no times.
TEST_F(HostileFiles, ANewFileWithTheDeletedSavesInodeNumberIsNotWritten) {
    for (int inodeSize : {256, 128}) {
        SCOPED_TRACE(std::to_string(inodeSize) + "-byte inodes");
        TempDir folder;
        Ext4ImageMount ext4(folder.path().string(), inodeSize);
        if (ext4.notMounted()) GTEST_SKIP() << *ext4.notMounted();
        const std::string path = ext4.file("SAVEDAT0.DAT");
        writeBytes(path, goodSave());
        load(path);
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
        const ino_t loaded = statusOf(path).st_ino;

        Bytes other = goodSave();
        other[100] ^= 0xFF;
        fs::remove(path);
        writeBytes(path, other);
        ASSERT_EQ(statusOf(path).st_ino, loaded) << "ext4 gave another number, so this case shows nothing";
        editor.setHealthValue(33);
        save();
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(
            dialogs.messages[1].text,
            "Could not save " + path +
                ": another file has taken the place of the one that was loaded, so nothing was written; "
                "load the file again");
        EXPECT_TRUE(sameBytes(readBytes(path), other));
    }
}

// A disk unplugged and plugged in again comes back under another device
// number, and the very file loaded is saved.
TEST_F(HostileFiles, TheSameFileOnADiskPluggedInAgainIsWritten) {
    Ext4ImageMount ext4(dir.path().string(), 256);
    if (ext4.notMounted()) GTEST_SKIP() << *ext4.notMounted();
    const std::string path = ext4.file("SAVEDAT0.DAT");
    writeBytes(path, goodSave());
    load(path);
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    const dev_t loaded = statusOf(path).st_dev;

    ext4.plugInAgain();
    ASSERT_NE(statusOf(path).st_dev, loaded)
        << "the disk came back as the same device, so this case shows nothing";
    editor.setHealthValue(33);
    save();
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().text;
    Bytes expected = goodSave();
    expected[kHealthOffset] = 33;
    EXPECT_TRUE(sameBytes(readBytes(path), expected));
}

// Another save renamed over the path while Save writes: the edit goes into
// the file that was loaded, which no name reaches any more, and Save says so.
TEST_F(HostileFiles, ARenameOverThePathWhileSaveWritesIsTold) {
    for (bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "numbers kept by the system" : "numbers made up afresh");
        numbersMadeUpAfresh = !trusted;
        const std::string path = dir.file(trusted ? "SAVEDAT0.DAT" : "SAVEDAT1.DAT");
        writeBytes(path, goodSave());
        load(path);
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
        const Bytes other = makeSave(0, 20);
        writeBytes(path + ".new", other);
        atNextWrite = [&] { fs::rename(path + ".new", path); };
        editor.setHealthValue(33);
        save();
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(
            dialogs.messages[1].text,
            "Could not save " + path +
                ": another file took the place of the one that was loaded while it was written: the edit "
                "went into the file that was loaded, which is no longer at this path, and no file at this "
                "path was changed; load the file again");
        EXPECT_TRUE(sameBytes(readBytes(path), other));
    }
    numbersMadeUpAfresh = false;
}
