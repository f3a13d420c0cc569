#pragma once
// The render loop every engine benchmark times: one RenderBlock and one mix hand-over per
// iteration; reports the audio rendered as a multiple of real time ("x_realtime").
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"

namespace pulsaro::bench {

inline void RenderBlocks(benchmark::State& state, TEngine& engine, int32_t block) {
    std::vector<float> mix(2 * static_cast<size_t>(block));
    int64_t frames = 0;
    for (auto _ : state) {
        engine.RenderBlock(engine.Clock.BlockStart + block);
        engine.TakeMix(mix.data(), block);
        frames += block;
    }
    benchmark::DoNotOptimize(mix.data());
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

} // namespace pulsaro::bench
