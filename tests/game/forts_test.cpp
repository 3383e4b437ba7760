// Shore forts and gun islands: how they are laid out, how their pieces take
// hits, how their guns fire, and how a fort ends at the kill line.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/sprite/tide_sprite.h"
#include "game/field_sink.h"
#include "game/forts.h"
#include "game/layout.h"
#include "play_fixture.h"

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// A sprite of another family, known to the pieces only by its class.
class StandIn : public TGameSprite {
 public:
  // The stored kind is what Kind() reports, so a piece's collision code sees the family asked for,
  // while ClassName() always reads "StandIn".
  StandIn(TTideSprite* engine, TPlay& play, TSpriteKind kind) : TGameSprite(engine, play), kind_(kind) {}
  const char* ClassName() const override { return "StandIn"; }
  TSpriteKind Kind() const override { return kind_; }

 private:
  TSpriteKind kind_;
};

// Collects a dump as "Path=value" lines.
class LineSink : public TFieldSink {
 public:
  void Field(const char* key, int32_t v) override { Add(key, std::to_string(v)); }
  // std::to_string prints doubles with six decimals, so a range of 90 is recorded as "90.000000",
  // the form the gun dump check expects.
  void Field(const char* key, double v) override { Add(key, std::to_string(v)); }
  void Field(const char* key, bool v) override { Add(key, v ? "true" : "false"); }
  void Field(const char* key, const std::string& v) override { Add(key, v); }
  // A sprite field is recorded by its class name, and a null pointer as "null"; this is how a dump
  // shows pieces that have fallen.
  void Field(const char* key, const TSprite* v) override { Add(key, v ? v->ClassName() : "null"); }
  // An object with no key becomes the path segment "[]", so list entries read like
  // "Island.Guns.[]".
  void BeginObject(const char* key) override { path_.push_back(key ? key : "[]"); }
  void EndObject() override { path_.pop_back(); }
  void BeginList(const char* key) override { path_.push_back(key); }
  void EndList() override { path_.pop_back(); }
  // Matches a whole line exactly, key path and value together.
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> lines;

 private:
  // Each open object or list adds its name and a dot in front of the key; for example, path
  // {"Fort", "GunAlive"} with a null key gives "Fort.GunAlive.[]=false".
  void Add(const char* key, const std::string& value) {
    std::string p;
    for (const std::string& part : path_) p += part + ".";
    lines.push_back(p + (key ? key : "[]") + "=" + value);
  }
  std::vector<std::string> path_;
};

class FortsTest : public PlayFixture {
 protected:
  TSprite* Make(TSpriteKind kind) { return form->TideSprite1.Make<StandIn>(play(), kind); }
  TSprite* Bullet() { return Make(TSpriteKind::PlayerPula); }
  int32_t Score() const { return form->Score; }
  // The ball most recently fired (new sprites go before those of equal Z).
  TFortPula* NewestBall() {
    auto balls = SpritesOf(TSpriteKind::FortPula);
    // SpritesOf lists newer sprites first among equal Z, so the front entry is the latest ball;
    // with no balls the result is null.
    return balls.empty() ? nullptr : static_cast<TFortPula*>(balls.front());
  }
  // Balls in the order they were fired.
  std::vector<TFortPula*> BallsInFiringOrder() {
    std::vector<TFortPula*> out;
    // Inserting each one at the front reverses the newest-first list, so index 0 is the first ball
    // fired.
    for (TSprite* s : SpritesOf(TSpriteKind::FortPula)) out.insert(out.begin(), static_cast<TFortPula*>(s));
    return out;
  }
};

TEST_F(FortsTest, BuildFortPlacesElevenPiecesAtTheirOffsetsAndArmsTheFort) {
  StartLevel(2);  // FortGunLevel 2: fixed guns
  // Set away from 1 beforehand so the check below proves that BuildFort resets the turn.
  play().FortGunTurn = 3;
  play().BuildFort(100, -500);
  const TFortGroup& f = play().Fort;
  struct Row {
    const TSprite* piece;
    const char* cls;
    float dx, dy;
  } rows[] = {
      {f.Back, "TFortBack", 0, 0},          {f.House, "TFortHouse", 120, 140},    {f.UpCannon, "TUpPushka", 130, 105},
      {f.DownCannon, "TDownPushka", 160, 240}, {f.LeftCannon, "TLeftPushka", 75, 185}, {f.RightCannon, "TRightPushka", 220, 160},
      {f.UpWall, "TUpWall", 160, 105},      {f.DownWall, "TDownWall", 85, 205},   {f.LeftWall, "TLeftWall", 75, 110},
      {f.RightWall, "TRightWall", 185, 175}, {f.Core, "TFortRound", 80, 115},
  };
  // Every piece must exist, carry its class and sit at the fort origin (100, -500) plus its table
  // offset.
  for (const Row& r : rows) {
    ASSERT_NE(r.piece, nullptr) << r.cls;
    EXPECT_STREQ(r.piece->ClassName(), r.cls);
    EXPECT_FLOAT_EQ(r.piece->X, 100 + r.dx) << r.cls;
    EXPECT_FLOAT_EQ(r.piece->Y, -500 + r.dy) << r.cls;
  }
  // The round hit area is hidden and lies one Z step under the back.
  EXPECT_FALSE(f.Core->Visible);
  EXPECT_EQ(f.Core->Z, 50);
  EXPECT_EQ(f.Back->Z, 51);
  EXPECT_EQ(play().FortGunTurn, 1);
  EXPECT_TRUE(f.Active);
  EXPECT_EQ(f.GunLevel, 2);
  EXPECT_EQ(f.FireTicks, 0);
  EXPECT_EQ(f.GunAlive, (std::array<bool, 4>{true, true, true, true}));
  // Each cannon starts within 20 degrees of the way it faces, fixed at level 2.
  const std::pair<const TSweepingGun*, double> guns[] = {
      {f.LeftCannon, 180}, {f.RightCannon, 0}, {f.UpCannon, -90}, {f.DownCannon, 90}};
  for (auto [gun, centre] : guns) {
    // Offsets from -20 to +19 degrees around each facing pass; the bounds are not symmetric.
    EXPECT_GE(gun->Angle, centre - 20);
    EXPECT_LE(gun->Angle, centre + 19);
    EXPECT_DOUBLE_EQ(gun->Range, 30);
    // The small tolerance lets a step that was computed in floating point land on the 0.2 or 0.5
    // ends.
    EXPECT_GE(gun->Step, 0.2 - 1e-9);
    EXPECT_LE(gun->Step, 0.5 + 1e-9);
    EXPECT_FALSE(gun->Sweeping);
    EXPECT_FLOAT_EQ(gun->RotCenterX, 0.5f);
  }
}

TEST_F(FortsTest, FortAndIslandGunsSweepOnlyAboveGunLevelTwo) {
  StartLevel(6);  // FortGunLevel 4, IslandGunLevel 3
  play().BuildFort(0, -500);
  play().BuildIsland(3, 200, -300);
  EXPECT_EQ(play().Fort.GunLevel, 4);
  EXPECT_TRUE(play().Fort.UpCannon->Sweeping);
  EXPECT_TRUE(play().Fort.RightCannon->Sweeping);
  for (TIslandPushka* gun : play().Island.Guns) EXPECT_TRUE(gun->Sweeping);
}

TEST_F(FortsTest, BuildIslandPlacesGunsByTypeAndClearsTheOldEntries) {
  StartLevel(4);
  struct Case {
    int32_t type;
    std::vector<std::pair<float, float>> guns;
  } cases[] = {
      {1, {{100, 120}}},
      {2, {{60, 120}, {130, 120}}},
      {3, {{60, 80}, {75, 175}, {135, 126}}},
  };
  // Each case is built twice, first as a three-gun island, so that null entries for types 1 and 2
  // prove the old entries are cleared.
  for (const Case& c : cases) {
    // A three-gun island before each one leaves all three entries set.
    play().BuildIsland(3, 0, 0);
    play().BuildIsland(c.type, 200, -300);
    const TIslandGroup& is = play().Island;
    EXPECT_FLOAT_EQ(is.Back->X, 200);
    EXPECT_DOUBLE_EQ(is.Back->StartY, -300);
    // The island's hit area sits 50 pixels right of and below the back's origin.
    EXPECT_FLOAT_EQ(is.Core->X, 250);
    EXPECT_FLOAT_EQ(is.Core->Y, -250);
    EXPECT_EQ(is.Core->Z, 45);
    for (size_t i = 0; i < 3; ++i) {
      // A gun exists only for indices below the case's count; for example, type 2 makes guns 1 and
      // 2 and leaves entry 3 null with its flag false.
      const bool made = i < c.guns.size();
      EXPECT_EQ(is.GunAlive[i], made) << "type " << c.type << " gun " << i + 1;
      ASSERT_EQ(is.Guns[i] != nullptr, made);
      if (!made) continue;
      EXPECT_EQ(is.Guns[i]->GunNumber, int32_t(i + 1));
      EXPECT_EQ(is.Guns[i]->Name, "islandpushki");
      EXPECT_FLOAT_EQ(is.Guns[i]->X, 200 + c.guns[i].first);
      EXPECT_FLOAT_EQ(is.Guns[i]->Y, -300 + c.guns[i].second);
      EXPECT_DOUBLE_EQ(is.Guns[i]->Range, 90);
      EXPECT_FALSE(is.Guns[i]->Sweeping);  // IslandGunLevel 1
    }
    EXPECT_TRUE(is.Active);
    EXPECT_EQ(play().IslandGunTurn, 1);
  }
}

TEST_F(FortsTest, WallStepsItsPatternPerBulletAndBreaksAfterPatternFourForFifty) {
  StartLevel(2);
  play().BuildFort(100, -500);
  TFortWall* wall = play().Fort.LeftWall;
  // With this weapon, each bullet moves the wall one pattern, as the loop checks.
  play().Weapon = -1;
  for (int32_t expected = 1; expected <= 4; ++expected) {
    wall->DoCollision(Bullet(), 0, 0);
    EXPECT_EQ(wall->PatternIndex, expected);
  }
  EXPECT_EQ(Score(), 0);
  // The fifth hit, landing on pattern 4, breaks the wall, scores 50 and clears the record's
  // pointer to it.
  wall->DoCollision(Bullet(), 0, 0);
  EXPECT_TRUE(wall->Deaded);
  EXPECT_EQ(Score(), 50);
  EXPECT_EQ(play().Fort.LeftWall, nullptr);

  // A heavy shot moves two patterns: 3 goes to 5, and any next hit breaks it.
  TFortWall* up = play().Fort.UpWall;
  // Pattern 3 plus the two steps of weapon 2 gives 5, which still stands; any later hit breaks it,
  // for a total score of 100 from two walls.
  up->SetPatternIndex(3);
  play().Weapon = 2;
  up->DoCollision(Bullet(), 0, 0);
  EXPECT_EQ(up->PatternIndex, 5);
  EXPECT_FALSE(up->Deaded);
  play().Weapon = -1;
  up->DoCollision(Bullet(), 0, 0);
  EXPECT_TRUE(up->Deaded);
  EXPECT_EQ(Score(), 100);
}

TEST_F(FortsTest, RammingAWallDamagesItWithoutScoreAndTheKillLineRemovesIt) {
  StartLevel(2);
  play().BuildFort(100, -500);
  TFortWall* wall = play().Fort.DownWall;
  wall->SetPatternIndex(3);
  // While the ship is invulnerable, ramming leaves the wall untouched.
  play().Invulnerable = true;
  wall->DoCollision(&ship(), 0, 0);
  EXPECT_EQ(wall->PatternIndex, 3);
  play().Invulnerable = false;
  wall->DoCollision(&ship(), 0, 0);
  EXPECT_EQ(wall->PatternIndex, 4);
  // A ramming ship steps the wall just as a bullet does, and breaks it from pattern 4, but never
  // scores.
  wall->DoCollision(&ship(), 0, 0);
  EXPECT_TRUE(wall->Deaded);
  EXPECT_EQ(Score(), 0);

  TFortWall* right = play().Fort.RightWall;
  // A hit from the kill line breaks a wall at once, whatever its pattern, and clears the record's
  // pointer.
  right->DoCollision(play().LastWall, 0, 0);
  EXPECT_TRUE(right->Deaded);
  EXPECT_EQ(play().Fort.RightWall, nullptr);
}

TEST_F(FortsTest, ShotCannonScoresTwentyRammedCannonNothingAndBothFallSilent) {
  StartLevel(2);
  play().BuildFort(100, -500);
  TFortGroup& f = play().Fort;
  TSweepingGun* left = f.LeftCannon;
  // One bullet is enough to kill a cannon; it scores 20 and clears both the gun's flag and the
  // record's pointer.
  left->DoCollision(Bullet(), 0, 0);
  EXPECT_TRUE(left->Deaded);
  EXPECT_EQ(Score(), 20);
  EXPECT_FALSE(f.GunAlive[kFortLeftGun]);
  EXPECT_EQ(f.LeftCannon, nullptr);

  TSweepingGun* down = f.DownCannon;
  play().Invulnerable = true;
  // An invulnerable ship does not harm a cannon, while a vulnerable one kills it without score.
  down->DoCollision(&ship(), 0, 0);
  EXPECT_FALSE(down->Deaded);
  play().Invulnerable = false;
  down->DoCollision(&ship(), 0, 0);
  EXPECT_TRUE(down->Deaded);
  EXPECT_EQ(Score(), 20);
  // Only the flags of the left and down guns are cleared; the other two stay set.
  EXPECT_EQ(f.GunAlive, (std::array<bool, 4>{true, false, true, false}));
}

TEST_F(FortsTest, HouseTakesTwoPlainOrOneHeavyHitPerStageAndBurnsAtTheEnd) {
  StartLevel(2);
  play().BuildFort(100, -500);
  TFortHouse* house = play().Fort.House;
  std::vector<int32_t> patterns;
  for (int i = 0; i < 7; ++i) {
    house->DoCollision(Bullet(), 0, 0);
    patterns.push_back(house->PatternIndex);
  }
  // Plain bullets need two hits per stage: hits 1 to 7 give patterns 1, 1, 2, 2, 3, 3 and 4.
  EXPECT_EQ(patterns, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 4}));
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(CountOf(TSpriteKind::Fire), 0);
  // The eighth hit turns the house into the ruin at pattern 5, scores 200 and lights one fire 20
  // right of and 10 above it, at full scale and with collisions off.
  house->DoCollision(Bullet(), 0, 0);
  EXPECT_EQ(house->PatternIndex, 5);
  EXPECT_EQ(Score(), 200);
  auto fires = SpritesOf(TSpriteKind::Fire);
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_FLOAT_EQ(fires[0]->X, house->X + 20);
  EXPECT_FLOAT_EQ(fires[0]->Y, house->Y - 10);
  EXPECT_FLOAT_EQ(fires[0]->ScaleX, 1.0f);
  EXPECT_FALSE(fires[0]->Collisioned);
  // The ruin ignores everything and stays.
  house->DoCollision(Bullet(), 0, 0);
  house->DoCollision(&ship(), 0, 0);
  EXPECT_EQ(house->PatternIndex, 5);
  EXPECT_EQ(Score(), 200);
  EXPECT_FALSE(house->Deaded);

  // Heavy shots: one per stage.
  play().BuildFort(100, -500);
  TFortHouse* second = play().Fort.House;
  play().Weapon = 2;
  for (int i = 0; i < 4; ++i) second->DoCollision(Bullet(), 0, 0);
  EXPECT_EQ(second->PatternIndex, 4);
  // Each heavy shot counts as two hits: four shots give 8 hits and reach pattern 4, the same as
  // eight plain ones would.
  EXPECT_EQ(second->HitCount, 8);
}

TEST_F(FortsTest, IslandGunFallsToABulletForFifteenAndIgnoresTheShip) {
  StartLevel(4);
  play().BuildIsland(2, 100, -300);
  TIslandPushka* gun = play().Island.Guns[1];
  // Ramming does not harm an island gun; a bullet kills it for 15 and clears entry 2 and its flag.
  gun->DoCollision(&ship(), 0, 0);
  EXPECT_FALSE(gun->Deaded);
  gun->DoCollision(Bullet(), 0, 0);
  EXPECT_TRUE(gun->Deaded);
  EXPECT_EQ(Score(), 15);
  EXPECT_EQ(play().Island.GunAlive, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(play().Island.Guns[1], nullptr);
  TIslandPushka* first = play().Island.Guns[0];
  // A mega-fort side kills the gun without scoring.
  first->DoCollision(Make(TSpriteKind::MegaFortLeftSide), 0, 0);
  EXPECT_TRUE(first->Deaded);
  EXPECT_FALSE(play().Island.GunAlive[0]);
  EXPECT_EQ(Score(), 15);
}

TEST_F(FortsTest, OneGunVolleysTakeTurnsDownLeftUpRightAndSkipFallenGunsSilently) {
  StartLevel(1);  // FortGunLevel 1
  play().BuildFort(100, -200);
  TFortGroup& f = play().Fort;
  // Turn order is down, left, up, right; the up slot is null because that cannon is shot just
  // below.
  const TSprite* order[] = {f.DownCannon, f.LeftCannon, nullptr, f.RightCannon};
  f.UpCannon->DoCollision(Bullet(), 0, 0);
  for (int volley = 0; volley < 8; ++volley) {
    const int before = CountOf(TSpriteKind::FortPula);
    play().FireFortVolley();
    const TSprite* gun = order[volley % 4];
    // The fallen gun's turn fires nothing, yet it still moves the turn on to 4 (the right gun).
    if (!gun) {
      EXPECT_EQ(CountOf(TSpriteKind::FortPula), before) << "volley " << volley;
      EXPECT_EQ(play().FortGunTurn, 4);
      continue;
    }
    ASSERT_EQ(CountOf(TSpriteKind::FortPula), before + 1) << "volley " << volley;
    // A ball flies at the negated gun angle.
    EXPECT_DOUBLE_EQ(NewestBall()->Direction, -double(gun->Angle)) << gun->ClassName();
  }
  // Eight volleys make two full rounds, so the turn wraps back to 1.
  EXPECT_EQ(play().FortGunTurn, 1);
  // Smoke comes only with a fired ball: 8 turns minus 2 silent ones gives 6.
  EXPECT_EQ(CountOf(TSpriteKind::CannonFire), 6);
}

TEST_F(FortsTest, BallAndSmokeLeaveThirtyPixelsOutFromEachGunsMouth) {
  StartLevel(1);
  play().BuildFort(100, -200);
  TFortGroup& f = play().Fort;
  struct Mouth {
    const TSprite* gun;
    // Each gun has its own base offset for the ball (bx, by) and for the smoke (sx, sy). That
    // offset is added before the 30-pixel push along the barrel, and only the left gun's two
    // offsets differ.
    double bx, by, sx, sy;
  } mouths[] = {
      {f.DownCannon, 11, -5, 11, -5},
      {f.LeftCannon, 13, -1, 15, 2},
      {f.UpCannon, 13, 4, 13, 4},
      {f.RightCannon, 4, 2, 4, 2},
  };
  for (const Mouth& m : mouths) {
    // At gun level 1 each volley fires the next gun, so the table follows the down, left, up,
    // right order.
    play().FireFortVolley();
    const double a = m.gun->Angle * kRad;
    TFortPula* ball = NewestBall();
    EXPECT_FLOAT_EQ(ball->X, float(m.gun->X + m.bx + 30 * std::cos(a))) << m.gun->ClassName();
    EXPECT_FLOAT_EQ(ball->Y, float(m.gun->Y + m.by + 30 * std::sin(a))) << m.gun->ClassName();
    EXPECT_DOUBLE_EQ(ball->Speed, 2);
    TSprite* smoke = SpritesOf(TSpriteKind::CannonFire).front();
    EXPECT_FLOAT_EQ(smoke->X, float(m.gun->X + m.sx + 30 * std::cos(a))) << m.gun->ClassName();
    EXPECT_FLOAT_EQ(smoke->Y, float(m.gun->Y + m.sy + 30 * std::sin(a))) << m.gun->ClassName();
    // The smoke is turned 90 degrees from the barrel.
    EXPECT_FLOAT_EQ(smoke->Angle, m.gun->Angle + 90);
  }
}

TEST_F(FortsTest, AllGunVolleysFireDownLeftUpRightWithTheRightBallTurnedTenDegrees) {
  StartLevel(2);  // FortGunLevel 2
  play().BuildFort(100, -200);
  TFortGroup& f = play().Fort;
  const double down = f.DownCannon->Angle, left = f.LeftCannon->Angle, up = f.UpCannon->Angle;
  const TSprite* right = f.RightCannon;
  play().FireFortVolley();
  // At level 2, one volley fires all four guns; indices 0 to 3 follow the down, left, up, right
  // order.
  auto balls = BallsInFiringOrder();
  ASSERT_EQ(balls.size(), 4u);
  EXPECT_DOUBLE_EQ(balls[0]->Direction, -down);
  EXPECT_DOUBLE_EQ(balls[1]->Direction, -left);
  EXPECT_DOUBLE_EQ(balls[2]->Direction, -up);
  const double a = right->Angle;
  // The right gun's ball leaves at angle a - 10, so its direction is -(a - 10), and its position
  // uses that angle from base (4, 2).
  EXPECT_DOUBLE_EQ(balls[3]->Direction, -(a - 10));
  EXPECT_FLOAT_EQ(balls[3]->X, float(right->X + 4 + 30 * std::cos((a - 10) * kRad)));
  EXPECT_FLOAT_EQ(balls[3]->Y, float(right->Y + 2 + 30 * std::sin((a - 10) * kRad)));
  // Its smoke stays on the barrel, from its own base.
  TSprite* smoke = SpritesOf(TSpriteKind::CannonFire).front();
  // The right gun's smoke, unlike its ball, uses the barrel angle a and base (0, -2).
  EXPECT_FLOAT_EQ(smoke->X, float(right->X + 0 + 30 * std::cos(a * kRad)));
  EXPECT_FLOAT_EQ(smoke->Y, float(right->Y - 2 + 30 * std::sin(a * kRad)));
  EXPECT_FLOAT_EQ(smoke->Angle, float(a + 90));

  // Only the standing guns fire; with none left a volley is silent.
  f.DownCannon->DoCollision(Bullet(), 0, 0);
  f.UpCannon->DoCollision(Bullet(), 0, 0);
  play().FireFortVolley();
  // The two guns still standing add two balls to the four already out, making 6.
  EXPECT_EQ(CountOf(TSpriteKind::FortPula), 6);
  f.LeftCannon->DoCollision(Bullet(), 0, 0);
  f.RightCannon->DoCollision(Bullet(), 0, 0);
  play().FireFortVolley();
  // With every gun down, a volley adds nothing.
  EXPECT_EQ(CountOf(TSpriteKind::FortPula), 6);
}

TEST_F(FortsTest, IslandVolleysTakeTurnsUpToTheGunTypeOrFireAllInOrder) {
  StartLevel(4);  // IslandGunLevel 1, IslandGunType 2
  play().BuildIsland(2, 100, -200);
  TIslandGroup& is = play().Island;
  const double a1 = is.Guns[0]->Angle, a2 = is.Guns[1]->Angle;
  // At island gun level 1 each volley fires one gun, cycling through as many guns as the island
  // type has; gun 1's mouth base is (11, -5).
  play().FireIslandVolley();
  EXPECT_DOUBLE_EQ(NewestBall()->Direction, -a1);
  EXPECT_FLOAT_EQ(NewestBall()->X, float(is.Guns[0]->X + 11 + 30 * std::cos(a1 * kRad)));
  EXPECT_FLOAT_EQ(NewestBall()->Y, float(is.Guns[0]->Y - 5 + 30 * std::sin(a1 * kRad)));
  play().FireIslandVolley();
  EXPECT_DOUBLE_EQ(NewestBall()->Direction, -a2);
  // With a type-2 island, two volleys bring the turn back to 1.
  EXPECT_EQ(play().IslandGunTurn, 1);
  is.Guns[1]->DoCollision(Bullet(), 0, 0);
  play().FireIslandVolley();
  play().FireIslandVolley();  // gun 2's turn: silent
  // Gun 1 fires in the third volley and the fallen gun 2's turn is silent, so there are 2 + 1 = 3
  // balls.
  EXPECT_EQ(CountOf(TSpriteKind::FortPula), 3);

  // All-guns mode (IslandGunLevel 2 and 4) fires 1, 2, 3.
  ship().IslandGunLevel = 4;
  play().BuildIsland(3, 300, -200);
  const double b[3] = {is.Guns[0]->Angle, is.Guns[1]->Angle, is.Guns[2]->Angle};
  play().FireIslandVolley();
  auto balls = BallsInFiringOrder();
  ASSERT_EQ(balls.size(), 6u);
  // Balls 3 to 5 are the new volley's, in gun order 1, 2, 3.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(balls[size_t(3 + i)]->Direction, -b[i]);
}

TEST_F(FortsTest, SweepingGunsReverseAtTheEndOfTheirRange) {
  StartLevel(6);  // both sweep
  play().BuildFort(100, -200);
  play().BuildIsland(1, 100, -200);
  struct Case {
    TSweepingGun* gun;
    float angle;
    double step;
  } cases[] = {
      {play().Fort.UpCannon, -60.3f, 0.4},   // -90 + 30
      {play().Fort.UpCannon, -119.7f, -0.4},  // -90 - 30
      {play().Fort.LeftCannon, 209.8f, 0.3},
      {play().Island.Guns[0], 179.8f, 0.4},  // 90 + 90
      {play().Island.Guns[0], 0.2f, -0.4},
  };
  // Each case sets the angle within one step of a range edge, with the step heading out. For
  // example, -60.3 + 0.4 = -59.9 would pass -90 + 30, so the move reverses the step and keeps the
  // angle; the next move goes to -60.7.
  for (const Case& c : cases) {
    c.gun->Angle = c.angle;
    c.gun->Step = c.step;
    c.gun->DoMove(1);
    EXPECT_FLOAT_EQ(c.gun->Angle, c.angle) << c.gun->ClassName() << " " << c.angle;
    EXPECT_DOUBLE_EQ(c.gun->Step, -c.step);
    c.gun->DoMove(1);
    EXPECT_FLOAT_EQ(c.gun->Angle, float(c.angle - c.step));
  }
  // A fixed gun keeps its angle.
  TSweepingGun* gun = play().Fort.DownCannon;
  gun->Sweeping = false;
  const float angle = gun->Angle;
  gun->DoMove(1);
  EXPECT_FLOAT_EQ(gun->Angle, angle);
}

TEST_F(FortsTest, FortEndsWhenItsHitAreaReachesTheKillLine) {
  StartLevel(2);
  const int32_t fortCount = ship().FortCount;
  play().BuildFort(100, -500);
  TFortGroup& f = play().Fort;
  f.UpCannon->DoCollision(Bullet(), 0, 0);  // already gone
  f.House->SetPatternIndex(5);
  // The tick frees the up cannon, which was shot before the fort was built away.
  Tick();
  EXPECT_EQ(CountOf(TSpriteKind::UpPushka), 0);
  // A fort this far down lets the ship speed up again.
  ship().Braking = true;
  ship().Accelerating = false;
  f.Back->SetY(350);
  // A move that takes the back past Y 350 clears braking and sets acceleration on the ship.
  f.Back->DoMove(1);  // the drift takes it past 350
  EXPECT_FALSE(ship().Braking);
  EXPECT_TRUE(ship().Accelerating);
  f.Back->SetY(-500);
  // The back is moved away first, so that it is the round hit area reaching the kill line that
  // ends the fort.
  f.Core->SetY(780);  // its disc now overlaps the kill line at 850
  Tick();
  // Ending the fort marks it inactive, counts one more fort, clears every gun flag and nulls the
  // pointers to the other pieces.
  EXPECT_FALSE(f.Active);
  EXPECT_EQ(ship().FortCount, fortCount + 1);
  EXPECT_EQ(f.GunAlive, (std::array<bool, 4>{false, false, false, false}));
  EXPECT_EQ(f.Back, nullptr);
  EXPECT_EQ(f.Core, nullptr);
  EXPECT_EQ(f.House, nullptr);
  EXPECT_EQ(f.LeftCannon, nullptr);
  // The next tick frees the pieces that were ended.
  Tick();
  for (TSpriteKind k : {TSpriteKind::FortBack, TSpriteKind::FortRound, TSpriteKind::FortHouse, TSpriteKind::LeftPushka,
                        TSpriteKind::RightPushka, TSpriteKind::DownPushka})
    EXPECT_EQ(CountOf(k), 0) << int(k);
  // The palisades are still up the screen; they go at the kill line by themselves.
  EXPECT_EQ(CountOf(TSpriteKind::LeftWall) + CountOf(TSpriteKind::UpWall) + CountOf(TSpriteKind::RightWall) +
                CountOf(TSpriteKind::DownWall),
            4);
  // The walls are not part of this ending; the record still points at them.
  EXPECT_NE(f.LeftWall, nullptr);
  // No volleys counted without a fort.
  const int32_t fireTicks = f.FireTicks;
  // FireTicks stays frozen while the fort is inactive, so no volleys build up.
  Ticks(5);
  EXPECT_EQ(f.FireTicks, fireTicks);
}

TEST_F(FortsTest, FortAndIslandRamTheShipOnceAndMakeItInvulnerable) {
  StartLevel(4);
  play().BuildFort(100, -500);
  play().BuildIsland(1, 100, -300);
  struct Case {
    TSprite* core;
    bool* hit;
  } cases[] = {{play().Fort.Core, &play().Fort.Back->Hit}, {play().Island.Core, &play().Island.Back->Hit}};
  for (const Case& c : cases) {
    play().Invulnerable = false;
    // The first ram sets Hit, makes the ship invulnerable and starts BlinkTicks at 1.
    c.core->DoCollision(&ship(), 0, 0);
    EXPECT_TRUE(*c.hit);
    EXPECT_TRUE(play().Invulnerable);
    EXPECT_EQ(ship().BlinkTicks, 1);
    play().Invulnerable = false;
    ship().BlinkTicks = 7;
    // Once Hit is set, a second ram does nothing, even with invulnerability cleared: BlinkTicks
    // stays at 7.
    c.core->DoCollision(&ship(), 0, 0);
    EXPECT_FALSE(play().Invulnerable);
    EXPECT_EQ(ship().BlinkTicks, 7);
  }
}

TEST_F(FortsTest, IslandEndsAtTheKillLineTakingOnlyItsOwnGuns) {
  StartLevel(4);
  // Counted before building so the end can check that only the rows' own guns remain.
  const int gunsOfTheLaidRows = CountOf(TSpriteKind::IslandPushka);
  play().BuildIsland(2, 100, -300);
  TIslandGroup& is = play().Island;
  TIslandBack* oldBack = is.Back;
  TIslandRound* oldCore = is.Core;
  const std::array<TIslandPushka*, 3> oldGuns = is.Guns;
  ship().Braking = true;  // the row laid in its place is no gun island
  // The kill line ending the back marks the island inactive and nulls its back, but leaves its
  // core and guns.
  oldBack->DoCollision(play().LastWall, 0, 0);
  EXPECT_TRUE(oldBack->Deaded);
  EXPECT_FALSE(is.Active);
  EXPECT_EQ(is.Back, nullptr);
  // A new gun island may be laid while the old one's hit area still drifts
  // towards the kill line; when it gets there it takes its own guns only.
  play().BuildIsland(2, 300, -300);
  const std::array<TIslandPushka*, 3> newGuns = is.Guns;
  // The old core ends only the guns it was built with; the flags now belong to the new island, so
  // they stay {true, true, false}.
  oldCore->DoCollision(play().LastWall, 0, 0);
  EXPECT_TRUE(oldCore->Deaded);
  EXPECT_TRUE(oldGuns[0]->Deaded);
  EXPECT_TRUE(oldGuns[1]->Deaded);
  EXPECT_FALSE(newGuns[0]->Deaded);
  EXPECT_FALSE(newGuns[1]->Deaded);
  EXPECT_EQ(is.GunAlive, (std::array<bool, 3>{true, true, false}));
  EXPECT_TRUE(is.Active);
  EXPECT_NE(is.Core, nullptr);

  // The current island's hit area clears the record's flags as its guns go.
  is.Guns[0]->DoCollision(Bullet(), 0, 0);
  TIslandRound* core = is.Core;
  core->DoCollision(play().LastWall, 0, 0);
  EXPECT_TRUE(newGuns[1]->Deaded);
  EXPECT_EQ(is.GunAlive, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(is.Core, nullptr);
  ship().IslandMix = 1;  // rows recycled during the tick lay no new gun island
  Tick();  // frees them all; nothing points at them any more
  // Once freed, the island guns left are exactly those counted at the start.
  EXPECT_EQ(CountOf(TSpriteKind::IslandPushka), gunsOfTheLaidRows);

  // The mega-fort's walls sink an island without a new row.
  play().BuildIsland(1, 100, -300);
  // A mega-fort side ends the island through its back without laying a new row.
  is.Back->DoCollision(Make(TSpriteKind::MegaFortRightSide), 0, 0);
  EXPECT_FALSE(is.Active);
  is.Core->DoCollision(Make(TSpriteKind::MegaFortRightSide), 0, 0);
  EXPECT_EQ(is.Core, nullptr);
  // The core's end nulls the pointer but keeps gun 1's flag, since that gun goes only on its own
  // contact.
  EXPECT_TRUE(is.GunAlive[0]);  // the gun goes only when the wall reaches it
}

TEST_F(FortsTest, EnemyBallsLookHotButCollideExactlyAsThePlayersBall) {
  StartLevel(3);
  // The arguments are position (100, 100), speed 2 and direction -90.
  TFortPula* ball = form->TideSprite1.Make<TFortPula>(play(), 100.0f, 100.0f, 2.0, -90.0);
  TImageListItem* own = ball->Image;
  TImageListItem* players = form->TideImageList1.ImageList().Find("playerpula");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(players, nullptr);
  EXPECT_EQ(own->Name, "enemypula");
  // The enemy ball matches the player's ball in tile size and in collision mask bits, so it
  // collides exactly the same.
  EXPECT_EQ(ball->Width, players->TileWidth);
  EXPECT_EQ(ball->Height, players->TileHeight);
  const TSolidMask& a = own->CollisionMask();
  const TSolidMask& b = players->CollisionMask();
  ASSERT_FALSE(a.Empty());
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Bits, b.Bits);
  // Hot and bright against the sea: its solid texels glow (their strongest
  // channel is high, and red leads), where the iron ball's are dark.
  const auto glow = [&](TImageListItem& item, double* redLead) {
    double sum = 0, lead = 0;
    int n = 0;
    for (const uint32_t p : window.LastDevice->Textures.at(item.TextureToDraw()).Pixels) {
      if ((p >> 24) < 128) continue;
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      sum += std::max({r, g, b});
      lead += r - b;
      ++n;
    }
    *redLead = n ? lead / n : 0.0;
    return n ? sum / n : 0.0;
  };
  double ownLead = 0, playersLead = 0;
  EXPECT_GT(glow(*own, &ownLead), 200);
  EXPECT_GT(ownLead, 100);
  EXPECT_LT(glow(*players, &playersLead), 90);
}

TEST_F(FortsTest, BallFliesAlongItsDirectionWithTheSeaAndDiesOnABombOrTheShip) {
  StartLevel(2);
  ship().Speed = 0.6;
  ship().ScrollX = 0;
  TFortPula* ball = form->TideSprite1.Make<TFortPula>(play(), 100.0f, 100.0f, 2.0, -90.0);
  EXPECT_TRUE(ball->Collisioned);
  EXPECT_EQ(ball->Name, "fortpula");
  ball->DoMove(1);
  // Direction -90 moves +Y by the speed of 2, and the sea adds the ship's 0.6, so Y goes 100 to
  // 102.6; X stays put up to the rounding in the cosine.
  EXPECT_FLOAT_EQ(ball->Y, 102.6f);
  EXPECT_NEAR(ball->X, 100.0f, 1e-4);
  ball->SetY(599);
  // A move from Y 599, to about 601.6, kills the ball.
  ball->DoMove(1);
  EXPECT_TRUE(ball->Deaded);

  TFortPula* b2 = form->TideSprite1.Make<TFortPula>(play(), 100.0f, 100.0f, 2.0, 0.0);
  b2->DoCollision(Bullet(), 0, 0);
  // Only an unprotected ship or a bomb kills a ball.
  EXPECT_FALSE(b2->Deaded);  // balls pass through the ship's bullets
  play().Invulnerable = true;
  b2->DoCollision(&ship(), 0, 0);
  EXPECT_FALSE(b2->Deaded);
  play().Invulnerable = false;
  b2->DoCollision(&ship(), 0, 0);
  EXPECT_TRUE(b2->Deaded);

  TFortPula* b3 = form->TideSprite1.Make<TFortPula>(play(), 100.0f, 100.0f, 2.0, 0.0);
  b3->DoCollision(Make(TSpriteKind::Bomb), 0, 0);
  EXPECT_TRUE(b3->Deaded);
}

TEST_F(FortsTest, SmokeStepsEveryEightTicksAndFireFlickers) {
  StartLevel(2);
  TCannonFire* smoke = form->TideSprite1.Make<TCannonFire>(play(), 100.0f, 100.0f, 180.0f);
  EXPECT_FLOAT_EQ(smoke->RotCenterX, 0.0f);  // turns about its top-left
  int ticks = 0;
  // The 100-tick cap stops the loop if the smoke never dies.
  while (!smoke->Deaded && ticks < 100) {
    smoke->DoMove(1);
    ++ticks;
    if (ticks == 8) {
      EXPECT_EQ(smoke->PatternIndex, 1);
    }
  }
  // The smoke takes eight ticks per pattern, so patterns 0 to 4 last 40 ticks and it dies on
  // pattern 4.
  EXPECT_EQ(ticks, 40);
  EXPECT_EQ(smoke->PatternIndex, 4);

  TFire* fire = form->TideSprite1.Make<TFire>(play(), 100.0f, 100.0f, true);
  // This fire is made at scale 0.8, unlike the house's full-scale fire.
  EXPECT_FLOAT_EQ(fire->ScaleX, 0.8f);
  EXPECT_GE(fire->FrameDelay, 15);
  EXPECT_LE(fire->FrameDelay, 34);
  std::vector<int32_t> flips;
  for (int i = 0; i < 3 * fire->FrameDelay; ++i) {
    const int32_t before = fire->PatternIndex;
    fire->DoMove(1);
    if (fire->PatternIndex != before) flips.push_back(fire->PatternIndex);
  }
  // Over three frame delays the pattern toggles 1, 0, 1.
  EXPECT_EQ(flips, (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(FortsTest, DumpWritesTheRecordsWithNullForFallenPieces) {
  StartLevel(2);
  play().BuildFort(100, -500);
  play().BuildIsland(2, 100, -300);
  // Ramming only steps the left wall, so it still appears by class name, while the shot right
  // cannon dumps as "null".
  play().Fort.LeftWall->DoCollision(&ship(), 0, 0);
  play().Fort.RightCannon->DoCollision(Bullet(), 0, 0);
  LineSink sink;
  play().DumpFortAndIsland(sink);
  for (const char* line : {"Fort.GunLevel=2", "Fort.Active=true", "Fort.Back=TFortBack", "Fort.RightCannon=null",
                           "Fort.LeftCannon=TLeftPushka", "Fort.LeftWall=TLeftWall", "Fort.Core=TFortRound",
                           "Fort.GunAlive.[]=false", "Island.Guns.[]=TIslandPushka", "Island.Guns.[]=null",
                           "Island.Back=TIslandBack", "Island.Core=TIslandRound", "Island.Active=true"})
    EXPECT_TRUE(sink.Has(line)) << line;

  LineSink gun;
  play().Island.Guns[0]->DumpFields(gun);
  EXPECT_TRUE(gun.Has("GunNumber=1"));
  EXPECT_TRUE(gun.Has("Range=90.000000"));
  // The gun dump uses the same key and value format as the record dump.
  EXPECT_TRUE(gun.Has("Sweeping=true"));  // level 2's IslandGunLevel is 4
}

}  // namespace
