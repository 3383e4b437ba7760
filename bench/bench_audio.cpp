// What the sound card's thread and the module worker cost: one callback's worth
// of mixing with a crowd of effects sounding, and one second of module rendered
// ahead. Run from the game's folder (build/bin) so Sounds/2.xm is found.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/module_player.h"
#include "engine/platform/files.h"

namespace {

constexpr int kOutputRate = 44100;
constexpr int kCallbackFrames = 1024;  // 23 ms of sound at the output rate

void BM_MixEffectsPerCallback(benchmark::State& state) {
  TAudioMixer mixer(kOutputRate);
  const int path = mixer.AddPath(false);
  auto wave = std::make_shared<TWaveData>();
  wave->Rate = 22050;
  wave->Samples.assign(2 * 22050, 0.1f);
  auto repeats = std::make_shared<TVoiceRepeats>();
  repeats->Loop = true;
  for (int i = 0; i < state.range(0); ++i) mixer.StartVoice(wave, repeats, path, static_cast<uint64_t>(i));
  std::vector<float> out(2 * kCallbackFrames);
  for (auto _ : state) {
    mixer.Render(out.data(), kCallbackFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCallbackFrames);
}
BENCHMARK(BM_MixEffectsPerCallback)->Arg(1)->Arg(16)->Arg(TAudioMixer::kMaxVoices);

void BM_RenderOneSecondOfGameMusic(benchmark::State& state) {
  const auto bytes = platform::ReadWholeFile("Sounds\\2.xm");
  if (!bytes) {
    state.SkipWithError("Sounds/2.xm not found: run from the game's folder");
    return;
  }
  auto player = TModulePlayer::FromMemory(*bytes);
  player->SetLooping(true);
  std::vector<int16_t> second(2 * 22050);
  for (auto _ : state) {
    player->Render(22050, second.data(), 22050);
    benchmark::DoNotOptimize(second.data());
  }
}
BENCHMARK(BM_RenderOneSecondOfGameMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
