#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/audio_device.h"

namespace platform {

SdlPlatform::SdlPlatform(bool headless) : headless_(headless) {
  if (headless) {
    // No window on any display and no sound device: a run for tests and bots.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void SdlPlatform::StartGamepads() {
  if (headless_ || gamepads_) return;
  gamepads_ = true;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

namespace {
bool closingSoundLeft = false;  // SDL's sound is still up, for EndProgram
}  // namespace

SdlPlatform::~SdlPlatform() {
  if (leaveClosingSound_ && AudioStillClosing()) {
    // The window's display and the pads end now; sound ends with the program.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
    closingSoundLeft = true;
    return;
  }
  FinishClosingAudio();
  SDL_Quit();
}

void EndProgram(int code) {
  if (closingSoundLeft) {
    if (AudioStillClosing()) {
      std::fflush(nullptr);
      std::_Exit(code);
    }
    FinishClosingAudio();
    SDL_Quit();
  }
  std::exit(code);
}

}  // namespace platform
