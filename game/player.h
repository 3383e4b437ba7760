#pragma once
// The player ship and its companions: bullets, muzzle flashes, the wake, the
// side panel, the health bar and the prize indicators.
#include <cstdint>

#include "game/game_sprite.h"

class TShleif;

class TPlayer : public TGameSprite {
 public:
  TPlayer(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TPlayer"; }
  TSpriteKind Kind() const override { return TSpriteKind::Player; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  // The ship, and over it the glow of a fresh hit while it lasts.
  void Draw() override;

  void TurnRight();
  void TurnLeft();
  void Fire();
  void TakeDamage(int32_t Amount);
  void Heal(int32_t Amount);

  int32_t Health = 100;
  double Speed = 0.6;
  double Distance = 0;
  int32_t BlinkTicks = 1;
  bool Braking = false;
  bool Accelerating = false;
  bool AtMegaFort = false;
  bool FishActive = false;
  int32_t FishCount = 0;
  int32_t ShipTimer = 0;
  int32_t ShipCount = 0;
  int32_t MaxShips = 1;
  double Tilt = 0;
  double MaxTilt = 7.0;
  double Offset = 0;
  double ScrollX = 0;
  double MaxOffset = 160.0;
  int32_t MaxBirds = 10;
  int32_t ShipMix = 1;
  int32_t IslandMix = 0;
  int32_t ShipDelay = 200;
  int32_t RowCount = 0;
  int32_t IslandGunLevel = 0;
  int32_t FortGunLevel = 0;
  int32_t FortSpacing = 0;
  int32_t FortMax = 0;
  int32_t NextFortAt = 0;
  int32_t IslandGunType = 0;
  double LevelLength = 0;
  int32_t FortCount = 0;
  bool HasMegaFort = false;
  double MegaFortAt = 0;

  // Ticks left of the glow after a hit: set by TakeDamage, counted down by
  // DoMove, only shown by Draw. It changes nothing in the play.
  int32_t HitFlashTicks = 0;

  // The wake that follows the ship (created just before it).
  TShleif* Wake = nullptr;

 private:
  // The level script: forts, the mega-fort and the level end by Distance.
  void RunLevelScript();
  // One shot from a bow gun: a bullet and a muzzle flash at the gun's point.
  void FireGun(bool leftGun, int32_t bulletKind);
  // The steering step: 0.5, or anything from 0.0 to 0.9 after rum.
  double TurnStep();
};

class TPlayerPula : public TGameSprite {
 public:
  TPlayerPula(TTideSprite* engine, TPlay& play, float X, float Y, int32_t BulletKind);
  const char* ClassName() const override { return "TPlayerPula"; }
  TSpriteKind Kind() const override { return TSpriteKind::PlayerPula; }
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
};

class TShootFire : public TGameSprite {
 public:
  TShootFire(TTideSprite* engine, TPlay& play, float X, float Y, float Angle, bool LeftSide);
  const char* ClassName() const override { return "TShootFire"; }
  TSpriteKind Kind() const override { return TSpriteKind::ShootFire; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
  bool LeftSide = false;
};

class TShleif : public TGameSprite {
 public:
  TShleif(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TShleif"; }
  TSpriteKind Kind() const override { return TSpriteKind::Shleif; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
};

class TPanel : public TGameSprite {
 public:
  TPanel(TTideSprite* engine, TPlay& play);
  const char* ClassName() const override { return "TPanel"; }
  TSpriteKind Kind() const override { return TSpriteKind::Panel; }
};

class TBlood : public TGameSprite {
 public:
  TBlood(TTideSprite* engine, TPlay& play);
  const char* ClassName() const override { return "TBlood"; }
  TSpriteKind Kind() const override { return TSpriteKind::Blood; }
  // The bar shows the left `pixels` of the picture: the picture's tile is
  // narrowed, so every sprite drawing "blood" shows the same width.
  void SetBarWidth(int32_t pixels);
  // The bar for `health` hit points: 1.38 pixels each, rounded.
  void ShowHealth(int32_t health);
  static int32_t BarWidthFor(int32_t health);
};

class TPlayerPriz : public TGameSprite {
 public:
  TPlayerPriz(TTideSprite* engine, TPlay& play, float X, float Y, int32_t PrizKind, int32_t Index);
  const char* ClassName() const override { return "TPlayerPriz"; }
  TSpriteKind Kind() const override { return TSpriteKind::PlayerPriz; }
};
