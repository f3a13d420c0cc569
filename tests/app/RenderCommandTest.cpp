// `pulsaro --render` run as a user runs it, on songs long enough that holding the written file in
// memory would show: the peak it prints is the largest sample of the file, and its memory does not
// grow with the song.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "engine/WaveWriter.h"
#include "song/ProjectFile.h"
#include "song/Song.h"

extern char** environ;

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct TRun {
    int Status = -1;
    std::string Out;
    long PeakKiB = 0;  // the child's largest resident set
};

TRun RunPulsaro(const std::vector<std::string>& args) {
    std::vector<std::string> copies = args;
    std::string program = PULSARO_EXECUTABLE;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    TRun run;
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.Out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return run;
    rusage usage{};
    int status = 0;
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.PeakKiB = usage.ru_maxrss;
    return run;
}

// The largest |sample| of a 16-bit wave file, read a piece at a time.
int LargestSample(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t header[12];
    in.read(reinterpret_cast<char*>(header), 12);
    uint8_t chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t length = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<uint32_t>(chunk[7]) << 24;
        if (std::memcmp(chunk, "data", 4) != 0) {
            in.seekg((length + 1) / 2 * 2, std::ios::cur);
            continue;
        }
        int largest = 0;
        std::vector<int16_t> piece(1 << 18);
        for (uint64_t left = length / 2; left > 0;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
            if (!in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(2 * n))) return -1;
            for (size_t i = 0; i < n; ++i)
                largest = std::max(largest, std::abs(int{piece[i]}));
            left -= n;
        }
        return largest;
    }
    return -1;
}

// One channel whose hit plays on the first step of every 16-second bar (64 steps at 60 BPM):
// quietly in every bar but the last, where it plays at full velocity.
std::string WriteSong(const TTempDir& dir, int32_t bars) {
    TWAVSample hit;
    const int32_t frames = 30000;
    hit.Allocate(frames);
    hit.PlayLength = frames;
    hit.StretchBase = frames;
    for (int32_t i = 0; i < frames; ++i) {
        const double v = 30000.0 * std::exp(-3.0 * i / frames) * std::sin(i * 0.05);
        hit.Frames()[2 * i] = static_cast<int16_t>(v);
        hit.Frames()[2 * i + 1] = static_cast<int16_t>(-0.8 * v);
    }
    hit.AddGuardFrame();
    const std::string sample = dir / "hit.wav";
    EXPECT_EQ(SaveSampleAsWAV(&hit, sample), 0);
    TSong song;
    song.Tempo = 60;
    song.NotesPerPattern = 64;
    TChannel& ch = song.Channel(0);
    ch.SampleFile = sample;
    song.SetStepOn(ch, 1, 0, true);
    song.SetStep(ch, 1, 0, RowVol, 40);
    song.SetStepOn(ch, 2, 0, true);
    song.SetStep(ch, 2, 0, RowVol, 100);
    for (int32_t bar = 0; bar < bars; ++bar)
        song.Playlist[bar] = {static_cast<uint16_t>(bar == bars - 1 ? 2 : 1)};
    song.PlaylistMode = true;
    const std::string project = dir / ("song" + std::to_string(bars) + ".qxp");
    EXPECT_EQ(SaveProject(song, project), ProjectSaved);
    return project;
}

} // namespace

TEST(RenderCommand, PrintsThePeakOfTheFileAndKeepsItsMemoryWhateverTheLength) {
    TTempDir dir;
    long peakKiB[2] = {};
    const int32_t lengths[2] = {1, 80}; // 16 seconds, and 21 minutes (a 226 MB file)
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(lengths[k]);
        const std::string out = dir / "out.wav";
        const TRun run = RunPulsaro({"--render", out, WriteSong(dir, lengths[k])});
        ASSERT_EQ(run.Status, 0) << run.Out;
        peakKiB[k] = run.PeakKiB;
        const int largest = LargestSample(out);
        ASSERT_GT(largest, 0);
        std::ostringstream expected;
        expected << out << ": " << int64_t{lengths[k]} * 64 * 11025 << " frames, " << std::fixed
                 << std::setprecision(1) << lengths[k] * 16.0 << " s, peak "
                 << 20.0 * std::log10(largest / 32768.0) << " dBFS\n";
        EXPECT_EQ(run.Out, expected.str());
    }
    // Reading the longer file back would take 226 MB; the render itself needs the same either way.
    EXPECT_LT(peakKiB[1] - peakKiB[0], 16 * 1024) << peakKiB[0] << " KiB, then " << peakKiB[1] << " KiB";
}
