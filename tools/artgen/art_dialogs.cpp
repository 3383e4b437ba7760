#include "tools/artgen/drawers.h"
namespace artgen {
void AddDialogDrawers(DrawerMap&) {}
}  // namespace artgen
