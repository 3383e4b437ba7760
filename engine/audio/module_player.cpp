#include "engine/audio/module_player.h"

#include <libopenmpt/libopenmpt.h>

#include "engine/audio/xm_layout.h"

namespace {
// The library would otherwise chatter on stderr about every file it reads.
void QuietLog(const char*, void*) {}
int QuietError(int, void*) { return OPENMPT_ERROR_FUNC_RESULT_NONE; }
constexpr int kMusicGainMillibel = 400;
}  // namespace

std::unique_ptr<TModulePlayer> TModulePlayer::FromMemory(const std::vector<uint8_t>& bytes, std::string* why) {
  if (IsXmModule(bytes.data(), bytes.size()) && !CheckXmLayout(bytes.data(), bytes.size(), why)) return nullptr;
  int error = 0;
  const char* message = nullptr;
  openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), &QuietLog, nullptr,
                                                              &QuietError, nullptr, &error, &message, nullptr);
  if (module == nullptr) {
    if (why) *why = message ? message : "not a module";
    openmpt_free_string(message);
    return nullptr;
  }
  openmpt_free_string(message);
  // No dither: the same module renders to the same samples every time.
  openmpt_module_ctl_set_integer(module, "dither", 0);
  // Many-channel modules are mixed with a lot of headroom; lift them to sit
  // beside the sound effects.
  openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, kMusicGainMillibel);
  return std::unique_ptr<TModulePlayer>(new TModulePlayer(module));
}

TModulePlayer::~TModulePlayer() { openmpt_module_destroy(module_); }

void TModulePlayer::SetLooping(bool loop) { openmpt_module_set_repeat_count(module_, loop ? -1 : 0); }

size_t TModulePlayer::Render(int rate, int16_t* stereo, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    const size_t got = openmpt_module_read_interleaved_stereo(module_, rate, frames - done, stereo + 2 * done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

double TModulePlayer::PositionSeconds() const { return openmpt_module_get_position_seconds(module_); }

double TModulePlayer::DurationSeconds() const { return openmpt_module_get_duration_seconds(module_); }
