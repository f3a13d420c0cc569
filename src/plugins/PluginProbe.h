#pragma once
#include <map>
#include <string>

namespace pulsaro {

// Tries a plug-in in a child process before the program loads it, so that a plug-in whose code
// crashes or hangs while loading takes down the child and not the song. The child is the
// program's own executable run as `<exe> --probe-plugin vst|lv2 <library path|URI>`. Results are
// kept for the run: per library path and modification time, or per URI. GUI (or main) thread.
class TPluginProbe {
  public:
    enum TKind { Vst, Lv2 };
    enum TOutcome {
        Passed,     // loaded, processed and unloaded in the child (or refused cleanly)
        Crashed,    // the child ended without getting through (a signal, a crash handler's exit)
        TimedOut,   // the child did not finish in time and was killed
        NotStarted, // the child could not be started: the plug-in is loaded without a probe
    };

    // Empty: probing is off and every plug-in passes. "/proc/self/exe" in the program; tests
    // point it at the built program.
    std::string Executable;
    int TimeoutMs = 8000;

    TOutcome Check(TKind kind, const std::string& target);
    // How many child processes were started (the cache's effect is visible in tests).
    int Runs() const { return RunCount; }
    void ClearCache() { Cache.clear(); }

  private:
    TOutcome Run(TKind kind, const std::string& target) const;
    std::map<std::string, TOutcome> Cache;
    int RunCount = 0;
};

// The program's probe; off (no executable) until the program's main switches it on.
TPluginProbe& SharedPluginProbe();

// The child's side of `--probe-plugin`: loads the plug-in, sets block size and sample rate,
// processes a block of silence and one of noise, reads every parameter's name and text, unloads.
// Returns the exit status: 0 when it loaded, 1 when it was refused (the error code is printed
// on stdout), 2 on a usage error.
int RunPluginProbe(const std::string& kind, const std::string& target);

} // namespace pulsaro
