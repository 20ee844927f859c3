// Reading the fields of a save file and patching them back in place. A load
// reads the bytes from the signature to the last inventory pair in one call
// and keeps only the fields the editor uses; a save writes only the fields
// the editor edits: the health byte in one call, and the adjacent chest and
// inventory pairs in use in another. Just before writing, a save makes sure
// that the file is still the one the editor knows, and reads back the bytes
// it is about to write, so that a write that fails halfway can put them back:
// all of them, again, in one read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "FileAccess.h"
#include "Result.h"
#include "SaveFileLayout.h"

struct SaveFields {
    std::uint8_t health = 0;
    std::uint8_t saveNumber = 0;
    std::uint8_t character = 0;
    // The chest pairs and all eight inventory pairs, from the first chest
    // pair on; only the pairs of the slots in use are read or written.
    std::array<std::uint8_t, SaveFileLayout::pairsLength(1)> pairs{};

    std::uint8_t& chestItem(int slot) { return at(SaveFileLayout::chestItemOffset(slot)); }
    std::uint8_t& chestValue(int slot) { return at(SaveFileLayout::chestValueOffset(slot)); }
    std::uint8_t& inventoryItem(int slot) { return at(SaveFileLayout::inventoryItemOffset(slot)); }
    std::uint8_t& inventoryValue(int slot) { return at(SaveFileLayout::inventoryValueOffset(slot)); }

    std::uint8_t chestItem(int slot) const { return at(SaveFileLayout::chestItemOffset(slot)); }
    std::uint8_t chestValue(int slot) const { return at(SaveFileLayout::chestValueOffset(slot)); }
    std::uint8_t inventoryItem(int slot) const { return at(SaveFileLayout::inventoryItemOffset(slot)); }
    std::uint8_t inventoryValue(int slot) const { return at(SaveFileLayout::inventoryValueOffset(slot)); }

private:
    std::uint8_t& at(std::uint64_t offset) { return pairs[offset - SaveFileLayout::kPairsOffset]; }
    std::uint8_t at(std::uint64_t offset) const { return pairs[offset - SaveFileLayout::kPairsOffset]; }
};

// What the editor last knew of the file it loaded: which file it is, and its
// fields as the load read them, with the health and the pairs in use as the
// last save wrote them since.
struct KnownFile {
    FileIdentity identity;
    SaveFields fields;
};

enum class ReadOutcome { Accepted, NotASaveGame, Failed };

struct SaveFileRead {
    ReadOutcome outcome = ReadOutcome::Failed;
    // The first four bytes as a value, once they were read.
    std::optional<std::uint32_t> signature;
    KnownFile file;
    std::string reason;  // why a read failed
};

// Tests the length by path first, then opens the file and tests the
// signature; an accepted file has all its fields read before this returns.
SaveFileRead readSaveFile(FileAccess& files, const std::string& path);

// Writes the health byte and the pairs in use into the existing file; never
// creates, extends or cuts it. Writes nothing unless the file is still the
// known one: the same file by its numbers where the system keeps them, a save
// file's length and signature, the same character and saving number, and the
// health and pairs in use as known. When a write or the flush fails, the bytes read before are
// written back and flushed, and the failure is the first one's reason; if that
// too fails, or the close fails once all is written, the reason says that the
// file may be partly written. The fields to write are for the known file's
// character; once they are all written, they are what is known of the file.
// Once all is written and the file closed, the path must still name the file
// written; when another file has taken its place meanwhile, the save fails
// with the reason that says so.
Status writeSaveFile(FileAccess& files, const std::string& path, KnownFile& known, const SaveFields& fields);
