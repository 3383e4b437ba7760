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

TEST_F(LayoutTest, TheSeaTilesFormOneBandWithoutGapsWhileTheyWrap) {
  StartLevel(1);
  ship().Speed = 0.3;  // the slowest speed rounds worst
  ship().ScrollX = 0.5;
  int wraps = 0;
  for (int tick = 0; tick < 20000; ++tick) {
    std::vector<float> ys;
    for (TMore* tile : play().SeaTiles) {
      const float before = tile->Y;
      tile->DoMove(1.0f);
      if (tile->Y < before) ++wraps;
      ys.push_back(tile->Y);
    }
    std::sort(ys.begin(), ys.end());
    // Rounding of the float positions shifts them by hundredths at most.
    ASSERT_NEAR(ys[1] - ys[0], 599.0f, 0.1f) << "tick " << tick;
    ASSERT_NEAR(ys[2] - ys[1], 599.0f, 0.1f) << "tick " << tick;
    // The band covers the screen from top to bottom.
    ASSERT_LE(ys[0], 0.0f);
    ASSERT_GE(ys[2] + 599.0f, 600.0f);
  }
  EXPECT_GE(wraps, 2);
  EXPECT_FLOAT_EQ(play().SeaTiles[0]->X, play().SeaTiles[1]->X);
  EXPECT_NEAR(play().SeaTiles[0]->X, -209.0f + 10000.0f, 0.1f);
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
