// The sample effect chain with every effect on (time warp, ring modulation, resonant filter,
// attack, decay, pre-amp, tone, fade, stereo delay, reverse, reverb) over a 10-second stereo
// sample. Reports how many times faster than real time one core processes it: a user turning a
// channel knob hears the result after 1 / that of the sample's duration.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/SampleEffects.h"

using namespace pulsaro;

static void EffectChain10s(benchmark::State& state) {
    const int32_t frames = 441000;
    TWAVSample source;
    source.Allocate(frames);
    for (int32_t i = 0; i < frames; ++i) {
        source.Frames()[2 * i] =
            static_cast<int16_t>(12000 * std::sin(i * 0.05) * std::exp(-(i % 22050) / 8000.0));
        source.Frames()[2 * i + 1] = static_cast<int16_t>(9000 * std::cos(i * 0.031));
    }
    TChannel ch(0);
    ch.Effect1 = 200;
    ch.Effect2Mix = 128;
    ch.Effect2Sine = 77;
    ch.Cutoff = 600;
    ch.Resonance = 300;
    ch.PreAmp = 8;
    ch.Decay = 100;
    ch.Attack = 100;
    ch.StereoDelay = 2100;
    ch.Effect3 = 300;
    ch.Reverb = 200;
    ch.ReverbType = static_cast<int32_t>(state.range(0));
    ch.Reverse = true;
    ch.ReverseStereo = true;
    ch.FadeLeftToRight = true;
    TSampleEffects fx;
    for (auto _ : state) {
        state.PauseTiming();
        fx.Working.Allocate(frames);
        std::copy_n(source.Frames(), 2 * frames, fx.Working.Frames());
        fx.Working.PlayLength = frames;
        state.ResumeTiming();
        fx.ProcessChannelSample(ch);
        benchmark::DoNotOptimize(ch.Sample.Frames());
    }
    state.counters["x_realtime"] = benchmark::Counter(10.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(EffectChain10s)->Arg(1)->Arg(0)->ArgName("reverb_type")->Unit(benchmark::kMillisecond);
