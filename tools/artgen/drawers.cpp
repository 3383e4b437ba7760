/*
 * FindDrawer fills a static name-to-drawer map from each theme's Add function on its first call,
 * then returns a pointer into it, or null for unknown names.
 */
#include "tools/artgen/drawers.h"

namespace artgen {

const Drawer* FindDrawer(const std::string& name) {
  static const DrawerMap drawers = [] {
    DrawerMap map;
    AddFontDrawers(map);
    AddMenuDrawers(map);
    AddDialogDrawers(map);
    AddMapDrawers(map);
    AddSeaDrawers(map);
    AddShipDrawers(map);
    AddPrizeDrawers(map);
    AddEffectDrawers(map);
    AddFortDrawers(map);
    AddMegaFortDrawers(map);
    return map;
  }();
  auto it = drawers.find(name);
  return it == drawers.end() ? nullptr : &it->second;
}

}  // namespace artgen
