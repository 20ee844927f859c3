// The editor's way to its save files: the length of a file by its path, and
// byte-addressed reading and in-place writing of an open file. A save file
// is open only inside one Load or one Save; the OpenFile object is the handle,
// and destroying it closes the file. The file layer behind it (fileaccess/)
// is the editor's only way to the file system: it also reads, for the Linux
// edition's file dialog, the Wine drives' folders and the names in a folder.
// The core itself reaches no file or folder.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Result.h"

// Which file an open handle reaches, as the system numbers it: the volume by
// the file system's own identity (not the device number of the moment, which
// a disk plugged in again need not get back), the file's number on it, and
// what tells that number's holders apart over time: the file's creation time
// and its generation, where the system keeps them (0 where it does not), since
// a deleted file's number goes to the next file made. Two handles with the
// same numbers reach the same file, whatever names led to it; a link, a
// rename over the name or a twin in another letter case gives other numbers.
// On some file systems the same file can come back under new numbers; which
// ones, each file layer tells for its system, and marks an identity there as
// not trusted.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::uint64_t created = 0;
    std::uint64_t generation = 0;
    bool trusted = false;

    bool sameNumbers(const FileIdentity& other) const {
        return volume == other.volume && file == other.file && created == other.created &&
               generation == other.generation;
    }
};

class OpenFile {
public:
    virtual ~OpenFile() = default;

    // The length of the file as the open found it, taken from the handle.
    virtual Result<std::uint64_t> length() = 0;
    // Which file this is, as the open found it.
    virtual FileIdentity identity() const = 0;
    // Fills the whole buffer from the offset on; a short read is a failure.
    virtual Status readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) = 0;
    // Writes every byte at the offset on; a short write is retried, never
    // reported as success.
    virtual Status writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    // Pushes what was written to the storage device.
    virtual Status flush() = 0;
    // Closes the handle and reports what the system said; later calls fail.
    virtual Status close() = 0;
};

class FileAccess {
public:
    virtual ~FileAccess() = default;

    // The length of a regular file, by its path, without opening it.
    virtual Result<std::uint64_t> lengthOf(const std::string& path) = 0;
    // Opens an existing regular file for reading only.
    virtual Result<std::unique_ptr<OpenFile>> openForReading(const std::string& path) = 0;
    // Opens an existing regular file for writing in place, and for reading
    // the bytes about to be written: it is neither created nor truncated, and
    // every byte not written keeps its value. A file that no one may write by
    // its mark (no write permission bit, or the read-only attribute) is
    // refused with the system's reason for a denied access, whoever runs the
    // program.
    virtual Result<std::unique_ptr<OpenFile>> openForWriting(const std::string& path) = 0;
};
