// The play state for the harness dump, under the game's own names.
#include "game/enemies.h"
#include "game/field_sink.h"
#include "game/play.h"
#include "game/player.h"

// Writes the play state in a fixed order: the ship, the weapon and ammo, the flags, the enemy-ship
// slots, the indicators, the fire intervals and gun turns, and last the fort, island and mega-fort
// records. With no ship, a null sprite field is written in place of the ship's object.
void TPlay::DumpState(TFieldSink& out) const {
  if (Player) {
    out.BeginObject("Player");
    Player->DumpFields(out);
    out.EndObject();
  } else {
    out.Field("Player", static_cast<const TSprite*>(nullptr));
  }
  out.Field("Weapon", Weapon);
  out.BeginList("Ammo");
  // Each of the six ammo counts becomes an unnamed list entry, in weapon order.
  for (int32_t a : Ammo) out.Field(nullptr, a);
  out.EndList();
  out.Field("Invulnerable", Invulnerable);
  out.Field("Drunk", Drunk);
  out.Field("DrunkTime", DrunkTime);
  out.Field("ShotTicks", ShotTicks);
  out.Field("LeftGun", LeftGun);
  out.Field("IntroTicks", IntroTicks);
  out.Field("Paused", Paused);
  out.Field("BirdCount", BirdCount);
  out.BeginList("EnemyShips");
  for (const TEnemyShipSlot& slot : EnemyShips) {
    out.BeginObject(nullptr);
    // A slot whose Alive flag is clear writes a null ship, so a pointer left behind by a sunk ship
    // is never read.
    out.Field("Ship", slot.Alive ? static_cast<const TSprite*>(slot.Ship) : nullptr);
    out.Field("Alive", slot.Alive);
    out.EndObject();
  }
  out.EndList();
  out.Field("IndicatorCount", IndicatorCount);
  out.BeginList("Indicators");
  // All four indicator records are written, used or not; their sprite pointers are left out.
  for (const TIndicator& indicator : Indicators) {
    out.BeginObject(nullptr);
    out.Field("Used", indicator.Used);
    out.Field("Amount", indicator.Amount);
    out.Field("Kind", indicator.Kind);
    out.Field("Index", indicator.Index);
    out.EndObject();
  }
  out.EndList();
  out.Field("FortFireInterval", FortFireInterval);
  out.Field("IslandFireInterval", IslandFireInterval);
  out.Field("FortGunTurn", FortGunTurn);
  out.Field("IslandGunTurn", IslandGunTurn);
  out.Field("MegaFortFireInterval", MegaFortFireInterval);
  out.Field("MegaFortGunTurn", MegaFortGunTurn);
  out.Field("MegaFortMiniGunTurn", MegaFortMiniGunTurn);
  DumpFortAndIsland(out);
  DumpMegaFort(out);
}
