// A test's own file system that has stopped answering, for the tests of
// the Wine drives' lookup (the file layer's and the window's alike).
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

// A FAT image served by fusefat, in a mount namespace of this process's own,
// filled and then left without an answer: its server is stopped, as a
// network share's server that went away, or a FUSE daemon that hangs.
class StoppedFatMount {
public:
    StoppedFatMount(const std::filesystem::path& folder,
                    const std::function<void(const std::filesystem::path& mount)>& fill)
        : mount_(folder / "mnt") {
        std::filesystem::create_directories(mount_);
        if (geteuid() != 0) {
            why_ = "mounting a FUSE file system here needs root";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) throw std::runtime_error("/dev/fuse cannot be opened");
        if (unshare(CLONE_NEWNS) != 0) throw std::runtime_error("no mount namespace of its own");
        // Nothing mounted here may reach the system's own mounts.
        std::filesystem::path holder = folder;
        while (mount(nullptr, holder.c_str(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            if (errno != EINVAL || holder == holder.root_path())
                throw std::runtime_error("cannot make the mount of " + folder.string() + " private");
            holder = holder.parent_path();
        }
        const std::filesystem::path image = folder / "fat.img";
        if (std::system(("mkfs.fat -C '" + image.string() + "' 4096 >/dev/null").c_str()) != 0)
            throw std::runtime_error("mkfs.fat (package dosfstools) failed");
        server_ = fork();
        if (server_ == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            // It reports every request.
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("fusefat", "fusefat", "-f", "-o", "rw+", image.c_str(), mount_.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        struct statfs info = {};
        for (int tries = 0; statfs(mount_.c_str(), &info) != 0 || info.f_type != 0x65735546; ++tries) {
            if (tries == 1000 || waitpid(server_, nullptr, WNOHANG) == server_)
                throw std::runtime_error("fusefat (package fusefat) did not mount the image");
            usleep(10000);
        }
        fill(mount_);
        sync();
        // Stopped once each of its threads is.
        int status = 0;
        if (kill(server_, SIGSTOP) != 0 || waitpid(server_, &status, WUNTRACED) != server_ ||
            !WIFSTOPPED(status))
            throw std::runtime_error("fusefat was not stopped");
    }
    ~StoppedFatMount() {
        if (server_ <= 0) return;
        // The lookup's threads that still wait on it get their answer now.
        umount2(mount_.c_str(), MNT_DETACH);
        kill(server_, SIGKILL);
        waitpid(server_, nullptr, 0);
    }
    StoppedFatMount(const StoppedFatMount&) = delete;
    StoppedFatMount& operator=(const StoppedFatMount&) = delete;

    const std::optional<std::string>& notMounted() const { return why_; }
    const std::filesystem::path& path() const { return mount_; }

private:
    std::filesystem::path mount_;
    pid_t server_ = -1;
    std::optional<std::string> why_;
};
