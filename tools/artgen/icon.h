#pragma once
// The game's application icon: the player's ship on a round patch of sea in a
// gold rim, drawn at any square size for the desktop's icon theme.
#include <cstdint>
#include <vector>

namespace artgen {

std::vector<uint8_t> DrawIconPng(int size);

}  // namespace artgen
