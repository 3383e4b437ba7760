#pragma once
// The rules about levels that both the shell and the play need.
#include <cstdint>

// Twelve levels in four stages of three.
constexpr int32_t kLastLevel = 12;
constexpr int32_t kLevelsPerStage = 3;

// The third level of every stage ends at the mega-fort.
constexpr bool IsMegaFortLevel(int32_t level) { return level >= 1 && level <= kLastLevel && level % kLevelsPerStage == 0; }
// The first level of a stage starts with the world map.
constexpr bool IsStageStart(int32_t level) { return level >= 1 && level <= kLastLevel && level % kLevelsPerStage == 1; }
// The level count goes one past the last level when the game is won.
constexpr bool IsGameWon(int32_t level) { return level > kLastLevel; }
// 0 for stage 1 (levels 1..3) up to 3 for stage 4.
constexpr int32_t StageIndex(int32_t level) { return (level - 1) / kLevelsPerStage; }
