/*
 * Builds the mixer, the three lists and an optional sound card, and tears the card down before the
 * lists.
 */
#include "engine/audio/tide_sound3d.h"

TTideSound3D::TTideSound3D(const platform::Clock& clock, TAudioOutput output)
    : clock_(clock), mixer_(kOutputRate), audioPathList_(*this), soundList_(*this), modList_(*this) {
  if (output == TAudioOutput::Device)
    device_ = platform::AudioDevice::Open(kOutputRate, [this](float* stereo, int frames) { mixer_.Render(stereo, frames); });
  // True for memory output or an opened device; false for None or a failed open.
  mixer_.SetDrained(output == TAudioOutput::Memory || device_ != nullptr);
}

TTideSound3D::~TTideSound3D() {
  device_.reset();
  modList_.Clear();
  soundList_.Clear();
  audioPathList_.Clear();
}

void TTideSound3D::CreateAudioPaths() {
  for (int i = 0; i < audioPathList_.Count(); ++i) audioPathList_[i].CreateAudioPath();
}
