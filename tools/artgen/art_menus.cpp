#include "tools/artgen/drawers.h"
namespace artgen {
void AddMenuDrawers(DrawerMap&) {}
}  // namespace artgen
