#pragma once
// The development keys: Space keeps the ship unhurt and fast while held, Z
// gives three lives again. They work only in a run started with --dev-keys;
// a game in which they were used says so in its recording.
#include <cstdint>

#include "engine/platform/messages.h"

constexpr bool IsDevKey(uint16_t key) { return (key & 0xFF) == platform::VK_SPACE || (key & 0xFF) == 'Z'; }
