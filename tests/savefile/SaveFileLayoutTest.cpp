/*
 * Pins the layout of the save file to literal numbers: the field offsets, the length, the
 * signature and what the character byte decides. The expected values are written out rather than
 * computed from the layout's constants, so a wrong constant cannot agree with itself. The tests
 * call pure functions and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "SaveFileLayout.h"

using namespace SaveFileLayout;

// Chest slots count from 1 and inventory slots from 0. Chest slot 9 is therefore at 708 + 2 * 8 =
// 724, while inventory slot 6 is at 804 + 2 * 6 = 816.
TEST(SaveFileLayout, FieldOffsetsLieWhereTheGameStoresThem) {
    struct Case {
        const char* name;
        std::uint64_t actual, expected;
    } cases[] = {
        {"health", kHealthOffset, 542},
        {"saving number", kSaveNumberOffset, 552},
        {"character", kCharacterOffset, 555},
        {"chest slot 1 item", chestItemOffset(1), 708},
        {"chest slot 1 count", chestValueOffset(1), 709},
        {"chest slot 9 item", chestItemOffset(9), 724},
        {"chest slot 48 item", chestItemOffset(48), 802},
        {"chest slot 48 count", chestValueOffset(48), 803},
        {"inventory slot 0 item", inventoryItemOffset(0), 804},
        {"inventory slot 0 count", inventoryValueOffset(0), 805},
        {"inventory slot 6 item", inventoryItemOffset(6), 816},
        {"inventory slot 7 count", inventoryValueOffset(7), 819},
        {"first pair", kPairsOffset, 708},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(kFileSize, 2690u);
}

TEST(SaveFileLayout, EveryChestAndInventoryPairHasItsOwnTwoBytes) {
    // The chest's pages of eight slots begin at these item code offsets, and
    // each pair is an item code and the count right after it.
    const std::uint64_t pageStarts[] = {708, 724, 740, 756, 772, 788};
    for (int page = 0; page < 6; ++page) {
        for (int k = 0; k < 8; ++k) {
            // Turns page and position into the slot number from 1: page 5, position 7 is slot 48,
            // whose item lies at 788 + 14 = 802 and its count at 803, right before the inventory.
            const int slot = 1 + 8 * page + k;
            EXPECT_EQ(chestItemOffset(slot), pageStarts[page] + 2 * k) << "chest slot " << slot;
            EXPECT_EQ(chestValueOffset(slot), pageStarts[page] + 2 * k + 1) << "chest slot " << slot;
        }
    }
    const std::uint64_t inventory[8] = {804, 806, 808, 810, 812, 814, 816, 818};
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(inventoryItemOffset(slot), inventory[slot]) << "inventory slot " << slot;
        EXPECT_EQ(inventoryValueOffset(slot), inventory[slot] + 1) << "inventory slot " << slot;
    }
}

// The lengths on both sides of 2690 show that the match is exact, not a minimum.
TEST(SaveFileLayout, RecognisesOnlyTheExactLengthAndLittleEndianSignature) {
    EXPECT_TRUE(hasSaveFileLength(2690));
    EXPECT_FALSE(hasSaveFileLength(2689));
    EXPECT_FALSE(hasSaveFileLength(2691));
    EXPECT_FALSE(hasSaveFileLength(0));

    EXPECT_TRUE(hasSignature({0x53, 0x43, 0x13, 0x01}));
    // The first byte in the file is the lowest one of the number, so 0x53 ends up last in
    // 0x01134353.
    EXPECT_EQ(decodeSignature({0x53, 0x43, 0x13, 0x01}), 0x01134353u);
    EXPECT_FALSE(hasSignature({0x01, 0x13, 0x43, 0x53})) << "big-endian signature";
    EXPECT_FALSE(hasSignature({0x53, 0x43, 0x13, 0x00}));
}

// The values 2 and 255 behave like 1 here: only 0 gives the six slots and the top of 140.
TEST(SaveFileLayout, CharacterByteDecidesSlotsInUseAndHealthTop) {
    // The pairs in use run from offset 708 to 815 for Chris, to 819 for Jill.
    struct Case {
        std::uint8_t character;
        int slotsInUse;
        std::uint8_t healthTop;
        // Bytes from the first chest pair to the last inventory pair in use: 48 * 2 + 6 * 2 = 108,
        // or 48 * 2 + 8 * 2 = 112.
        std::size_t pairsLength;
    } cases[] = {{0, 6, 140, 108}, {1, 8, 96, 112}, {2, 8, 96, 112}, {255, 8, 96, 112}};
    for (const auto& c : cases) {
        // The cast makes the trace print a number; a std::uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.character));
        EXPECT_EQ(healthMax(c.character), c.healthTop);
        EXPECT_EQ(inventorySlotsInUse(c.character), c.slotsInUse);
        // Goes through all the slots, so that for character 0 slots 6 and 7 are checked to be out
        // of use.
        for (int slot = 0; slot < kInventorySlots; ++slot)
            EXPECT_EQ(isSlotInUse(c.character, slot), slot < c.slotsInUse) << "slot " << slot;
        EXPECT_EQ(pairsLength(c.character), c.pairsLength);
    }
}
