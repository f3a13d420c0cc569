#include "plugins/PluginProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "plugins/DSPPlugin.h"
#include "plugins/PluginError.h"
#include "song/MixerLock.h"

extern char** environ;

namespace pulsaro {

namespace fs = std::filesystem;

namespace {
using TClock = std::chrono::steady_clock;

// The child's last line on stdout when it got through. The exit status alone cannot tell: a
// crash handler (the sanitizers') exits with 1 as a refusal does.
constexpr const char* kLoadedLine = "probe: loaded\n";
constexpr const char* kRefusedLine = "probe: refused ";

int MillisecondsLeft(TClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the child until the deadline; false when it is still running.
bool WaitFor(pid_t pid, int& status, TClock::time_point deadline) {
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (MillisecondsLeft(deadline) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
} // namespace

TPluginProbe& SharedPluginProbe() {
    static TPluginProbe probe;
    return probe;
}

TPluginProbe::TOutcome TPluginProbe::Check(TKind kind, const std::string& target) {
    if (Executable.empty()) return Passed;
    std::string key = (kind == Vst ? "vst:" : "lv2:") + target;
    if (kind == Vst) {
        // A library replaced on disk during the run is tried again.
        std::error_code ec;
        const auto time = fs::last_write_time(target, ec);
        if (!ec) key += ":" + std::to_string(time.time_since_epoch().count());
    }
    if (const auto it = Cache.find(key); it != Cache.end()) return it->second;
    const TOutcome outcome = Run(kind, target);
    ++RunCount;
    if (outcome != NotStarted) Cache[key] = outcome;
    return outcome;
}

TPluginProbe::TOutcome TPluginProbe::Run(TKind kind, const std::string& target) const {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return NotStarted;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string exe = Executable, option = "--probe-plugin", type = kind == Vst ? "vst" : "lv2", what = target;
    char* argv[] = {exe.data(), option.data(), type.data(), what.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return NotStarted;
    }
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs);
    std::string text;
    bool timedOut = false;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = MillisecondsLeft(deadline) == 0;
            break;
        }
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // end of output: the child has exited or closed it
        if (text.size() < 4096) text.append(buffer, static_cast<size_t>(n));
        if (text.find('\n') != std::string::npos && text.find("probe: ") != std::string::npos) break;
    }
    close(out[0]);
    // Once the child said so, the plug-in has been unloaded: what happens at the child's exit
    // (a leak report, a library's destructor, a thread that never ends) is no concern of the
    // program.
    const bool said = text.find(kLoadedLine) != std::string::npos || text.find(kRefusedLine) != std::string::npos;
    int status = 0;
    if (timedOut || !WaitFor(pid, status, deadline)) {
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return said ? Passed : TimedOut;
    }
    return said ? Passed : Crashed;
}

int RunPluginProbe(const std::string& kind, const std::string& target) {
    if ((kind != "vst" && kind != "lv2") || target.empty()) {
        std::fprintf(stderr, "pulsaro: --probe-plugin takes vst PATH or lv2 URI\n");
        return 2;
    }
    constexpr int32_t kFrames = 512;
    TMixerGuard lock(MixerLock());  // the plug-in's calls are made as the program makes them
    TDSPPlugin plugin;
    plugin.BlockLength = kFrames;
    PluginErrorCode() = PluginNoError;
    if (!(kind == "vst" ? plugin.LoadVst(target) : plugin.LoadLv2(target))) {
        std::printf("%s%d\n", kRefusedLine, PluginErrorCode());
        return 1;
    }
    plugin.SetBlockSize(kFrames);
    plugin.SetTempo(140, 4725);
    plugin.FillProgramNames();
    // A block of silence, then one of noise.
    std::vector<float> buffers(6 * kFrames, 0.0f);
    float* in[2] = {buffers.data(), buffers.data() + kFrames};
    float* out[2] = {buffers.data() + 2 * kFrames, buffers.data() + 3 * kFrames};
    float* interleaved = buffers.data() + 4 * kFrames;
    uint32_t seed = 12345;
    for (int block = 0; block < 2; ++block) {
        if (block == 1)
            for (int i = 0; i < 2 * kFrames; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const float v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                in[i % 2][i / 2] = v;
                interleaved[i] = v;
            }
        std::fill(buffers.begin() + 2 * kFrames, buffers.begin() + 4 * kFrames, 0.0f);
        if (plugin.Interleaved())
            plugin.ProcessInterleaved(interleaved, kFrames);
        else
            plugin.ProcessPlanar(in, out, kFrames);
    }
    for (int n = 0; n < plugin.ParamCount(); ++n) {
        (void)plugin.ParamName(n);
        (void)plugin.ParamText(n);
        (void)plugin.ParamUnit(n);
    }
    plugin.Unload();
    std::fputs(kLoadedLine, stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace pulsaro
