// The stem render against the plain mix render, on the 16-channel reference song at 1 and 4 minutes written
// to a temporary folder on disk and in memory: "stems_over_mix" is the time of one stem render (mix + 16 stems) over
// the time of one RenderSong of the same song; "peak_heap_MB" is the most heap memory live at
// once during the stem render, which must not grow with the song's length.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "engine/OfflineRender.h"
#include "engine/StemRender.h"
#include "song/ParamId.h"
#include "song/Random.h"
#include "song/UserInterface.h"

using namespace pulsaro;

namespace {
std::atomic<int64_t> LiveBytes{0}, PeakBytes{0};

void Count(void* p) {
    if (!p) return;
    const int64_t live = LiveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p))) +
                         static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = PeakBytes.load();
    while (live > peak && !PeakBytes.compare_exchange_weak(peak, live)) {}
}
void Uncount(void* p) {
    if (p) LiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
}
} // namespace

// GCC pairs the replaced operators with malloc/free and warns about the (correct) pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    Count(p);
    return p;
}
void operator delete(void* p) noexcept {
    Uncount(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    Uncount(p);
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// The reference song of bench_song_render: 16 channels of decaying tones over four effect
// tracks, a quarter of the 64 steps of each of 4 patterns on with random pitch and volume, echoes
// on 4 channels, swing 40; the playlist plays the patterns in turn for `minutes` at 140 BPM.
void BuildSong(TSong& song, int minutes) {
    TRandom rnd(2024);
    while (song.ChannelCount() < 16) song.AddChannel();
    song.NotesPerPattern = 64;
    song.MainShuffle = 40;
    song.Tempo = 140;
    for (int c = 0; c < 16; ++c) {
        TChannel& ch = song.Channel(c);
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
        ch.Name = "Drum " + std::to_string(c + 1);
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
    // 64 steps at 140 BPM: 302400 frames, 6.857 s a bar.
    const int bars = static_cast<int>(std::ceil(minutes * 60.0 / (302400 / 44100.0)));
    for (int bar = 0; bar < bars; ++bar) song.Playlist[bar] = {static_cast<uint16_t>(1 + bar % 4)};
    song.PlaylistMode = true;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

static void StemsOverMix(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    TSong song;
    BuildSong(song, minutes);
    TEngine engine(song);
    TMixer mixer(engine);
    mixer.SetBlockSize(512, true);
    // Storage 0: the temporary folder on disk; 1: /dev/shm, memory, which leaves the render's own
    // cost (17 files carry 17 times the bytes of the mix alone, and the disk sets a floor).
    const bool memory = state.range(1) == 1 && std::filesystem::is_directory("/dev/shm");
    const std::filesystem::path folder = (memory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
                                         ("pulsaro-stem-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    double mixSeconds = 0.0, stemSeconds = 0.0;
    int64_t peak = 0, frames = 0;
    size_t files = 0;
    for (auto _ : state) {
        TRenderOptions plain;
        plain.OutputName = (folder / "plain.wav").string();
        auto t0 = std::chrono::steady_clock::now();
        const TRenderResult m = RenderSong(mixer, plain, NullUserInterface());
        mixSeconds += Seconds(t0);
        TStemOptions stems;
        stems.Folder = folder.string();
        const int64_t before = LiveBytes.load();
        PeakBytes.store(before);
        t0 = std::chrono::steady_clock::now();
        const TStemResult s = RenderStems(mixer, stems, NullUserInterface());
        stemSeconds += Seconds(t0);
        peak = std::max(peak, PeakBytes.load() - before);
        if (!m.Ok || !s.Ok) state.SkipWithError((m.Error + s.Error).c_str());
        frames = s.Frames;
        files = s.Files.size();
    }
    std::filesystem::remove_all(folder);
    state.counters["stems_over_mix"] = stemSeconds / mixSeconds;
    state.counters["mix_x_realtime"] = frames / 44100.0 * static_cast<double>(state.iterations()) / mixSeconds;
    state.counters["stems_x_realtime"] = frames / 44100.0 * static_cast<double>(state.iterations()) / stemSeconds;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(StemsOverMix)->ArgNames({"minutes", "in_memory"})->ArgsProduct({{1, 4}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
