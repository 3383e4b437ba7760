// The sea band, the initial rows, what a row draw lays, and the recycling rule.
#include <algorithm>
#include <vector>

#include "game/effects.h"
#include "game/game_random.h"
#include "game/layout.h"
#include "play_fixture.h"

namespace {
// Every row object on the sea, alive or not.
std::vector<double> RowStarts(const std::vector<TSprite*>& bombs, const std::vector<TSprite*>& islands) {
  std::vector<double> starts;
  for (TSprite* s : bombs) starts.push_back(static_cast<TBomb*>(s)->StartY);
  for (TSprite* s : islands) starts.push_back(static_cast<TOstrov*>(s)->StartY);
  std::sort(starts.begin(), starts.end());
  return starts;
}
}  // namespace

class LayoutTest : public PlayFixture {
 protected:
  std::vector<double> Rows() const { return RowStarts(SpritesOf(TSpriteKind::Bomb), SpritesOf(TSpriteKind::Ostrov)); }
  int RowObjects() const { return CountOf(TSpriteKind::Bomb) + CountOf(TSpriteKind::Ostrov); }
  // A seed whose first row draw of Random(range) is at least `from`.
  uint64_t SeedDrawingAtLeast(int32_t range, int32_t from) {
    for (uint64_t seed = 1;; ++seed) {
      TGameRandom probe;
      probe.Seed(seed);
      if (probe.Random(range) >= from) return seed;
    }
  }
};

TEST_F(LayoutTest, TheInitialRowsLieEvenlyOverTheSixHundredPixelsAboveMinusOneHundred) {
  StartLevel(1);  // RowCount 15: a step of 40
  std::vector<double> expected;
  for (int i = 15; i >= 1; --i) expected.push_back(-40.0 * i - 100);
  EXPECT_EQ(Rows(), expected);
  for (TSprite* s : SpritesOf(TSpriteKind::Bomb)) EXPECT_FLOAT_EQ(s->Y, float(static_cast<TBomb*>(s)->StartY));

  // RowCount 23: 600 / 23 = 26.09, a step of 26.
  for (TSprite* s : form->TideSprite1.SpriteList())
    if (KindOf(s) == TSpriteKind::Bomb || KindOf(s) == TSpriteKind::Ostrov) s->Dead();
  form->TideSprite1.Dead();
  ship().RowCount = 23;
  play().LayInitialRows();
  const std::vector<double> rows = Rows();
  ASSERT_EQ(rows.size(), 23u);
  EXPECT_EQ(rows.front(), -26.0 * 23 - 100);
  EXPECT_EQ(rows.back(), -126.0);
}

// The three tiles are drawn at whole pixels (the sprite's rounded Y); at
// every speed the ship sails, braking and speeding up included, and through
// every wrap, together they cover each of the screen's 600 rows.
TEST_F(LayoutTest, TheSeaBandCoversEveryScreenRowAtEveryTick) {
  StartLevel(1);
  ship().ScrollX = 0.5;
  std::vector<double> speeds;
  for (int i = 0; i < 4000; ++i) speeds.push_back(0.7);
  for (double v = 0.7; v > 0.3; v -= 0.001) speeds.push_back(v);  // braking for a fort
  for (int i = 0; i < 3000; ++i) speeds.push_back(0.2999999999999);
  for (double v = 0.3; v < 0.7; v += 0.001) speeds.push_back(v);  // and speeding up again
  for (int i = 0; i < 2000; ++i) speeds.push_back(2.5);
  for (int i = 0; i < 3000; ++i) speeds.push_back(0.6);
  for (double v = 0.7; v > 0; v -= 0.0001) speeds.push_back(v);  // coasting to a stop at the mega-fort
  int wraps = 0;
  for (size_t tick = 0; tick < speeds.size(); ++tick) {
    ship().Speed = speeds[tick];
    // The tiles move in the engine's order, as the move pass takes them.
    for (TSprite* s : form->TideSprite1.SpriteList())
      if (KindOf(s) == TSpriteKind::More) {
        const float before = s->Y;
        s->DoMove(1.0f);
        if (s->Y < before) ++wraps;
      }
    std::vector<std::pair<int32_t, int32_t>> drawn;  // first and last row of each tile
    for (TMore* tile : play().SeaTiles) {
      const int32_t top = RoundToInt(double(tile->Y));
      drawn.push_back({top, top + tile->Height - 1});
    }
    std::sort(drawn.begin(), drawn.end());
    int32_t covered = -1;  // every row above this one is covered
    for (const auto& [first, last] : drawn)
      if (first <= covered + 1) covered = std::max(covered, last);
    ASSERT_GE(covered, 599) << "tick " << tick << " at speed " << speeds[tick] << ": row " << covered + 1
                            << " is not covered; tiles at " << play().SeaTiles[0]->Y << ", " << play().SeaTiles[1]->Y
                            << ", " << play().SeaTiles[2]->Y << " height " << play().SeaTiles[0]->Height;
    ASSERT_LE(drawn.front().first, 0) << "tick " << tick;
  }
  EXPECT_GE(wraps, 10);
  EXPECT_FLOAT_EQ(play().SeaTiles[0]->X, play().SeaTiles[1]->X);
  EXPECT_FLOAT_EQ(play().SeaTiles[0]->X, play().SeaTiles[2]->X);
}

TEST_F(LayoutTest, ARowLaidOneFullCycleBehindWhereTheOldOneEnded) {
  StartLevel(1);
  ASSERT_FLOAT_EQ(play().LastWall->Y, 850.0f);
  struct Case {
    const char* what;
    double startY, y, expected;
  };
  const Case cases[] = {
      {"shot just after it was laid", -140, -139.6, -140 - 989.6},
      {"shot mid-screen", -140, 300, -690},
      {"a mine reaching the kill line", -140, 803, -187},
      {"an island reaching the kill line", -700, 751, -799},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RecycledRowY(play(), c.startY, c.y), c.expected) << c.what;
}

TEST_F(LayoutTest, RowsDrawMinesOrIslandsAndStopNearTheLevelsEnd) {
  StartLevel(1);  // IslandMix 1: a mine or a small island, never nothing
  const int before = RowObjects();
  for (int i = 0; i < 200; ++i) play().SpawnRow(-1000);
  EXPECT_EQ(RowObjects(), before + 200);
  EXPECT_GT(CountOf(TSpriteKind::Ostrov), 0);

  ship().Distance = ship().LevelLength + 4.99;
  play().SpawnRow(-1000);
  EXPECT_EQ(RowObjects(), before + 201);
  ship().Distance = ship().LevelLength + 5;
  const TGameRandom untouched = form->RandomGen;
  play().SpawnRow(-1000);
  EXPECT_EQ(RowObjects(), before + 201);
  TGameRandom after = form->RandomGen, expect = untouched;
  EXPECT_EQ(after.Random(1000000), expect.Random(1000000)) << "no draw once the rows have stopped";
}

// A gun island draw (111..119 with IslandMix 2) lays a gun island only when
// none is on the sea and the ship is not braking; otherwise the row is lost.
// Building one draws more numbers (its X, its guns), so the generator tells
// whether it was built.
TEST_F(LayoutTest, AGunIslandDrawLaysNothingWhileAnIslandIsActiveOrTheShipBrakes) {
  StartLevel(3);  // IslandMix 2
  ASSERT_EQ(ship().IslandMix, 2);
  const uint64_t seed = SeedDrawingAtLeast(120, 111);
  struct Case {
    const char* what;
    bool islandActive, braking, builds;
  };
  const Case cases[] = {
      {"a gun island on the sea", true, false, false},
      {"braking for a fort", false, true, false},
      {"open sea", false, false, true},
  };
  for (const Case& c : cases) {
    play().Island.Active = c.islandActive;
    ship().Braking = c.braking;
    form->RandomGen.Seed(seed);
    const int rows = RowObjects();
    play().SpawnRow(-1000);
    EXPECT_EQ(RowObjects(), rows) << c.what;
    TGameRandom rowDrawOnly;
    rowDrawOnly.Seed(seed);
    rowDrawOnly.Random(120);
    EXPECT_EQ(form->RandomGen.Random(1000000) != rowDrawOnly.Random(1000000), c.builds) << c.what;
  }
}
