#include "tools/artgen/drawers.h"
namespace artgen {
void AddShipDrawers(DrawerMap&) {}
}  // namespace artgen
