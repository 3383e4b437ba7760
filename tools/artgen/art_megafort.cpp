#include "tools/artgen/drawers.h"
namespace artgen {
void AddMegaFortDrawers(DrawerMap&) {}
}  // namespace artgen
