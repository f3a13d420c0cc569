// 16 Kestrel channels playing a busy pattern (every step on, a third of them sliding, notes all
// over the keyboard) with the 4-pole low-pass, the LFO on the cutoff and table distortion, rendered
// live (not offline) in 128-frame blocks. Reports how many times faster than real time one core
// renders them.
#include <benchmark/benchmark.h>

#include "BenchRender.h"

#include "engine/Engine.h"
#include "engine/KestrelEngine.h"
#include "song/MixerLock.h"

using namespace pulsaro;

static void Kestrel16Busy(benchmark::State& state) {
    const int32_t block = 128;
    TSong song;
    for (int c = 0; c < 16; ++c) {
        TChannel& ch = c < song.ChannelCount() ? song.Channel(c) : song.AddChannel();
        song.MakeKestrel(ch, true);
        TKestrelState& k = *ch.KestrelState;
        k.Param(269) = 1;         // 4-pole low-pass
        k.Param(272) = 64;        // distortion amount
        k.Param(273) = 1 + c % 10;
        k.Param(271) = c % 2;
        k.Param(277) = 128;       // LFO amount
        k.Param(278) = 60 + c;    // LFO speed
        k.Param(279) = c % 4;     // every LFO target
        k.Param(267) = c % 4;
        k.Param(268) = (c + 1) % 4;
        k.Param(285) = c * 8;     // FM
        k.Param(286) = c * 4;     // ring modulation
        k.Param(293) = 32;        // delay send
        ch.FXTrack = c % 8;
        for (int s = 0; s < 16; ++s) {
            song.SetStep(ch, 1, s, RowKey, static_cast<uint8_t>(36 + (s * 7 + c * 5) % 48));
            song.SetStep(ch, 1, s, RowCutoff, static_cast<uint8_t>((s * 13 + c) % 129));
            song.SetStep(ch, 1, s, RowFlags, (s + c) % 3 == 0 ? kStepOnBit | kStepSlideBit : kStepOnBit);
        }
    }
    TEngine engine(song);
    engine.SetBlockSize(block);
    engine.StartPlayback();
    TMixerGuard lock(MixerLock());
    bench::RenderBlocks(state, engine, block);
}
BENCHMARK(Kestrel16Busy)->Unit(benchmark::kMicrosecond);
