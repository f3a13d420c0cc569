// Project file speed: a large song (64 channels x 999 patterns of 64 steps, every row edited)
// written to and read from memory. Reports MB/s of the record stream each way.
#include <benchmark/benchmark.h>

#include "song/ProjectFile.h"
#include "song/Song.h"

using namespace pulsaro;

namespace {

const TSong& LargeSong() {
    static TSong* song = [] {
        auto* s = new TSong;
        s->NotesPerPattern = 64;
        while (s->ChannelCount() < 64) s->AddChannel();
        for (auto& c : s->Channels)
            for (int p = 1; p <= kMaxPattern; ++p) {
                TStepBlock& block = *c->Steps.AllocBlock(p);
                for (int row = 0; row < kStepRows; ++row)
                    for (int step = 0; step < kStepsPerRow; ++step) {
                        // Every byte away from its row default; every step on.
                        const int v = row == RowFlags ? 1 : (FXInfo[row].Default + 1 + (p + step) % 7) % (FXInfo[row].Max + 1);
                        block[StepIndex(step, row)] = static_cast<uint8_t>(v == FXInfo[row].Default ? v ^ 1 : v);
                    }
            }
        return s;
    }();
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
