// Renders a one-bar riff preset with every block of the engine in use; reports x real time.
#include <benchmark/benchmark.h>

#include "../tests/support/TempDir.h"
#include "../tests/sywave/RiffPreset.h"
#include "sywave/SywavePublic.h"

namespace {

// The preset is written to a temporary folder and loaded once, before the timed loop, so each
// iteration times only genPreset; if the load fails, the benchmark is skipped and the handle is
// freed before returning.
void BM_SywaveRiff(benchmark::State& state) {
    pulsaro::test::TTempDir dir;
    const std::string path = dir / "riff.syn";
    sywave::test::EveryBlockRiff().Write(path);
    SynthoraHandle h = createPreset();
    if (loadPreset(h, path.c_str()) == 0) {
        state.SkipWithError("preset did not load");
        deletePreset(h);
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        TSynthoraPresetInfo info{};
        info.Size = 40;
        info.Note = info.Tempo = -1;
        info.Bars = 1;
        if (genPreset(h, &info) != 1) {
            state.SkipWithError("render failed");
            break;
        }
        benchmark::DoNotOptimize(info.Data);
        // Seconds of audio come from halving SampleCount and dividing by 44100: 88200 gives 1 s.
        // The kIsRate counter divides the total by the elapsed time, giving times real time.
        seconds += info.SampleCount / 2 / 44100.0;
    }
    deletePreset(h);
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SywaveRiff)->Unit(benchmark::kMillisecond);

} // namespace
