// Enemy ships, their wakes, flashes and chests, and the fish and birds.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/image_list_item.h"
#include "engine/sprite/tide_sprite.h"
#include "game/enemies.h"
#include "game/field_sink.h"
#include "game/forts.h"
#include "play_fixture.h"

namespace {

// Stands in for any play sprite a handler tells apart by its class.
class TStandIn : public TGameSprite {
 public:
  TStandIn(TTideSprite* engine, TPlay& play, TSpriteKind kind) : TGameSprite(engine, play), kind_(kind) {}
  // The kind given at construction is what the handlers tell apart.
  TSpriteKind Kind() const override { return kind_; }

 private:
  TSpriteKind kind_;
};

class Enemies : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    StartLevel(1);
    // The tests place every ship themselves.
    for (TSprite* s : SpritesOf(TSpriteKind::EnemyShip)) s->Free();
    play().EnemyShips = {};
    ship().ShipCount = 0;
    ship().ScrollX = 0;
  }

  // A ship of `kind` in `slot`, entered in the slot and counted as the
  // spawner does.
  TEnemyShip* Ship(int32_t kind, float x, float y, int32_t slot = 0) {
    TEnemyShip* s = form->TideSprite1.Make<TEnemyShip>(play(), x, y, kind, slot);
    // The ship is entered in its slot and counted, as the spawner does, so tests can check that
    // both are released when it sinks.
    play().EnemyShips[size_t(slot)] = {s, true};
    ++ship().ShipCount;
    return s;
  }
  TSprite* StandIn(TSpriteKind kind) { return form->TideSprite1.Make<TStandIn>(play(), kind); }

  template <class T>
  std::vector<T*> All(TSpriteKind kind) const {
    std::vector<T*> out;
    // Only live sprites are kept. The static_cast relies on every sprite of this kind being a T.
    for (TSprite* s : SpritesOf(kind))
      if (!s->Deaded) out.push_back(static_cast<T*>(s));
    return out;
  }
  // Puts `s` so that its right edge lines up with the player's.
  void LineUp(TSprite* s) { s->SetX(ship().X + float(ship().Width - s->Width)); }
};

}  // namespace

TEST_F(Enemies, EachKindTakesItsHitsAndDropsItsChestWithTheSinkingHitOnly) {
  struct Case {
    int32_t Kind;
    const char* Image;
    int32_t Health, Reward, FanIndex;
    int32_t PlainHits, HeavyHits;
  };
  // The hit counts fit 10 damage a plain hit and 20 a weapon-2 hit. For example, 70 health takes 7
  // plain or 4 heavy hits.
  const Case cases[] = {
      {1, "enemyship1", 30, 100, 1, 3, 2},
      {2, "enemyship2", 50, 150, 1, 5, 3},
      {3, "enemyship3", 70, 200, 0, 7, 4},
      {4, "boat", 10, 20, 0, 1, 1},
  };
  for (const Case& c : cases) {
    for (const int32_t weapon : {-1, 0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.Kind << ", weapon " << weapon);
      play().Weapon = weapon;
      TEnemyShip* s = Ship(c.Kind, 200, 100);
      EXPECT_EQ(s->Name, c.Image);
      EXPECT_EQ(s->Health, c.Health);
      EXPECT_EQ(s->Reward, c.Reward);
      EXPECT_EQ(s->FanIndex, c.FanIndex);
      // Speed is drawn from [0.1 + 1/3, 0.39 + 1/3].
      EXPECT_GE(s->Speed, 0.1 + 1.0 / 3.0);
      EXPECT_LE(s->Speed, 0.29 + 0.1 + 1.0 / 3.0 + 1e-9);
      TSprite* bullet = StandIn(TSpriteKind::PlayerPula);
      const int32_t expected = weapon == 2 ? c.HeavyHits : c.PlainHits;
      int32_t hits = 0;
      // The cap of 20 ends the loop if a ship never sinks.
      while (!s->Deaded && hits < 20) {
        EXPECT_TRUE(All<TSunduk>(TSpriteKind::Sunduk).empty()) << "a chest before the sinking hit";
        s->DoCollision(bullet, 5, 5);
        ++hits;
      }
      EXPECT_EQ(hits, expected);
      const auto chests = All<TSunduk>(TSpriteKind::Sunduk);
      ASSERT_EQ(chests.size(), 1u);
      EXPECT_EQ(chests[0]->Value, c.Reward);
      // The slot, the count and the wake are released with the ship.
      EXPECT_EQ(play().EnemyShips[0].Ship, nullptr);
      EXPECT_FALSE(play().EnemyShips[0].Alive);
      EXPECT_EQ(ship().ShipCount, 0);
      EXPECT_TRUE(s->Wake->Deaded);
      for (TSunduk* chest : chests) chest->Dead();
      bullet->Dead();
      // The chest, the bullet and the engine's dead sprites are cleared so that the next pass
      // starts empty.
      form->TideSprite1.Dead();
    }
  }
}

TEST_F(Enemies, TheChestLiesCentredOnTheShipAndPaysItsRewardEvenToAnInvulnerableShip) {
  TEnemyShip* s = Ship(2, 200, 100);
  TSprite* bullet = StandIn(TSpriteKind::PlayerPula);
  for (int i = 0; i < 5; ++i) s->DoCollision(bullet, 0, 0);
  const auto chests = All<TSunduk>(TSpriteKind::Sunduk);
  ASSERT_EQ(chests.size(), 1u);
  TSunduk& chest = *chests[0];
  // "enemyship2" is 106 x 130, "sunduk" 40 x 32.
  EXPECT_EQ(s->Width, 106);
  EXPECT_EQ(chest.Width, 40);
  // The chest is centred on the ship: 200 + 106/2 − 40/2 = 233, and 100 + 130/2 − 32/2 = 149.
  EXPECT_FLOAT_EQ(chest.X, 200 + 53 - 20);
  EXPECT_FLOAT_EQ(chest.Y, 100 + 65 - 16);
  EXPECT_EQ(chest.Z, 130);
  EXPECT_TRUE(chest.Collisioned);

  play().Invulnerable = true;
  form->Score = 7;
  chest.DoCollision(&ship(), 0, 0);
  // The ship's reward of 150 is paid, 7 + 150 = 157, even while invulnerable.
  EXPECT_EQ(form->Score, 157);
  EXPECT_TRUE(chest.Deaded);
}

TEST_F(Enemies, AChestFloatsDownAndIsLostAboveTheTopOrOnLand) {
  TSunduk* chest = form->TideSprite1.Make<TSunduk>(play(), 100.0f, 10.0f, 20);
  chest->DoMove(1);
  // A chest sinks 0.4 a tick.
  EXPECT_FLOAT_EQ(chest->Y, 10.4f);
  EXPECT_FALSE(chest->Deaded);
  TSunduk* high = form->TideSprite1.Make<TSunduk>(play(), 100.0f, -30.0f, 20);
  high->DoMove(1);
  // Starting at Y -30, one move puts the chest past the top, and it is lost.
  EXPECT_TRUE(high->Deaded);
  for (TSpriteKind land : {TSpriteKind::FortBack, TSpriteKind::IslandBack, TSpriteKind::LastWall}) {
    TSunduk* c = form->TideSprite1.Make<TSunduk>(play(), 100.0f, 100.0f, 20);
    c->DoCollision(StandIn(land), 0, 0);
    EXPECT_TRUE(c->Deaded);
  }
  form->Score = 0;
  TSunduk* c = form->TideSprite1.Make<TSunduk>(play(), 100.0f, 100.0f, 20);
  c->DoCollision(StandIn(TSpriteKind::Bomb), 0, 0);
  EXPECT_FALSE(c->Deaded);
  EXPECT_EQ(form->Score, 0);
}

TEST_F(Enemies, CollisionsByTheOtherSpritesClass) {
  struct Case {
    TSpriteKind Other;
    int32_t HealthLeft;  // 0: sunk
    bool Chest;
  };
  const Case cases[] = {
      {TSpriteKind::EnemyShip, 0, false},   {TSpriteKind::Bomb, 60, false},  {TSpriteKind::Ostrov, 0, false},
      {TSpriteKind::IslandRound, 0, false}, {TSpriteKind::FortRound, 0, false}, {TSpriteKind::Player, 0, true},
      {TSpriteKind::FortPula, 70, false},   {TSpriteKind::Priz, 70, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Other));
    TEnemyShip* s = Ship(3, 200, 100);
    TSprite* other = c.Other == TSpriteKind::Player ? &ship() : StandIn(c.Other);
    s->DoCollision(other, 0, 0);
    if (c.HealthLeft == 0) {
      EXPECT_TRUE(s->Deaded);
      EXPECT_FALSE(play().EnemyShips[0].Alive);
    } else {
      EXPECT_FALSE(s->Deaded);
      EXPECT_EQ(s->Health, c.HealthLeft);
    }
    EXPECT_EQ(All<TSunduk>(TSpriteKind::Sunduk).size(), c.Chest ? 1u : 0u);
    for (TSunduk* chest : All<TSunduk>(TSpriteKind::Sunduk)) chest->Dead();
    if (!s->Deaded) {
      // A survivor is sunk so that its slot and count are released before the next case.
      s->Hurt(1000);
    }
    // The player's ship is shared by all cases and is never killed.
    if (other != &ship()) other->Dead();
    form->TideSprite1.Dead();
  }
}

TEST_F(Enemies, RammingWhileInvulnerableLeavesBothShipsAlone) {
  TEnemyShip* s = Ship(1, 200, 100);
  play().Invulnerable = true;
  s->DoCollision(&ship(), 0, 0);
  EXPECT_FALSE(s->Deaded);
  // While invulnerable, the ram does no damage on either side: health stays at 30.
  EXPECT_EQ(s->Health, 30);
  EXPECT_TRUE(All<TSunduk>(TSpriteKind::Sunduk).empty());
}

TEST_F(Enemies, TwoEnemyShipsThatTouchBothSinkAndFreeTheirSlots) {
  TEnemyShip* a = Ship(3, 200, 100, 0);
  TEnemyShip* b = Ship(2, 220, 150, 1);
  // The two ships at (200, 100) and (220, 150) overlap, so one engine collision pass sinks both.
  form->TideSprite1.Collision();
  EXPECT_TRUE(a->Deaded);
  EXPECT_TRUE(b->Deaded);
  EXPECT_EQ(ship().ShipCount, 0);
  EXPECT_FALSE(play().EnemyShips[0].Alive);
  EXPECT_FALSE(play().EnemyShips[1].Alive);
}

TEST_F(Enemies, AShipThatLeavesTheBottomSinksSilentlyAndFreesItsSlotOnce) {
  // Starting at 599.9, the first move carries the ship past 600, which ends it without a chest.
  TEnemyShip* s = Ship(1, 200, 599.9f);
  const float startY = s->Y;
  s->DoMove(1);
  EXPECT_GT(s->Y, startY);
  EXPECT_TRUE(s->Deaded);
  EXPECT_TRUE(s->Wake->Deaded);
  EXPECT_EQ(play().EnemyShips[0].Ship, nullptr);
  EXPECT_FALSE(play().EnemyShips[0].Alive);
  EXPECT_EQ(ship().ShipCount, 0);
  EXPECT_TRUE(All<TSunduk>(TSpriteKind::Sunduk).empty());
  // A ship shot down in the collision pass still gets its move that tick;
  // passing the bottom then must not count it out a second time.
  TEnemyShip* t = Ship(4, 200, 600.0f);
  t->DoCollision(StandIn(TSpriteKind::PlayerPula), 0, 0);
  ASSERT_TRUE(t->Deaded);
  ASSERT_EQ(ship().ShipCount, 0);
  const size_t balls = SpritesOf(TSpriteKind::FortPula).size();
  t->DoMove(1);
  // Neither the late move nor a second Hurt counts the ship out again or fires a ball.
  t->Hurt(200);
  EXPECT_EQ(ship().ShipCount, 0);
  EXPECT_EQ(SpritesOf(TSpriteKind::FortPula).size(), balls);
}

TEST_F(Enemies, TheWakeFollowsBehindTheSternAndCyclesItsFoam) {
  TEnemyShip* s = Ship(1, 200, 100);
  TEnemyShleif* wake = s->Wake;
  EXPECT_EQ(wake->Name, "enemyshleif");
  EXPECT_FLOAT_EQ(wake->Angle, 180);
  EXPECT_EQ(wake->Alpha, 50);
  // The wake sits 16 to the right of the ship (66 − 50) and 40 above it, and keeps that offset
  // when the ship moves.
  EXPECT_FLOAT_EQ(wake->X, 200 + 66 - 50);
  EXPECT_FLOAT_EQ(wake->Y, 100 - 40);
  s->DoMove(1);
  EXPECT_FLOAT_EQ(wake->X, s->X + 66 - 50);
  EXPECT_FLOAT_EQ(wake->Y, s->Y - 40);
  std::vector<int32_t> patterns;
  for (int i = 0; i < 61; ++i) {
    wake->DoMove(1);
    if (i % 20 == 0) patterns.push_back(wake->PatternIndex);
  }
  // Sampled at moves 1, 21, 41 and 61: three foam patterns of 20 ticks each, cycling.
  EXPECT_EQ(patterns, (std::vector<int32_t>{1, 2, 0, 1}));
}

TEST_F(Enemies, TheBrigAndTheManOfWarAlternateTheirTwoGuns) {
  struct Shot {
    float BallX, BallY;
    double Direction;
    float FlashX, FlashY, FlashAngle;
  };
  struct Case {
    int32_t Kind;
    Shot Right, Left;
  };
  // Offsets are from the ship's corner at (200, 100). Both kinds shoot from the right gun first
  // and alternate after that.
  const Case cases[] = {
      {1, {82, 112, -85, 79, 110, 150}, {32, 112, -100, 25, 110, -150}},
      {3, {65, 138, -87, 65, 138, 180}, {27, 138, -93, 27, 138, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    TEnemyShip* s = Ship(c.Kind, 200, 100);
    for (const Shot* expected : {&c.Right, &c.Left, &c.Right}) {
      const bool wasAlt = s->AltGun;
      s->Fire();
      EXPECT_NE(s->AltGun, wasAlt);
      const auto balls = All<TFortPula>(TSpriteKind::FortPula);
      const auto flashes = All<TEnemyShipFire>(TSpriteKind::EnemyShipFire);
      ASSERT_EQ(balls.size(), 1u);
      ASSERT_EQ(flashes.size(), 1u);
      EXPECT_FLOAT_EQ(balls[0]->X, 200 + expected->BallX);
      EXPECT_FLOAT_EQ(balls[0]->Y, 100 + expected->BallY);
      EXPECT_EQ(balls[0]->Direction, expected->Direction);
      EXPECT_EQ(balls[0]->Speed, 2.0);
      EXPECT_FLOAT_EQ(flashes[0]->X, 200 + expected->FlashX);
      EXPECT_FLOAT_EQ(flashes[0]->Y, 100 + expected->FlashY);
      EXPECT_FLOAT_EQ(flashes[0]->Angle, expected->FlashAngle);
      EXPECT_EQ(flashes[0]->DriftY, s->Speed);
      // Side records which gun fired: AltGun as it was before the shot.
      EXPECT_EQ(flashes[0]->Side, wasAlt);
      balls[0]->Dead();
      flashes[0]->Dead();
      form->TideSprite1.Dead();
    }
    s->Hurt(1000);
    form->TideSprite1.Dead();
  }
}

TEST_F(Enemies, TheFrigateSweepsItsFanBackAndForth) {
  TEnemyShip* s = Ship(2, 200, 100);
  std::vector<int32_t> order, flashIndex;
  std::vector<double> directions;
  for (int i = 0; i < 8; ++i) {
    order.push_back(s->FanIndex);
    s->Fire();
    const auto balls = All<TFortPula>(TSpriteKind::FortPula);
    const auto flashes = All<TEnemyShipFire>(TSpriteKind::EnemyShipFire);
    ASSERT_EQ(balls.size(), 1u);
    ASSERT_EQ(flashes.size(), 1u);
    directions.push_back(balls[0]->Direction);
    flashIndex.push_back(flashes[0]->Index);
    balls[0]->Dead();
    flashes[0]->Dead();
    form->TideSprite1.Dead();
  }
  // FanIndex sweeps 1, 2, 3, 4 and back without repeating the ends.
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4, 3, 2, 1, 2}));
  EXPECT_EQ(flashIndex, order);
  // Each step of the fan turns the shot by 15, but the fan skips -90: it gives -60, -75, -105 and
  // -120. The flash's Index matches the fan position.
  EXPECT_EQ(directions, (std::vector<double>{-60, -75, -105, -120, -105, -75, -60, -75}));
}

TEST_F(Enemies, OnlyArmedShipsLinedUpWithThePlayerFireAndOnlyAfterTheirReload) {
  struct Case {
    int32_t Kind;
    int32_t FireAfter;  // 0: never
  };
  for (const Case c : {Case{1, 150}, Case{2, 100}, Case{3, 90}, Case{4, 0}}) {
    SCOPED_TRACE(c.Kind);
    TEnemyShip* s = Ship(c.Kind, 0, 100);
    LineUp(s);
    s->Speed = 0;
    // Kind 2 weaves and kind 3 steers a little; both stay lined up.
    int32_t firstShot = 0;
    // The loop stops at the first tick that puts a ball in the engine.
    for (int32_t tick = 1; tick <= 600 && firstShot == 0; ++tick) {
      s->DoMove(1);
      if (!All<TFortPula>(TSpriteKind::FortPula).empty()) firstShot = tick;
    }
    if (c.FireAfter == 0) {
      EXPECT_EQ(firstShot, 0);
    } else {
      // Ticks counts from 0 and must be above the reload.
      EXPECT_GT(firstShot, c.FireAfter + 1);
      // Firing resets Ticks, and the move that fired leaves it at 1.
      EXPECT_EQ(s->Ticks, 1);
    }
    for (TSprite* b : SpritesOf(TSpriteKind::FortPula)) b->Dead();
    for (TSprite* f : SpritesOf(TSpriteKind::EnemyShipFire)) f->Dead();
    s->Hurt(1000);
    form->TideSprite1.Dead();
  }
  // Far from the player's column nobody fires.
  TEnemyShip* s = Ship(1, 0, 100);
  // 150 pixels to the right of the lined-up spot, the brig never fires, while its Ticks keep
  // counting up to 600.
  s->SetX(ship().X + float(ship().Width - s->Width) + 150);
  s->Speed = 0;
  for (int i = 0; i < 600; ++i) s->DoMove(1);
  EXPECT_TRUE(SpritesOf(TSpriteKind::FortPula).empty());
  EXPECT_EQ(s->Ticks, 600);
}

TEST_F(Enemies, TheFrigateWeavesFifteenPixelsEachWayOnlyWhileLinedUp) {
  TEnemyShip* s = Ship(2, 0, 100);
  LineUp(s);
  s->Speed = 0;
  // -100000 keeps Ticks below every reload for the whole run.
  s->Ticks = -100000;  // no shots to get in the way
  const float x0 = s->X;
  float lo = x0, hi = x0;
  for (int i = 0; i < 700; ++i) {
    s->DoMove(1);
    lo = std::min(lo, s->X);
    hi = std::max(hi, s->X);
  }
  // Over 700 ticks the frigate swings about 15 pixels either side of where it started.
  EXPECT_NEAR(hi - x0, 15.0f, 0.15f);
  EXPECT_NEAR(x0 - lo, 15.0f, 0.15f);

  TEnemyShip* far = Ship(2, 0, 100, 1);
  far->SetX(ship().X + 300);
  far->Ticks = -100000;
  const float farX = far->X;
  for (int i = 0; i < 50; ++i) far->DoMove(1);
  // A frigate 300 pixels off the player's column does not weave at all.
  EXPECT_FLOAT_EQ(far->X, farX);
}

TEST_F(Enemies, TheManOfWarSteersTowardsThePlayersCentre) {
  const float playerCentre = ship().X + float(ship().Width / 2);
  struct Case {
    float CentreOffset;  // ship's centre minus the player's
    float Step;
  };
  // The man-of-war steps 0.1 towards the player's centre. When already centred it steps -0.1.
  for (const Case c : {Case{-200, 0.1f}, Case{200, -0.1f}, Case{0, -0.1f}}) {
    SCOPED_TRACE(c.CentreOffset);
    TEnemyShip* s = Ship(3, 0, 100);
    s->SetX(playerCentre + c.CentreOffset - float(s->Width / 2));
    s->Ticks = -100000;
    const float x0 = s->X;
    s->DoMove(1);
    EXPECT_FLOAT_EQ(s->X, float(x0 + double(c.Step)));
    s->Hurt(1000);
    form->TideSprite1.Dead();
  }
  // Kinds 1 and 4 sail straight down, the world's sideways scroll aside.
  ship().ScrollX = 1.5;
  for (int32_t kind : {1, 4}) {
    TEnemyShip* s = Ship(kind, 100, 100);
    s->Ticks = -100000;
    const double speed = s->Speed;
    s->DoMove(1);
    // Kinds 1 and 4 move only by ScrollX sideways (100 + 1.5) and by their own Speed downwards.
    EXPECT_FLOAT_EQ(s->X, 101.5f);
    EXPECT_FLOAT_EQ(s->Y, float(100 + speed));
    s->Hurt(1000);
    form->TideSprite1.Dead();
  }
}

TEST_F(Enemies, AMuzzleFlashDriftsWithItsShipAndFadesOutInFiftyTicks) {
  TEnemyShipFire* flash = form->TideSprite1.Make<TEnemyShipFire>(play(), 100.0f, 100.0f, 150.0f, 0.5, false, 0);
  EXPECT_EQ(flash->Name, "shootfire1");
  EXPECT_EQ(flash->Z, 120);
  int32_t ticks = 0;
  while (!flash->Deaded && ticks < 100) {
    flash->DoMove(1);
    ++ticks;
    if (ticks == 10) { EXPECT_EQ(flash->PatternIndex, 1); }
    // Patterns advance every 10 ticks, so tick 49 still shows pattern 4.
    if (ticks == 49) { EXPECT_EQ(flash->PatternIndex, 4); }
  }
  EXPECT_EQ(ticks, 50);
  // The flash drifts by its DriftY of 0.5 a tick: 100 + 50 × 0.5 = 125 after 50 ticks.
  EXPECT_FLOAT_EQ(flash->Y, 125.0f);
}

TEST_F(Enemies, BirdsFlyUpFlappingAndLeaveTheCountAtTheTop) {
  TPtitsa* bird = form->TideSprite1.Make<TPtitsa>(play(), 100.0f, -99.0f);
  EXPECT_EQ(bird->Z, 300);
  EXPECT_FALSE(bird->Collisioned);
  play().BirdCount = 2;
  bird->DoMove(1);
  // A bird rises 0.5 a tick.
  EXPECT_FLOAT_EQ(bird->Y, -99.5f);
  EXPECT_FALSE(bird->Deaded);
  bird->DoMove(1);
  bird->DoMove(1);
  // The third move takes the bird to -100.5 and ends it, lowering BirdCount from 2 to 1. A later
  // move on the dead bird leaves the count alone.
  EXPECT_TRUE(bird->Deaded);
  EXPECT_EQ(play().BirdCount, 1);
  bird->DoMove(1);
  EXPECT_EQ(play().BirdCount, 1) << "a bird counts out once";

  TPtitsa* flapper = form->TideSprite1.Make<TPtitsa>(play(), 100.0f, 500.0f);
  std::vector<int32_t> patterns;
  for (int i = 1; i <= 120; ++i) {
    flapper->DoMove(1);
    if (i % 20 == 0) patterns.push_back(flapper->PatternIndex);
  }
  // Sampled every 20 ticks: five flap patterns of 20 ticks each, cycling.
  EXPECT_EQ(patterns, (std::vector<int32_t>{1, 2, 3, 4, 0, 1}));
}

TEST_F(Enemies, AFishFadesWithoutWrappingAndTheLastOfASchoolClearsFishActive) {
  std::vector<TFish*> school;
  for (int i = 0; i < 3; ++i) {
    school.push_back(form->TideSprite1.Make<TFish>(play()));
    ++ship().FishCount;
    // The test counts the fish itself and sets FishActive, as a spawner would.
    ship().FishActive = true;
  }
  for (TFish* fish : school) {
    EXPECT_FALSE(fish->Collisioned);
    EXPECT_EQ(fish->Z, 80);
    EXPECT_GE(fish->Alpha, 100);
    EXPECT_LE(fish->Alpha, 219);
    EXPECT_GE(fish->Lifetime, 100);
    EXPECT_LE(fish->Lifetime, 199);
    EXPECT_GE(fish->ScaleX, 0.2f);
    EXPECT_LE(fish->ScaleX, 0.4f + 1e-6f);
    EXPECT_LE(fish->Rise, 0.7 + 1e-9);
  }
  school[0]->Lifetime = 10;
  school[1]->Lifetime = 150;
  school[1]->SetAlpha(100);
  // The three fish end at ticks 10, 150 and 200. The second one's alpha starts at 100 so that it
  // runs out before its lifetime does.
  school[2]->Lifetime = 200;
  const float y0 = school[2]->Y;
  for (int tick = 1; tick <= 200; ++tick) {
    for (TFish* fish : school)
      if (!fish->Deaded) fish->DoMove(1);
    if (tick == 10) {
      EXPECT_TRUE(school[0]->Deaded);
      EXPECT_EQ(ship().FishCount, 2);
      EXPECT_TRUE(ship().FishActive);
    }
    // Once alpha falls to 0 it stays at 0 for the rest of the lifetime, rather than going below 0
    // and coming back.
    if (tick == 140) { EXPECT_EQ(school[1]->Alpha, 0) << "stays faded, never wraps round"; }
    if (tick == 150) { EXPECT_TRUE(school[1]->Deaded); }
  }
  EXPECT_TRUE(school[2]->Deaded);
  EXPECT_EQ(ship().FishCount, 0);
  // Each fish that ends lowers FishCount by one, and the last one also clears FishActive.
  EXPECT_FALSE(ship().FishActive);
  // The fish rises by its Rise every tick, 200 times.
  EXPECT_NEAR(school[2]->Y, y0 - 200 * school[2]->Rise, 0.05);
}

TEST_F(Enemies, DumpsItsFieldsByTheirNames) {
  // Only the field names are recorded, whatever the value's type. Object and list markers add
  // nothing to Keys.
  struct Sink : TFieldSink {
    std::vector<std::string> Keys;
    void Field(const char* k, int32_t) override { Keys.push_back(k); }
    void Field(const char* k, double) override { Keys.push_back(k); }
    void Field(const char* k, bool) override { Keys.push_back(k); }
    void Field(const char* k, const std::string&) override { Keys.push_back(k); }
    void Field(const char* k, const TSprite*) override { Keys.push_back(k); }
    void BeginObject(const char*) override {}
    void EndObject() override {}
    void BeginList(const char*) override {}
    void EndList() override {}
  };
  Sink sink;
  Ship(2, 100, 100)->DumpFields(sink);
  // The names must come in exactly this order.
  EXPECT_EQ(sink.Keys, (std::vector<std::string>{"Reward", "AltGun", "Health", "Kind", "Ticks", "FanIndex",
                                                 "FanStep", "SideStep", "SideTotal", "SideRange", "Speed", "Slot",
                                                 "Wake"}));
}
