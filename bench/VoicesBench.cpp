// 512 simultaneous pitched, looping voices (linear interpolation) rendered in 128-frame blocks.
// Reports how many times faster than real time one core renders them.
#include <benchmark/benchmark.h>

#include "BenchRender.h"

#include <cmath>

#include "engine/Engine.h"
#include "song/MixerLock.h"

using namespace pulsaro;

static void Voices512Looping(benchmark::State& state) {
    const int32_t block = 128;
    TSong song;
    TChannel& ch = song.Channel(0);
    TWAVSample& s = ch.Sample;
    s.Allocate(44100);
    s.PlayLength = 44100;
    for (int32_t i = 0; i < 44100; ++i) {
        s.Frames()[2 * i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
        s.Frames()[2 * i + 1] = static_cast<int16_t>(8000 * std::cos(i * 0.031));
    }
    s.SetLoop(11025, 33074);
    s.UseLoopPoints = true;
    s.AddGuardFrame();
    TEngine engine(song);
    engine.SetBlockSize(block);
    engine.Voices.InterpolationMode = static_cast<int32_t>(state.range(0));
    TMixerGuard lock(MixerLock());
    for (int v = 0; v < kVoiceCount; ++v) {
        // Every voice at its own pitch, none at the sample's own length: all are resampled.
        const int32_t stretched = PitchToLength(44100, -1200 + 5 * v + 1);
        // Half follow their channel (ramped gains), half have fixed gains.
        engine.Voices.StartVoice(&s, 0, v % 129, v % 2 ? &ch : nullptr, 255, v % 8, 1.0f, 0.0f, stretched, 0,
                                 0, 1.0f / 32768 / 64);
    }
    bench::RenderBlocks(state, engine, block);
    if (engine.Voices.VoiceCount() != kVoiceCount) state.SkipWithError("voices ended");
}
BENCHMARK(Voices512Looping)->Arg(1)->ArgName("interpolation")->Unit(benchmark::kMicrosecond);
