#include "tools/artgen/drawers.h"
namespace artgen {
void AddFontDrawers(DrawerMap&) {}
}  // namespace artgen
