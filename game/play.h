#pragma once
// TPlay: the play. It holds the play-state variables and records, runs the
// ticks of the level intro (14), the play screen (12) and the level complete
// screen (15), and offers the routines that the play's sprites share
// (Explode, DropPrize, SpawnRow, the builders and the volleys).
//
// Each group of routines lives in the file of its family:
//   play.cpp            entries, exits and ticks of the three screens, the panel text
//   play_spawners.cpp   level set-up and the spawners of birds, ships and fish
//   player*.cpp         the ship, its companions, the prize indicators
//   layout.cpp          the sea, the kill line and the rows
//   effects.cpp         mines, small islands, prizes and explosions
//   enemies.cpp         enemy ships and sea life
//   forts*.cpp          shore forts, gun islands, their volleys
//   megafort*.cpp       the mega-fort
#include <array>
#include <cstdint>
#include <string>

#include "engine/graphics/tide_font.h"
#include "game/game_vars.h"
#include "game/play_shell.h"
#include "game/play_state.h"

class TTideSprite;
class TTideScreen;
class TTideImageList;
class TTideFont;
class TGameRandom;
class TImageListItem;
class TFieldSink;
class TPlayer;
class TBlood;
class TLastWall;
class TMore;

// The engine components the play draws and moves with.
struct TPlayDevices {
  TTideSprite& Sprites;
  TTideScreen& Screen;
  TTideImageList& Images;
  TTideFont& Font;
};

// The play state: everything a game changes as it runs. A new game starts
// from these values, whatever an earlier game of the same run left behind,
// so that a game plays out the same in any run (its recording replays).
struct TPlayVars {
  // Play-state variables.
  TPlayer* Player = nullptr;
  TBlood* Blood = nullptr;
  TLastWall* LastWall = nullptr;
  int32_t Weapon = -1;
  std::array<int32_t, 6> Ammo{};
  bool Invulnerable = false;
  bool Drunk = false;
  double DrunkTime = 0;
  int32_t ShotTicks = 0;
  bool LeftGun = true;
  int32_t IntroTicks = 0;
  int32_t BirdCount = 0;
  std::array<TEnemyShipSlot, 4> EnemyShips{};
  TFortGroup Fort;
  TIslandGroup Island;
  TMegaFortGroup MegaFort;
  int32_t IndicatorIndex = -1;

  // Form fields of the play.
  std::array<TMore*, 3> SeaTiles{};
  // The sea band's offset, 0 up to three tile heights, and the move passes it
  // has made; the tiles are placed from it (layout.cpp).
  double SeaOffset = 0;
  int64_t SeaMoves = 0;
  std::array<TIndicator, 4> Indicators{};
  int32_t IndicatorCount = 0;
  int32_t FortFireInterval = 0;
  int32_t IslandFireInterval = 0;
  int32_t FortGunTurn = 0;
  int32_t IslandGunTurn = 0;
  int32_t MegaFortFireInterval = 0;
  int32_t MegaFortGunTurn = 0;
  int32_t MegaFortMiniGunTurn = 0;
};

class TPlay : public TPlayVars {
 public:
  TPlay(TGameVars& vars, TPlayShell& shell, const TPlayDevices& devices, TGameRandom& random);
  ~TPlay();
  TPlay(const TPlay&) = delete;
  TPlay& operator=(const TPlay&) = delete;

  // Screens (play.cpp). The shell calls the entries from its EnterScreen and
  // LeaveScreen, and the ticks from its game timer.
  void EnterLevelIntro();
  void EnterPlay();
  void EnterLevelComplete();
  void LeavePlay();
  void LevelIntroTick();
  void PlayTick();
  void LevelCompleteTick();
  // "Start game": the play state as a new run has it.
  void NewGame();
  // Level, score and lives on the side panel, with the font's current face.
  void DrawHudText();
  void DrawIndicatorLabels();

  // Level set-up and spawners (play_spawners.cpp).
  void SetupLevel(int32_t level);
  void SpawnBirds();
  void SpawnEnemyShip();
  void SpawnFish();
  // Step 10 of the play tick: the volleys that are due.
  void FireVolleys();

  // The ship's prize indicators (player_indicators.cpp).
  void AddIndicator(int32_t Kind, int32_t Index, int32_t Amount);
  void FindIndicator(int32_t Kind, int32_t Index);
  void RemoveIndicator();
  void ClearOtherAmmo(int32_t Keep);

  // Layout (layout.cpp).
  void LayInitialRows();
  void SpawnRow(double Y);

  // Effects (effects.cpp).
  void Explode(bool Small, double X, double Y);
  void DropPrize(double X, double Y);

  // Forts and gun islands (forts*.cpp).
  void BuildFort(double X, double Y);
  void BuildIsland(int32_t GunType, double X, double Y);
  void FireFortVolley();
  void FireIslandVolley();

  // The mega-fort (megafort*.cpp).
  void BuildMegaFort(double BY);
  void FireMegaFortVolley();

  // The harness dump of the play state (play_dump.cpp); the records of the
  // fort and island, and of the mega-fort, are written by their families.
  void DumpState(TFieldSink& out) const;
  void DumpFortAndIsland(TFieldSink& out) const;
  void DumpMegaFort(TFieldSink& out) const;

  // Shared helpers.
  int32_t Random(int32_t n);
  TImageListItem* Picture(const std::string& name) { return Shell.Picture(name); }
  // Plays a sound effect when sound is on.
  void Sound(const char* name);
  // The ship's world scroll of this tick; 0 when there is no ship.
  double Speed() const;
  double ScrollX() const;

  // P (kPauseKey) pauses the play screen and resumes it: nothing moves, the
  // scene is shown dimmed under "Paused". The key reaches the play as every
  // key does, so recordings keep it.
  static constexpr uint16_t kPauseKey = 'P';
  bool Paused = false;

  // False runs the play screens' logic without drawing a frame (replays
  // checked without a screen, benchmarks). Drawing never changes the play.
  bool Drawing = true;
  // The development keys (Space, Z) work: a run started with --dev-keys, or
  // the playback of a game recorded with them.
  bool DevKeys = false;

  TGameVars& Vars;
  TPlayShell& Shell;
  TPlayDevices Devices;
  TGameRandom& RandomGen;

 private:
  // The frame of the play tick: clear, dead, scene, draw, collide, move.
  void PlayFrame();
  // The frame while paused: the scene as it stands, dimmed, and the caption.
  void PausedFrame();
  // The caption's own large face, made at the first pause.
  TTideFont pauseFont_;
  // Step 2 of the play tick: Z gives three lives, Space held makes the ship
  // unhurt and fast, Space released ends that.
  void DevKeysStep();
};
