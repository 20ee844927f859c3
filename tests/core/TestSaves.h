// Save files made in code, for every test that needs one: plain C++ over
// the file layout alone, with no test framework, so that the window tests
// of both editions build their saves with the same code as the core's tests.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A valid save in which every opaque byte encodes its own offset, so a stray
// or shifted write shows at once. The fields are set by the helpers below.
Bytes makeSave(std::uint8_t character = 0, std::uint8_t health = 100);

void setChestSlot(Bytes& save, int slot, std::uint8_t item, std::uint8_t count);
void setInventorySlot(Bytes& save, int slot, std::uint8_t item, std::uint8_t count);
