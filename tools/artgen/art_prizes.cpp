#include "tools/artgen/drawers.h"
namespace artgen {
void AddPrizeDrawers(DrawerMap&) {}
}  // namespace artgen
