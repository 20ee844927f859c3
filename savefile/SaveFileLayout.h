// The layout of a Resident Evil save file: its size, its signature and the
// offsets of the fields the editor reads and writes. Every other byte of the
// file is opaque to the editor; readers and writers address it only through
// these names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace SaveFileLayout {

inline constexpr std::uint64_t kFileSize = 2690;

inline constexpr std::uint32_t kSignature = 0x01134353;
inline constexpr std::array<std::uint8_t, 4> kSignatureBytes{0x53, 0x43, 0x13, 0x01};
inline constexpr std::uint64_t kSignatureOffset = 0;

inline constexpr std::uint64_t kHealthOffset = 542;
inline constexpr std::uint64_t kSaveNumberOffset = 552;
inline constexpr std::uint64_t kCharacterOffset = 555;

inline constexpr int kChestSlots = 48;     // numbered 1..48
inline constexpr int kInventorySlots = 8;  // numbered 0..7
inline constexpr int kChrisInventorySlots = 6;

inline constexpr std::uint8_t kChrisHealthMax = 140;
inline constexpr std::uint8_t kJillHealthMax = 96;

constexpr std::uint64_t chestItemOffset(int slot) { return 706 + 2 * static_cast<std::uint64_t>(slot); }
constexpr std::uint64_t chestValueOffset(int slot) { return 707 + 2 * static_cast<std::uint64_t>(slot); }
constexpr std::uint64_t inventoryItemOffset(int slot) { return 804 + 2 * static_cast<std::uint64_t>(slot); }
constexpr std::uint64_t inventoryValueOffset(int slot) { return 805 + 2 * static_cast<std::uint64_t>(slot); }

// The chest pairs and the inventory pairs lie next to each other, so the
// editor reads and writes them as one run starting at the first chest pair.
inline constexpr std::uint64_t kPairsOffset = chestItemOffset(1);

constexpr bool isChris(std::uint8_t character) { return character == 0; }

// Chris carries six items, Jill eight; any nonzero character byte is Jill.
constexpr bool isSlotInUse(std::uint8_t character, int slot) {
    return !isChris(character) || slot < kChrisInventorySlots;
}

constexpr int inventorySlotsInUse(std::uint8_t character) {
    return isChris(character) ? kChrisInventorySlots : kInventorySlots;
}

constexpr std::uint8_t healthMax(std::uint8_t character) {
    return isChris(character) ? kChrisHealthMax : kJillHealthMax;
}

// Length in bytes of the run of chest and inventory pairs in use.
constexpr std::size_t pairsLength(std::uint8_t character) {
    return static_cast<std::size_t>(2 * (kChestSlots + inventorySlotsInUse(character)));
}

constexpr bool hasSaveFileLength(std::uint64_t length) { return length == kFileSize; }

// The signature is stored little-endian; decoding byte by byte keeps the
// result the same on any host.
constexpr std::uint32_t decodeSignature(const std::array<std::uint8_t, 4>& bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

constexpr bool hasSignature(const std::array<std::uint8_t, 4>& bytes) {
    return decodeSignature(bytes) == kSignature;
}

static_assert(decodeSignature(kSignatureBytes) == kSignature);
static_assert(chestValueOffset(kChestSlots) + 1 == inventoryItemOffset(0));
static_assert(inventoryValueOffset(kInventorySlots - 1) < kFileSize);

}  // namespace SaveFileLayout
