// The player ship and its companions: damage and lives, steering, the guns
// and their reload, bullets, the health bar, the prize indicators and the
// level script.
#include <cmath>
#include <numbers>

#include "engine/graphics/image_list_item.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/messages.h"
#include "game/screen_id.h"
#include "play_fixture.h"

namespace {

// A sprite of any play class, for handlers that only look at the kind; it
// can hurt the ship when it touches it.
class FakeSprite : public TGameSprite {
 public:
  // The 20 by 20 box sits at the given point. Collisioned is switched on only for a positive
  // damage. The bullet cases call DoCollision by hand and pass no damage, so their targets never
  // collide by themselves.
  FakeSprite(TTideSprite* engine, TPlay& play, TSpriteKind kind, float x, float y, int32_t damage = 0)
      : TGameSprite(engine, play), kind_(kind), damage_(damage) {
    SetWidth(20);
    SetHeight(20);
    SetX(x);
    SetY(y);
    Collisioned = damage > 0;
  }
  TSpriteKind Kind() const override { return kind_; }
  // The contact point arguments are ignored. Only a Player kind takes damage, so touching any
  // other sprite does nothing.
  void DoCollision(TSprite* Other, int32_t, int32_t) override {
    if (Is(Other, TSpriteKind::Player)) Play.Player->TakeDamage(damage_);
  }

 private:
  TSpriteKind kind_;
  int32_t damage_;
};

// Converts degrees to radians so the expected positions can use std::sin and std::cos; Rad(180) is
// pi.
double Rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

// Each test starts on a fresh level 1. Tests that need another level call StartLevel again.
class PlayerTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    StartLevel(1);
  }
  // The health bar's tile width tracks health times 1.38, rounded: 90 gives 124, 100 gives 138.
  int32_t BarWidth() { return play().Blood->Image->TileWidth; }
  // Runs the ship's own move n times, without the rest of the play.
  void Moves(int n) {
    // Each call is one tick of the ship alone with a step of 1.0f. Other sprites, collisions and
    // drawing do not run, so the counts in the tests are counts of ship moves.
    for (int i = 0; i < n; ++i) ship().DoMove(1.0f);
  }
  // The slot's sprite can be null after its indicator is removed.
  TSprite* Indicator(int i) { return play().Indicators[size_t(i)].Sprite; }
};

TEST_F(PlayerTest, DamageBelowHealthHurtsAndDamageEqualToHealthCostsALife) {
  struct Case {
    int32_t health, damage;
    int32_t health_after, lives_after, bar_after;
    bool life_lost;
  };
  // A lost life refills health to 100, yet the bar reads 127, not 138. The next test pins that
  // case.
  const Case cases[] = {
      {100, 10, 90, 3, 124, false},
      {100, 99, 1, 3, 1, false},
      {30, 30, 100, 2, 127, true},   // exactly the health left: a life
      {30, 100, 100, 2, 127, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // A lost-life case leaves Lives at 2 and Invulnerable set, so both are reset before every
    // case.
    form->Lives = 3;
    play().Invulnerable = false;
    ship().Health = c.health;
    ship().SetX(300);
    ship().SetY(400);
    // Offset 10 and BlinkTicks 40 are markers. A lost life moves the ship from (300, 400) to (250,
    // 380). Offset drops by the same 50 (10 becomes -40), and the blink counter restarts at 1.
    ship().Offset = 10;
    ship().BlinkTicks = 40;
    ship().TakeDamage(c.damage);
    EXPECT_EQ(ship().Health, c.health_after);
    EXPECT_EQ(form->Lives, c.lives_after);
    EXPECT_EQ(BarWidth(), c.bar_after);
    EXPECT_EQ(play().Invulnerable, c.life_lost);
    if (c.life_lost) {
      EXPECT_FLOAT_EQ(ship().X, 250);
      EXPECT_FLOAT_EQ(ship().Y, 380);
      EXPECT_DOUBLE_EQ(ship().Offset, 10 - 50);  // the world keeps its place
      EXPECT_EQ(ship().BlinkTicks, 1);
    } else {
      EXPECT_FLOAT_EQ(ship().X, 300);
      EXPECT_EQ(ship().BlinkTicks, 40);
    }
  }
  // Every case starts with 3 lives and loses at most one, so the game never leaves the Play
  // screen.
  EXPECT_EQ(form->CurrentScreen, TScreenId::Play);
}

TEST_F(PlayerTest, AfterALostLifeTheBarShows127UntilHealthChangesAgain) {
  ship().TakeDamage(100);
  EXPECT_EQ(ship().Health, 100);
  EXPECT_EQ(BarWidth(), 127);
  ship().TakeDamage(10);
  EXPECT_EQ(BarWidth(), 124);  // 90 * 1.38 = 124.2
  ship().Heal(5);
  EXPECT_EQ(BarWidth(), 131);  // 95 * 1.38 = 131.1
  // Heal caps health at 100: 95 + 50 would be 145, and the bar shows the full 138.
  ship().Heal(50);
  EXPECT_EQ(ship().Health, 100);
  EXPECT_EQ(BarWidth(), 138);
  // Halves round to even: 25 * 1.38 = 34.5.
  ship().Health = 35;
  ship().TakeDamage(10);
  EXPECT_EQ(BarWidth(), 34);
}

TEST_F(PlayerTest, ANewLevelsBarStartsFullWhateverTheLastLevelLeft) {
  // 100 - 60 leaves 40, and 40 * 1.38 = 55.2 rounds to 55.
  ship().TakeDamage(60);
  ASSERT_EQ(BarWidth(), 55);
  // The next level builds a new bar on the same picture.
  StartLevel(2);
  EXPECT_EQ(ship().Health, 100);
  EXPECT_EQ(BarWidth(), 138);
  EXPECT_EQ(play().Blood->Width, 138);
}

TEST_F(PlayerTest, LosingTheLastLifeInACollisionEntersGameOverAndTheTickGoesOn) {
  form->Lives = 1;
  ship().Health = 10;
  // The rock deals 30 damage against the ship's 10 health and last life. It sits next to the ship
  // so the tick's collision pass brings them together.
  auto* rock = form->TideSprite1.Make<FakeSprite>(play(), TSpriteKind::Bomb, ship().X + 40, ship().Y + 50, 30);
  ASSERT_NE(rock, nullptr);
  // The Y is recorded before the tick to show the move pass changed it afterwards.
  const float shipY = ship().Y;
  Tick();
  EXPECT_EQ(form->CurrentScreen, TScreenId::GameOver);
  EXPECT_EQ(form->Lives, 0);
  EXPECT_TRUE(form->NameEntryActive);
  // The move pass still ran after the collision: the ship drifted down from
  // where the lost life put it.
  EXPECT_NE(ship().Y, shipY);
  // A lost life puts the ship at Y 380, as the first test shows. A larger Y means it drifted down
  // after that.
  EXPECT_GT(ship().Y, 380.0f);
}

TEST_F(PlayerTest, AHitGlowsRedInThreePulsesCountedByTheMoveNotTheDrawing) {
  RecordingDevice& device = *window.LastDevice;
  form->TideScreen1.BeginScene();
  // Each draw gives one quad, or two while the ship glows (the ship plus a red overlay). Two draws
  // therefore give 4 quads only when glowing.
  const auto glowing = [&] {
    device.Quads.clear();
    ship().Draw();
    ship().Draw();  // drawing twice changes nothing
    return device.Quads.size() == 4;
  };
  EXPECT_FALSE(glowing());
  ship().TakeDamage(10);
  EXPECT_EQ(ship().HitFlashTicks, 36);
  std::string pulses;
  for (int t = 0; t < 40; ++t) {
    ship().DoMove(1.0f);
    pulses += glowing() ? '#' : '.';
  }
  // Each move counts HitFlashTicks down from 36. The ship glows while the counter reads 35 to 30,
  // 23 to 18 and 11 to 6, which gives three pulses of six moves. The last four moves start at 0
  // and stay dark.
  EXPECT_EQ(pulses, "######......######......######..........");
  EXPECT_EQ(ship().HitFlashTicks, 0);
  // The glow is the ship's picture added over it in red; the ship's own
  // drawing settings are untouched.
  ship().HitFlashTicks = 35;
  ASSERT_TRUE(glowing());
  // Quad 0 is the ship and quad 1 its overlay. The overlay uses the same texture, added on with
  // SrcAlpha and One.
  const RecordingDevice::Quad& glow = device.Quads[1];
  EXPECT_EQ(glow.Texture, device.Quads[0].Texture);
  EXPECT_EQ(glow.Src, platform::BlendFactor::SrcAlpha);
  EXPECT_EQ(glow.Dst, platform::BlendFactor::One);
  const uint32_t c = glow.Vertices[0].Color;
  // The vertex colour packs red into bits 16 to 23 and green into bits 8 to 15.
  EXPECT_GT((c >> 16) & 0xFF, 2 * ((c >> 8) & 0xFF));  // red above green
  EXPECT_EQ(ship().DrawMode, 0);
  EXPECT_EQ(ship().Color1, 0xFFFFFFFFu);
  // A lost life glows as well, under the blinking.
  ship().TakeDamage(100);
  EXPECT_EQ(ship().HitFlashTicks, 36);
  form->TideScreen1.EndScene();
}

TEST_F(PlayerTest, AHitAndALostLifeEachHaveTheirOwnSound) {
  // A second play with a listening shell records sounds by name. The player made in it leaves the
  // fixture's ship untouched.
  TListeningShell shell(*form);
  TPlay listening(*form, shell, play().Devices, form->RandomGen);
  TPlayer* other = form->TideSprite1.Make<TPlayer>(listening, 250.0f, 400.0f);
  form->SoundOn = true;
  form->Lives = 3;
  other->TakeDamage(10);
  // After the first hit health is 90, so this damage equals what is left and costs a life.
  other->TakeDamage(90);  // exactly the health left: a life
  EXPECT_EQ(shell.Heard, (std::vector<std::string>{"hit", "lifelost"}));
  form->SoundOn = false;
  other->TakeDamage(10);
  // With sound off, the third hit adds nothing to the two heard before.
  EXPECT_EQ(shell.Heard.size(), 2u);
}

TEST_F(PlayerTest, SteeringScrollsTheWorldUpTo160ThenMovesTheShip) {
  struct Case {
    double offset;
    bool right;
    bool ship_moves;
  };
  // The rule is checked on Offset before the step, in both directions. The ship moves when Offset
  // is above 160 or at most -160; otherwise the world scrolls. Offset always changes by 0.5, and
  // ScrollX is minus the step when the world scrolls or 0 when the ship moves.
  const Case cases[] = {
      {0, true, false},      {160, true, false},  // > 160 moves the ship
      {160.5, true, true},   {-160, true, true},  // <= -160 moves it back
      {-159.5, true, false}, {0, false, false},
      {-160, false, true},   {160, false, false},
      {160.5, false, true},  {-159.5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << (c.right ? " right" : " left"));
    ship().Offset = c.offset;
    ship().SetX(200);
    ship().Tilt = 0;
    if (c.right)
      ship().TurnRight();
    else
      ship().TurnLeft();
    const double step = c.right ? 0.5 : -0.5;
    EXPECT_DOUBLE_EQ(ship().Offset, c.offset + step);
    EXPECT_FLOAT_EQ(ship().X, c.ship_moves ? float(200 + step) : 200.0f);
    EXPECT_DOUBLE_EQ(ship().ScrollX, c.ship_moves ? 0.0 : -step);
    EXPECT_NEAR(ship().Tilt, c.right ? 0.1 : -0.1, 1e-12);
  }
}

// At 160 the first turn still scrolls, since 160 is not above 160, and leaves Offset at 160.5. The
// second turn moves the ship.
TEST_F(PlayerTest, OneMoreTurnAt160ScrollsAndTheNextMovesTheShip) {
  ship().Offset = 160;
  const float x = ship().X;
  ship().TurnRight();
  EXPECT_FLOAT_EQ(ship().X, x);
  ship().TurnRight();
  EXPECT_FLOAT_EQ(ship().X, x + 0.5f);
  EXPECT_DOUBLE_EQ(ship().Offset, 161);
}

TEST_F(PlayerTest, TiltIsBoundedEasesBackAndBecomesTheAngle) {
  // 200 turns of 0.1 would reach 20 without a bound; tilt stays near 7.
  for (int i = 0; i < 200; ++i) ship().TurnRight();
  EXPECT_GT(ship().Tilt, 6.99);
  EXPECT_LT(ship().Tilt, 7.11);
  Moves(1);
  EXPECT_FLOAT_EQ(ship().Angle, float(ship().Tilt));
  // Tilt eases back toward 0 over the moves, ending within 0.05 after 400.
  Moves(400);
  EXPECT_LE(std::fabs(ship().Tilt), 0.05 + 1e-9);
}

TEST_F(PlayerTest, BulletsVeerWithTheShipsTiltNow) {
  // Each move the bullet goes 2 pixels along the ship's tilt at that moment: X grows by 2
  // sin(tilt) and Y falls by 2 cos(tilt).
  auto* bullet = form->TideSprite1.Make<TPlayerPula>(play(), 200.0f, 300.0f, 1);
  ship().ScrollX = 0;
  ship().Tilt = 7;
  bullet->DoMove(1.0f);
  EXPECT_NEAR(bullet->X, 200 + 2 * std::sin(Rad(7)), 1e-4);
  EXPECT_NEAR(bullet->Y, 300 - 2 * std::cos(Rad(7)), 1e-4);
  // The ship straightens: so does the bullet.
  ship().Tilt = 0;
  const float x = bullet->X, y = bullet->Y;
  bullet->DoMove(1.0f);
  EXPECT_FLOAT_EQ(bullet->X, x);
  EXPECT_FLOAT_EQ(bullet->Y, y - 2);
  // It follows the world's sideways shift and goes above Y -10.
  ship().ScrollX = -0.5;
  bullet->SetY(-9);
  bullet->DoMove(1.0f);
  EXPECT_FLOAT_EQ(bullet->X, x - 0.5f);
  EXPECT_TRUE(bullet->Deaded);
}

TEST_F(PlayerTest, BulletsStopAtHardTargetsAndTheFortressOnlyLow) {
  struct Case {
    TSpriteKind kind;
    float other_y;  // the bullet is at Y 300
    bool stops;
  };
  // Gates stop the bullet only when their Y is above 250, and the mega fort sides only above 100.
  // Each pair sits on either side of its limit.
  const Case cases[] = {
      {TSpriteKind::Bomb, 0, true},          {TSpriteKind::LeftWall, 0, true},
      {TSpriteKind::DownPushka, 0, true},    {TSpriteKind::FortHouse, 0, true},
      {TSpriteKind::EnemyShip, 0, true},     {TSpriteKind::IslandPushka, 0, true},
      {TSpriteKind::MegaFortGun, 0, true},   {TSpriteKind::MegaFortMiniGun, 0, true},
      {TSpriteKind::Ostrov, 0, false},       {TSpriteKind::FortBack, 0, false},
      {TSpriteKind::Fish, 0, false},         {TSpriteKind::Ptitsa, 0, false},
      {TSpriteKind::Sunduk, 0, false},       {TSpriteKind::Priz, 0, false},
      {TSpriteKind::Gates, 251, true},       {TSpriteKind::Gates, 250, false},
      {TSpriteKind::MegaFortLeftSide, 101, true},
      {TSpriteKind::MegaFortRightSide, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    auto* bullet = form->TideSprite1.Make<TPlayerPula>(play(), 200.0f, 300.0f, 1);
    auto* other = form->TideSprite1.Make<FakeSprite>(play(), c.kind, 200.0f, c.other_y);
    bullet->DoCollision(other, 0, 0);
    EXPECT_EQ(bullet->Deaded, c.stops);
    // Each target is freed so targets do not pile up across cases.
    other->Free();
  }
}

// Holding Control fires whenever the reload allows.
TEST_F(PlayerTest, EachWeaponFiresAtItsOwnReload) {
  struct Case {
    int32_t weapon;
    int interval;
    int bullets_per_shot;
    const char* picture;
  };
  // Weapon -1 is the plain guns. Only weapon 1 reloads faster, and only weapon 0 fires two bullets
  // per shot.
  const Case cases[] = {
      {-1, 60, 1, "playerpula"},
      {0, 60, 2, "playerpula"},
      {1, 15, 1, "playerpula"},
      {2, 60, 1, "playerpula2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // Each case restarts the level, so the sprite counts and ShotTicks start clean.
    StartLevel(1);
    play().Weapon = c.weapon;
    play().Ammo = {100, 100, 100, 0, 0, 0};
    form->KeyHeld[platform::VK_CONTROL] = true;
    std::vector<int> shots;
    int before = CountOf(TSpriteKind::PlayerPula);
    Tick();
    const int first = CountOf(TSpriteKind::PlayerPula) - before;
    EXPECT_EQ(first, c.bullets_per_shot);
    EXPECT_EQ(CountOf(TSpriteKind::ShootFire), c.bullets_per_shot);
    for (TSprite* b : SpritesOf(TSpriteKind::PlayerPula)) EXPECT_EQ(b->Image->Name, c.picture);
    for (int t = 1; t <= 130; ++t) {
      Tick();
      // ShotTicks reads 1 at the end of a tick whose shot reset it, so t records the tick of each
      // shot.
      if (play().ShotTicks == 1) shots.push_back(t);
    }
    ASSERT_GE(shots.size(), 2u);
    EXPECT_EQ(shots[0], c.interval);
    EXPECT_EQ(shots[1], 2 * c.interval);
    if (c.weapon >= 0) {
      // One round goes to the first shot and one to each shot recorded after it.
      EXPECT_EQ(play().Ammo[size_t(c.weapon)], 100 - 1 - int(shots.size()));
    }
    form->KeyHeld[platform::VK_CONTROL] = false;
  }
}

TEST_F(PlayerTest, PlainShotsAlternateGunsAndLeaveFromTheHeeledGunPoint) {
  ship().SetX(200);
  // At 5 degrees the gun point leans by 150 sin(5°), about 13.07. The left gun fires from X+23 and
  // the right from X+Width-41, both at Y+18.
  ship().Angle = 5;
  play().ShotTicks = 60;
  play().LeftGun = true;
  ship().Fire();
  EXPECT_FALSE(play().LeftGun);
  EXPECT_EQ(play().ShotTicks, 0);
  auto bullets = SpritesOf(TSpriteKind::PlayerPula);
  ASSERT_EQ(bullets.size(), 1u);
  const double lean = 150 * std::sin(Rad(5));
  EXPECT_NEAR(bullets[0]->X, 200 + 23 + lean, 1e-3);
  EXPECT_NEAR(bullets[0]->Y, ship().Y + 18, 1e-3);
  // A reload of 59 is one short of the 60 needed, so no shot is fired.
  play().ShotTicks = 59;
  ship().Fire();
  EXPECT_EQ(CountOf(TSpriteKind::PlayerPula), 1);
  play().ShotTicks = 60;
  ship().Fire();
  bullets = SpritesOf(TSpriteKind::PlayerPula);
  ASSERT_EQ(bullets.size(), 2u);
  EXPECT_TRUE(play().LeftGun);
  const float rightX = float(200 + ship().Width - 41 + lean);
  // The order in which bullets are listed is not fixed, so either one may be the right-gun bullet.
  EXPECT_TRUE(std::fabs(bullets[0]->X - rightX) < 1e-3 || std::fabs(bullets[1]->X - rightX) < 1e-3);
}

TEST_F(PlayerTest, TheLastPrizeShotRemovesItsIndicatorAndBringsBackThePlainGuns) {
  play().Weapon = 2;
  play().Ammo[2] = 2;
  play().AddIndicator(1, 3, 10);
  ASSERT_EQ(play().IndicatorCount, 1);
  TSprite* indicator = Indicator(0);
  // 300 is past any reload, so Fire always shoots.
  play().ShotTicks = 300;
  ship().Fire();
  // One round is left after the first shot, so the prize weapon and its indicator stay.
  EXPECT_EQ(play().Weapon, 2);
  EXPECT_EQ(play().IndicatorCount, 1);
  play().ShotTicks = 300;
  ship().Fire();
  EXPECT_EQ(play().Ammo[2], 0);
  EXPECT_EQ(play().Weapon, -1);
  EXPECT_EQ(play().IndicatorCount, 0);
  EXPECT_TRUE(indicator->Deaded);
  EXPECT_EQ(play().Indicators[0].Sprite, nullptr);
  // The freed indicator is gone for good: ticks go on without it.
  Ticks(3);
  EXPECT_EQ(CountOf(TSpriteKind::PlayerPriz), 0);
}

TEST_F(PlayerTest, AWeaponPrizeAddsToItsIndicatorOrReplacesAnotherWeapons) {
  play().AddIndicator(1, 1, 10);
  TSprite* first = Indicator(0);
  ASSERT_NE(first, nullptr);
  // The first indicator sits at (15, 515) with Z 400, above the play's sprites.
  EXPECT_FLOAT_EQ(first->X, 15);
  EXPECT_FLOAT_EQ(first->Y, 515);
  EXPECT_EQ(first->Image->Name, "priz1");
  EXPECT_EQ(first->Name, "priz1");
  EXPECT_EQ(first->Z, 400);

  // The same kind and index only adds to the amount: 10 + 10 = 20, and the sprite is kept.
  play().AddIndicator(1, 1, 10);
  EXPECT_EQ(play().IndicatorCount, 1);
  EXPECT_EQ(play().Indicators[0].Amount, 20);
  EXPECT_EQ(Indicator(0), first);

  // A different index for the same kind frees the old sprite and makes a new one. The new sprite
  // shows priz2 but keeps the name priz1, and the amount restarts at 10.
  play().AddIndicator(1, 2, 10);
  EXPECT_EQ(play().IndicatorCount, 1);
  EXPECT_TRUE(first->Deaded);
  TSprite* second = Indicator(0);
  ASSERT_NE(second, first);
  EXPECT_EQ(second->Image->Name, "priz2");
  EXPECT_EQ(second->Name, "priz1");
  EXPECT_FLOAT_EQ(second->Y, 515);
  EXPECT_EQ(play().Indicators[0].Index, 2);
  EXPECT_EQ(play().Indicators[0].Amount, 10);
  EXPECT_EQ(play().IndicatorIndex, -1);
}

TEST_F(PlayerTest, RemovingAnEarlierIndicatorMovesTheLaterOnesDown) {
  play().AddIndicator(1, 1, 10);
  play().AddIndicator(2, 3, 7);
  ASSERT_EQ(play().IndicatorCount, 2);
  TSprite* first = Indicator(0);
  TSprite* second = Indicator(1);
  // FindIndicator leaves the slot it found in IndicatorIndex, or -1 when none matches.
  // RemoveIndicator acts on that slot.
  play().FindIndicator(1, 1);
  EXPECT_EQ(play().IndicatorIndex, 0);
  play().RemoveIndicator();
  EXPECT_EQ(play().IndicatorCount, 1);
  EXPECT_EQ(Indicator(0), first);  // the sprite stays where it is...
  EXPECT_FLOAT_EQ(first->Y, 515);
  EXPECT_EQ(first->Image, second->Image);  // ...and takes the next one's look
  EXPECT_EQ(play().Indicators[0].Kind, 2);
  EXPECT_EQ(play().Indicators[0].Amount, 7);
  EXPECT_TRUE(second->Deaded);
  // The emptied last slot goes back to kind 0.
  EXPECT_EQ(play().Indicators[1].Kind, 0);
  play().FindIndicator(1, 1);
  EXPECT_EQ(play().IndicatorIndex, -1);
  play().RemoveIndicator();  // nothing found: nothing happens
  EXPECT_EQ(play().IndicatorCount, 1);
}

TEST_F(PlayerTest, ClearOtherAmmoKeepsOnlyOneEntry) {
  // Every entry except index 1 becomes zero.
  play().Ammo = {5, 6, 7, 8, 9, 10};
  play().ClearOtherAmmo(1);
  EXPECT_EQ(play().Ammo, (std::array<int32_t, 6>{0, 6, 0, 0, 0, 0}));
}

TEST_F(PlayerTest, SpeedProfileBrakingThenAcceleratingThenCoastingAtTheMegaFort) {
  // No fort or level end on the way.
  ship().NextFortAt = 1000;
  // Both marks are far beyond anything these moves cover.
  ship().LevelLength = 1000;
  ship().Speed = 0.6;
  ship().Braking = true;
  // Braking from 0.6 stops itself just under 0.3, overshooting by less than 0.001.
  Moves(400);
  EXPECT_LT(ship().Speed, 0.3);
  EXPECT_GT(ship().Speed, 0.3 - 0.001 - 1e-9);
  ship().Braking = false;
  ship().Accelerating = true;
  // Acceleration turns itself off at 0.7, overshooting by less than 0.001.
  Moves(500);
  EXPECT_FALSE(ship().Accelerating);
  EXPECT_GE(ship().Speed, 0.7);
  EXPECT_LT(ship().Speed, 0.7 + 0.001 + 1e-9);
  ship().Speed = 0.7;
  ship().AtMegaFort = true;
  int coasted = 0;
  // About 7000 moves from 0.7 to 0 means roughly 0.0001 per move. The 10000 guard ends the loop if
  // speed never falls.
  while (ship().Speed > 0 && coasted < 10000) {
    Moves(1);
    ++coasted;
  }
  EXPECT_NEAR(coasted, 7000, 1);
  // Past zero, speed goes below 0 by at most about 0.0001.
  Moves(20);
  EXPECT_LE(ship().Speed, 0);
  EXPECT_GT(ship().Speed, -0.0001 - 1e-9);
  // Just below 0 the ship barely creeps backwards.
  const double distance = ship().Distance;
  Moves(10);
  EXPECT_NEAR(ship().Distance, distance, 2e-5);
}

TEST_F(PlayerTest, AFortIsRaisedOnceAsDistanceCrossesItsMark) {
  ship().NextFortAt = 30;
  ship().FortSpacing = 30;
  ship().FortMax = 5;
  // Speed 0.6 is set just 0.007 short of the mark. One move does not cover that gap, and two do.
  ship().Distance = 30 - 0.007;
  ship().Speed = 0.6;
  const int32_t fortCount = ship().FortCount;
  Moves(1);
  EXPECT_EQ(ship().FortCount, fortCount);
  Moves(1);
  EXPECT_EQ(ship().FortCount, fortCount + 1);
  EXPECT_TRUE(ship().Braking);
  // The next mark is 30 + FortSpacing = 60.
  EXPECT_EQ(ship().NextFortAt, 60);
  Moves(20);
  EXPECT_EQ(ship().FortCount, fortCount + 1);
  // While braking the next mark stays where it is.
  ship().Distance = 60 - 0.001;
  Moves(1);
  EXPECT_EQ(ship().FortCount, fortCount + 2);
  EXPECT_EQ(ship().NextFortAt, 60);
}

TEST_F(PlayerTest, TheLevelEndsOnceAfterItsLengthAndTheMegaFortStopsTheShip) {
  ship().LevelLength = 45;
  ship().Speed = 0.6;
  // With LevelLength 45, Distance is set just short of 65. One move crosses the end, and
  // LevelComplete starts with ScreenTicks 0.
  ship().Distance = 65 - 0.001;
  Moves(1);
  EXPECT_EQ(form->CurrentScreen, TScreenId::LevelComplete);
  EXPECT_EQ(form->ScreenTicks, 0);

  // The test returns to Play before loading level 3 with a mega fort.
  form->LeaveScreen(TScreenId::Play);
  StartLevel(3);
  ship().HasMegaFort = true;
  ship().MegaFortAt = 110;
  ship().Distance = 110 - 0.001;
  Moves(1);
  EXPECT_TRUE(ship().AtMegaFort);
  // Stopped, the ship never reaches the level's end.
  ship().Speed = 0;
  ship().LevelLength = 95;
  ship().Distance = 110;
  Moves(5);
  EXPECT_EQ(form->CurrentScreen, TScreenId::Play);
}

TEST_F(PlayerTest, AfterALostLifeTheShipBlinksFor300Ticks) {
  // 1000 damage is more than any health, so it costs a life.
  ship().TakeDamage(1000);
  ASSERT_TRUE(play().Invulnerable);
  // The ship is shown for 14 moves, hidden from the 15th, and shown again after 30 moves.
  Moves(14);
  EXPECT_TRUE(ship().Visible);
  Moves(1);  // BlinkTicks 15
  EXPECT_FALSE(ship().Visible);
  Moves(15);
  EXPECT_TRUE(ship().Visible);
  // 14 + 1 + 15 + 268 = 298 moves keep the ship invulnerable. The 299th ends invulnerability and
  // leaves the ship shown.
  Moves(298 - 30);
  EXPECT_TRUE(play().Invulnerable);
  Moves(1);
  EXPECT_FALSE(play().Invulnerable);
  EXPECT_TRUE(ship().Visible);
}

TEST_F(PlayerTest, RumWearsOffAndMakesTheStepsRandom) {
  play().Drunk = true;
  // With 0.25 left, two moves stay drunk. The third ends it and sets DrunkTime to 0. While drunk,
  // a turn's step is a random multiple of 0.1 from 0 to 0.9.
  play().DrunkTime = 0.25;
  ship().Offset = 0;
  ship().TurnRight();
  const double step = ship().Offset;
  EXPECT_GE(step, 0.0);
  EXPECT_LE(step, 0.9);
  EXPECT_NEAR(step * 10, std::round(step * 10), 1e-9);
  Moves(2);
  EXPECT_TRUE(play().Drunk);
  Moves(1);
  EXPECT_FALSE(play().Drunk);
  EXPECT_EQ(play().DrunkTime, 0);
}

TEST_F(PlayerTest, TheFlashRidesItsGunThroughFivePatternsAndTheWakeFollowsTheStern) {
  ship().SetX(200);
  ship().Angle = 0;
  ship().ScrollX = 0;
  // The flash is made at (0, 0). Its first move puts it on the right gun point (X+Width-41, Y+18),
  // where the right gun's bullets leave.
  auto* flash = form->TideSprite1.Make<TShootFire>(play(), 0.0f, 0.0f, 0.0f, false);
  flash->DoMove(1.0f);
  EXPECT_FLOAT_EQ(flash->X, 200 + ship().Width - 41);
  EXPECT_FLOAT_EQ(flash->Y, ship().Y + 18);
  int lived = 1;
  while (!flash->Deaded && lived < 100) {
    flash->DoMove(1.0f);
    ++lived;
  }
  // The flash lasts 50 moves and dies on the last of its five patterns, index 4.
  EXPECT_EQ(lived, 50);
  EXPECT_EQ(flash->PatternIndex, 4);

  // The wake stays under the ship's stern, at the ship's X and 100 below its Y.
  TShleif& wake = *ship().Wake;
  wake.DoMove(1.0f);
  EXPECT_FLOAT_EQ(wake.X, ship().X);
  EXPECT_FLOAT_EQ(wake.Y, ship().Y + 100);
}
