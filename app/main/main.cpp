// Program entry: the options of the run harness, the window, the main form and
// the message loop.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/desktop_files.h"
#include "app/form.h"
#include "app/pad_input.h"
#include "app/run_harness.h"
#include "app/run_options.h"
#include "engine/graphics/tide_screen.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"
#include "engine/platform/sdl_app_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/sdl_window.h"

namespace {

// Output files are named relative to where the program was started, even
// when --data moves the working directory.
void MakeAbsolute(std::vector<TickFile>& files) {
  for (auto& f : files) f.Path = std::filesystem::absolute(f.Path).string();
}

}  // namespace

int main(int argc, char** argv) {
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
  const std::string settingsFolder = SettingsFolderForWorkingFolder();
  const TDesktopSettings display = LoadDesktopSettings(settingsFolder);
  platform::SetHeadlessDialogs(options.Headless);
  platform::SdlPlatform sdl(options.Headless);

  platform::SdlWindow window;
  if (!window.Open("Qorvane", 800, 600, options.Headless, &error)) {
    std::fprintf(stderr, "qorvane: no display: %s\n", error.c_str());
    ShowError(1, 0x82000001);
  }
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
    auto form = std::make_unique<TForm1>(loop, *clock, &window, formOptions);
    RunHarness harness(options, *form, [&loop](const platform::Message& m) { loop.Dispatch(m); },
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
    form->FormCreate();
    if (options.Seed) form->RandomGen.Seed(*options.Seed);
    form->FormShow();
    loop.Run();
    form->FormDestroy();
    if (!harness.Ok()) exitCode = 1;
  }
  platform::SetTheAppLoop(nullptr);
  return exitCode;
}
