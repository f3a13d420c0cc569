// Project file speed: a large song (64 channels x 999 patterns of 64 steps, every row edited)
// written to and read from memory. Reports MB/s of the record stream each way.
#include <benchmark/benchmark.h>

#include "LargeSong.h"
#include "song/ProjectFile.h"
#include "song/Song.h"

using namespace pulsaro;

namespace {

const TSong& LargeSong() {
    static const std::unique_ptr<TSong> song = bench::MakeLargeSong();
    return *song;
}

void SaveLargeSong(benchmark::State& state) {
    const TSong& song = LargeSong();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> data = SaveProjectData(song);
        bytes += data.size() - 22;
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(SaveLargeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadLargeSong(benchmark::State& state) {
    const std::vector<uint8_t> data = SaveProjectData(LargeSong());
    size_t bytes = 0;
    for (auto _ : state) {
        TSong song;
        if (LoadProjectData(song, data.data(), data.size()) != ProjectLoaded) state.SkipWithError("load failed");
        bytes += data.size() - 22;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(LoadLargeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
