// The system file access on Windows: paths arrive as UTF-8 and are opened
// through the wide-character calls, so that any file name works.
// windows.h declares a function named OpenFile, which would clash with the
// editor's own OpenFile class; it is renamed out of the way while included.
#define OpenFile WindowsApiOpenFile
#include <windows.h>
#undef OpenFile

#include <string>

#include "FileAccess.h"

namespace {

// The first call only measures, the second converts. The byte count is passed explicitly, so the
// measured size includes no terminating null. Empty input or malformed UTF-8 gives an empty
// string, which the file calls then refuse as a path.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), size);
    return wide;
}

// Gives the system's message without its closing period and line break: "Access is denied." plus
// CR LF becomes "Access is denied". A code without a message becomes "system error" and its
// number.
Failure systemFailure(DWORD error) {
    LPSTR text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the message and stores its address in text, hence
    // the cast; LocalFree must release it. IGNORE_INSERTS leaves placeholders such as %1 alone, as
    // no arguments are passed for them.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string reason = length ? std::string(text, length) : "system error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return Failure{reason};
}

// Must directly follow the failing call, since another system call may replace the error code.
Failure lastFailure() { return systemFailure(GetLastError()); }

// Splits a 64-bit offset into the two halves Windows takes: 0x100000005 gives Offset 5 and
// OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// Sole owner of one handle. INVALID_HANDLE_VALUE marks the file as closed: the operations then
// report a failure and the destructor has nothing left to close.
class WindowsOpenFile : public OpenFile {
public:
    explicit WindowsOpenFile(HANDLE handle) : handle_(handle) {}
    ~WindowsOpenFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    WindowsOpenFile(const WindowsOpenFile&) = delete;
    WindowsOpenFile& operator=(const WindowsOpenFile&) = delete;

    Result<std::uint64_t> length() override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(handle_, &size)) return lastFailure();
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    // Fills the whole buffer or fails, and a failure may leave the front part overwritten. Each
    // pass asks for the rest at offset + done, so a short read is continued where it stopped.
    Status readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        std::size_t done = 0;
        while (done < buffer.size()) {
            OVERLAPPED position = at(offset + done);
            DWORD n = 0;
            if (!ReadFile(handle_, buffer.data() + done, static_cast<DWORD>(buffer.size() - done), &n,
                          &position)) {
                // With an explicit position, a read starting at the end of the file fails with
                // this code instead of returning zero bytes; both end in the same failure below.
                if (GetLastError() == ERROR_HANDLE_EOF)
                    n = 0;
                else
                    return lastFailure();
            }
            if (n == 0) return Failure{"the file ended before the data the editor needs"};
            done += n;
        }
        return {};
    }

    // Not all or nothing: when a later pass fails, the bytes of earlier passes stay written.
    Status writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (handle_ == INVALID_HANDLE_VALUE) return closedFailure();
        std::size_t done = 0;
        while (done < bytes.size()) {
            OVERLAPPED position = at(offset + done);
            DWORD n = 0;
            if (!WriteFile(handle_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                           &position))
                return lastFailure();
            if (n == 0) return Failure{"the system wrote nothing"};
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
        // Cleared before the close, so that even after a failed CloseHandle the destructor does
        // not close the handle again.
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle)) return lastFailure();
        return {};
    }

private:
    static Failure closedFailure() { return Failure{"the file is already closed"}; }

    HANDLE handle_;
};

class WindowsFileAccess : public FileAccess {
public:
    Result<std::uint64_t> lengthOf(const std::string& path) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &data)) return lastFailure();
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Failure{"it is not a regular file"};
        // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low
        // 5 give 4294967301.
        return static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    }

    Result<std::unique_ptr<OpenFile>> openForReading(const std::string& path) override {
        return open(path, GENERIC_READ);
    }

    Result<std::unique_ptr<OpenFile>> openForWriting(const std::string& path) override {
        // OPEN_EXISTING: a missing file is never made, a present one never cut.
        return open(path, GENERIC_WRITE);
    }

private:
    static Result<std::unique_ptr<OpenFile>> open(const std::string& path, DWORD access) {
        // Sharing leaves out deletion, so other programs cannot delete or rename the file while it
        // is open.
        const HANDLE handle = CreateFileW(widen(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return lastFailure();
        auto file = std::make_unique<WindowsOpenFile>(handle);
        // The handle already belongs to file here, so turning away a pipe or console also closes
        // it.
        if (GetFileType(handle) != FILE_TYPE_DISK) return Failure{"it is not a regular file"};
        return std::unique_ptr<OpenFile>(std::move(file));
    }
};

}  // namespace

FileAccess& systemFileAccess() {
    static WindowsFileAccess access;
    return access;
}
