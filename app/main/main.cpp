// Program entry: the options of the run harness, the window, the main form and
// the message loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/desktop_files.h"
#include "app/form.h"
#include "app/pad_input.h"
#include "app/replay.h"
#include "app/run_harness.h"
#include "app/run_options.h"
#include "engine/graphics/archive_preload.h"
#include "engine/graphics/tide_screen.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"
#include "engine/platform/font_resolve.h"
#include "engine/platform/sdl_app_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/sdl_window.h"
#include "game/rules_version.h"

namespace {

// Output files are named relative to where the program was started, even
// when --data moves the working directory.
void MakeAbsolute(std::vector<TickFile>& files) {
  for (auto& f : files) f.Path = std::filesystem::absolute(f.Path).string();
}

// --replay: the recorded game's inputs become the run's script, its length
// the run's length (--frames may cut it short). 0, or an exit code with the
// reason printed.
int LoadReplay(RunOptions& options, TReplay* replay) {
  const std::string& path = options.ReplayPath;
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const std::exception&) {
    bytes.reset();
  }
  if (!bytes) return std::fprintf(stderr, "qorvane: cannot read the replay %s\n", path.c_str()), 2;
  std::string why;
  if (!ParseReplay(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), replay, &why))
    return std::fprintf(stderr, "qorvane: %s is not a replay this game can play: %s\n", path.c_str(), why.c_str()), 2;
  if (replay->Rules != kRulesVersion)
    return std::fprintf(stderr,
                        "qorvane: %s was recorded under rules version %d; this game plays rules version %d, "
                        "so the game would not play out as recorded and is not replayed\n",
                        path.c_str(), replay->Rules, kRulesVersion),
           3;
  if (!options.Script.empty()) return std::fprintf(stderr, "qorvane: --replay and --script do not go together\n"), 2;
  options.Script = replay->Events;
  if (options.Frames <= 0 || options.Frames > replay->Ticks) options.Frames = replay->Ticks;
  return 0;
}

// The whole run; every object of it is gone when it returns.
int RunGame(int argc, char** argv) {
  RunOptions options;
  std::string error;
  if (!ParseRunOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "qorvane: %s\n", error.c_str());
    return 2;
  }
  if (options.Help || options.Version) {
    std::fputs(options.Help ? UsageText().c_str() : ("qorvane " + GameVersion() + "\n").c_str(), stdout);
    return 0;
  }
  MakeAbsolute(options.Screenshots);
  MakeAbsolute(options.Dumps);
  const bool playback = !options.ReplayPath.empty();
  TReplay replay;
  if (playback)
    if (const int code = LoadReplay(options, &replay)) return code;
  // Games are recorded into the player's data folder; headless runs (tests,
  // bots) only into a folder they name.
  std::string replayDir = !options.ReplayDir.empty() ? std::filesystem::absolute(options.ReplayDir).string()
                          : options.Headless       ? std::string()
                                                   : DefaultReplayFolder();
  if (playback) replayDir.clear();
  if (!options.DataDir.empty() && !platform::ChangeDirectory(options.DataDir)) {
    std::fprintf(stderr, "qorvane: cannot change to %s\n", options.DataDir.c_str());
    return 2;
  }
  // Started from a desktop menu, the working folder is the home folder: the
  // game then works in its installed data folder.
  if (options.DataDir.empty() && !platform::FileExists("Data\\data.oil")) {
    const std::string installed = InstalledDataFolder();
    if (!installed.empty() && !platform::ChangeDirectory(installed)) {
      std::fprintf(stderr, "qorvane: cannot change to %s\n", installed.c_str());
      return 2;
    }
  }
  // The pictures are read (and checked) while the window and its device
  // open: the form's load takes them from here.
  // The pictures are decoded to check them only when the archive changed
  // since the last run that checked it.
  TArchivePreload archive("Data\\data.oil", UserCacheFolder());
  platform::PrepareFontsAhead();
  const std::string settingsFolder = SettingsFolderForWorkingFolder();
  const TDesktopSettings display = LoadDesktopSettings(settingsFolder);
  platform::SetHeadlessDialogs(options.Headless);
  platform::SdlPlatform sdl(options.Headless);
  sdl.LeaveClosingSoundToProgramEnd();

  platform::SdlWindow window;
  if (!window.Open("Qorvane", 800, 600, options.Headless, &error)) {
    std::fprintf(stderr, "qorvane: no display: %s\n", error.c_str());
    ShowError(1, 0x82000001);
  }
  window.SetProgramCacheFolder(UserCacheFolder());
  window.SetVSync(display.VSync);
  window.SetIntegerScaling(display.IntegerScaling);
  window.SetPresentRefresh(options.PresentHz);
  platform::SdlAppLoop loop(&window);
  platform::SetTheAppLoop(&loop);
  platform::ManualClock fastClock(1000000);
  platform::Clock* clock = &platform::SystemClock();
  if (options.Fast) {
    loop.SetFastClock(&fastClock);
    clock = &fastClock;
  }

  int exitCode = 0;
  {
    TFormOptions formOptions;
    formOptions.AudioOutput = options.Headless ? TAudioOutput::None : TAudioOutput::Device;
    formOptions.ServerUrl = options.ServerUrl;
    formOptions.SettingsFolder = settingsFolder;
    formOptions.FullScreenForRun = options.FullScreen;
    formOptions.ArchivePreload = &archive;
    formOptions.DevKeys = options.DevKeys;
    auto form = std::make_unique<TForm1>(loop, *clock, &window, formOptions);
    bool fromHarness = false;
    RunHarness harness(
        options, *form,
        [&loop, &fromHarness, &form, playback](const platform::Message& m) {
          // A recording is outside input: what it holds past the end of the
          // game played back is not that game's and never reaches the menus.
          if (playback && form->LastReplay) return;
          fromHarness = true;
          loop.Dispatch(m);
          fromHarness = false;
        },
        [&form] { form->Close(); });
    form->TickWrapper = [&harness](const std::function<void()>& frame) { harness.Tick(frame); };
    form->OnClose = [&loop] { loop.Quit(); };
    // Ticks keep their beat: a late tick lets the next come sooner, a few at most.
    form->TideTimer1.SetCatchUp(options.CatchUp);
    form->GameTimer.SetCatchUp(options.CatchUp);
    TPadInput pad;
    loop.OnMessage = [&form, &pad, &loop](const platform::Message& m) {
      const bool inPlay = form->CurrentScreen == TScreenId::Play;
      if (!pad.Handle(m, inPlay, [&loop](const platform::Message& key) { loop.Dispatch(key); }))
        form->HandleMessage(m);
    };
    loop.AfterMessage = [&form] { form->RunDeferredClicks(); };
    loop.AfterFirstPresent = [&sdl] { sdl.StartGamepads(); };
    form->FormCreate();
    // A playback ends with the game played back, as its recording did.
    if (playback) form->OnReplayRecorded = [&form](const TReplay&) { form->Close(); };
    if (!replayDir.empty())
      form->OnReplayRecorded = [&form, replayDir](const TReplay& r) {
        std::vector<int32_t> tableScores;
        for (const auto& e : form->HighScores) tableScores.push_back(ScoreValue(e.Score));
        if (StoreReplay(replayDir, r, tableScores).empty())
          std::fprintf(stderr, "qorvane: cannot write a replay into %s\n", replayDir.c_str());
      };
    // Every input passes here on its way to the widgets and the form: the
    // recorder takes the inputs of a game; a playback takes only its own
    // and leaves with Escape.
    platform::MessageHook widgets = loop.GetMessageHook();
    loop.SetMessageHook([widgets, &form, &fromHarness, playback](const platform::Message& m) {
      if (playback && !fromHarness && m.Kind != platform::MessageKind::Close) {
        if (m.Kind == platform::MessageKind::KeyDown && m.Key == platform::VK_ESCAPE) form->Close();
        return true;
      }
      return widgets && widgets(m);
    });
    if (options.Seed) form->RandomGen.Seed(*options.Seed);
    form->FormShow();
    if (playback) form->StartReplay(replay);
    loop.Run();
    if (playback) {
      // The game played back is recorded again: its end is where the
      // recorded game ended, and its score and level are those of that moment.
      // --frames may have stopped it first; the game closed then is no end.
      const bool cut = harness.Ticks() < replay.Ticks && harness.Ticks() >= options.Frames;
      const bool toEnd = !cut && (harness.Ticks() >= replay.Ticks || form->LastReplay);
      const TReplay& again = form->LastReplay ? *form->LastReplay : replay;
      const int32_t level = form->LastReplay ? again.Level : form->Level;
      const int32_t score = form->LastReplay ? again.Score : form->Score;
      std::printf("level %d score %d\n", level, score);
      if (!toEnd)
        std::printf("left at tick %lld of %lld\n", static_cast<long long>(harness.Ticks()),
                    static_cast<long long>(replay.Ticks));
      else if (level != replay.Level || score != replay.Score || !form->LastReplay || again.Ticks != replay.Ticks)
        std::printf("the recording claims level %d score %d at tick %lld: this game plays out differently\n",
                    replay.Level, replay.Score, static_cast<long long>(replay.Ticks));
      if (!toEnd && !cut && options.Headless) exitCode = 1;
    }
    form->FormDestroy();
    if (!harness.Ok()) exitCode = 1;
  }
  platform::SetTheAppLoop(nullptr);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) { platform::EndProgram(RunGame(argc, argv)); }
