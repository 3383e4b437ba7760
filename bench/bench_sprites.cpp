// The sprite engine's per-frame passes with many sprites of the game's sizes,
// every one taking part in collisions with the pixel-exact test.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/image_list.h"
#include "engine/sprite/tide_sprite.h"

namespace {

// A picture whose tiles each hold a solid ellipse on a keyed-out (zero)
// background, as ships, balls and cannons look.
std::unique_ptr<TImageListItem> MakeEllipseImage(int32_t tileWidth, int32_t tileHeight,
                                                 int32_t columns) {
  const int32_t width = tileWidth * columns;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * tileHeight, 0);
  for (int32_t y = 0; y < tileHeight; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const double dx = ((x % tileWidth) + 0.5) / tileWidth - 0.5;
      const double dy = (y + 0.5) / tileHeight - 0.5;
      if (dx * dx + dy * dy < 0.25) pixels[static_cast<size_t>(y) * width + x] = 0xFF6080A0;
    }
  }
  auto item = std::make_unique<TImageListItem>();
  item->Name = "bench";
  item->SetPicture({width, tileHeight, std::move(pixels)});
  item->ImageWidth = width;
  item->ImageHeight = tileHeight;
  item->SetTileWidth(tileWidth);
  item->SetTileHeight(tileHeight);
  return item;
}

// A small deterministic generator, so every run measures the same scene.
class SceneRandom {
 public:
  uint32_t Next(uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  uint32_t state_ = 12345;
};

// A sprite that drifts down the playfield like scrolling scenery and steps
// through its animation.
class TDrifter : public TSprite {
 public:
  TDrifter(TTideSprite* engine, float speed, int64_t* touches)
      : TSprite(engine), speed_(speed), touches_(touches) {}
  void DoCollision(TSprite*, int32_t, int32_t) override { ++*touches_; }
  void DoMove(float MoveCount) override {
    float y = Y + speed_ * MoveCount;
    if (y > 600) y -= 700;
    SetY(y);
    SetX(X + 0.25f * MoveCount);
    if (X > 565) SetX(X - 600);
    int32_t pattern = PatternIndex + 1;
    if (pattern >= 4) pattern = 0;
    SetPatternIndex(pattern);
  }

 private:
  float speed_;
  int64_t* touches_;
};

struct Scene {
  std::vector<std::unique_ptr<TImageListItem>> images;
  TTideSprite engine;
  int64_t touches = 0;  // DoCollision calls
};

// Bullets, birds, cannons, explosions and ships over the 565 x 600 playfield.
std::unique_ptr<Scene> MakeScene(int count) {
  auto scene = std::make_unique<Scene>();
  const int32_t sizes[][2] = {{6, 6}, {24, 16}, {32, 32}, {48, 48}, {64, 48}, {96, 64}};
  for (const auto& size : sizes) scene->images.push_back(MakeEllipseImage(size[0], size[1], 4));
  SceneRandom random;
  for (int i = 0; i < count; ++i) {
    TDrifter* s = scene->engine.Make<TDrifter>(1.0f + random.Next(4), &scene->touches);
    s->SetImage(scene->images[random.Next(6)].get());
    s->SetX(static_cast<float>(random.Next(565)) - 20.0f);
    s->SetY(static_cast<float>(random.Next(700)) - 100.0f);
    s->SetZ(static_cast<int32_t>(random.Next(10)) * 100);
    s->SetPatternIndex(static_cast<int32_t>(random.Next(4)));
    s->MirrorX = random.Next(2) == 1;
    s->Collisioned = true;
    s->PixelCheck = true;
  }
  return scene;
}

void BM_CollisionPass(benchmark::State& state) {
  auto scene = MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene->engine.Collision();
  state.SetItemsProcessed(state.iterations() * state.range(0) * (state.range(0) - 1) / 2);
  // How many pairs touch in one pass (each touch calls two handlers).
  state.counters["touching_pairs"] =
      static_cast<double>(scene->touches) / 2.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollisionPass)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MovePass(benchmark::State& state) {
  auto scene = MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene->engine.Move(1.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MovePass)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The pair test alone: the cost of a pixel scan over a large overlap.
void BM_PixelPair(benchmark::State& state) {
  Scene scene;
  scene.images.push_back(MakeEllipseImage(96, 64, 1));
  TSprite* a = scene.engine.Make<TSprite>();
  TSprite* b = scene.engine.Make<TSprite>();
  for (TSprite* s : {a, b}) {
    s->SetImage(scene.images[0].get());
    s->Collisioned = s->PixelCheck = true;
  }
  // Opposite corners of the two ellipses barely miss each other: a full scan.
  b->SetX(80);
  b->SetY(50);
  for (auto _ : state) a->Collision(b);
}
BENCHMARK(BM_PixelPair)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
