#pragma once
// A main form on the recording device, in a folder of its own with the
// generated pictures and sounds, driven frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/form.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"

// Screens print as their numbers in test messages.
inline void PrintTo(TScreenId id, std::ostream* os) { *os << int(id); }

class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame of whichever timer is enabled.
  void Frame();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A key released since the last frame.
  void Hit(uint16_t key) { form->KeyHit[key] = true; }
  void Type(const std::string& text);
  TSprite* SpriteNamed(const std::string& name) const;

  platform::ManualAppLoop loop;
  platform::ManualClock clock;
  RecordingWindow window;
  std::unique_ptr<TForm1> form;
  // Cleared before SetUp: the folder has no Sounds from the start, so that no
  // module read in the background can have found it.
  bool withSounds = true;

 private:
  std::string oldDir_, dir_;
};
