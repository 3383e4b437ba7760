#pragma once
// How long the shell's timed screens last, in frames of their timer, and the
// two move counts of the menus and dialogs.
#include <cstdint>

// The splash: the logo fades in after frame 30, out after frame 500, and the
// main menu follows after frame 650.
constexpr int32_t kSplashTicks = 650;
constexpr int32_t kLogoFadeInAfter = 30, kLogoFadeInBefore = 285;
constexpr int32_t kLogoFadeOutAfter = 500, kLogoFadeOutBefore = 627;

// The world map fades in from black over this many frames; then any released
// key moves on to the level intro.
constexpr int32_t kWorldMapFadeTicks = 127;

// Stage complete: the piece just won fades in between these frames, and the
// world map (or the victory) follows after the last.
constexpr int32_t kPieceFadeAfter = 50, kPieceFadeBefore = 177;
constexpr int32_t kStageCompleteTicks = 450;

// Game complete: the victory picture stays this many frames before the name
// is asked.
constexpr int32_t kGameCompleteTicks = 550;

// Game over: the final score stays this many frames before the name is asked.
constexpr int32_t kScoreCountdownTicks = 200;

// The move count of a menu frame: every sprite's DoMove runs (the keyboard
// cursor takes its place) but nothing travels.
constexpr float kMenuMoveCount = 0.00001f;
// The move count the dialogs of play give the keyboard cursor alone, so that
// it takes its place.
constexpr float kCursorMoveCount = 0.0001f;
