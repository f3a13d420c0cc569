// Reading steps as the sequencer does: one byte per (channel, pattern, step, row), every read one
// index computation. Reports reads per second.
#include <benchmark/benchmark.h>

#include "song/Song.h"

using namespace pulsaro;

static void StepReads(benchmark::State& state) {
    TSong song;
    while (song.ChannelCount() < 32) song.AddChannel();
    for (auto& c : song.Channels)
        for (int p = 1; p <= 64; p += 2)  // half the patterns edited, half read as defaults
            for (int s = 0; s < 64; s += 3) c->Steps.SetStepOn(p, s, true);
    int64_t reads = 0;
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int p = 1; p <= 64; ++p)
            for (const auto& c : song.Channels)
                for (int s = 0; s < 64; ++s)
                    for (int row = 0; row < kStepRows; ++row) sum += c->Steps.GetStep(p, s, row);
        reads += 64 * 32 * 64 * kStepRows;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["reads/s"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kIsRate);
}
BENCHMARK(StepReads)->Unit(benchmark::kMillisecond);
