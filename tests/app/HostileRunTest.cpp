// `pulsaro` run as a user runs it, with the things that go wrong around it: a disk that fills up
// and Ctrl+C or SIGTERM in the middle of --render (an existing output file is never damaged and
// no temporary file is left beside it), and samples the program refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempDir.h"
#include "engine/WaveWriter.h"
#include "song/ProjectFile.h"
#include "song/Song.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

// Starts pulsaro with `args`, stdout and stderr into `log`, SIGINT and SIGTERM at their defaults
// and, when `fileSizeLimit` is given, writes past that many bytes failing with EFBIG (SIGXFSZ
// ignored, so that the write reports the error instead of killing the process).
pid_t StartPulsaro(const std::vector<std::string>& args, const std::string& log, rlim_t fileSizeLimit = 0) {
    std::vector<std::string> copies = args;
    std::string program = PULSARO_EXECUTABLE;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    if (fileSizeLimit > 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
}

// The exit status, or 1000 + the signal that ended the process.
int WaitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in `folder`; the hidden ones are the temporary files of an unfinished write.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool AnyHidden(const fs::path& folder) {
    for (const std::string& name : Names(folder))
        if (name[0] == '.') return true;
    return false;
}

// A decaying tone of 30000 frames as a wave file.
std::string WriteHit(const TTempDir& dir) {
    TWAVSample hit;
    const int32_t frames = 30000;
    hit.Allocate(frames);
    hit.PlayLength = frames;
    hit.StretchBase = frames;
    for (int32_t i = 0; i < frames; ++i) {
        const double v = 20000.0 * std::exp(-3.0 * i / frames) * std::sin(i * 0.05);
        hit.Frames()[2 * i] = hit.Frames()[2 * i + 1] = static_cast<int16_t>(v);
    }
    hit.AddGuardFrame();
    const std::string sample = dir / "hit.wav";
    EXPECT_EQ(SaveSampleAsWAV(&hit, sample), 0);
    return sample;
}

// A song of `bars` bars of 16 seconds (64 steps at 60 BPM), each starting with a decaying tone
// from `sampleFile` (made here when not given).
std::string WriteSong(const TTempDir& dir, int32_t bars, const std::string& sampleFile = {}) {
    TSong song;
    song.Tempo = 60;
    song.NotesPerPattern = 64;
    TChannel& ch = song.Channel(0);
    ch.SampleFile = sampleFile.empty() ? WriteHit(dir) : sampleFile;
    song.SetStepOn(ch, 1, 0, true);
    for (int32_t bar = 0; bar < bars; ++bar) song.Playlist[bar] = {1};
    song.PlaylistMode = true;
    const std::string project = dir / ("song" + std::to_string(bars) + ".qxp");
    EXPECT_EQ(SaveProject(song, project), ProjectSaved);
    return project;
}

const std::string kOldBytes = "the old file, which must survive";

} // namespace

// A write that fails (here past the file size limit, as on a full disk) ends with exit 3 and a
// message, and the file that was there before keeps every byte.
TEST(HostileRun, AFailedWriteKeepsTheOldFile) {
    TTempDir dir;
    const std::string song = WriteSong(dir, 1);  // 16 s: 2.8 MB as wave, 380 KB as MP3
    const fs::path folder = dir.Path / "out";
    for (const char* name : {"out.wav", "out.mp3"}) {
        SCOPED_TRACE(name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string out = (folder / name).string();
        std::ofstream(out) << kOldBytes;
        const pid_t pid = StartPulsaro({"--render", out, song}, dir / "log.txt", 64 * 1024);
        ASSERT_EQ(WaitFor(pid), 3) << ReadText(dir / "log.txt");
        EXPECT_NE(ReadText(dir / "log.txt").find("File too large"), std::string::npos) << ReadText(dir / "log.txt");
        EXPECT_TRUE(ReadText(out) == kOldBytes) << "the old file became " << ReadText(out).size() << " bytes";
        EXPECT_EQ(Names(folder), std::vector<std::string>{name});
    }
}

// SIGTERM or Ctrl+C while the file is being written cancels the render: the exit status is a
// shell's 128 + signal, no output and no temporary file remains, and an old output is untouched.
TEST(HostileRun, AnInterruptedRenderLeavesNothingBehind) {
    TTempDir dir;
    // 40 bars: 10.7 minutes of sound, which takes seconds to render; the signal comes as soon as
    // the temporary file exists.
    const std::string song = WriteSong(dir, 40);
    const fs::path folder = dir.Path / "out";
    struct TCase {
        int Signal;
        const char* Name;
        bool OldFile;
    } cases[] = {
        {SIGTERM, "out.wav", false},
        {SIGINT, "out.wav", true},
        {SIGTERM, "out.mp3", true},
        {SIGINT, "out.mp3", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + strsignal(c.Signal));
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string out = (folder / c.Name).string();
        if (c.OldFile) std::ofstream(out) << kOldBytes;
        const pid_t pid = StartPulsaro({"--render", out, song}, dir / "log.txt");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!AnyHidden(folder) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const bool started = AnyHidden(folder);
        kill(pid, started ? c.Signal : SIGKILL);
        const int status = WaitFor(pid);
        ASSERT_TRUE(started) << "no temporary file appeared: " << ReadText(dir / "log.txt");
        EXPECT_EQ(status, 128 + c.Signal) << ReadText(dir / "log.txt");
        EXPECT_NE(ReadText(dir / "log.txt").find("interrupted"), std::string::npos) << ReadText(dir / "log.txt");
        EXPECT_EQ(Names(folder), c.OldFile ? std::vector<std::string>{c.Name} : std::vector<std::string>{});
        if (c.OldFile) {
            EXPECT_TRUE(ReadText(out) == kOldBytes) << "the old file became " << ReadText(out).size() << " bytes";
        }
    }
}

// A sample refused for its rate or its length is named with the reason on stderr, by --info and
// by --render, which go on without it.
TEST(HostileRun, ARefusedSampleIsNamedWithItsReason) {
    TTempDir dir;
    struct TCase {
        const char* Name;
        std::string Sox;
        const char* Reason;
    } cases[] = {
        {"low.wav", "-r 800 -c 1 -b 16 %s synth 0.1", "its sample rate of 800 Hz is below the lowest a sample may have"},
        {"long.wav", "-r 1000 -c 1 -b 8 -e unsigned %s synth 601", "it is longer than a sample may be (10 minutes"},
    };
    for (const TCase& c : cases) {
        const std::string sample = dir / c.Name;
        std::string args = c.Sox;
        args.replace(args.find("%s"), 2, sample);
        ASSERT_EQ(std::system(("sox -D -V1 -n " + args + " sine 440").c_str()), 0);
        const std::string song = WriteSong(dir, 1, sample);
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"--info", song}, std::vector<std::string>{"--render", dir / "out.wav", song}}) {
            SCOPED_TRACE(std::string(c.Name) + " " + command[0]);
            EXPECT_EQ(WaitFor(StartPulsaro(command, dir / "log.txt")), 0);
            const std::string log = ReadText(dir / "log.txt");
            EXPECT_NE(log.find("pulsaro: Error: Cannot load " + sample + ": " + c.Reason), std::string::npos) << log;
        }
    }
}
