// Reading the game's picture archive (build/bin/Data/data.oil) as the game
// does at start: every picture decoded once (which checks it) and kept as
// its file and its solid texels. Also the reader alone, keeping the pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/image_list.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"

namespace {

const std::vector<uint8_t>& ArchiveBytes() {
  static const std::vector<uint8_t> bytes = [] {
    auto file = platform::ReadWholeFile(std::string(QV_BIN_DIR) + "/Data/data.oil");
    if (!file) std::abort();
    return *file;
  }();
  return bytes;
}

void BM_ImageListLoad(benchmark::State& state) {
  platform::SetHeadlessDialogs(true);
  const std::vector<uint8_t>& bytes = ArchiveBytes();
  for (auto _ : state) {
    TImageListCollection list;
    if (list.LoadFromStream(bytes) != TImageListCollection::TLoadResult::Loaded) std::abort();
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ImageListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ReadArchiveKeepingPixels(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = ArchiveBytes();
  for (auto _ : state) {
    const oil::ArchiveReadResult read = oil::ReadArchive(bytes.data(), bytes.size());
    if (!read.Ok) std::abort();
    benchmark::DoNotOptimize(read.Items.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadArchiveKeepingPixels)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
