#pragma once
// SDL for the lifetime of the program: starts and ends the library.
namespace platform {

class SdlPlatform {
 public:
  explicit SdlPlatform(bool headless);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
};

}  // namespace platform
