// A reference song through RenderBlock at 128-frame blocks: 16 sample channels, 64 steps per
// pattern, 16 bars in the playlist, echoes on 4 channels, swing 40. Reports times real time.
#include <benchmark/benchmark.h>

#include "BenchRender.h"

#include <cmath>
#include <filesystem>

#include "automation/Automation.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "engine/OfflineRender.h"
#include "plugins/PluginHost.h"
#include "song/MixerLock.h"
#include "song/ParamId.h"
#include "song/Random.h"

using namespace pulsaro;

namespace {

void BuildReferenceSong(TSong& song) {
    TRandom rnd(2024);
    while (song.ChannelCount() < 16)
        song.AddChannel();
    song.NotesPerPattern = 64;
    song.MainShuffle = 40;
    for (int c = 0; c < 16; ++c) {
        TChannel& ch = song.Channel(c);
        // A decaying tone of its own pitch and length: a drum-like hit.
        const int32_t frames = 4000 + 2500 * (c % 6);
        TWAVSample& s = ch.Sample;
        s.Allocate(frames);
        s.PlayLength = frames;
        s.StretchBase = frames;
        for (int32_t i = 0; i < frames; ++i) {
            const double env = std::exp(-4.0 * i / frames);
            s.Frames()[2 * i] = static_cast<int16_t>(12000 * env * std::sin(i * (0.01 + 0.013 * c)));
            s.Frames()[2 * i + 1] = static_cast<int16_t>(12000 * env * std::sin(i * (0.011 + 0.012 * c)));
        }
        s.AddGuardFrame();
        ch.Pan = 20 + 6 * c;
        ch.FXTrack = c % 4;
        if (c < 4) {
            ch.DelayFeedback = 96;
            ch.DelayEchoes = 4;
            ch.DelayTime = 72;
            ch.DelayFlags = c % 2 ? kDelayPingPong : 0;
        }
        for (int p = 1; p <= 4; ++p)
            for (int step = 0; step < 64; ++step) {
                if (rnd.Random(4) != 0) continue;
                song.SetStepOn(ch, p, step, true);
                song.SetStep(ch, p, step, RowPitch, static_cast<uint8_t>(100 + rnd.Random(41)));
                song.SetStep(ch, p, step, RowVol, static_cast<uint8_t>(60 + rnd.Random(60)));
            }
    }
    for (int bar = 0; bar < 16; ++bar)
        song.Playlist[bar] = {static_cast<uint16_t>(1 + bar % 4)};
    song.PlaylistMode = true;
}

// Plays the song in playlist mode from bar 0, rendering as the offline renderer does.
void RenderFromTheStart(benchmark::State& state, TEngine& engine, int32_t block) {
    engine.SetBlockSize(block);
    engine.Rendering = true;
    engine.SetPlaylistMode(true);
    engine.StartPlayback();
    TMixerGuard lock(MixerLock());
    bench::RenderBlocks(state, engine, block);
}

} // namespace

static void ReferenceSong(benchmark::State& state) {
    const int32_t block = 128;
    TSong song;
    BuildReferenceSong(song);
    TEngine engine(song);
    RenderFromTheStart(state, engine, block);
    state.counters["voices"] = engine.Voices.VoiceCount();
}
BENCHMARK(ReferenceSong)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The reference song with 50 automated parameters changing at every tick (volume, pan and echo
// feedback of all 16 channels, main volume and swing): the cost of applying due events inside
// RenderBlock.
static void ReferenceSongWithAutomation(benchmark::State& state) {
    const int32_t block = 128;
    TSong song;
    BuildReferenceSong(song);
    std::vector<TParamId> targets;
    for (int c = 0; c < 16; ++c)
        for (int sub : {SubVolume, SubPan, SubDelayFeedback}) targets.push_back(ChannelParam(c, sub));
    targets.push_back(kParamMainVolume);
    targets.push_back(kParamMainShuffle);
    const int32_t ticks = 16 * song.NotesPerPattern * song.TicksPerStep();
    std::vector<TRecEvent> events;
    events.reserve(static_cast<size_t>(ticks) * targets.size());
    for (int32_t t = 0; t < ticks; ++t)
        for (size_t k = 0; k < targets.size(); ++k)
            events.push_back({t, targets[k], static_cast<int32_t>(40 + (t + 7 * k) % 80)});
    song.Automation.Assign(events);
    TAutomation automation(song);
    TEngine engine(song);
    engine.Automation = &automation;
    RenderFromTheStart(state, engine, block);
    state.counters["events"] = static_cast<double>(events.size());
}
BENCHMARK(ReferenceSongWithAutomation)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The whole offline path on the reference song: engine, mixer track stage, conversion and file
// writing, 16-bit wave (arg 0) or MP3 at 192 kbit/s (arg 1), into the temporary folder; Hermite
// interpolation as the window's default, or linear (arg 2: 16-bit wave) as the engine benchmark.
static void OfflineRender(benchmark::State& state) {
    TSong song;
    BuildReferenceSong(song);
    TEngine engine(song);
    TMixer mixer(engine);
    mixer.SetBlockSize(512, true);
    TRenderOptions options;
    options.OutputName = (std::filesystem::temp_directory_path() / "pulsaro-bench-render.wav").string();
    options.Wave = state.range(0) != 1;
    options.Interpolation = state.range(0) == 2 ? 1 : 2;
    options.Mp3 = state.range(0) == 1;
    options.BitrateIndex = 10;
    int64_t frames = 0;
    for (auto _ : state) {
        const TRenderResult r = RenderSong(mixer, options, NullUserInterface());
        if (!r.Ok) state.SkipWithError(r.Error.c_str());
        frames += r.Frames;
    }
    std::filesystem::remove(std::filesystem::path(options.OutputName).replace_extension(".wav"));
    std::filesystem::remove(std::filesystem::path(options.OutputName).replace_extension(".mp3"));
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(OfflineRender)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The offline path of OfflineRender(0) with a packaged LV2 effect (the stereo delay of the mda
// collection) in slot 0 of effect tracks 1, 2 and 3.
static void OfflineRenderWithLv2(benchmark::State& state) {
    TSong song;
    BuildReferenceSong(song);
    TEngine engine(song);
    TMixer mixer(engine);
    mixer.SetBlockSize(512, true);
    TPluginHost plugins(song);
    plugins.Attach(mixer);
    for (int track = 1; track <= 3; ++track)
        if (!plugins.ChooseLv2(track, 0, "http://drobilla.net/plugins/mda/Delay")) {
            state.SkipWithError("mda Delay (package mda-lv2) is not installed");
            return;
        }
    TRenderOptions options;
    options.OutputName = (std::filesystem::temp_directory_path() / "pulsaro-bench-render-lv2.wav").string();
    int64_t frames = 0;
    for (auto _ : state) {
        const TRenderResult r = RenderSong(mixer, options, NullUserInterface());
        if (!r.Ok) state.SkipWithError(r.Error.c_str());
        frames += r.Frames;
    }
    plugins.Detach();
    std::filesystem::remove(std::filesystem::path(options.OutputName).replace_extension(".wav"));
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(OfflineRenderWithLv2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
