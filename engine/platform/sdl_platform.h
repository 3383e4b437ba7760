#pragma once
// SDL for the lifetime of the program: starts and ends the library.
namespace platform {

class SdlPlatform {
 public:
  explicit SdlPlatform(bool headless);
  ~SdlPlatform();
  // Game controllers: those plugged in now arrive as "added" events at the
  // next poll, later ones when they are plugged in. Started once the first
  // frame is on screen (reading the controller database takes a while);
  // headless runs take pads from their script only.
  void StartGamepads();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

 private:
  bool headless_;
  bool gamepads_ = false;
};

}  // namespace platform
