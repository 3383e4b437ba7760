// Building the mega-fort, and the record for the harness dump.
#include "engine/sprite/tide_sprite.h"
#include "game/field_sink.h"
#include "game/layout.h"
#include "game/megafort.h"
#include "game/megafort_layout.h"
#include "game/play.h"

// BY is the fortress top. Each piece sits at its fixed drop below BY and at its layout offset from
// sea tile 1's X.
void TPlay::BuildMegaFort(double BY) {
  const TMegaFortLayout* layout = MegaFortLayoutOf(Vars.Level);
  // Only the last level of a stage has a fortress; the sea tile gives X.
  if (!layout || !SeaTiles[1]) return;
  const TMegaFortLayout& row = *layout;
  const double SX = SeaTiles[1]->X;
  TTideSprite& sprites = Devices.Sprites;
  TMegaFortGroup& fort = MegaFort;

  // Each new fortress starts its volley count at zero with the gates shut, and the level's fire
  // interval replaces the previous one.
  fort.FireTicks = 0;
  fort.GatesOpen = false;
  MegaFortFireInterval = row.FireInterval;

  fort.LeftSide = sprites.Make<TMegaFortLeftSide>(*this, float(SX + row.LeftSideX), float(BY), row.SideImage);
  fort.RightSide = sprites.Make<TMegaFortRightSide>(*this, float(SX + row.RightSideX), float(BY), row.SideImage);
  fort.Gates = sprites.Make<TGates>(*this, float(SX + kGatesX), float(BY + kGatesDrop));
  fort.Arc = sprites.Make<TArc>(*this, float(SX + kArcX), float(BY + kArcDrop));
  // Only the arch holds the upper arch; the record has no entry for it.
  fort.Arc->ArcUp = sprites.Make<TArcUp>(*this, float(SX + kArcUpX), float(BY + kArcUpDrop));

  // Slots past GunCount stay null and not alive, which CheckGatesOpen skips. An alive flag left
  // over from an earlier fortress would keep its gates shut.
  fort.Guns.fill(nullptr);
  fort.GunAlive.fill(false);
  for (int32_t i = 0; i < row.GunCount; ++i) {
    const auto slot = size_t(i);
    TMegaFortGun* gun =
        sprites.Make<TMegaFortGun>(*this, float(SX + row.GunX[slot]), float(BY + kGunDrop), i, row.GunKind[slot]);
    // The layout's GunHealth is also MaxHealth, which ShowGunDamage divides into thirds.
    gun->Health = gun->MaxHealth = row.GunHealth;
    fort.Guns[slot] = gun;
    fort.GunAlive[slot] = true;
  }
  fort.MiniGuns.fill(nullptr);
  fort.MiniGunAlive.fill(false);
  for (int32_t i = 0; i < row.MiniGunCount; ++i) {
    const auto slot = size_t(i);
    TMegaFortMiniGun* gun =
        sprites.Make<TMegaFortMiniGun>(*this, float(SX + row.MiniGunX[slot]), float(BY + row.MiniGunDrop), i);
    // Every small gun shares one fixed health, whatever the level.
    gun->Health = gun->MaxHealth = kMiniGunHealth;
    fort.MiniGuns[slot] = gun;
    fort.MiniGunAlive[slot] = true;
  }
  fort.MiniMap = sprites.Make<TMegaFortMiniMap>(*this, float(SX + row.MiniMapX), float(BY + kMiniMapDrop), row.MapIndex);
  // The arrow is placed from the right half's X, so it must be made after that half.
  fort.Arrow = sprites.Make<TMegaFortArrow>(*this, float(double(fort.RightSide->X) - row.ArrowLeftOfRightSide),
                                            float(BY + kArrowDrop));

  // Both halves start at the same strength, which StageAt divides into sixths for the damage
  // stages.
  fort.LeftMaxHealth = fort.RightMaxHealth = fort.LeftHealth = fort.RightHealth = row.SideStrength;
  // StopY starts at 0; the wall halves come to rest there and the other pieces at their drops
  // below it.
  fort.StopY = 0.0;
  fort.Active = true;
  // The first fortress keeps the turns it finds (0 in a fresh game).
  if (row.ResetGunTurns) MegaFortGunTurn = MegaFortMiniGunTurn = 0;
}

// Writes the record in a fixed order. Sprite pointers are passed as TSprite, and each array is
// written in full, null slots included.
void TPlay::DumpMegaFort(TFieldSink& out) const {
  const TMegaFortGroup& fort = MegaFort;
  out.BeginObject("MegaFort");
  out.Field("FireTicks", fort.FireTicks);
  out.Field("Active", fort.Active);
  out.Field("StopY", fort.StopY);
  out.Field("RightSide", static_cast<const TSprite*>(fort.RightSide));
  out.Field("LeftSide", static_cast<const TSprite*>(fort.LeftSide));
  out.Field("Arc", static_cast<const TSprite*>(fort.Arc));
  out.Field("Gates", static_cast<const TSprite*>(fort.Gates));
  out.Field("LeftMaxHealth", fort.LeftMaxHealth);
  out.Field("RightMaxHealth", fort.RightMaxHealth);
  out.Field("LeftHealth", fort.LeftHealth);
  out.Field("RightHealth", fort.RightHealth);
  out.BeginList("Guns");
  // List elements carry no field name, hence nullptr.
  for (const TMegaFortGun* gun : fort.Guns) out.Field(nullptr, static_cast<const TSprite*>(gun));
  out.EndList();
  out.BeginList("GunAlive");
  for (bool alive : fort.GunAlive) out.Field(nullptr, alive);
  out.EndList();
  out.BeginList("MiniGuns");
  for (const TMegaFortMiniGun* gun : fort.MiniGuns) out.Field(nullptr, static_cast<const TSprite*>(gun));
  out.EndList();
  out.BeginList("MiniGunAlive");
  for (bool alive : fort.MiniGunAlive) out.Field(nullptr, alive);
  out.EndList();
  out.Field("MiniMap", static_cast<const TSprite*>(fort.MiniMap));
  out.Field("Arrow", static_cast<const TSprite*>(fort.Arrow));
  out.Field("GatesOpen", fort.GatesOpen);
  out.EndObject();
}
