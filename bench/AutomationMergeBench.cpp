// Merging a 100,000-event take into 100,000 recorded events while a mixer thread renders
// 128-frame blocks in playlist mode with automation playback. Reports the merge time and the
// mixer's longest block during it, as a share of the block's real-time budget (2.9 ms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "automation/Automation.h"
#include "engine/Engine.h"
#include "song/MixerLock.h"
#include "song/ParamId.h"

using namespace pulsaro;
using Clock = std::chrono::steady_clock;

namespace {

// The 100,000 recorded events and the 100,000 take events both use this count; 128 frames per
// block gives the 2.9 ms budget computed at the end.
constexpr int kEvents = 100000;
constexpr int32_t kBlock = 128;

void MergeWhileMixing(benchmark::State& state) {
    TSong song;
    // Every one of the 512 bars plays pattern 1. With playlist mode on, rendering follows the
    // playlist.
    for (int bar = 0; bar < 512; ++bar) song.Playlist[bar] = {1};
    song.PlaylistMode = true;
    // The mixer reads the played target's events. The merge rewrites the recorded target.
    const TParamId played = ChannelParam(1, SubVolume), recorded = ChannelParam(0, SubPan);
    double longest = 0, mergeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TAutomation automation(song);
        TEngine engine(song);
        engine.Automation = &automation;
        engine.SetBlockSize(kBlock);
        std::vector<TRecEvent> events;
        // The events sit at ticks 0 to 99,999. Odd indices go to the played target and even ones
        // to the recorded target, so each holds 50,000.
        for (int i = 0; i < kEvents; ++i) events.push_back({i, i % 2 ? played : recorded, i % 128});
        song.Automation.Assign(events);
        {
            // Taking the lock keeps the take filling separate from any user of AutomationLock. The
            // take's ticks 1, 3, … 199,999 fall between and beyond the recorded events.
            std::lock_guard lock(automation.AutomationLock);
            automation.Take.Clear();
            for (int i = 0; i < kEvents; ++i) automation.Take.Append(2 * i + 1, recorded, (i * 7) % 128);
            song.Touched = {recorded};
        }
        engine.StartPlayback();
        std::atomic<bool> stop{false};
        std::atomic<double> worst{0};
        std::thread mixer([&] {
            std::vector<float> mix(2 * kBlock);
            while (!stop.load()) {
                const auto t0 = Clock::now();
                {
                    TMixerGuard lock(MixerLock());
                    // One 128-frame block per pass, rendered and handed over under the mixer lock.
                    engine.RenderBlock(engine.Clock.BlockStart + kBlock);
                    engine.TakeMix(mix.data(), kBlock);
                }
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                // Only the mixer thread writes worst while it runs, so this load-then-store loses
                // no larger value.
                if (ms > worst.load()) worst.store(ms);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // After a 20 ms warm-up, worst is cleared so that only blocks from the merge onward count.
        worst.store(0);
        state.ResumeTiming();
        const auto m0 = Clock::now();
        automation.MergeTake();
        mergeMs = std::chrono::duration<double, std::milli>(Clock::now() - m0).count();
        state.PauseTiming();
        stop.store(true);
        mixer.join();
        engine.StopPlayback();
        // The worst value is read after join, so it includes every block up to the stop.
        longest = std::max(longest, worst.load());
        state.ResumeTiming();
    }
    // 1000 × 128 / 44100 ≈ 2.902 ms per block.
    const double budget = 1000.0 * kBlock / 44100.0;
    // This reports the last iteration's merge time, but the longest block across all three.
    state.counters["merge_ms"] = mergeMs;
    state.counters["longest_block_ms"] = longest;
    state.counters["longest_block_of_budget"] = longest / budget;
}

} // namespace

BENCHMARK(MergeWhileMixing)->Unit(benchmark::kMillisecond)->Iterations(3);
