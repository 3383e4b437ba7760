/*
 * Plays a recorded game back with no real screen or sound. A form is built over a manual loop and
 * clock, a window whose device draws nothing (unless a watch window is given), no audio output and
 * a loopback server address. The run harness then feeds it the recorded inputs. Each step advances
 * the clock by 1/120 second and runs the loop's idle handler. Stepping stops when the form records
 * a replay of its own, the harness reports the end, keepGoing says stop, or a step runs no tick.
 * The outcome is read from that second recording.
 */
#include "app/replay_run.h"

#include <memory>

#include "app/form.h"
#include "app/run_harness.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/render_device.h"
#include "engine/platform/window.h"

namespace {

// Draws nothing and keeps nothing; textures are only numbers.
class TNullDevice : public platform::RenderDevice {
 public:
  // The fixed 800x600 matches the null window's client size.
  int Width() const override { return 800; }
  int Height() const override { return 600; }
  bool CanRender() override { return true; }
  void BeginFrame() override {}
  void Clear(uint32_t) override {}
  void Present() override {}
  void SetBlend(platform::BlendFactor, platform::BlendFactor) override {}
  void SetLinearFilter(bool) override {}
  // Each texture gets the next number counting from 1, so handles stay distinct; destroying one
  // frees nothing.
  platform::TextureHandle CreateTexture(int, int, const uint32_t*) override { return next_++; }
  platform::TextureHandle ReserveTexture(int, int) override { return next_++; }
  void FillTexture(platform::TextureHandle, int, int, const uint32_t*) override {}
  void DestroyTexture(platform::TextureHandle) override {}
  void BindTexture(platform::TextureHandle) override {}
  void DrawQuad(const platform::Vertex[4]) override {}
  // The read-back buffer holds 800x600 zero pixels, the same size as Width and Height report.
  std::vector<uint32_t> ReadBackBuffer() override { return std::vector<uint32_t>(800 * 600); }

 private:
  platform::TextureHandle next_ = 1;
};

class TNullWindow : public platform::Window {
 public:
  std::unique_ptr<platform::RenderDevice> CreateRenderDevice(int, int, std::string*) override {
    return std::make_unique<TNullDevice>();
  }
  void SetFullScreen(bool on) override { fullScreen_ = on; }
  bool IsFullScreen() const override { return fullScreen_; }
  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }

 private:
  bool fullScreen_ = false;
};

}  // namespace

TReplayOutcome RunReplay(const TReplay& replay, const std::function<bool()>& keepGoing, const TReplayWatch& watch) {
  platform::ManualAppLoop loop;
  platform::ManualClock clock;
  TNullWindow nullWindow;
  TFormOptions formOptions;
  formOptions.AudioOutput = TAudioOutput::None;
  // A loopback address, so a score submission during playback reaches no outside server.
  formOptions.ServerUrl = "http://127.0.0.1:9";
  auto form = std::make_unique<TForm1>(loop, clock, watch.Window ? watch.Window : &nullWindow, formOptions);
  RunOptions options;
  options.Script = replay.Events;
  options.Frames = replay.Ticks;
  options.NoDraw = !watch.Window;  // no frame is drawn: the play is the same without them
  bool ended = false;
  RunHarness harness(
      options, *form,
      [&](const platform::Message& m) {
        if (form->LastReplay) return;  // the game has ended: the rest is not its input
        // A message hook installed on the loop sees each input first; the form handles the input
        // only when there is no hook or the hook declines it. Deferred clicks then run at once.
        if (!loop.GetMessageHook() || !loop.GetMessageHook()(m)) form->HandleMessage(m);
        form->RunDeferredClicks();
      },
      [&] { ended = true; });
  // The form's timer frames run through harness.Tick; the loop below relies on this to see
  // harness.Ticks() advance.
  form->TickWrapper = [&harness](const std::function<void()>& frame) { harness.Tick(frame); };
  form->FormCreate();
  form->FormShow();
  form->StartReplay(replay);
  TReplayOutcome out;
  while (!ended && !form->LastReplay) {
    // keepGoing is asked only when the low ten bits of the tick count are zero, once every 1024
    // ticks, including before the first tick.
    if ((harness.Ticks() & 1023) == 0 && keepGoing && !keepGoing()) break;
    form->RunDeferredClicks();
    clock.AdvanceSeconds(1.0 / 120.0);
    bool done = false;
    const int64_t before = harness.Ticks();
    // With a watch window, FrameShown decides whether frame before+1 is shown. The flag is set
    // back to shown after the idle call.
    if (watch.Window) loop.SetFrameShown(!watch.FrameShown || watch.FrameShown(before + 1));
    if (platform::IdleHandler* idle = loop.GetIdleHandler()) idle->Idle(done);
    loop.SetFrameShown(true);
    if (harness.Ticks() == before && !ended) break;  // no timer runs: nothing more will happen
    if (watch.AfterTick) watch.AfterTick(harness.Ticks(), harness);
  }
  // The game played back is recorded again, and ends where the recording did.
  out.RanToEnd = form->LastReplay && form->LastReplay->Ticks == replay.Ticks;
  // When no second recording exists (stopped early), the outcome falls back to the harness's tick
  // count and the form's current score and level, and End stays empty.
  out.Ticks = form->LastReplay ? form->LastReplay->Ticks : harness.Ticks();
  out.Score = form->LastReplay ? form->LastReplay->Score : form->Score;
  out.Level = form->LastReplay ? form->LastReplay->Level : form->Level;
  out.End = form->LastReplay ? form->LastReplay->End : std::string();
  out.Dump = harness.DumpJson();
  return out;
}
