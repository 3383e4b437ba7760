#pragma once
// Shore forts and gun islands: their grounds, hit areas, houses, palisades and
// guns, the cannon balls and smoke the guns fire, and the fire of a ruined
// house.
//
// Where each class lives:
//   fort_pieces.cpp     TFortBack, TFortRound, TFortHouse, TFire, the four walls,
//                       the four fort cannons, TPlay::BuildFort
//   island_pieces.cpp   TIslandBack, TIslandRound, TIslandPushka, TPlay::BuildIsland
//   fort_volleys.cpp    the gun mouths, TPlay::FireFortVolley, TPlay::FireIslandVolley
//   cannon_balls.cpp    TFortPula, TCannonFire
//   forts.cpp           the sweep shared by all guns, the records' dump
//
// The records Fort and Island (play_state.h) point at the pieces. A piece that
// dies takes itself out of its record (pointer null, alive flag false), and
// only when the record still holds that very piece: a newer fort or island
// may already have taken the record over.
#include <array>
#include <cstdint>

#include "game/game_sprite.h"

// The entries of Fort.GunAlive.
constexpr int32_t kFortRightGun = 0;
constexpr int32_t kFortLeftGun = 1;
constexpr int32_t kFortUpGun = 2;
constexpr int32_t kFortDownGun = 3;

// ---------------------------------------------------------------------------
// Cannon balls and smoke.

class TFortPula : public TGameSprite {
 public:
  // Direction in degrees, mathematical sense (0 right, 90 up).
  TFortPula(TTideSprite* engine, TPlay& play, float X, float Y, double Speed, double Direction);
  const char* ClassName() const override { return "TFortPula"; }
  TSpriteKind Kind() const override { return TSpriteKind::FortPula; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  double Speed = 0;
  double Direction = 0;
};

// The smoke at a fort or island gun's mouth; it turns about its top-left.
class TCannonFire : public TGameSprite {
 public:
  TCannonFire(TTideSprite* engine, TPlay& play, float X, float Y, float Angle);
  const char* ClassName() const override { return "TCannonFire"; }
  TSpriteKind Kind() const override { return TSpriteKind::CannonFire; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
};

// ---------------------------------------------------------------------------
// The fort.

class TFortBack : public TGameSprite {
 public:
  TFortBack(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TFortBack"; }
  TSpriteKind Kind() const override { return TSpriteKind::FortBack; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite*, int32_t, int32_t) override {}
  // The fort has rammed the ship; it does so once.
  bool Hit = false;
};

// The fort's invisible hit area; when it reaches the kill line the fort ends.
class TFortRound : public TGameSprite {
 public:
  TFortRound(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TFortRound"; }
  TSpriteKind Kind() const override { return TSpriteKind::FortRound; }
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;

 private:
  void EndFort();
};

class TFortHouse : public TGameSprite {
 public:
  TFortHouse(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TFortHouse"; }
  TSpriteKind Kind() const override { return TSpriteKind::FortHouse; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  int32_t HitCount = 0;
};

// The flames of a ruined house (and of the mega-fort's walls). They take no
// part in collisions and burn until the play screen is left.
class TFire : public TGameSprite {
 public:
  TFire(TTideSprite* engine, TPlay& play, float X, float Y, bool Small);
  const char* ClassName() const override { return "TFire"; }
  TSpriteKind Kind() const override { return TSpriteKind::Fire; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
  int32_t FrameDelay = 0;
};

// A palisade. Its pattern shows the damage; 4 is the last before it breaks.
class TFortWall : public TGameSprite {
 public:
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;

 protected:
  TFortWall(TTideSprite* engine, TPlay& play, float X, float Y, const char* image);

 private:
  void Break();
};

class TLeftWall final : public TFortWall {
 public:
  TLeftWall(TTideSprite* engine, TPlay& play, float X, float Y) : TFortWall(engine, play, X, Y, "zaborleft") {}
  const char* ClassName() const override { return "TLeftWall"; }
  TSpriteKind Kind() const override { return TSpriteKind::LeftWall; }
};

class TRightWall final : public TFortWall {
 public:
  TRightWall(TTideSprite* engine, TPlay& play, float X, float Y) : TFortWall(engine, play, X, Y, "zaborright") {}
  const char* ClassName() const override { return "TRightWall"; }
  TSpriteKind Kind() const override { return TSpriteKind::RightWall; }
};

class TUpWall final : public TFortWall {
 public:
  TUpWall(TTideSprite* engine, TPlay& play, float X, float Y) : TFortWall(engine, play, X, Y, "zaborup") {}
  const char* ClassName() const override { return "TUpWall"; }
  TSpriteKind Kind() const override { return TSpriteKind::UpWall; }
};

class TDownWall final : public TFortWall {
 public:
  TDownWall(TTideSprite* engine, TPlay& play, float X, float Y) : TFortWall(engine, play, X, Y, "zabordown") {}
  const char* ClassName() const override { return "TDownWall"; }
  TSpriteKind Kind() const override { return TSpriteKind::DownWall; }
};

// ---------------------------------------------------------------------------
// Guns. Every fort cannon and island gun starts within 20 degrees of its sweep
// centre and, while Sweeping, swings between centre - Range and centre + Range.

class TSweepingGun : public TGameSprite {
 public:
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  double Range = 0;
  double Step = 0;
  bool Sweeping = false;
  // The barrel's middle direction (screen degrees: 0 right, 90 down).
  double SweepCentre() const { return centre_; }

 protected:
  // Draws the initial angle, then the step (steps = Random(stepChoices) / 10
  // + minStep).
  TSweepingGun(TTideSprite* engine, TPlay& play, float X, float Y, double centre, double range, int32_t stepChoices,
               double minStep);

 private:
  double centre_;
};

// What the four fort cannons share: a bullet or a ram destroys them.
class TFortCannon : public TSweepingGun {
 public:
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;

 protected:
  TFortCannon(TTideSprite* engine, TPlay& play, float X, float Y, double centre);

 private:
  void Fall();
};

class TLeftPushka final : public TFortCannon {
 public:
  TLeftPushka(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TLeftPushka"; }
  TSpriteKind Kind() const override { return TSpriteKind::LeftPushka; }
};

class TRightPushka final : public TFortCannon {
 public:
  TRightPushka(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TRightPushka"; }
  TSpriteKind Kind() const override { return TSpriteKind::RightPushka; }
};

class TUpPushka final : public TFortCannon {
 public:
  TUpPushka(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TUpPushka"; }
  TSpriteKind Kind() const override { return TSpriteKind::UpPushka; }
};

class TDownPushka final : public TFortCannon {
 public:
  TDownPushka(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TDownPushka"; }
  TSpriteKind Kind() const override { return TSpriteKind::DownPushka; }
};

// ---------------------------------------------------------------------------
// The gun island.

class TIslandRound;

class TIslandBack : public TGameSprite {
 public:
  TIslandBack(TTideSprite* engine, TPlay& play, float X, float Y, double StartY);
  const char* ClassName() const override { return "TIslandBack"; }
  TSpriteKind Kind() const override { return TSpriteKind::IslandBack; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  // The island has rammed the ship; it does so once.
  bool Hit = false;
  // Where the island's row was laid, for the row that replaces it.
  double StartY = 0;

 private:
  void Sink();
};

class TIslandPushka : public TSweepingGun {
 public:
  TIslandPushka(TTideSprite* engine, TPlay& play, float X, float Y, int32_t GunNumber);
  const char* ClassName() const override { return "TIslandPushka"; }
  TSpriteKind Kind() const override { return TSpriteKind::IslandPushka; }
  void DumpFields(TFieldSink& out) const override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  int32_t GunNumber = 1;

 private:
  friend class TIslandRound;
  friend class TPlay;
  void Fall();
  // The hit area of the island this gun stands on, while it lives.
  TIslandRound* core_ = nullptr;
};

// The island's invisible hit area. It knows its own guns, so that it takes
// exactly those with it when it reaches the kill line, even after a newer
// island has taken over the record.
class TIslandRound : public TGameSprite {
 public:
  TIslandRound(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TIslandRound"; }
  TSpriteKind Kind() const override { return TSpriteKind::IslandRound; }
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;

 private:
  friend class TIslandPushka;
  friend class TPlay;
  void Sink(bool withGuns);
  std::array<TIslandPushka*, 3> guns_{};
};
