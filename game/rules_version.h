#pragma once
// The version of the play's rules. A recorded game replays tick for tick only
// under the rules it was recorded with, so raise this number with every change
// that could make a recorded game play out differently: a new random draw, a
// changed speed, damage or timing, a different order of sprites or collisions,
// a changed level layout or picture.
#include <cstdint>

constexpr int32_t kRulesVersion = 2;
