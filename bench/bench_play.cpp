// One play tick of two scenes: a busy level 1 (the ship firing and weaving
// through mines, islands, prizes and explosions) and the heaviest scene of
// the game, the level-12 mega-fort battle with every gun firing. Each is
// measured as logic alone (no frame drawn) and as logic plus drawing through
// the OpenGL device off-screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/form.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/messages.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/sdl_window.h"
#include "game/level_rules.h"
#include "game/play.h"
#include "game/player.h"

namespace {

class PlayScene {
 public:
  explicit PlayScene(int32_t level) : sdl_(true), level_(level) {
    platform::SetHeadlessDialogs(true);
    std::filesystem::current_path(QV_BIN_DIR);
    std::string error;
    if (!window_.Open("bench", 800, 600, true, &error)) std::abort();
    TFormOptions options;
    options.AudioOutput = TAudioOutput::None;
    form_ = std::make_unique<TForm1>(loop_, clock_, &window_, options);
    form_->FormCreate();
    form_->RandomGen.Seed(7);
    form_->TideTimer1.SetEnabled(false);
    form_->SoundOn = form_->MusicOn = false;
    StartLevel();
  }

  // One play tick; a level that ends (or a lost game) starts level 1 anew.
  void Tick() {
    TForm1& f = *form_;
    if (f.CurrentScreen != TScreenId::Play) {
      StartLevel();
      return;
    }
    // Weave left and right every few hundred ticks, firing all the while.
    ++ticks_;
    const bool right = (ticks_ / 300) % 2 == 0;
    f.KeyHeld[platform::VK_RIGHT] = right;
    f.KeyHeld[platform::VK_LEFT] = !right;
    f.KeyHeld[platform::VK_CONTROL] = true;
    f.Lives = 100;  // the ship sails on through every mine it meets
    if (f.Play.Player) f.Play.Player->Health = 100;  // and every volley of the fortress
    f.Play.PlayTick();
  }

  TForm1& Form() { return *form_; }

 private:
  void StartLevel() {
    TForm1& f = *form_;
    f.LeaveScreen(TScreenId::Play);
    f.KeyHeld.fill(false);
    f.Level = level_;
    f.Lives = 100;
    f.EnterScreen(TScreenId::LevelIntro);
    while (f.CurrentScreen == TScreenId::LevelIntro) f.Play.LevelIntroTick();
    if (IsMegaFortLevel(level_)) {
      // The fortress is built above the screen and scrolls in until the
      // ship stops before it; then its guns fire their volleys.
      f.Play.Player->AtMegaFort = true;
      f.Play.BuildMegaFort(-500);
    }
    // Let the rows surface, or the fortress arrive, before measuring.
    for (int i = 0; i < 1500 && f.CurrentScreen == TScreenId::Play; ++i) Tick();
  }

  platform::SdlPlatform sdl_;
  platform::SdlWindow window_;
  platform::ManualAppLoop loop_;
  platform::ManualClock clock_{1000000};
  std::unique_ptr<TForm1> form_;
  int32_t level_;
  int64_t ticks_ = 0;
};

// One scene at a time: the form owns the process's only window.
PlayScene& Scene(int32_t level) {
  static std::unique_ptr<PlayScene> scene;
  static int32_t current = 0;
  if (current != level) {
    scene.reset();
    scene = std::make_unique<PlayScene>(level);
    current = level;
  }
  return *scene;
}

void PlayTicks(benchmark::State& state, bool drawing) {
  PlayScene& scene = Scene(int32_t(state.range(0)));
  scene.Form().Play.Drawing = drawing;
  for (auto _ : state) scene.Tick();
  state.counters["sprites"] = double(scene.Form().TideSprite1.Count());
}

void BM_PlayTickLogic(benchmark::State& state) { PlayTicks(state, false); }
void BM_PlayTickLogicAndDrawing(benchmark::State& state) { PlayTicks(state, true); }
// Level 1, then the level-12 mega-fort.
BENCHMARK(BM_PlayTickLogic)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayTickLogicAndDrawing)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
