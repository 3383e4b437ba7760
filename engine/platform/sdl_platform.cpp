#include "engine/platform/sdl_platform.h"

#include <SDL.h>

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

SdlPlatform::~SdlPlatform() {
  FinishClosingAudio();
  SDL_Quit();
}

}  // namespace platform
