#include "tools/artgen/drawers.h"
namespace artgen {
void AddFortDrawers(DrawerMap&) {}
}  // namespace artgen
