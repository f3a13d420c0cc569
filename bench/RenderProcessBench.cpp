// `pulsaro --render` as a user runs it: a child process renders a generated drum song to a 16-bit
// wave file. Reports the audio rendered as a multiple of the wall time the process took (start-up,
// song and sample loading, rendering and writing included) and of its processor time, and the
// child's peak resident memory.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/WaveWriter.h"
#include "song/ProjectFile.h"
#include "song/Random.h"
#include "song/Song.h"

extern char** environ;

using namespace pulsaro;
namespace fs = std::filesystem;

namespace {

// The song's own folder: its samples, the project file and the rendered file.
fs::path WorkFolder() { return fs::temp_directory_path() / ("pulsaro-bench-process-" + std::to_string(getpid())); }

// A one-shot drum hit of `frames` frames: a decaying tone (or noise for the metal) of its own pitch.
void DrumHit(TWAVSample& s, int32_t frames, int c, TRandom& rnd) {
    s.Allocate(frames);
    s.PlayLength = frames;
    s.StretchBase = frames;
    const bool noise = c % 4 == 2;
    for (int32_t i = 0; i < frames; ++i) {
        const double env = std::exp(-5.0 * i / frames);
        const double l = noise ? rnd.Random(2001) / 1000.0 - 1.0 : std::sin(i * (0.004 + 0.009 * c));
        const double r = noise ? rnd.Random(2001) / 1000.0 - 1.0 : std::sin(i * (0.0045 + 0.008 * c));
        s.Frames()[2 * i] = static_cast<int16_t>(6000 * env * l);
        s.Frames()[2 * i + 1] = static_cast<int16_t>(6000 * env * r);
    }
    s.AddGuardFrame();
}

// 16 sample channels of one-shot hits (80 ms to 1.5 s) on four patterns of `steps` steps that the
// playlist cycles through for `bars` bars at `tempo` BPM. No echoes, no Kestrel channel, no
// plug-ins; the channels spread over effect tracks 1 to 4, four of them (the toms) pitched per
// step. Returns the project file.
fs::path WriteDrumSong(const fs::path& folder, int32_t bars, int32_t steps, int32_t tempo) {
    fs::create_directories(folder);
    static const int32_t kLengths[16] = {17640, 13230, 4410, 22050, 8820, 6615, 11025, 66150,
                                         3528,  8820,  13230, 4410, 6615, 17640, 8820, 4410};
    static const int kDensity[16] = {4, 8, 2, 6, 8, 5, 3, 16, 2, 4, 4, 3, 4, 8, 6, 3}; // one step in n
    TRandom rnd(110);
    TSong song;
    song.Tempo = tempo;
    song.NotesPerPattern = steps;
    song.Title = "Process bench";
    while (song.ChannelCount() < 16)
        song.AddChannel();
    for (int c = 0; c < 16; ++c) {
        TChannel& ch = song.Channel(c);
        TWAVSample hit;
        DrumHit(hit, kLengths[c], c, rnd);
        const fs::path file = folder / ("hit" + std::to_string(c) + ".wav");
        SaveSampleAsWAV(&hit, file.string());
        ch.SampleFile = file.string();
        ch.Name = "Hit " + std::to_string(c);
        ch.Pan = 24 + 5 * c;
        ch.FXTrack = c % 4;
        for (int p = 1; p <= 4; ++p)
            for (int step = 0; step < steps; ++step) {
                if (rnd.Random(kDensity[c]) != 0) continue;
                song.SetStepOn(ch, p, step, true);
                song.SetStep(ch, p, step, RowVol, static_cast<uint8_t>(60 + rnd.Random(60)));
                if (c >= 12) song.SetStep(ch, p, step, RowPitch, static_cast<uint8_t>(100 + rnd.Random(41)));
            }
    }
    for (int bar = 0; bar < bars; ++bar)
        song.Playlist[bar] = {static_cast<uint16_t>(1 + bar % 4)};
    song.PlaylistMode = true;
    const fs::path project = folder / "drums.qxp";
    SaveProject(song, project.string());
    return project;
}

struct TChildRun {
    bool Ok = false;
    double Seconds = 0.0; // wall time from spawn to exit
    double CpuSeconds = 0.0; // the child's user and system time
    double PeakMiB = 0.0; // the child's largest resident set
};

// Runs pulsaro with `args`, its output thrown away, and waits for it.
TChildRun RunPulsaro(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = PULSARO_EXECUTABLE;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    TChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    run.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace

// Arguments: bars, steps per pattern and tempo of the song. 110 bars of 16 steps at 110 BPM are
// 4 minutes (6014 frames a step), 413 bars of 64 steps 1 hour, and 512 bars of 64 steps at 60 BPM
// the longest song there can be (2 h 16 min, a 1.45 GB file).
static void RenderProcess(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0)), steps = static_cast<int32_t>(state.range(1)),
               tempo = static_cast<int32_t>(state.range(2));
    const fs::path folder = WorkFolder();
    const fs::path project = WriteDrumSong(folder, bars, steps, tempo);
    const fs::path output = folder / "drums.wav";
    const double audioSeconds = static_cast<double>(bars) * steps * std::nearbyint(661500.0 / tempo) / 44100.0;
    double peak = 0.0, wall = 0.0, cpu = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const TChildRun run = RunPulsaro({"--render", output.string(), project.string()});
        if (!run.Ok) {
            state.SkipWithError("pulsaro --render failed");
            break;
        }
        state.SetIterationTime(run.Seconds);
        peak = std::max(peak, run.PeakMiB);
        wall += run.Seconds;
        cpu += run.CpuSeconds;
        ++runs;
    }
    fs::remove_all(folder);
    if (runs == 0) return;
    state.counters["x_realtime"] = audioSeconds * static_cast<double>(runs) / wall;
    // The same against the processor time the child used: steadier on a machine shared with others.
    state.counters["x_realtime_cpu"] = audioSeconds * static_cast<double>(runs) / cpu;
    state.counters["peak_MiB"] = peak;
    state.counters["audio_s"] = audioSeconds;
}
BENCHMARK(RenderProcess)->Args({110, 16, 110})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(RenderProcess)->Args({413, 64, 110})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RenderProcess)->Args({512, 64, 60})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
