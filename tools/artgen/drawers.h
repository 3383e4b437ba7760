#pragma once
// Who draws which picture. Each theme file registers its drawers here; a
// drawer paints one pattern into a tile-sized area at the origin.
#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace artgen {

using Drawer = std::function<void(cairo_t* cr, int pattern, int tileWidth, int tileHeight)>;
using DrawerMap = std::map<std::string, Drawer>;

const Drawer* FindDrawer(const std::string& name);

void AddFontDrawers(DrawerMap& map);
void AddMenuDrawers(DrawerMap& map);
void AddDialogDrawers(DrawerMap& map);
void AddMapDrawers(DrawerMap& map);
void AddSeaDrawers(DrawerMap& map);
void AddShipDrawers(DrawerMap& map);
void AddPrizeDrawers(DrawerMap& map);
void AddEffectDrawers(DrawerMap& map);
void AddFortDrawers(DrawerMap& map);
void AddMegaFortDrawers(DrawerMap& map);

}  // namespace artgen
