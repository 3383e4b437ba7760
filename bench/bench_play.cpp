// One play tick of a busy level-1 scene: the ship firing and weaving through
// mines, islands, prizes and explosions. Measured as logic alone (no frame
// drawn) and as logic plus drawing through the OpenGL device off-screen.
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
#include "game/player.h"

namespace {

class PlayScene {
 public:
  PlayScene() : sdl_(true) {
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
    f.Play.PlayTick();
  }

  TForm1& Form() { return *form_; }

 private:
  void StartLevel() {
    TForm1& f = *form_;
    f.LeaveScreen(TScreenId::Play);
    f.KeyHeld.fill(false);
    f.Level = 1;
    f.Lives = 100;
    f.EnterScreen(TScreenId::LevelIntro);
    while (f.CurrentScreen == TScreenId::LevelIntro) f.Play.LevelIntroTick();
    // Let the rows surface and the scene fill before measuring.
    for (int i = 0; i < 1500 && f.CurrentScreen == TScreenId::Play; ++i) Tick();
  }

  platform::SdlPlatform sdl_;
  platform::SdlWindow window_;
  platform::ManualAppLoop loop_;
  platform::ManualClock clock_{1000000};
  std::unique_ptr<TForm1> form_;
  int64_t ticks_ = 0;
};

PlayScene& Scene() {
  static PlayScene scene;
  return scene;
}

void BM_PlayTickLogic(benchmark::State& state) {
  PlayScene& scene = Scene();
  scene.Form().Play.Drawing = false;
  for (auto _ : state) scene.Tick();
  state.counters["sprites"] = double(scene.Form().TideSprite1.Count());
}
BENCHMARK(BM_PlayTickLogic)->Unit(benchmark::kMicrosecond);

void BM_PlayTickLogicAndDrawing(benchmark::State& state) {
  PlayScene& scene = Scene();
  scene.Form().Play.Drawing = true;
  for (auto _ : state) scene.Tick();
  state.counters["sprites"] = double(scene.Form().TideSprite1.Count());
}
BENCHMARK(BM_PlayTickLogicAndDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
