#include "game/play.h"

void TPlay::AddIndicator(int32_t, int32_t, int32_t) {}
void TPlay::FindIndicator(int32_t, int32_t) {}
void TPlay::RemoveIndicator() {}
void TPlay::ClearOtherAmmo(int32_t) {}
