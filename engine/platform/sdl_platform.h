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
  // For the program's own SDL, ended just before the program ends: the
  // destructor ends everything but the sound devices still closing, which
  // EndProgram leaves to the system.
  void LeaveClosingSoundToProgramEnd() { leaveClosingSound_ = true; }
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

 private:
  bool headless_;
  bool gamepads_ = false;
  bool leaveClosingSound_ = false;
};

// Ends the program with `code`, once main's objects are gone. A sound device
// closing after its owner waits for its last two buffers to play, about 50 ms
// of silence: with the window gone and everything the game keeps written,
// the process ends without that wait, and the system closes the device.
[[noreturn]] void EndProgram(int code);

}  // namespace platform
