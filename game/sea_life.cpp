// Sea life: schools of fish under the surface and seagulls overhead. Neither
// takes part in collisions.
#include <algorithm>

#include "game/enemies.h"
#include "game/field_sink.h"
#include "game/play.h"
#include "game/player.h"

namespace {
// A fish swings its tail every this many ticks.
constexpr int32_t kFishTailTicks = 10;
// A bird beats its wings through five patterns, one every this many ticks.
constexpr int32_t kBirdWingTicks = 20;
constexpr int32_t kBirdPatterns = 5;
// Above this Y a bird has flown off the top.
constexpr float kBirdGoneY = -100;
}  // namespace

// ---------------------------------------------------------------------------
// TFish

TFish::TFish(TTideSprite* engine, TPlay& play) : TGameSprite(engine, play) {
  SetImageSized("fish");
  SetPatternIndex(0);
  SetZ(80);
  ScaleX = float(Play.Random(3) / 10.0 + 0.2);
  ScaleY = float(Play.Random(3) / 10.0 + 0.2);
  SetAlpha(Play.Random(120) + 100);
  SetX(float(Play.Random(900) - 100));
  SetY(float(Play.Random(600)));
  Lifetime = Play.Random(100) + 100;
  Rise = Play.Random(8) / 10.0;
}

void TFish::DoMove(float) {
  if (Ticks % kFishTailTicks == 0) SetPatternIndex(PatternIndex >= 1 ? 0 : PatternIndex + 1);
  SetY(float(Y - Rise));
  SetX(float(X + Play.ScrollX()));
  ++Ticks;
  // The fish fades as it goes deeper; once gone it stays gone (the colour
  // keeps only the low byte, so a negative alpha would bring it back).
  SetAlpha(std::max(Alpha - 1, 0));
  if (Ticks == Lifetime) {
    Dead();
    if (TPlayer* player = Play.Player) {
      --player->FishCount;
      // The school is gone: another may come.
      if (player->FishCount == 0) player->FishActive = false;
    }
  }
}

void TFish::DumpFields(TFieldSink& out) const {
  out.Field("Lifetime", Lifetime);
  out.Field("Ticks", Ticks);
  out.Field("Rise", Rise);
}

// ---------------------------------------------------------------------------
// TPtitsa

TPtitsa::TPtitsa(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("ptitsa");
  SetPatternIndex(0);
  SetZ(300);
  SetX(X);
  SetY(Y);
}

void TPtitsa::DoMove(float) {
  SetY(float(Y - 0.5));
  SetX(float(X + Play.ScrollX()));
  ++Ticks;
  if (Ticks % kBirdWingTicks == 0) {
    SetPatternIndex(PatternIndex + 1 >= kBirdPatterns ? 0 : PatternIndex + 1);
    Ticks = 0;
  }
  if (Y < kBirdGoneY && !Deaded) {
    Dead();
    --Play.BirdCount;
  }
}

void TPtitsa::DumpFields(TFieldSink& out) const { out.Field("Ticks", Ticks); }
