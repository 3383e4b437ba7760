// The sprite engine's list and its Move, Collision and Dead passes, including
// handlers that create and free sprites while a pass runs.
#include <gtest/gtest.h>

#include "engine/sprite/tide_sprite.h"
#include "tests/sprite/probe_sprite.h"

namespace {

using Lines = std::vector<std::string>;

std::string Order(const TTideSprite& engine) {
  std::string names;
  for (const TSprite* s : engine.SpriteList()) names += s->Name;
  return names;
}

TEST(SpriteEngine, InsertsByZWithTheNewestFirstAmongEqualZ) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* a = engine.Make<TProbe>(&log, "a", 5);
  TProbe* b = engine.Make<TProbe>(&log, "b", 1);
  engine.Make<TProbe>(&log, "c", 5);
  engine.Make<TProbe>(&log, "d", 3);
  TProbe* e = engine.Make<TProbe>(&log, "e", 1);
  EXPECT_EQ(Order(engine), "ebdca");
  e->SetZ(1);  // the same Z: nothing moves
  a->SetZ(5);
  EXPECT_EQ(Order(engine), "ebdca");
  b->SetZ(2);
  b->SetZ(1);  // re-sorted last: now before e
  EXPECT_EQ(Order(engine), "bedca");
  EXPECT_EQ(engine.Count(), 5);
  EXPECT_EQ(engine.Items(0), b);
  EXPECT_EQ(engine.Items(-1), nullptr);
  EXPECT_EQ(engine.Items(5), nullptr);
}

TEST(SpriteEngine, MovePassReadsTheCountAtEveryStep) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* p = engine.Make<TProbe>(&log, "p", 0);
  engine.Make<TProbe>(&log, "q", 10);
  int spawned = 0;
  p->OnMove = [&](TProbe*) {
    if (spawned++ == 0) {
      engine.Make<TProbe>(&log, "low", 0);    // lands before p: p moves again
      engine.Make<TProbe>(&log, "high", 20);  // lands after: moved in this pass
    }
  };
  engine.Move(1.0f);
  EXPECT_EQ(log.Lines, (Lines{"move p", "move p", "move q", "move high"}));
}

TEST(SpriteEngine, ASpriteFreeingItselfInDoMoveSkipsItsSuccessor) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* a = engine.Make<TProbe>(&log, "a", 0);
  engine.Make<TProbe>(&log, "b", 1);
  engine.Make<TProbe>(&log, "c", 2);
  a->OnMove = [](TProbe* self) {
    self->Free();
    self->SetZ(7);  // still safe to touch until the pass ends; it stays out of the list
  };
  engine.Move(1.0f);
  EXPECT_EQ(log.Lines, (Lines{"move a", "move c", "free a"}));
  EXPECT_EQ(Order(engine), "bc");
}

TEST(SpriteEngine, DeadQueuesOnceAndTheDeadPassFreesOnce) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* s = engine.Make<TProbe>(&log, "s");
  engine.Make<TProbe>(&log, "t");
  s->Dead();
  s->Dead();
  EXPECT_EQ(engine.DeadList().size(), 1u);
  engine.Move(1.0f);  // a marked sprite still moves
  EXPECT_EQ(log.Lines, (Lines{"move t", "move s"}));
  engine.Dead();
  EXPECT_EQ(log.Destroyed, 1);
  EXPECT_EQ(Order(engine), "t");
  EXPECT_TRUE(engine.DeadList().empty());
}

TEST(SpriteEngine, FreeingDirectlyLeavesBothLists) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* s = engine.Make<TProbe>(&log, "s");
  s->Dead();
  s->Free();
  EXPECT_EQ(engine.Count(), 0);
  EXPECT_TRUE(engine.DeadList().empty());
  EXPECT_EQ(log.Destroyed, 1);
}

TEST(SpriteEngine, DestroyingTheEngineFreesEverySprite) {
  ProbeLog log;
  {
    TTideSprite engine;
    for (int i = 0; i < 5; ++i) engine.Make<TProbe>(&log, std::to_string(i), i % 2);
  }
  EXPECT_EQ(log.Destroyed, 5);
}

TEST(CollisionPass, RectanglePairsCallTheEarlierSpriteFirstWithZeroHits) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  engine.Make<TProbe>(&log, "a", 0)->Box(0, 0, 10, 10);
  engine.Make<TProbe>(&log, "b", 1)->Box(5, 5, 10, 10);
  engine.Make<TProbe>(&log, "c", 2)->Box(9, 9, 10, 10);
  engine.Make<TProbe>(&log, "idle", 3);  // not Collisioned
  TProbe* dead = engine.Make<TProbe>(&log, "dead", 4)->Box(0, 0, 20, 20);
  dead->Dead();
  engine.Collision();
  EXPECT_EQ(log.Lines, (Lines{"a hits b at 0,0", "b hits a at 0,0", "a hits c at 0,0",
                              "c hits a at 0,0", "b hits c at 0,0", "c hits b at 0,0"}));
}

TEST(CollisionPass, ASpriteInsertedBeforeThePairShiftsTheListAndRepeatsThePair) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* a = engine.Make<TProbe>(&log, "a", 0)->Box(0, 0, 10, 10);
  engine.Make<TProbe>(&log, "b", 1)->Box(0, 0, 10, 10);
  bool spawned = false;
  a->OnCollision = [&](TProbe*, TSprite*) {
    if (!spawned) engine.Make<TProbe>(&log, "x", -1);  // an explosion beneath them
    spawned = true;
  };
  engine.Collision();
  // The outer loop stays at 2 and the inner bound is read anew: after the
  // shift, items 1 and 2 are a and b again.
  EXPECT_EQ(log.Lines, (Lines{"a hits b at 0,0", "b hits a at 0,0", "a hits b at 0,0",
                              "b hits a at 0,0"}));
}

TEST(CollisionPass, AHandlerThatFreesItsPartnerStopsThePair) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* a = engine.Make<TProbe>(&log, "a", 0)->Box(0, 0, 10, 10);
  engine.Make<TProbe>(&log, "b", 1)->Box(0, 0, 10, 10);
  engine.Make<TProbe>(&log, "c", 2)->Box(0, 0, 10, 10);
  a->OnCollision = [](TProbe*, TSprite* other) { other->Free(); };
  engine.Collision();
  // c slid into b's slot, which the inner loop has passed: not tested this time.
  EXPECT_EQ(log.Lines, (Lines{"a hits b at 0,0", "free b"}));
  EXPECT_EQ(Order(engine), "ac");
}

// The stage-complete step from inside a collision: the collected piece marks
// itself dead, the Dead pass frees it, every sprite of the play screen is
// freed and the new screen's sprites are created, all while the pass runs.
TEST(CollisionPass, SwitchingTheWholeScreenFromAHandlerTouchesNoFreedSprite) {
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  TProbe* piece = engine.Make<TProbe>(&log, "piece", 0)->Box(0, 0, 10, 10);
  engine.Make<TProbe>(&log, "player", 1)->Box(0, 0, 10, 10);
  engine.Make<TProbe>(&log, "wall", 2)->Box(0, 0, 10, 10);
  engine.Make<TProbe>(&log, "ball", 3)->Box(0, 0, 10, 10);
  piece->OnCollision = [&](TProbe* self, TSprite*) {
    self->Dead();
    engine.Dead();
    const int32_t n = engine.Count();
    for (int32_t i = 0; i < n; ++i) engine.Items(0)->Free();
    engine.Make<TProbe>(&log, "mapA", 2000)->Box(0, 0, 10, 10);
    engine.Make<TProbe>(&log, "mapB", 2000)->Box(0, 0, 10, 10);
    self->SetAlpha(0);  // the handler goes on after the switch
  };
  engine.Collision();
  EXPECT_EQ(log.Lines, (Lines{"piece hits player at 0,0", "free piece", "free player",
                              "free wall", "free ball"}));
  EXPECT_EQ(Order(engine), "mapBmapA");
  EXPECT_EQ(log.Destroyed, 4);
}

}  // namespace

namespace {

// A crowd whose handlers create, free and kill sprites at random (from a
// fixed seed), the screen switch included. No handler may ever see a freed
// sprite, and every sprite made is freed exactly once.
class TRowdy : public TSprite {
 public:
  TRowdy(TTideSprite* engine, uint32_t* seed, int* made, int* freed, int32_t z)
      : TSprite(engine), seed_(seed), made_(made), freed_(freed) {
    ++*made_;
    SetZ(z);
    Collisioned = true;
    SetWidth(8 + static_cast<int32_t>(Next(24)));
    SetHeight(8 + static_cast<int32_t>(Next(24)));
    SetX(static_cast<float>(Next(60)));
    SetY(static_cast<float>(Next(60)));
  }
  ~TRowdy() override { ++*freed_; }

  void DoMove(float) override {
    EXPECT_FALSE(Freed());
    SetX(static_cast<float>(Next(60)));
    if (Next(50) == 0) Free();
    else if (Next(20) == 0) Spawn();
  }
  void DoCollision(TSprite* other, int32_t, int32_t) override {
    ASSERT_FALSE(Freed());
    ASSERT_FALSE(other->Freed());
    const uint32_t roll = Next(1000);
    if (roll < 50) {
      Spawn();
    } else if (roll < 70) {
      other->Free();
    } else if (roll < 90) {
      Dead();
    } else if (roll < 100) {
      Engine->Dead();
    } else if (roll < 102) {
      const int32_t n = Engine->Count();  // the whole screen goes
      for (int32_t i = 0; i < n; ++i) Engine->Items(0)->Free();
      for (int i = 0; i < 30; ++i) Spawn();
    }
    SetAlpha(static_cast<int32_t>(roll));  // this sprite may be freed by now
  }

 private:
  uint32_t Next(uint32_t n) {
    *seed_ = *seed_ * 1664525u + 1013904223u;
    return (*seed_ >> 8) % n;
  }
  void Spawn() { Engine->Make<TRowdy>(seed_, made_, freed_, static_cast<int32_t>(Next(5))); }

  uint32_t* seed_;
  int* made_;
  int* freed_;
};

TEST(CollisionPass, HandlersThatCreateAndFreeAtRandomNeverSeeAFreedSprite) {
  int everMade = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    uint32_t random = seed;
    int made = 0, freed = 0;
    {
      TTideSprite engine;
      for (int i = 0; i < 40; ++i) engine.Make<TRowdy>(&random, &made, &freed, i % 5);
      for (int frame = 0; frame < 20 && engine.Count() < 2000; ++frame) {
        engine.Dead();
        engine.Collision();
        engine.Move(1.0f);
        EXPECT_EQ(made - freed, engine.Count()) << "seed " << seed;
      }
    }
    EXPECT_EQ(made, freed) << "seed " << seed;
    everMade += made;
  }
  EXPECT_GT(everMade, 40 * 300);  // the handlers really did create sprites
}

}  // namespace
