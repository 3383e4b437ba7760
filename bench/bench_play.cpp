// One play tick of two scenes: a busy level 1 (the ship firing and weaving
// through mines, islands, prizes and explosions) and the heaviest scene of
// the game, the level-12 mega-fort battle with every gun firing. Each is
// measured as logic alone (no frame drawn) and as logic plus drawing through
// the OpenGL device off-screen.
//
// Then single frames of the level-12 battle, drawn only (no logic): the whole
// scene, the floor of every play frame (the sea band and the side panel
// alone), and the stage-complete screen over the taken fortress. The
// software renderer draws on threads of its own, so besides the wall time
// each reports frame_cpu_ms, the CPU time of the whole process per frame.
// The CPU time of one frame swings by a third from second to second on a
// shared machine, so the whole frame against the floor is also measured
// interleaved, in short turns, and given as the ratio of their medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/form.h"
#include "bench/bench_stats.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/messages.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/sdl_window.h"
#include "game/layout.h"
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

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

enum class FrameKind { Whole, SeaAndPanel, StageComplete };

// Draws the scene as the play tick draws it. Two clear colours take turns,
// both hidden under the sea: a frame that repeats the last one call for
// call would cost the device nothing.
void DrawPlayFrame(TForm1& f, int64_t n) {
  f.TideScreen1.Clear(0, 0, 0, uint8_t(n & 1));
  f.TideScreen1.BeginScene();
  f.TideImageList1.BeginDraw();
  f.TideSprite1.Draw();
  f.Play.DrawIndicatorLabels();
  f.Play.DrawHudText();
  f.TideImageList1.EndDraw();
  f.TideScreen1.EndScene();
}

// Leaves only the sea band and the side panel showing; gives back what it hid.
std::vector<TSprite*> HideAllButSeaAndPanel(TForm1& f) {
  std::vector<TSprite*> hidden;
  for (int32_t i = 0; i < f.TideSprite1.Count(); ++i) {
    TSprite* s = f.TideSprite1.Items(i);
    if (s->Visible && !dynamic_cast<TMore*>(s) && std::string(s->ClassName()) != "TPanel") {
      s->Visible = false;
      hidden.push_back(s);
    }
  }
  return hidden;
}

void BM_Level12Frame(benchmark::State& state) {
  const auto kind = FrameKind(state.range(0));
  PlayScene& scene = Scene(12);
  TForm1& f = scene.Form();
  f.Play.Drawing = false;
  for (int i = 0; i < 600; ++i) scene.Tick();  // the guns firing, the ship taking it
  std::vector<TSprite*> hidden;
  if (kind == FrameKind::SeaAndPanel) hidden = HideAllButSeaAndPanel(f);
  if (kind == FrameKind::StageComplete) {
    f.EnterScreen(TScreenId::StageComplete);
    for (int i = 0; i < 200; ++i) f.GameTimerTimer();  // the map piece fading in
  }
  int64_t n = 0;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state) {
    if (kind == FrameKind::StageComplete) {
      f.ScreenTicks = 200;  // the screen stays up, however many frames are measured
      f.GameTimerTimer();
    } else {
      DrawPlayFrame(f, n++);
    }
  }
  state.counters["frame_cpu_ms"] = 1000.0 * (ProcessCpuSeconds() - cpu) / double(state.iterations());
  for (TSprite* s : hidden) s->Visible = true;
  if (kind == FrameKind::StageComplete) {
    f.LeaveScreen(TScreenId::StageComplete);
    f.LeaveScreen(TScreenId::Play);
    f.CurrentScreen = TScreenId::LevelIntro;  // the next user of the scene starts a level
  }
  f.Play.Drawing = true;
}
// 0: the whole level-12 frame; 1: the sea band and the panel alone; 2: the
// stage-complete screen over the fortress.
BENCHMARK(BM_Level12Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The whole level-12 frame and the floor in turns of kTurn frames each; the
// median CPU time per frame of each and their ratio.
void BM_Level12AgainstFloor(benchmark::State& state) {
  constexpr int kTurn = 20;
  PlayScene& scene = Scene(12);
  TForm1& f = scene.Form();
  f.Play.Drawing = false;
  for (int i = 0; i < 600; ++i) scene.Tick();
  std::vector<double> whole, floor;
  int64_t n = 0;
  auto turn = [&](std::vector<double>& into) {
    DrawPlayFrame(f, n++);  // the first frame after a change of scene settles the device
    const double cpu = ProcessCpuSeconds();
    for (int i = 0; i < kTurn; ++i) DrawPlayFrame(f, n++);
    into.push_back(1000.0 * (ProcessCpuSeconds() - cpu) / kTurn);
  };
  for (auto _ : state) {
    turn(whole);
    const std::vector<TSprite*> hidden = HideAllButSeaAndPanel(f);
    turn(floor);
    for (TSprite* s : hidden) s->Visible = true;
  }
  state.counters["whole_cpu_ms"] = Median(whole);
  state.counters["floor_cpu_ms"] = Median(floor);
  state.counters["ratio"] = Median(whole) / Median(floor);
  f.Play.Drawing = true;
}
BENCHMARK(BM_Level12AgainstFloor)->Iterations(25)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
