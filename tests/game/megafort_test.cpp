// The mega-fort: where its pieces stand and stop, what hits do to the walls
// and guns, when the gates open, the volleys, and taking the map piece.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/image_list_item.h"
#include "engine/platform/messages.h"
#include "engine/sprite/tide_sprite.h"
#include "game/forts.h"
#include "game/layout.h"
#include "game/megafort.h"
#include "play_fixture.h"

namespace {
// Each level's fortress as the game describes it, X relative to the second sea
// tile and Y to the fortress top.
struct ExpectedFort {
  int32_t Level;
  std::string LeftImage, RightImage;
  double LeftX, RightX;
  // GunX and GunKind hold one entry per big gun, and MiniX one per small gun; the tests treat
  // every one of the six slots past a list's size as empty, both not alive and null.
  std::vector<double> GunX;
  std::vector<int32_t> GunKind;
  int32_t GunHealth;
  double MiniY;
  std::vector<double> MiniX;
  double MapX;
  int32_t MapIndex;
  // MiniY is the small guns' row below the fortress top; level 3 has it at 0 with no small guns at
  // all.
  double ArrowX;
  // Strength is checked against both LeftHealth and RightMaxHealth, so both halves share it;
  // Interval is checked against the play's MegaFortFireInterval.
  int32_t Strength;
  int32_t Interval;
};

// Rows follow the field order: level, wall images, wall X, big-gun X and kinds, big-gun health,
// small-gun row, small-gun X, map X and index, arrow X, wall strength, volley interval; kind 1
// marks a left-facing gun, 2 a right-facing one.
const ExpectedFort kForts[] = {
    {3, "megafortleftside1", "megafortrightside1", 150, 570, {340, 410, 620, 690}, {1, 1, 2, 2}, 50, 0, {}, 500, 0,
     500, 200, 100},
    {6, "megafortleftside2", "megafortrightside2", 133, 565, {387, 425, 605, 643}, {1, 1, 2, 2}, 60, 180,
     {285, 335, 715, 765}, 510, 1, 499, 250, 100},
    {9, "megafortleftside3", "megafortrightside3", 135, 575, {285, 340, 395, 635, 690, 745}, {1, 1, 1, 2, 2, 2}, 70,
     80, {325, 390, 650, 715}, 495, 2, 513, 300, 70},
    {12, "megafortleftside4", "megafortrightside4", 145, 570, {285, 340, 395, 635, 690, 745}, {1, 1, 1, 2, 2, 2}, 80,
     120, {275, 345, 410, 640, 705, 775}, 510, 3, 500, 400, 70},
};

// A bullet of the ship as the fortress sees it: only its class and place.
class TestBullet : public TGameSprite {
 public:
  // Placing it through SetX and SetY gives the collision code under test a position to read and
  // nothing else.
  TestBullet(TTideSprite* engine, TPlay& play, float x, float y) : TGameSprite(engine, play) {
    SetX(x);
    SetY(y);
  }
  TSpriteKind Kind() const override { return TSpriteKind::PlayerPula; }
};
}  // namespace

class MegaFortTest : public PlayFixture {
 protected:
  // The level's play screen with its fortress built at `by`.
  void BuildAt(int32_t level, double by) {
    // Each call restarts the level, so one test can build fresh fortresses one after another; `by`
    // becomes the Y of the fortress top, and both wall halves are checked to sit there.
    StartLevel(level);
    play().BuildMegaFort(by);
  }
  TMegaFortGroup& fort() { return play().MegaFort; }
  // X of the middle sea tile, the origin for every X offset in the table.
  double SX() { return play().SeaTiles[1]->X; }

  // Hits a wall half with bullets of `points` until its strength reaches
  // `health`.
  void BatterLeft(int32_t points, int32_t health) {
    while (fort().LeftHealth > health) DamageLeftSide(play(), points);
  }
  void BatterRight(int32_t points, int32_t health) {
    while (fort().RightHealth > health) DamageRightSide(play(), points);
  }
  // Each hit is one more than the gun has left, which is what makes a gun fall rather than stop at
  // 0; null slots are skipped, as fallen or unbuilt guns are null.
  void DestroyAllGuns() {
    for (TMegaFortGun* gun : fort().Guns)
      if (gun) DamageMegaFortGun(play(), *gun, gun->Health + 1);
    for (TMegaFortMiniGun* gun : fort().MiniGuns)
      if (gun) DamageMegaFortMiniGun(play(), *gun, gun->Health + 1);
  }
};

TEST_F(MegaFortTest, EachLevelBuildsItsPiecesFromTheTable) {
  for (const ExpectedFort& e : kForts) {
    SCOPED_TRACE("level " + std::to_string(e.Level));
    BuildAt(e.Level, -500);
    const double sx = SX();
    const TMegaFortGroup& f = fort();
    ASSERT_TRUE(f.LeftSide && f.RightSide && f.Gates && f.Arc && f.Arc->ArcUp && f.MiniMap && f.Arrow);
    EXPECT_EQ(f.LeftSide->Image->Name, e.LeftImage);
    EXPECT_EQ(f.RightSide->Image->Name, e.RightImage);
    EXPECT_EQ(f.LeftSide->Name, "megafortleftside");
    // Built at -500 the pieces sit at fixed offsets below the top: gates +173, arch +115, arch top
    // +124, map piece +50, arrow +270, big guns +170, the same heights the pieces later rest at.
    EXPECT_FLOAT_EQ(f.LeftSide->X, float(sx + e.LeftX));
    EXPECT_FLOAT_EQ(f.RightSide->X, float(sx + e.RightX));
    EXPECT_FLOAT_EQ(f.LeftSide->Y, -500.0f);
    EXPECT_FLOAT_EQ(f.RightSide->Y, -500.0f);
    EXPECT_FLOAT_EQ(f.Gates->X, float(sx + 447));
    EXPECT_FLOAT_EQ(f.Gates->Y, -327.0f);
    EXPECT_FLOAT_EQ(f.Arc->X, float(sx + 462));
    EXPECT_FLOAT_EQ(f.Arc->Y, -385.0f);
    EXPECT_FLOAT_EQ(f.Arc->ArcUp->X, float(sx + 467));
    EXPECT_FLOAT_EQ(f.Arc->ArcUp->Y, -376.0f);
    EXPECT_FLOAT_EQ(f.MiniMap->X, float(sx + e.MapX));
    EXPECT_FLOAT_EQ(f.MiniMap->Y, -450.0f);
    EXPECT_EQ(f.MiniMap->MapIndex, e.MapIndex);
    EXPECT_EQ(f.MiniMap->PatternIndex, e.MapIndex);
    EXPECT_FLOAT_EQ(f.Arrow->X, float(sx + e.ArrowX));
    EXPECT_FLOAT_EQ(f.Arrow->Y, -230.0f);
    EXPECT_FALSE(f.Arrow->Visible);
    EXPECT_EQ(f.Arrow->Alpha, 70);
    // Every one of the six slots is checked, so a level with four guns must leave slots 4 and 5
    // both not alive and null.
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE("slot " + std::to_string(i));
      const bool gun = i < e.GunX.size();
      ASSERT_EQ(f.GunAlive[i], gun);
      ASSERT_EQ(f.Guns[i] != nullptr, gun);
      if (gun) {
        EXPECT_FLOAT_EQ(f.Guns[i]->X, float(sx + e.GunX[i]));
        EXPECT_FLOAT_EQ(f.Guns[i]->Y, -330.0f);
        EXPECT_EQ(f.Guns[i]->GunKind, e.GunKind[i]);
        EXPECT_EQ(f.Guns[i]->Image->Name, e.GunKind[i] == 1 ? "megafortgunleft" : "megafortgunright");
        EXPECT_EQ(f.Guns[i]->Health, e.GunHealth);
        EXPECT_EQ(f.Guns[i]->MaxHealth, e.GunHealth);
        EXPECT_EQ(f.Guns[i]->Index, int32_t(i));
      }
      const bool mini = i < e.MiniX.size();
      ASSERT_EQ(f.MiniGunAlive[i], mini);
      ASSERT_EQ(f.MiniGuns[i] != nullptr, mini);
      if (mini) {
        EXPECT_FLOAT_EQ(f.MiniGuns[i]->X, float(sx + e.MiniX[i]));
        EXPECT_FLOAT_EQ(f.MiniGuns[i]->Y, float(-500 + e.MiniY));
        EXPECT_EQ(f.MiniGuns[i]->Health, 50);
        // The 1e-9 slack only absorbs floating error at the 0.1 and 0.9 bounds.
        EXPECT_GE(f.MiniGuns[i]->Step, 0.1 - 1e-9);
        EXPECT_LE(f.MiniGuns[i]->Step, 0.9 + 1e-9);
      }
    }
    EXPECT_EQ(f.LeftHealth, e.Strength);
    EXPECT_EQ(f.RightMaxHealth, e.Strength);
    EXPECT_EQ(play().MegaFortFireInterval, e.Interval);
    EXPECT_TRUE(f.Active);
    EXPECT_FALSE(f.GatesOpen);
    EXPECT_EQ(f.StopY, 0.0);
  }
}

TEST_F(MegaFortTest, OnlyTheFirstFortressKeepsTheGunTurnsItFinds) {
  StartLevel(3);
  // Turns are set before building: level 3 keeps them at 2 and 3, while level 6 resets both to 0.
  play().MegaFortGunTurn = 2;
  play().MegaFortMiniGunTurn = 3;
  play().BuildMegaFort(-500);
  EXPECT_EQ(play().MegaFortGunTurn, 2);
  EXPECT_EQ(play().MegaFortMiniGunTurn, 3);
  StartLevel(6);
  play().MegaFortGunTurn = 2;
  play().MegaFortMiniGunTurn = 3;
  play().BuildMegaFort(-500);
  EXPECT_EQ(play().MegaFortGunTurn, 0);
  EXPECT_EQ(play().MegaFortMiniGunTurn, 0);
}

TEST_F(MegaFortTest, ALevelWithoutAFortressBuildsNothing) {
  BuildAt(4, -500);
  EXPECT_FALSE(fort().Active);
  EXPECT_EQ(CountOf(TSpriteKind::MegaFortLeftSide), 0);
}

TEST_F(MegaFortTest, PiecesScrollInAndStopAtTheirHeightsAndTheGatesStopTheShip) {
  BuildAt(9, -500);
  TMegaFortGun* gun = fort().Guns[0];
  TMegaFortMiniGun* mini = fort().MiniGuns[0];
  // The test expects the fortress to come down by Speed / 1.5 pixels a tick, so from a top at -500
  // the walls reach their rest at 0 after about 500 / drift ticks; the 2000 cap ends the loop if
  // the ship never stops.
  const double drift = ship().Speed / 1.5;
  int ticks = 0;
  while (ship().Speed > 0 && ticks < 2000) {
    Tick();
    ++ticks;
  }
  ASSERT_EQ(ship().Speed, 0.0) << "the gates never stopped the ship";
  EXPECT_NEAR(ticks, 500 / drift, 3);
  // Twenty more ticks show that resting pieces stay put.
  Ticks(20);
  const struct {
    const char* Piece;
    const TSprite* Sprite;
    double Stop;
  } rests[] = {
      {"left side", fort().LeftSide, 0},     {"right side", fort().RightSide, 0}, {"gates", fort().Gates, 173},
      {"arch", fort().Arc, 115},             {"arch top", fort().Arc->ArcUp, 124}, {"map piece", fort().MiniMap, 50},
      {"arrow", fort().Arrow, 270},
  };
  for (const auto& r : rests) {
    SCOPED_TRACE(r.Piece);
    EXPECT_GE(r.Sprite->Y, r.Stop);
    // A piece may pass its rest by less than one tick's drift, since its last step can overshoot.
    EXPECT_LT(r.Sprite->Y, r.Stop + drift + 0.01);
  }
  // The guns drift as long as the ship moves, which ends with the walls.
  EXPECT_NEAR(gun->Y, 170, drift + 0.01);
  EXPECT_NEAR(mini->Y, 80, drift + 0.01);
  // Every piece follows the ship sideways, resting or not.
  ship().ScrollX = 2;
  for (TSprite* s : std::vector<TSprite*>{fort().LeftSide, fort().Gates, fort().Arc, gun, mini, fort().Arrow}) {
    const float x = s->X;
    s->DoMove(1);
    EXPECT_FLOAT_EQ(s->X, x + 2) << s->ClassName();
  }
}

TEST_F(MegaFortTest, WallsCrumbleInTenPointWindowsBelowEachSixth) {
  // Strength 200: stages sit just below 166.7, 133.3, 100, 66.7 and 33.3.
  struct Case {
    const char* Name;
    int32_t Points;
    std::vector<std::pair<int32_t, int32_t>> HealthToPattern;
  };
  const Case cases[] = {
      {"10-point hits", 10, {{170, 0}, {160, 1}, {140, 1}, {130, 2}, {100, 3}, {90, 3}, {60, 4}, {30, 5}, {0, 5}}},
      // Hits of 20 step over stage 2; the half keeps stage 1 until stage 3.
      // They also step over the last window (40, 20, 0): the half still
      // falls to rubble at 20, or the gates could never open.
      {"20-point hits", 20, {{160, 1}, {140, 1}, {120, 1}, {100, 3}, {80, 3}, {60, 4}, {40, 4}, {20, 5}, {0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh level-3 fortress per case restarts both halves at strength 200.
    BuildAt(3, 0);
    // Entries are cumulative: each one batters both halves further down from where the last
    // stopped.
    for (const auto& [health, pattern] : c.HealthToPattern) {
      BatterLeft(c.Points, health);
      BatterRight(c.Points, health);
      EXPECT_EQ(fort().LeftHealth, health);
      EXPECT_EQ(fort().LeftSide->PatternIndex, pattern) << "at " << health;
      EXPECT_EQ(fort().RightSide->PatternIndex, pattern) << "at " << health;
    }
    // Stages 3, 4 and 5 each set fires on both halves: 4 + 3 + 3 a half.
    EXPECT_EQ(CountOf(TSpriteKind::Fire), 20);
  }
}

TEST_F(MegaFortTest, AWallRefusesAHitLargerThanWhatIsLeft) {
  BuildAt(3, 0);
  // Nineteen hits of 10 leave 10 of the 200.
  BatterLeft(10, 10);
  const int32_t pattern = fort().LeftSide->PatternIndex;
  // 20 exceeds the 10 left, so neither strength nor picture changes; an exact 10 then takes it to
  // 0, and a further hit at 0 does nothing.
  DamageLeftSide(play(), 20);
  EXPECT_EQ(fort().LeftHealth, 10);
  EXPECT_EQ(fort().LeftSide->PatternIndex, pattern);
  DamageLeftSide(play(), 10);
  EXPECT_EQ(fort().LeftHealth, 0);
  DamageLeftSide(play(), 10);
  EXPECT_EQ(fort().LeftHealth, 0);
  // The right half is untouched, so the halves keep separate strengths.
  EXPECT_EQ(fort().RightHealth, 200);
}

TEST_F(MegaFortTest, WallFiresBurnAtTheirSpotsOnEachHalf) {
  BuildAt(3, 0);
  const TSprite& left = *fort().LeftSide;
  const TSprite& right = *fort().RightSide;
  // Stage 3 on the left gives four fires, and stages 3 and 4 on the right give four plus three: 11
  // in all.
  BatterLeft(10, 100);  // stage 3: four full-size fires
  BatterRight(10, 60);  // stages 3 and 4
  std::vector<std::pair<float, float>> spots;
  for (TSprite* fire : SpritesOf(TSpriteKind::Fire)) spots.emplace_back(fire->X, fire->Y);
  const auto has = [&spots](double x, double y) {
    for (const auto& [fx, fy] : spots)
      if (fx == float(x) && fy == float(y)) return true;
    return false;
  };
  ASSERT_EQ(spots.size(), 11u);
  // Stage-3 fires burn 160 below a half's top, at 80 to 170 across the left half and 130 to 220
  // across the right; the right half's stage-4 fires sit 40 below, at 50 to 90.
  for (double dx : {80, 110, 140, 170}) EXPECT_TRUE(has(left.X + dx, left.Y + 160)) << dx;
  for (double dx : {130, 160, 190, 220}) EXPECT_TRUE(has(right.X + dx, right.Y + 160)) << dx;
  for (double dx : {50, 70, 90}) EXPECT_TRUE(has(right.X + dx, right.Y + 40)) << dx;
}

TEST_F(MegaFortTest, WallStagesHurtTheSmallGunsOfTheirHalfFromLevelNine) {
  struct Case {
    int32_t Level;
    std::vector<int32_t> HurtByLeft;  // after the left half reaches stage 3
  };
  // A 0 entry leaves that slot unchecked; the others are the small guns' health once the left half
  // reaches stage 3, so level 6 loses nothing, level 9 takes 25 from slots 0 and 1 and level 12
  // from slots 0 to 2.
  for (const Case& c : {Case{6, {50, 50, 50, 50, 0, 0}}, Case{9, {25, 25, 50, 50, 0, 0}},
                        Case{12, {25, 25, 25, 50, 50, 50}}}) {
    SCOPED_TRACE("level " + std::to_string(c.Level));
    BuildAt(c.Level, 0);
    // Half strength is 125, 150 and 200 for levels 6, 9 and 12; battering by 10 toward 125 stops
    // at 120.
    BatterLeft(10, fort().LeftMaxHealth / 2);  // stage 3 lies just below half strength
    ASSERT_EQ(fort().LeftSide->PatternIndex, 3);
    for (size_t i = 0; i < 6; ++i) {
      if (c.HurtByLeft[i] == 0) continue;
      ASSERT_TRUE(fort().MiniGuns[i]);
      EXPECT_EQ(fort().MiniGuns[i]->Health, c.HurtByLeft[i]) << "slot " << i;
    }
  }
  // Stages 3 and 4 leave level 9's left small guns at 0; stage 5 asks for
  // more than is left, and they fall.
  BuildAt(9, 0);
  BatterLeft(10, 0);
  EXPECT_FALSE(fort().MiniGunAlive[0]);
  EXPECT_FALSE(fort().MiniGunAlive[1]);
  EXPECT_EQ(fort().MiniGuns[0], nullptr);
  EXPECT_TRUE(fort().MiniGunAlive[2]);
}

TEST_F(MegaFortTest, GunsShowDamageNearTwoThirdsAndOneThirdAndFallToTheHitBeyond) {
  BuildAt(3, 0);
  TMegaFortGun* gun = fort().Guns[1];
  // Health 50: 50 div 3 = 16, windows (22, 32] and (6, 16].
  const int32_t patterns[] = {0, 0, 1, 1, 2, 2};  // after hits 1 … 6 (40 … 0)
  for (int hit = 0; hit < 5; ++hit) {
    DamageMegaFortGun(play(), *gun, 10);
    EXPECT_EQ(gun->PatternIndex, patterns[hit + 1]) << "hit " << hit + 1;
  }
  EXPECT_EQ(gun->Health, 0);
  // Unlike a wall, a gun at 0 still stands; only the next hit, larger than what is left, brings it
  // down, emptying its slot.
  EXPECT_TRUE(fort().GunAlive[1]);
  DamageMegaFortGun(play(), *gun, 10);
  EXPECT_TRUE(gun->Deaded);
  EXPECT_FALSE(fort().GunAlive[1]);
  EXPECT_EQ(fort().Guns[1], nullptr);

  // A small gun of 50 with hits of 20: 30 (pattern 1), 10 (2), then the
  // third hit exceeds what is left.
  BuildAt(6, 0);
  // Slot 2 is one of level 6's four small guns, at 50 health.
  TMegaFortMiniGun* mini = fort().MiniGuns[2];
  DamageMegaFortMiniGun(play(), *mini, 20);
  EXPECT_EQ(mini->PatternIndex, 1);
  DamageMegaFortMiniGun(play(), *mini, 20);
  EXPECT_EQ(mini->PatternIndex, 2);
  DamageMegaFortMiniGun(play(), *mini, 20);
  EXPECT_FALSE(fort().MiniGunAlive[2]);
  EXPECT_EQ(fort().MiniGuns[2], nullptr);
}

TEST_F(MegaFortTest, TheGatesOpenOnlyWithEveryGunGoneAndBothHalvesInRubble) {
  BuildAt(6, 0);
  BatterLeft(10, 0);
  // At 50 the right half is not yet at stage 5, so even with every gun gone the gates stay shut.
  BatterRight(10, 50);
  DestroyAllGuns();
  EXPECT_FALSE(fort().Gates->Opening) << "the right half is not yet rubble";
  BuildAt(6, 0);
  BatterLeft(10, 0);
  BatterRight(10, 0);
  // Hits of 100 exceed the big guns' 60 and the small guns' 50, so each one falls at once; small
  // gun 0 is kept for last to show it alone holds the gates.
  for (TMegaFortGun* gun : fort().Guns)
    if (gun) DamageMegaFortGun(play(), *gun, 100);
  for (size_t i = 1; i < 4; ++i) DamageMegaFortMiniGun(play(), *fort().MiniGuns[i], 100);
  EXPECT_FALSE(fort().Gates->Opening) << "small gun 0 still stands";
  DamageMegaFortMiniGun(play(), *fort().MiniGuns[0], 100);
  ASSERT_TRUE(fort().Gates->Opening);

  // The gates swing open at 20-tick steps and count as open after the third.
  TGates& gates = *fort().Gates;
  std::vector<int> steps;
  int ticks = 0;
  // The 100-tick cap ends the loop if the gates never count as open.
  while (!fort().GatesOpen && ticks < 100) {
    const int32_t before = gates.PatternIndex;
    Tick();
    ++ticks;
    if (gates.PatternIndex != before) steps.push_back(ticks);
  }
  // The picture changes on ticks 1, 21 and 41, and GatesOpen is seen after tick 42, by which point
  // Opening is cleared.
  EXPECT_EQ(steps, (std::vector<int>{1, 21, 41}));
  EXPECT_EQ(ticks, 42);
  EXPECT_FALSE(gates.Opening);
}

TEST_F(MegaFortTest, ALevelThreeVolleyFiresTheWallsAndOneBigGunInTurn) {
  BuildAt(3, 0);
  play().FireMegaFortVolley();
  // Both halves above half strength and below stage 4: four ports each, and
  // gun 0.
  EXPECT_EQ(CountOf(TSpriteKind::FortPula), 9);
  EXPECT_EQ(CountOf(TSpriteKind::MegaFortFire), 9);
  EXPECT_EQ(play().MegaFortGunTurn, 1);

  const TSprite& left = *fort().LeftSide;
  const TMegaFortGun& gun1 = *fort().Guns[1];
  const auto ballAt = [this](double x, double y, double direction) {
    for (TSprite* s : SpritesOf(TSpriteKind::FortPula)) {
      const auto* ball = static_cast<TFortPula*>(s);
      if (ball->X == float(x) && ball->Y == float(y) && ball->Direction == direction && ball->Speed == 2) return true;
    }
    return false;
  };
  // Two of the left half's ports: 70 across and 70 down firing at -160, and 250 across and 50 down
  // firing at -30, each ball at speed 2.
  EXPECT_TRUE(ballAt(left.X + 70, left.Y + 70, -160));
  EXPECT_TRUE(ballAt(left.X + 250, left.Y + 50, -30));

  // Later: the left half past half strength and at stage 4 is silent; gun 1
  // fires from under its barrel with its smoke wrapped round it.
  BatterLeft(10, 60);
  for (TSprite* s : SpritesOf(TSpriteKind::FortPula)) s->Free();
  for (TSprite* s : SpritesOf(TSpriteKind::MegaFortFire)) s->Free();
  play().FireMegaFortVolley();
  EXPECT_EQ(CountOf(TSpriteKind::FortPula), 5);
  // The ball leaves 11 right of and 15 below gun 1's corner, heading straight down at -90; its
  // smoke sits 18 left and 8 above, turned 180.
  EXPECT_TRUE(ballAt(gun1.X + 11, gun1.Y + 15, -90));
  bool smoke = false;
  for (TSprite* s : SpritesOf(TSpriteKind::MegaFortFire))
    smoke |= s->X == gun1.X - 18 && s->Y == gun1.Y - 8 && s->Angle == 180 && s->Image->Name == "fortsmoke";
  EXPECT_TRUE(smoke);
}

TEST_F(MegaFortTest, VolleysTakeTurnsSkipFallenGunsAndDrawAtRandomFromLevelNine) {
  BuildAt(6, 0);
  // 100 exceeds gun 1's 60, so it falls before the volleys start.
  DamageMegaFortGun(play(), *fort().Guns[1], 100);
  std::vector<int> balls;
  for (int v = 0; v < 5; ++v) {
    const int before = CountOf(TSpriteKind::FortPula);
    play().FireMegaFortVolley();
    balls.push_back(CountOf(TSpriteKind::FortPula) - before);
  }
  // Turns 0 1 2 3 0: the fallen gun 1 leaves its volley to the small gun.
  EXPECT_EQ(balls, (std::vector<int>{2, 1, 2, 2, 2}));
  // Five volleys go round the four big guns to turn 1, and round the four small guns to turn 1 as
  // well.
  EXPECT_EQ(play().MegaFortGunTurn, 1);
  EXPECT_EQ(play().MegaFortMiniGunTurn, 1);

  BuildAt(9, 0);
  std::vector<int32_t> miniTurns;
  for (int v = 0; v < 5; ++v) {
    play().FireMegaFortVolley();
    miniTurns.push_back(play().MegaFortMiniGunTurn);
    // From level 9 only the bound is checked: the big-gun turn must stay below the six slots.
    EXPECT_LT(play().MegaFortGunTurn, 6);
  }
  // Level 9 has four small guns, so their turn wraps from 3 back to 0.
  EXPECT_EQ(miniTurns, (std::vector<int32_t>{1, 2, 3, 0, 1}));
}

TEST_F(MegaFortTest, ASmallGunShootsAlongItsSwingingBarrel) {
  BuildAt(6, 0);
  TMegaFortMiniGun& mini = *fort().MiniGuns[0];
  mini.Angle = 30;
  // With every big-gun slot marked fallen, the volley lays exactly one ball and one flash, from
  // small gun 0.
  fort().GunAlive.fill(false);
  play().FireMegaFortVolley();
  const auto balls = SpritesOf(TSpriteKind::FortPula);
  const auto flashes = SpritesOf(TSpriteKind::MegaFortFire);
  ASSERT_EQ(balls.size(), 1u);
  ASSERT_EQ(flashes.size(), 1u);
  const auto* ball = static_cast<TFortPula*>(balls[0]);
  EXPECT_FLOAT_EQ(ball->X, mini.X - 10);
  EXPECT_FLOAT_EQ(ball->Y, mini.Y + 30);
  // With Angle 30 the ball heads 30 degrees off straight down, -90 - 30 = -120, and the flash
  // turns 180 + 30 = 210; it leaves 10 left of and 30 below the gun's corner.
  EXPECT_DOUBLE_EQ(ball->Direction, -120);
  EXPECT_FLOAT_EQ(flashes[0]->X, ball->X);
  EXPECT_FLOAT_EQ(flashes[0]->Angle, 210);
  EXPECT_EQ(flashes[0]->Image->Name, "shootfire");

  // The gun swings between -50 and 50 degrees.
  float low = 0, high = 0;
  for (int i = 0; i < 2000; ++i) {
    mini.DoMove(1);
    low = std::min(low, mini.Angle);
    high = std::max(high, mini.Angle);
  }
  EXPECT_LT(high, 50.0f);
  EXPECT_GT(high, 49.0f);
  EXPECT_GT(low, -50.0f);
  EXPECT_LT(low, -49.0f);
}

TEST_F(MegaFortTest, FlashesShowFiveFramesAndGo) {
  BuildAt(3, 0);
  // Made directly at 100, 100 so only its own moves count.
  auto* flash = form->TideSprite1.Make<TMegaFortFire>(play(), 100.0f, 100.0f, 0.0f, 1);
  for (int i = 1; i < 50; ++i) {
    flash->DoMove(1);
    // Each of the five frames shows for 10 moves, 0 at moves 1 to 9 up to 4 at moves 40 to 49; the
    // 50th move removes it.
    ASSERT_EQ(flash->PatternIndex, i / 10) << "tick " << i;
  }
  EXPECT_EQ(CountOf(TSpriteKind::MegaFortFire), 1);
  flash->DoMove(1);
  EXPECT_EQ(CountOf(TSpriteKind::MegaFortFire), 0);
}

TEST_F(MegaFortTest, TheArrowBlinksUnderTheOpenGatesWhileTheShipIsLow) {
  BuildAt(3, 0);
  TMegaFortArrow& arrow = *fort().Arrow;
  // Before the gates open the arrow stays hidden.
  arrow.DoMove(1);
  EXPECT_FALSE(arrow.Visible);
  fort().GatesOpen = true;
  std::vector<bool> shown;
  for (int i = 0; i < 61; ++i) {
    arrow.DoMove(1);
    shown.push_back(arrow.Visible);
  }
  // Once open it blinks 30 moves on, 30 off: shown for moves 0 to 29, hidden from 30, and shown
  // again by 60.
  EXPECT_TRUE(shown[0]);
  EXPECT_TRUE(shown[29]);
  EXPECT_FALSE(shown[30]);
  EXPECT_TRUE(shown[60]);
  // Moving the ship up to Y 150 hides it at once.
  ship().SetY(150);
  arrow.DoMove(1);
  EXPECT_FALSE(arrow.Visible);
}

TEST_F(MegaFortTest, ShotsCountOnTheWallBodyAndTheGatesTakeNone) {
  BuildAt(3, 0);
  // With the fortress top at 0, a bullet 150 down hits the wall body and one 210 down does not.
  auto* high = form->TideSprite1.Make<TestBullet>(play(), 200.0f, 150.0f);
  auto* low = form->TideSprite1.Make<TestBullet>(play(), 200.0f, 210.0f);
  fort().LeftSide->DoCollision(low, 0, 0);
  EXPECT_EQ(fort().LeftHealth, 200);
  fort().LeftSide->DoCollision(high, 0, 0);
  EXPECT_EQ(fort().LeftHealth, 190);
  // Weapon 2 makes each hit 20 rather than 10: the right half drops to 180 and gun 0 from 50 to
  // 30.
  play().Weapon = 2;
  fort().RightSide->DoCollision(high, 0, 0);
  EXPECT_EQ(fort().RightHealth, 180);
  fort().Guns[0]->DoCollision(high, 5, 5);
  EXPECT_EQ(fort().Guns[0]->Health, 30);
  fort().Gates->DoCollision(high, 0, 0);
  // The gates never take a hit, so they are not killed.
  EXPECT_FALSE(fort().Gates->Deaded);
}

TEST_F(MegaFortTest, TakingTheMapPieceCompletesTheStageAndTheShellShowsTheMap) {
  BuildAt(3, 0);
  // One tick first lets the pieces take their positions.
  Tick();
  TMegaFortMiniMap* piece = fort().MiniMap;
  ASSERT_TRUE(piece);
  // 20 pixels off is not close enough, even touching it.
  ship().SetX(piece->X);
  // The ship in line with the piece but 20 below it is not taken; 10 below is.
  ship().SetY(piece->Y + 20);
  Tick();
  ASSERT_EQ(form->CurrentScreen, TScreenId::Play);
  ASSERT_EQ(fort().MiniMap, piece);
  ship().SetY(piece->Y + 10);
  Tick();
  ASSERT_EQ(form->CurrentScreen, TScreenId::StageComplete);
  EXPECT_EQ(fort().MiniMap, nullptr);
  EXPECT_EQ(SpriteNamed("levelcompl") != nullptr, true);
  // The piece is removed from the sprite list, not only from the fortress.
  for (TSprite* s : form->TideSprite1.SpriteList()) EXPECT_NE(s->ClassName(), std::string("TMegaFortMiniMap"));
  int ticks = 0;
  // The 1000-tick cap ends the loop if the stage-complete screen never moves on.
  while (form->CurrentScreen == TScreenId::StageComplete && ticks < 1000) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(form->CurrentScreen, TScreenId::WorldMap);
  EXPECT_EQ(form->Level, 4);
  EXPECT_EQ(SpriteNamed("way1") != nullptr, true);
  EXPECT_EQ(fort().Active, false);
}

TEST_F(MegaFortTest, AnArchSunkByTheKillLineLeavesNoPointerBehind) {
  BuildAt(3, 0);
  TArc* arc = fort().Arc;
  // The arch is placed 20 above and 100 right of the last wall, inside the kill line, so one tick
  // sinks it and clears the fortress's pointer.
  arc->SetY(play().LastWall->Y - 20);
  arc->SetX(play().LastWall->X + 100);
  Tick();
  EXPECT_TRUE(arc->Deaded);
  EXPECT_EQ(fort().Arc, nullptr);
  // The play tick reads the arch with the gates open and the ship held at it.
  fort().GatesOpen = true;
  ship().AtMegaFort = true;
  ship().SetY(200);
  form->KeyHeld[platform::VK_RIGHT] = true;
  form->KeyHeld[platform::VK_UP] = true;
  // Holding right and up for three ticks with the gates open and the ship at the fortress runs the
  // play tick's arch reading with the pointer null; the screen staying on Play shows those ticks
  // complete.
  Ticks(3);
  form->KeyHeld[platform::VK_RIGHT] = false;
  form->KeyHeld[platform::VK_UP] = false;
  EXPECT_EQ(form->CurrentScreen, TScreenId::Play);
}
