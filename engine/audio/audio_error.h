#pragma once
// What the sound component raises. The text is the one the player sees in the
// application's error box; the caller lets it reach platform::HandleException.
#include <stdexcept>
#include <string>

class EAudioError : public std::runtime_error {
 public:
  explicit EAudioError(const std::string& text) : std::runtime_error(text) {}
};
