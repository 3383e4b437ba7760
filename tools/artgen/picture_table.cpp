/*
 * Holds the fixed table of every archive picture, with its sheet size, tile size, pattern count
 * and collision flag, and looks entries up by name. PictureSizes builds the table once and hands
 * out the same vector on every call. That lets FindPictureSize return pointers into it that stay
 * valid for the rest of the run. Patterns sit in a sheet in columns of Width / TileWidth (the
 * Columns helper), so each row also fixes where every pattern lies in its sheet.
 */
#include "tools/artgen/picture_table.h"

namespace artgen {

const std::vector<PictureSize>& PictureSizes() {
  // This is a function-local static, built on the first call and never changed afterwards; C++
  // makes that first initialisation thread-safe. Each row's sheet is a grid of tiles. For example,
  // "font" is 208 / 13 = 16 columns by 144 / 24 = 6 rows, which holds its 96 patterns. "money" is
  // 96 / 32 = 3 columns by 64 / 32 = 2 rows for 6 patterns. "b_apply" is one 56-wide column of two
  // 24-high tiles.
  static const std::vector<PictureSize> sizes = {
      // name, image width/height, tile width/height, patterns, collides
      {"font", 208, 144, 13, 24, 96, false},
      // Menus, buttons and dialogs
      {"mainback", 800, 600, 800, 600, 1, false},
      {"logo", 360, 260, 360, 260, 1, false},
      {"cursor", 64, 100, 64, 100, 1, true},
      {"b_stgame", 230, 46, 230, 46, 1, false},
      {"b_opt", 190, 46, 190, 46, 1, false},
      {"b_hiscr", 260, 46, 260, 46, 1, false},
      {"b_help", 110, 46, 110, 46, 1, false},
      {"b_visit", 290, 46, 290, 46, 1, false},
      {"b_exit", 100, 46, 100, 46, 1, false},
      {"b_apply", 56, 48, 56, 24, 2, false},
      {"b_cancel", 70, 48, 70, 24, 2, false},
      {"b_on", 90, 84, 90, 42, 2, false},
      {"b_off", 90, 84, 90, 42, 2, false},
      {"Edit", 170, 48, 170, 48, 1, false},
      {"b_back", 52, 48, 52, 24, 2, false},
      {"b_next", 64, 48, 64, 24, 2, false},
      {"b_prev", 100, 48, 100, 24, 2, false},
      {"b_clrhiscr", 180, 48, 180, 24, 2, false},
      {"b_viewwhiscr", 250, 48, 250, 24, 2, false},
      {"b_yes", 80, 100, 80, 50, 2, false},
      {"b_no", 80, 80, 80, 40, 2, false},
      {"b_yes1", 80, 100, 80, 50, 2, false},
      {"b_no1", 80, 100, 80, 50, 2, false},
      {"editname", 320, 40, 320, 40, 1, false},
      {"scr_help", 480, 285, 480, 285, 1, false},
      {"scr_help2", 480, 285, 480, 285, 1, false},
      {"scr_help3", 480, 285, 480, 285, 1, false},
      {"scr_help4", 480, 285, 480, 285, 1, false},
      {"scr_opt", 480, 290, 480, 290, 1, false},
      {"scr_hiscr", 500, 300, 500, 300, 1, false},
      {"scr_clearhiscr", 360, 180, 360, 180, 1, false},
      {"scr_ExitTheGame", 370, 190, 370, 190, 1, false},
      {"scr_exitgame", 460, 340, 460, 340, 1, false},
      {"scr_gameover", 460, 340, 460, 340, 1, false},
      {"scr_youlose", 460, 340, 460, 340, 1, false},
      {"scr_send", 460, 340, 460, 340, 1, false},
      {"scr_levcompl", 460, 160, 460, 160, 1, false},
      {"scr_stagecompl", 460, 440, 460, 440, 1, false},
      // Maps and the end picture
      {"minimap", 232, 228, 116, 114, 4, true},
      {"worldmap", 800, 600, 800, 600, 1, false},
      {"way1", 150, 130, 150, 130, 1, false},
      {"way2", 210, 60, 210, 60, 1, false},
      {"way3", 100, 200, 100, 200, 1, false},
      {"ikes", 40, 40, 40, 40, 1, false},
      {"gamecompl", 800, 600, 800, 600, 1, false},
      // Sea, side panel, the player's ship and prizes
      {"more", 1218, 599, 1218, 599, 1, false},
      {"lastwall", 1500, 16, 1500, 16, 1, true},
      {"panel", 235, 600, 235, 600, 1, false},
      {"blood", 138, 16, 138, 16, 1, true},
      {"player", 100, 120, 100, 120, 1, true},
      {"playerpula", 18, 18, 18, 18, 1, true},
      {"playerpula2", 18, 18, 18, 18, 1, true},
      {"enemypula", 18, 18, 18, 18, 1, true},
      {"shootfire", 120, 32, 24, 32, 5, false},
      {"shleif", 300, 60, 100, 60, 3, false},
      {"priz1", 60, 40, 60, 40, 1, true},
      {"priz2", 60, 40, 60, 40, 1, true},
      {"priz3", 60, 40, 60, 40, 1, true},
      {"rom", 32, 32, 32, 32, 1, true},
      {"heart", 32, 32, 32, 32, 1, true},
      {"prizlife", 32, 32, 32, 32, 1, true},
      {"money", 96, 64, 32, 32, 6, true},
      // Sea objects and effects
      {"bomb", 192, 96, 48, 48, 8, true},
      {"ostrov", 112, 100, 112, 100, 1, true},
      {"exploid", 288, 192, 96, 96, 6, false},
      {"exploidsmall", 144, 96, 48, 48, 6, false},
      {"fire", 96, 64, 48, 64, 2, false},
      // Enemy ships and sea life
      {"enemyship1", 132, 132, 132, 132, 1, true},
      {"enemyship2", 106, 130, 106, 130, 1, true},
      {"enemyship3", 110, 160, 110, 160, 1, true},
      {"boat", 50, 80, 50, 80, 1, true},
      {"sunduk", 40, 32, 40, 32, 1, true},
      {"fish", 128, 128, 64, 128, 2, false},
      {"ptitsa", 320, 48, 64, 48, 5, false},
      // Shore fort and gun island
      {"fortback", 340, 340, 340, 340, 1, true},
      {"islandround", 140, 140, 140, 140, 1, true},
      {"forthouse", 192, 128, 64, 64, 6, true},
      {"zaborleft", 180, 152, 60, 76, 6, true},
      {"zaborright", 180, 152, 60, 76, 6, true},
      {"zaborup", 240, 144, 80, 72, 6, true},
      {"zabordown", 240, 96, 80, 48, 6, true},
      {"fortpushki", 40, 20, 40, 20, 1, true},
      {"ostrovbok", 240, 240, 240, 240, 1, true},
      // The great fortress
      {"megafortleftside1", 708, 840, 354, 280, 6, true},
      {"megafortleftside2", 752, 840, 376, 280, 6, true},
      {"megafortleftside3", 728, 840, 364, 280, 6, true},
      {"megafortleftside4", 718, 840, 359, 280, 6, true},
      {"megafortrightside1", 708, 840, 354, 280, 6, true},
      {"megafortrightside2", 752, 840, 376, 280, 6, true},
      {"megafortrightside3", 728, 840, 364, 280, 6, true},
      {"megafortrightside4", 718, 840, 359, 280, 6, true},
      {"gates1", 360, 160, 180, 80, 4, true},
      {"arc1", 150, 160, 150, 160, 1, true},
      {"arcup", 140, 44, 140, 44, 1, false},
      {"arrow", 60, 80, 60, 80, 1, false},
      {"megafortgunleft", 132, 56, 44, 56, 3, true},
      {"megafortgunright", 132, 56, 44, 56, 3, true},
      {"fortminigun", 72, 40, 24, 40, 3, true},
      {"fortsmoke", 400, 72, 80, 72, 5, false},
  };
  // Returned by reference, so every caller shares this one vector and pointers to its rows never
  // move.
  return sizes;
}

// A linear search in archive order, where the first row with a matching name wins. An unknown name
// gives nullptr rather than an error, so the result has to be checked before it is dereferenced.
const PictureSize* FindPictureSize(std::string_view name) {
  // The string_view is compared with each C string by content, not by pointer. A name built at run
  // time, such as "megafortleftside" plus a level digit, therefore still matches its row.
  for (const PictureSize& p : PictureSizes())
    if (name == p.Name) return &p;
  // Reached only when no row has this name.
  return nullptr;
}

}  // namespace artgen
