// Mines, small islands, prizes and explosions.
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/image_list_item.h"
#include "game/effects.h"
#include "game/game_random.h"
#include "game/layout.h"
#include "play_fixture.h"

namespace {
// A stand-in for a sprite of another family: only its class matters to the
// handlers under test.
class TKindSprite : public TGameSprite {
 public:
  // The kind is fixed at construction. The sprite has no picture unless a test gives it one, as
  // the pixel-checked bullet below does.
  TKindSprite(TTideSprite* engine, TPlay& play, TSpriteKind kind) : TGameSprite(engine, play), kind_(kind) {}
  const char* ClassName() const override { return "TKindSprite"; }
  // Handlers read only this kind, so one class can pose as a bullet, a ground, a fish and so on.
  TSpriteKind Kind() const override { return kind_; }

 private:
  TSpriteKind kind_;
};

}  // namespace

// Every test starts on level 1. There, each recycled row lays a mine or a small island, which lets
// the tests detect a replacement row through RowLaidAt.
class EffectsTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    StartLevel(1);  // IslandMix 1: every recycled row lays a mine or an island
  }
  TTideSprite& sprites() { return form->TideSprite1; }
  // The ship and play().LastWall are handed out as they are, because those two objects already
  // exist. Every other kind gets a fresh TKindSprite that the caller kills afterwards.
  TSprite* Other(TSpriteKind kind) {
    if (kind == TSpriteKind::Player) return &ship();
    if (kind == TSpriteKind::LastWall) return play().LastWall;
    return sprites().Make<TKindSprite>(play(), kind);
  }

  // The live row objects laid at this start.
  std::vector<TSprite*> RowsAt(double startY) const {
    // Mines and small islands each carry their own StartY, so both classes are tried. Dead sprites
    // are skipped, so a row that was hit no longer counts once Deaded is set. The comparison is
    // exact, which works because each test passes the same expression the code under test
    // computes.
    std::vector<TSprite*> rows;
    for (TSprite* s : form->TideSprite1.SpriteList()) {
      const auto* bomb = dynamic_cast<const TBomb*>(s);
      const auto* island = dynamic_cast<const TOstrov*>(s);
      if (!s->Deaded && ((bomb && bomb->StartY == startY) || (island && island->StartY == startY))) rows.push_back(s);
    }
    return rows;
  }
  bool RowLaidAt(double startY) const { return !RowsAt(startY).empty(); }
  // Every prize made this way lies at (100, 100), so position checks can count from there.
  TPriz* MakePriz(int32_t kind) { return sprites().Make<TPriz>(play(), 100.0f, 100.0f, kind); }
};

TEST_F(EffectsTest, AMineSurfacesAsItDriftsPastItsSurfaceLine) {
  // A mine laid at start -140 picks its surface line somewhere in [0, 50) and begins fully
  // transparent.
  TBomb* bomb = sprites().Make<TBomb>(play(), -140.0);
  EXPECT_GE(bomb->SurfaceY, 0);
  EXPECT_LT(bomb->SurfaceY, 50);
  EXPECT_EQ(bomb->Alpha, 0);
  bomb->SurfaceY = 20;
  // Moving from 19.8 to 20.2 does not yet count as crossing the line at 20; the crossing shows
  // only on the second move.
  bomb->SetY(19.8f);  // the land drift at Speed 0.6 is 0.4 a tick
  bomb->DoMove(1.0f);
  EXPECT_FALSE(bomb->Surfacing);
  EXPECT_EQ(bomb->Alpha, 0);

  // Crossing: alpha 100, and the first surfacing tick already steps both.
  bomb->DoMove(1.0f);
  EXPECT_TRUE(bomb->Surfacing);
  EXPECT_EQ(bomb->PatternIndex, 1);
  // 100 on crossing, plus 2 because the first surfacing tick already takes an alpha step and moves
  // to pattern 1.
  EXPECT_EQ(bomb->Alpha, 102);
  // A pattern every 30 ticks and 2 alpha every 4, up to pattern 7...
  for (int i = 0; i < 30; ++i) bomb->DoMove(1.0f);
  EXPECT_EQ(bomb->PatternIndex, 2);
  // 30 more ticks give one pattern step and 7 alpha steps of 2 (30 / 4 rounded down).
  EXPECT_EQ(bomb->Alpha, 102 + 2 * 7);
  for (int i = 0; i < 150; ++i) bomb->DoMove(1.0f);
  EXPECT_EQ(bomb->PatternIndex, 7);
  // After 181 surfacing ticks: pattern 1 + 180 / 30 = 7, and alpha 102 + 2 × 45 = 192.
  EXPECT_EQ(bomb->Alpha, 192);
  EXPECT_TRUE(bomb->Surfacing);
  // ...where it is fully up.
  bomb->DoMove(1.0f);
  EXPECT_FALSE(bomb->Surfacing);
  EXPECT_EQ(bomb->Alpha, 255);
  // Once fully up, Ticks stops at 182 and the pattern stays at 7 on later moves.
  EXPECT_EQ(bomb->Ticks, 182);
  bomb->DoMove(1.0f);
  EXPECT_EQ(bomb->Ticks, 182);
  EXPECT_EQ(bomb->PatternIndex, 7);
}

TEST_F(EffectsTest, AMineRocksOneStepATickAndDriftsWithTheLand) {
  TBomb* bomb = sprites().Make<TBomb>(play(), -140.0);
  // Speed 0.9 gives a drift of 0.6 a tick, two thirds of Speed, as 0.6 gives 0.4 above. ScrollX
  // -0.5 over 100 ticks moves the mine 50 to the left.
  ship().Speed = 0.9;
  ship().ScrollX = -0.5;
  const float x = bomb->X;
  for (int i = 0; i < 100; ++i) {
    const float angle = bomb->Angle;
    bomb->DoMove(1.0f);
    // Each tick turns the mine by exactly 0.1, whichever way it is rocking.
    ASSERT_NEAR(std::fabs(bomb->Angle - angle), 0.1f, 1e-4f);
  }
  EXPECT_NEAR(bomb->Y, -140.0f + 100 * 0.6f, 1e-2f);
  EXPECT_NEAR(bomb->X, x - 50.0f, 1e-3f);
}

// What a mine does when it meets each class of sprite.
TEST_F(EffectsTest, AMineReactsToEachClassItMeets) {
  struct Case {
    const char* what;
    TSpriteKind other;
    bool invulnerable;
    // dies: the mine is marked dead. explodes and dropsPrize: one new explosion or prize appears.
    // replaced: a new row is laid above.
    bool dies, explodes, dropsPrize, replaced;
  };
  using K = TSpriteKind;
  const Case cases[] = {
      {"kill line", K::LastWall, false, true, false, false, true},
      {"ship's bullet", K::PlayerPula, false, true, true, true, true},
      {"cannon ball", K::FortPula, false, true, true, true, true},
      {"fort ground", K::FortBack, false, true, true, false, true},
      {"gun island ground", K::IslandBack, false, true, true, false, true},
      {"small island", K::Ostrov, false, true, false, false, true},
      {"the ship", K::Player, false, true, true, true, false},
      {"the ship, invulnerable", K::Player, true, false, false, false, false},
      {"enemy ship", K::EnemyShip, false, true, true, false, true},
      {"mega-fort arch", K::Arc, false, true, false, false, false},
      {"mega-fort gates", K::Gates, false, true, false, false, false},
      {"mega-fort left side", K::MegaFortLeftSide, false, true, false, false, false},
      {"mega-fort right side", K::MegaFortRightSide, false, true, false, false, false},
      {"a fish", K::Fish, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The invulnerable flag is set on every pass, so one case never leaks it into the next.
    play().Invulnerable = c.invulnerable;
    TBomb* bomb = sprites().Make<TBomb>(play(), -300.0);
    bomb->SetX(200);
    bomb->SetY(100);
    const int explosions = CountOf(K::Explosion);
    const int prizes = CountOf(K::Priz);
    bomb->DoCollision(Other(c.other), 0, 0);
    EXPECT_EQ(bomb->Deaded, c.dies);
    EXPECT_EQ(CountOf(K::Explosion) - explosions, c.explodes ? 1 : 0);
    EXPECT_EQ(CountOf(K::Priz) - prizes, c.dropsPrize ? 1 : 0);
    // The replacement starts at the old start minus (850 − the mine's Y). For a mine at Y 100 that
    // is -300 − 750 = -1050.
    EXPECT_EQ(RowLaidAt(-300.0 - (850 - 100)), c.replaced);
    if (c.explodes) {
      // Centred on the mine: 48 x 48 tiles, so at (224, 124).
      const TSprite* boom = SpritesOf(K::Explosion).front();
      EXPECT_FLOAT_EQ(boom->X + float(boom->Width / 2), 224.0f);
      EXPECT_FLOAT_EQ(boom->Y + float(boom->Height / 2), 124.0f);
    }
    if (c.dropsPrize) {
      const TSprite* prize = SpritesOf(K::Priz).front();
      // The prize lands 9 right of and 14 below the mine's corner at (200, 100).
      EXPECT_FLOAT_EQ(prize->X, 209.0f);
      EXPECT_FLOAT_EQ(prize->Y, 114.0f);
    }
    for (TSprite* s : RowsAt(-300.0 - (850 - 100))) s->Dead();
    for (TSprite* s : SpritesOf(K::Explosion)) s->Dead();
    for (TSprite* s : SpritesOf(K::Priz)) s->Dead();
    // The case's leftovers are marked and the engine's Dead pass clears them, so the next case
    // counts from the same set of sprites.
    sprites().Dead();
  }
}

// Through the engine: a bullet meets a mine that is still under water
// (alpha 0); the pixel test still finds it.
TEST_F(EffectsTest, AShotMineExplodesLeavesAPrizeAndIsReplaced) {
  TBomb* bomb = sprites().Make<TBomb>(play(), -200.0);
  bomb->SetX(100);
  // This mine sits at (100, 150), so its replacement is expected at -200 − (850 − 150) = -900.
  bomb->SetY(150);
  ASSERT_EQ(bomb->Alpha, 0);
  TKindSprite* bullet = sprites().Make<TKindSprite>(play(), TSpriteKind::PlayerPula);
  // The bullet needs a picture of its own, or the pixel test would have nothing to compare. At
  // (118, 165) it overlaps the mine.
  bullet->SetImageSized("playerpula");
  bullet->Collisioned = bullet->PixelCheck = true;
  bullet->SetX(118);
  bullet->SetY(165);
  const int rows = CountOf(TSpriteKind::Bomb) + CountOf(TSpriteKind::Ostrov);
  // One engine tick runs the collision pass. The old mine is then only marked dead, and the second
  // Tick removes it.
  Tick();
  EXPECT_TRUE(bomb->Deaded);
  EXPECT_TRUE(RowLaidAt(-200.0 - (850 - 150)));
  EXPECT_EQ(CountOf(TSpriteKind::Bomb) + CountOf(TSpriteKind::Ostrov), rows + 1);  // the old one awaits the Dead pass
  EXPECT_EQ(CountOf(TSpriteKind::Explosion), 1);
  EXPECT_EQ(CountOf(TSpriteKind::Priz), 1);
  Tick();
  EXPECT_EQ(CountOf(TSpriteKind::Bomb) + CountOf(TSpriteKind::Ostrov), rows);
}

TEST_F(EffectsTest, ASmallIslandHurtsTheShipOnceWithItsRockyTop) {
  using K = TSpriteKind;
  TOstrov* island = sprites().Make<TOstrov>(play(), -300.0);
  island->SetX(200);
  // The island's top is 59 above the ship. The contact point below, 40 into the island, lands on
  // its rocky part.
  island->SetY(ship().Y - 59.0f);
  island->DoCollision(&ship(), 30, 40);
  EXPECT_TRUE(island->Hit);
  EXPECT_FALSE(island->Deaded);
  EXPECT_TRUE(play().Invulnerable);
  EXPECT_EQ(ship().BlinkTicks, 1);
  ASSERT_EQ(CountOf(K::Explosion), 1);
  const TSprite* boom = SpritesOf(K::Explosion).front();
  // The explosion is centred on the contact point: the island's X of 200 plus 30.
  EXPECT_FLOAT_EQ(boom->X + float(boom->Width / 2), 230.0f);
  EXPECT_FLOAT_EQ(boom->Y + float(boom->Height / 2), island->Y + 40.0f);

  // Once hit, never again, even when the ship is no longer blinking.
  play().Invulnerable = false;
  // The island is already Hit, so a second touch makes no explosion and does not make the ship
  // invulnerable again.
  island->DoCollision(&ship(), 30, 40);
  EXPECT_EQ(CountOf(K::Explosion), 1);
  EXPECT_FALSE(play().Invulnerable);

  // The beach, 60 pixels and more below the island's top, is harmless.
  TOstrov* beach = sprites().Make<TOstrov>(play(), -300.0);
  beach->SetY(ship().Y - 60.0f);
  beach->DoCollision(&ship(), 30, 70);
  EXPECT_FALSE(beach->Hit);
  EXPECT_EQ(CountOf(K::Explosion), 1);
}

TEST_F(EffectsTest, ASmallIslandEndsOnTheKillLineAGroundOrTheMegaFort) {
  using K = TSpriteKind;
  struct Case {
    const char* what;
    TSpriteKind other;
    bool dies, replaced;
  };
  const Case cases[] = {
      {"kill line", K::LastWall, true, true},       {"fort ground", K::FortBack, true, true},
      {"gun island ground", K::IslandBack, true, true}, {"mega-fort gates", K::Gates, true, false},
      {"mega-fort side", K::MegaFortRightSide, true, false}, {"a mine", K::Bomb, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TOstrov* island = sprites().Make<TOstrov>(play(), -500.0);
    // An island at Y 760 with start -500 expects its replacement at -500 − (850 − 760) = -590.
    island->SetY(760);
    island->DoCollision(Other(c.other), 0, 0);
    EXPECT_EQ(island->Deaded, c.dies);
    EXPECT_EQ(RowLaidAt(-500.0 - (850 - 760)), c.replaced);
    // An island that ends never explodes, whichever kind ends it.
    EXPECT_EQ(CountOf(K::Explosion), 0);
    island->Dead();
    for (TSprite* s : RowsAt(-500.0 - (850 - 760))) s->Dead();
    sprites().Dead();
  }
}

TEST_F(EffectsTest, DropPrizeBandsGiveEachKind) {
  struct Case {
    int32_t draw, kind;
  };
  // The draw bands are 0–50 → 1, 51–100 → 2, 101–150 → 3, 151–200 → 4, 201–250 → 5. Only 251 gives
  // 6, and 252–799 give 7.
  const Case cases[] = {{0, 1},   {50, 1},  {51, 2},  {100, 2}, {101, 3}, {150, 3},  {151, 4},
                        {200, 4}, {201, 5}, {250, 5}, {251, 6}, {252, 7}, {799, 7}};
  for (const Case& c : cases) EXPECT_EQ(PrizKindOfDraw(c.draw), c.kind) << "draw " << c.draw;

  // One draw of Random(800) picks the kind; the prize lies where it was dropped.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    form->RandomGen.Seed(seed);
    // The copy of the generator predicts the draw without disturbing the real one.
    TGameRandom probe = form->RandomGen;
    const int32_t expected = PrizKindOfDraw(probe.Random(800));
    play().DropPrize(123, 456);
    const auto* prize = static_cast<const TPriz*>(SpritesOf(TSpriteKind::Priz).front());
    EXPECT_EQ(prize->PrizKind, expected);
    EXPECT_FLOAT_EQ(prize->X, 123.0f);
    EXPECT_FLOAT_EQ(prize->Y, 456.0f);
    // Both generators give the same next value, which proves DropPrize used exactly one draw.
    EXPECT_EQ(form->RandomGen.Random(1000000), probe.Random(1000000));
  }
}

TEST_F(EffectsTest, TakenPrizesArmDrinkScoreAndGiveLives) {
  struct Case {
    int32_t kind;
    const char* image;
    int32_t weapon, ammoIndex, ammo, lives, score;
  };
  const Case cases[] = {
      {1, "priz1", 0, 0, 10, 3, 0},  {2, "priz2", 1, 1, 20, 3, 0}, {4, "priz3", 2, 2, 10, 3, 0},
      {6, "prizlife", -1, 0, 0, 4, 0}, {7, "money", -1, 0, 0, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    play().Weapon = -1;
    play().Ammo.fill(0);
    form->Lives = 3;
    form->Score = 0;
    TPriz* prize = MakePriz(c.kind);
    EXPECT_EQ(prize->Name, c.image);
    prize->DoCollision(&ship(), 0, 0);
    EXPECT_TRUE(prize->Deaded);
    EXPECT_EQ(play().Weapon, c.weapon);
    EXPECT_EQ(play().Ammo[size_t(c.ammoIndex)], c.ammo);
    EXPECT_EQ(form->Lives, c.lives);
    EXPECT_EQ(form->Score, c.score);
  }

  TListeningShell shell(*form);
  // A second TPlay over a listening shell records the name of each sound played. With SoundOn off,
  // the coin plays nothing more.
  TPlay listening(*form, shell, play().Devices, form->RandomGen);
  sprites().Make<TPriz>(listening, 100.0f, 100.0f, 7)->DoCollision(&ship(), 0, 0);
  EXPECT_EQ(shell.Heard, std::vector<std::string>{"takeit"});
  form->SoundOn = false;
  sprites().Make<TPriz>(listening, 100.0f, 100.0f, 7)->DoCollision(&ship(), 0, 0);
  EXPECT_EQ(shell.Heard.size(), 1u);
}

TEST_F(EffectsTest, FiveRumBottlesMakeFourHundredOfDrunkTime) {
  play().Invulnerable = true;  // taken while blinking all the same
  for (int i = 0; i < 5; ++i) MakePriz(3)->DoCollision(&ship(), 0, 0);
  EXPECT_TRUE(play().Drunk);
  // Each bottle stacks onto the drunk time, giving 400 for five.
  EXPECT_DOUBLE_EQ(play().DrunkTime, 400.0);  // 4000 ticks at 0.1 a tick
}

TEST_F(EffectsTest, APrizeLandingOnAnIslandOrFortIsLost) {
  for (TSpriteKind ground : {TSpriteKind::IslandRound, TSpriteKind::FortRound}) {
    TPriz* prize = MakePriz(7);
    prize->DoCollision(Other(ground), 0, 0);
    EXPECT_TRUE(prize->Deaded);
  }
  EXPECT_EQ(form->Score, 0);
  TPriz* prize = MakePriz(7);
  // A mine is not land: the prize survives touching it.
  prize->DoCollision(Other(TSpriteKind::Bomb), 0, 0);
  EXPECT_FALSE(prize->Deaded);
}

TEST_F(EffectsTest, APrizeSinksSlowlyAndTheCoinSpins) {
  ship().Speed = 2.5;
  ship().ScrollX = 1.0;
  TPriz* coin = MakePriz(7);
  TPriz* heart = MakePriz(5);
  for (int i = 0; i < 10; ++i) {
    coin->DoMove(1.0f);
    heart->DoMove(1.0f);
  }
  // At Speed 2.5 the coin still sinks only 0.4 a tick (10 ticks → 104). ScrollX 1.0 moves it 10 to
  // the right.
  EXPECT_NEAR(coin->Y, 104.0f, 1e-4f);
  EXPECT_FLOAT_EQ(coin->X, 110.0f);
  EXPECT_EQ(coin->PatternIndex, 1);
  EXPECT_EQ(heart->PatternIndex, 0);
  EXPECT_EQ(heart->Ticks, 0);
  for (int i = 0; i < 40; ++i) coin->DoMove(1.0f);
  // The coin changes pattern every 10 ticks and wraps after pattern 5, so tick 60 is back at 0.
  // The heart never animates and its Ticks stay at 0.
  EXPECT_EQ(coin->PatternIndex, 5);
  for (int i = 0; i < 10; ++i) coin->DoMove(1.0f);
  EXPECT_EQ(coin->PatternIndex, 0);
}

TEST_F(EffectsTest, AnExplosionOffTheScreenIsSilentButStillThere) {
  TListeningShell shell(*form);
  TPlay listening(*form, shell, play().Devices, form->RandomGen);
  struct Case {
    bool small;
    double x, y;
    const char* heard;  // nullptr: silent
    const char* image;
  };
  const Case cases[] = {
      {false, 300, -300, nullptr, "exploid"}, {true, 300, 600, nullptr, "exploidsmall"},
      {false, 0, 300, nullptr, "exploid"},    {true, 799, 1, "miniexp", "exploidsmall"},
      {false, 300, 300, "bombexp", "exploid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    shell.Heard.clear();
    const int before = CountOf(TSpriteKind::Explosion);
    listening.Explode(c.small, c.x, c.y);
    EXPECT_EQ(shell.Heard, c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    ASSERT_EQ(CountOf(TSpriteKind::Explosion), before + 1);
    const TSprite* boom = SpritesOf(TSpriteKind::Explosion).front();
    // Both sizes keep the name "exploid" and differ only in their picture.
    EXPECT_EQ(boom->Name, "exploid");
    EXPECT_EQ(boom->Image, form->Play.Picture(c.image));
    EXPECT_FLOAT_EQ(boom->X, float(c.x - boom->Width / 2));
    // The explosion is placed so that its centre is the given point.
    EXPECT_FLOAT_EQ(boom->Y, float(c.y - boom->Height / 2));
  }
}

TEST_F(EffectsTest, AnExplosionLivesFivePatternsOfEightTicksAndDriftsOnlySideways) {
  ship().Speed = 2.5;
  ship().ScrollX = 1.0;
  play().Explode(false, 300, 300);
  auto* boom = static_cast<TExplosion*>(SpritesOf(TSpriteKind::Explosion).front());
  const float y = boom->Y;
  for (int i = 0; i < 39; ++i) boom->DoMove(1.0f);
  EXPECT_EQ(boom->PatternIndex, 4);
  EXPECT_FALSE(boom->Deaded);
  boom->DoMove(1.0f);
  EXPECT_EQ(boom->PatternIndex, 5);
  EXPECT_TRUE(boom->Deaded);
  EXPECT_FLOAT_EQ(boom->Y, y);
  // Patterns change every 8 ticks, so the 40th move reaches 5 and ends it. ScrollX 1.0 adds 40 to
  // X while Y stays put despite Speed 2.5. The 48 is half the width.
  EXPECT_FLOAT_EQ(boom->X, 300.0f - 48 + 40);
}
