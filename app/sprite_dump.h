#pragma once
// The sprite part of the harness dump: every sprite in list order.
#include <string>

class TTideSprite;

// The JSON array stored under "sprites": one object per sprite with Class,
// Name, Image (the image's name, null without one), X, Y, Z, Width, Height,
// PatternIndex, Visible, Alpha and Angle.
std::string DumpSpritesJson(const TTideSprite& engine);
