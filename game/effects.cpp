#include "game/effects.h"

#include "game/play.h"

void TPlay::Explode(bool, double, double) {}
void TPlay::DropPrize(double, double) {}
