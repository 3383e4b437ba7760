// What hits do to the fortress: the wall halves crumble in stages (with fires
// and harm to the small guns near them), guns break and fall, and the gates
// open once all is in ruins.
#include <array>

#include "engine/sprite/tide_sprite.h"
#include "game/forts.h"
#include "game/megafort.h"
#include "game/megafort_layout.h"
#include "game/play.h"

namespace {
// The fires a wall half shows from damage stage 3 on: offsets from its
// top-left, created left to right.
struct TStageFires {
  bool Small;
  std::array<double, 4> DX;
  int32_t Count;
  double DY;
};
// Stages 3, 4 and 5.
using TSideFires = std::array<TStageFires, 3>;
constexpr TSideFires kLeftFires = {{
    {false, {80, 110, 140, 170}, 4, 160},
    {true, {240, 260, 280}, 3, 40},
    {true, {220, 250, 280}, 3, 170},
}};
constexpr TSideFires kRightFires = {{
    {false, {130, 160, 190, 220}, 4, 160},
    {true, {50, 70, 90}, 3, 40},
    {true, {40, 70, 100}, 3, 170},
}};
constexpr int32_t kFirstBurningStage = 3;
// Stages are windows this many points wide below each sixth of the strength.
constexpr double kStageWindow = 10;
// A stage of wall damage costs the nearby small guns this much.
constexpr int32_t kStageMiniGunDamage = 25;

// The stage a half shows at `health`, or 0 when the health lies in no stage's
// window. Stage 6 - n lies just below n sixths of the strength.
int32_t StageAt(int32_t health, int32_t maxHealth) {
  const double sixth = maxHealth / 6.0;
  for (int32_t n = 5; n >= 1; --n)
    if (health <= n * sixth && health > n * sixth - kStageWindow) return 6 - n;
  return 0;
}

void TakeStage(TPlay& play, TSprite& side, int32_t stage, const TSideFires& fires, int32_t half) {
  side.SetPatternIndex(stage);
  if (stage < kFirstBurningStage) return;
  const TStageFires& burn = fires[size_t(stage - kFirstBurningStage)];
  for (int32_t i = 0; i < burn.Count; ++i)
    SpawnFire(play, burn.Small, double(side.X) + burn.DX[size_t(i)], double(side.Y) + burn.DY);
  const TMegaFortLayout* layout = MegaFortLayoutOf(play.Vars.Level);
  const int32_t hurt = layout ? layout->MiniGunsHurtPerSide : 0;
  for (int32_t slot = half * hurt; slot < (half + 1) * hurt; ++slot) {
    TMegaFortGroup& fort = play.MegaFort;
    if (fort.MiniGunAlive[size_t(slot)] && fort.MiniGuns[size_t(slot)])
      DamageMegaFortMiniGun(play, *fort.MiniGuns[size_t(slot)], kStageMiniGunDamage);
  }
}

// `half` is 0 for the left half (small guns 0 … n - 1), 1 for the right.
void DamageSide(TPlay& play, TSprite* side, int32_t& health, int32_t maxHealth, const TSideFires& fires,
                int32_t half, int32_t Points) {
  // A hit larger than what is left is refused: the strength never goes
  // below 0.
  if (!side || health - Points < 0) return;
  health -= Points;
  int32_t stage = StageAt(health, maxHealth);
  // A large hit can step over a stage's window and the half keeps its earlier
  // look; but a half at or below its last sixth always lies in rubble, else
  // hits of 20 could leave it short of the last stage for good and the gates
  // could never open.
  if (stage == 0 && health <= maxHealth / 6.0 && side->PatternIndex != kLastSideStage) stage = kLastSideStage;
  if (stage != 0) TakeStage(play, *side, stage, fires, half);
  CheckGatesOpen(play);
}

// Pattern 1 near two thirds of the health, 2 near one third.
void ShowGunDamage(TSprite& gun, int32_t health, int32_t maxHealth) {
  for (int32_t n = 2; n >= 1; --n) {
    const int32_t t = n * (maxHealth / 3);
    if (health <= t && health > t - 10) gun.SetPatternIndex(3 - n);
  }
}

template <class TGun>
void DamageGun(TPlay& play, TGun& gun, int32_t Points) {
  if (gun.Health - Points < 0) {
    // Dead() clears the gun's record entry and alive flag.
    play.Explode(false, gun.X, gun.Y);
    gun.Dead();
    CheckGatesOpen(play);
    return;
  }
  gun.Health -= Points;
  ShowGunDamage(gun, gun.Health, gun.MaxHealth);
}
}  // namespace

void DamageLeftSide(TPlay& play, int32_t Points) {
  TMegaFortGroup& fort = play.MegaFort;
  DamageSide(play, fort.LeftSide, fort.LeftHealth, fort.LeftMaxHealth, kLeftFires, 0, Points);
}

void DamageRightSide(TPlay& play, int32_t Points) {
  TMegaFortGroup& fort = play.MegaFort;
  DamageSide(play, fort.RightSide, fort.RightHealth, fort.RightMaxHealth, kRightFires, 1, Points);
}

void DamageMegaFortGun(TPlay& play, TMegaFortGun& Gun, int32_t Points) { DamageGun(play, Gun, Points); }

void DamageMegaFortMiniGun(TPlay& play, TMegaFortMiniGun& Gun, int32_t Points) { DamageGun(play, Gun, Points); }

void CheckGatesOpen(TPlay& play) {
  TMegaFortGroup& fort = play.MegaFort;
  if (!fort.LeftSide || !fort.RightSide || !fort.Gates) return;
  if (fort.LeftSide->PatternIndex != kLastSideStage || fort.RightSide->PatternIndex != kLastSideStage) return;
  for (bool alive : fort.GunAlive)
    if (alive) return;
  for (bool alive : fort.MiniGunAlive)
    if (alive) return;
  play.Sound("megafortopen");
  fort.Gates->Opening = true;
}

void SpawnFire(TPlay& play, bool Small, double X, double Y) {
  play.Devices.Sprites.Make<TFire>(play, float(X), float(Y), Small);
}
