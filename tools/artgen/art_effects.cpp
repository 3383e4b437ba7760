#include "tools/artgen/drawers.h"
namespace artgen {
void AddEffectDrawers(DrawerMap&) {}
}  // namespace artgen
