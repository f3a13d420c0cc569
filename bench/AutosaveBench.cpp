// The autosave's cost to the GUI thread: Snapshot of a large song (64 channels x 999 patterns
// of 64 steps, every row edited) after an edit of one channel and after a change of all 64 (a
// pattern inserted), given as a ratio of the 5 ms it may take; the first snapshot, which also
// makes the buffers, likewise. The encoding and write that follow on the autosave's own thread
// are given for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LargeSong.h"
#include "session/Autosave.h"

using namespace pulsaro;

namespace {

constexpr double kBudgetMs = 5.0;

void SnapshotLargeSong(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::unique_ptr<TSong> large = bench::MakeLargeSong();
    TSong& song = *large;
    std::string pattern = (std::filesystem::temp_directory_path() / "pulsaro-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double firstMs = -1, steadyMs = 0, offThreadMs = 0;
    int steady = 0;
    {
        TAutosave autosave(pattern);
        for (auto _ : state) {
            // Steps change between snapshots, as edits would: every copy is written.
            for (int c = 0; c < state.range(0); ++c)
                song.Channels[c]->Steps.SetStep(1, 0, RowVol, static_cast<uint8_t>(state.iterations() % 100));
            const auto start = Clock::now();
            if (!autosave.Snapshot(song, "/songs/large.qxp")) state.SkipWithError("writer busy");
            const auto taken = Clock::now();
            autosave.Flush();
            const double ms = std::chrono::duration<double, std::milli>(taken - start).count();
            state.SetIterationTime(ms / 1000.0);
            offThreadMs += std::chrono::duration<double, std::milli>(Clock::now() - taken).count();
            // The first copy also makes the buffers that later copies reuse.
            if (firstMs < 0) {
                firstMs = ms;
            } else {
                steadyMs += ms;
                ++steady;
            }
        }
    }
    std::filesystem::remove_all(pattern);
    state.counters["first_ms"] = firstMs;
    state.counters["first_ratio_to_5ms"] = firstMs / kBudgetMs;
    state.counters["ratio_to_5ms"] = steady ? steadyMs / steady / kBudgetMs : firstMs / kBudgetMs;
    state.counters["off_gui_thread_ms"] = offThreadMs / double(state.iterations());
}
BENCHMARK(SnapshotLargeSong)->ArgName("channels_changed")->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace
