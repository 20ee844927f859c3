// The system file access on Windows, with the same behaviour and the same
// sentences as the POSIX one: regular files only, the length as the open
// found it, the write pushed to the disk, and every failure told with the
// system's own reason. Paths arrive as UTF-8 and are opened through the wide
// calls, so that any file name works; the system's reasons come back as
// UTF-8 in the user's language.
// windows.h declares a function named OpenFile, which would clash with the
// editor's own OpenFile class; it is renamed out of the way while included.
#define OpenFile WindowsApiOpenFile
#include <windows.h>
#undef OpenFile

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Messages.h"
#include "SystemFileAccess.h"
#include "WideText.h"
#include "WindowsErrors.h"
#include "WindowsPaths.h"
#include "WindowsVolumes.h"

namespace {

Failure systemFailure(DWORD error) { return Failure{systemReason(error)}; }

Failure lastFailure() { return systemFailure(GetLastError()); }

Failure notRegularFailure() { return Failure{Messages::kNotRegularFile}; }

// A path that is not valid UTF-8 is refused, never changed into another one.
Result<std::wstring> widen(const std::string& utf8) {
    if (utf8.empty()) return systemFailure(ERROR_FILE_NOT_FOUND);
    std::optional<std::wstring> wide = toWideExactly(utf8);
    if (!wide) return lastFailure();
    return std::move(*wide);
}

Result<std::wstring> pathForSystem(const std::string& utf8) {
    auto wide = widen(utf8);
    if (!wide.ok()) return Failure{wide.reason()};
    return systemPath(std::move(wide.value()));
}

// A 64-bit value that the system hands out in two halves.
std::uint64_t combined(DWORD high, DWORD low) { return static_cast<std::uint64_t>(high) << 32 | low; }

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// One call of ReadFile or WriteFile moves at most this much.
constexpr std::size_t kLargestTransfer = 1u << 30;

DWORD transferSize(std::size_t remaining) {
    return static_cast<DWORD>(std::min(remaining, kLargestTransfer));
}

// Which file a handle reaches: the volume's serial number, the file's index
// on it and its creation time, since an index may be given again to a file
// made later.
FileIdentity identityOf(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
    return FileIdentity{
        .volume = info.dwVolumeSerialNumber,
        .file = combined(info.nFileIndexHigh, info.nFileIndexLow),
        .created = combined(info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime),
        .trusted = fileNumbersTrusted(handle),
    };
}

bool realFileSystemName(void* file, std::wstring& name) {
    wchar_t system[MAX_PATH + 1] = {};
    if (!GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, nullptr, system, MAX_PATH + 1))
        return false;
    name = system;
    return true;
}

bool realOnShare(void* file) {
    FILE_REMOTE_PROTOCOL_INFO remote{};
    return GetFileInformationByHandleEx(file, FileRemoteProtocolInfo, &remote, sizeof remote);
}

// Wine's ntdll has an export of its own that tells its version.
bool realUnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

class WindowsOpenFile : public OpenFile {
public:
    WindowsOpenFile(HANDLE handle, std::uint64_t length, FileIdentity identity)
        : handle_(handle), length_(length), identity_(identity) {}
    ~WindowsOpenFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    WindowsOpenFile(const WindowsOpenFile&) = delete;
    WindowsOpenFile& operator=(const WindowsOpenFile&) = delete;

    Result<std::uint64_t> length() override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        return length_;
    }

    FileIdentity identity() const override { return identity_; }

    Status readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        std::size_t done = 0;
        while (done < buffer.size()) {
            OVERLAPPED position = at(offset + done);
            DWORD n = 0;
            if (!ReadFile(handle_, buffer.data() + done, transferSize(buffer.size() - done), &n, &position)) {
                if (GetLastError() != ERROR_HANDLE_EOF) return lastFailure();
                n = 0;
            }
            if (n == 0) return Failure{Messages::kEndedEarly};
            done += n;
        }
        return {};
    }

    Status writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        std::size_t done = 0;
        while (done < bytes.size()) {
            OVERLAPPED position = at(offset + done);
            DWORD n = 0;
            if (!WriteFile(handle_, bytes.data() + done, transferSize(bytes.size() - done), &n, &position))
                return lastFailure();
            if (n == 0) return Failure{Messages::kWroteNothing};
            done += n;
        }
        return {};
    }

    Status flush() override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        if (!FlushFileBuffers(handle_)) return lastFailure();
        return {};
    }

    Status close() override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle)) return lastFailure();
        return {};
    }

private:
    static Failure closedFailure() { return Failure{Messages::kAlreadyClosed}; }

    HANDLE handle_;
    std::uint64_t length_;  // as the open found it
    FileIdentity identity_;
};

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

constexpr DWORD kNotRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

class WindowsFileAccess : public FileAccess {
public:
    Result<std::uint64_t> lengthOf(const std::string& path) override {
        const auto wide = pathForSystem(path);
        if (!wide.ok()) return Failure{wide.reason()};
        // Taken from the name, as stat does, but of a symbolic link itself:
        // a link to a save is turned away as no save file's length.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(wide.value().c_str(), GetFileExInfoStandard, &data)) return lastFailure();
        if (data.dwFileAttributes & kNotRegular) return notRegularFailure();
        return combined(data.nFileSizeHigh, data.nFileSizeLow);
    }

    // Reading lets other programs read the file at the same time, but not
    // write it: while one holds it open for writing, the open fails with the
    // system's reason rather than read a save that is half old, half new.
    Result<std::unique_ptr<OpenFile>> openForReading(const std::string& path) override {
        return open(path, GENERIC_READ, FILE_SHARE_READ);
    }

    // Writing in place lets other programs go on reading the file, and no
    // other write, rename or delete it until it is closed. OPEN_EXISTING: a
    // missing file is never made, a present one never cut. Reading as well,
    // for the bytes a save puts back when a write fails.
    Result<std::unique_ptr<OpenFile>> openForWriting(const std::string& path) override {
        return open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    }

private:
    static Result<std::unique_ptr<OpenFile>> open(const std::string& path, DWORD access, DWORD sharing) {
        const auto wide = pathForSystem(path);
        if (!wide.ok()) return Failure{wide.reason()};
        const HANDLE handle = CreateFileW(wide.value().c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // The system refuses a folder as it refuses a file it may not
            // open; only the first is told as what it is.
            if (error == ERROR_ACCESS_DENIED) {
                const DWORD attributes = GetFileAttributesW(wide.value().c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                    return notRegularFailure();
            }
            return systemFailure(error);
        }
        std::unique_ptr<void, HandleCloser> owned(handle);
        // A device or a pipe is not a file on a disk.
        if (GetFileType(handle) != FILE_TYPE_DISK) return notRegularFailure();
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(handle, &info)) return lastFailure();
        if (info.dwFileAttributes & kNotRegular) return notRegularFailure();
        // Windows refuses to write a file marked read-only, whoever asks; Wine
        // run by root does not, so the mark is honoured here as well.
        if ((access & GENERIC_WRITE) && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
            return systemFailure(ERROR_ACCESS_DENIED);
        const FileIdentity identity = identityOf(handle, info);
        return std::unique_ptr<OpenFile>(std::make_unique<WindowsOpenFile>(
            owned.release(), combined(info.nFileSizeHigh, info.nFileSizeLow), identity));
    }
};

}  // namespace

const VolumeCalls& realVolumeCalls() {
    static const VolumeCalls calls{realFileSystemName, realOnShare, realUnderWine};
    return calls;
}

bool fileNumbersTrusted(void* file, const VolumeCalls& calls) {
    std::wstring name;
    return !calls.underWine() && calls.fileSystemName(file, name) && name == L"NTFS" && !calls.onShare(file);
}

FileAccess& systemFileAccess() {
    static WindowsFileAccess access;
    return access;
}
