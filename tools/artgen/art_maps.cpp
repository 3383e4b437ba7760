#include "tools/artgen/drawers.h"
namespace artgen {
void AddMapDrawers(DrawerMap&) {}
}  // namespace artgen
