// What every fort and island gun shares (the sweep), and the dump of the Fort
// and Island records.
#include "game/forts.h"

#include <cmath>

#include "game/field_sink.h"
#include "game/play.h"

namespace {
// A gun's first angle lies within this many degrees below its centre, and up
// to one less above it.
constexpr int32_t kInitialSpread = 20;
}  // namespace

// Each gun draws its starting angle and its step once, here, so its arc and sweep speed stay fixed
// for its whole life.
TSweepingGun::TSweepingGun(TTideSprite* engine, TPlay& play, float X, float Y, double centre, double range,
                           int32_t stepChoices, double minStep)
    : TGameSprite(engine, play), Range(range), centre_(centre) {
  SetImageSized("fortpushki");
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(53);
  RotCenterX = RotCenterY = 0.5f;
  // With centre 90 the angle falls in 70..109, by the spread rule above.
  Angle = float(Play.Random(2 * kInitialSpread) + centre - kInitialSpread);
  Step = Play.Random(stepChoices) / 10.0 + minStep;
}

void TSweepingGun::DoMove(float) {
  // The gun drifts with the land whether or not it sweeps; a gun that does not sweep keeps its
  // starting angle.
  LandDrift();
  // Example: centre 0, Range 30, Angle 29.8, Step 0.3 gives 30.1, so Step flips to -0.3 and the
  // angle holds still this tick; on the next tick it moves to 29.5.
  if (!Sweeping) return;
  // Reverse at either end of the arc instead of stepping past it.
  if (std::fabs(double(Angle) - centre_ + Step) >= Range)
    Step = -Step;
  else
    Angle = float(Angle + Step);
}

// Only the sweep settings are added here; the sweep centre is not written.
void TSweepingGun::DumpFields(TFieldSink& out) const {
  out.Field("Range", Range);
  out.Field("Step", Step);
  out.Field("Sweeping", Sweeping);
}

void TPlay::DumpFortAndIsland(TFieldSink& out) const {
  out.BeginObject("Fort");
  out.Field("GunLevel", Fort.GunLevel);
  out.Field("Active", Fort.Active);
  // The casts pick the sprite-reference overload, so each piece is written as its class name, or
  // null once it has fallen or ended.
  out.Field("Back", static_cast<const TSprite*>(Fort.Back));
  out.Field("LeftCannon", static_cast<const TSprite*>(Fort.LeftCannon));
  out.Field("RightCannon", static_cast<const TSprite*>(Fort.RightCannon));
  out.Field("UpCannon", static_cast<const TSprite*>(Fort.UpCannon));
  out.Field("DownCannon", static_cast<const TSprite*>(Fort.DownCannon));
  out.Field("LeftWall", static_cast<const TSprite*>(Fort.LeftWall));
  out.Field("RightWall", static_cast<const TSprite*>(Fort.RightWall));
  out.Field("UpWall", static_cast<const TSprite*>(Fort.UpWall));
  out.Field("DownWall", static_cast<const TSprite*>(Fort.DownWall));
  out.Field("House", static_cast<const TSprite*>(Fort.House));
  out.Field("Core", static_cast<const TSprite*>(Fort.Core));
  out.Field("FireTicks", Fort.FireTicks);
  // The entries follow the kFort*Gun indices: right, left, up, down.
  out.BeginList("GunAlive");
  for (bool alive : Fort.GunAlive) out.Field(nullptr, alive);
  out.EndList();
  out.EndObject();

  out.BeginObject("Island");
  out.BeginList("Guns");
  // There is one entry per slot of Island.Guns, written as null where the slot is empty.
  for (const TIslandPushka* gun : Island.Guns) out.Field(nullptr, static_cast<const TSprite*>(gun));
  out.EndList();
  out.BeginList("GunAlive");
  for (bool alive : Island.GunAlive) out.Field(nullptr, alive);
  out.EndList();
  out.Field("Back", static_cast<const TSprite*>(Island.Back));
  out.Field("Core", static_cast<const TSprite*>(Island.Core));
  out.Field("Active", Island.Active);
  out.Field("FireTicks", Island.FireTicks);
  out.EndObject();
}
