/*
 * Turns the program's arguments into a TCommandLine and runs the commands that need no window.
 * Parse reads the options left to right and returns at the first bad one; after the loop it checks
 * which options may go together. RunHeadless reports any parse error with exit code 2. Otherwise
 * it runs one command, in a fixed order: probe, help, version, device list, play, render, stems,
 * zip, MIDI export, then info or save, and it prints the usage text when none was asked. The song
 * commands open their song through a TSongSession with a console UI that writes messages to
 * stderr. They apply the /B, /P, /V and /PAT overrides and exit with 1 when the song does not open
 * and 3 when an output cannot be written.
 */
#include "app/CommandLine.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <filesystem>
#include <iostream>

#include "app/PlaySong.h"
#include "app/Settings.h"
#include "session/SongSession.h"
#include "engine/OfflineRender.h"
#include "engine/StemRender.h"
#include "platform/AudioDevice.h"
#include "platform/MidiPort.h"
#include "plugins/PluginProbe.h"
#include "song/MidiExport.h"
#include "song/ProjectFile.h"
#include "song/Random.h"
#include "song/Song.h"
#include "song/SongJson.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

// Messages of the core as one line each on stderr ("pulsaro: Error: ...").
struct TConsoleUI : TUserInterface {
    // Set once any message has reached stderr, so that OpenSong does not add a second, generic
    // failure line.
    bool Shown = false;
    TAnswer Message(const std::string& message, TButtons buttons) override {
        std::string line = FilledText(message);
        const auto bar = line.find('|');
        // Only the first '|' is replaced: "Error|no file" becomes "Error: no file".
        if (bar != std::string::npos) line = line.substr(0, bar) + ": " + line.substr(bar + 1);
        // Line breaks become spaces so that each message stays on one stderr line.
        for (char& c : line)
            if (c == '\r' || c == '\n') c = ' ';
        std::cerr << "pulsaro: " << line << "\n";
        Shown = true;
        // No one can answer here, so a Yes/No/Cancel question gets No and every other message gets
        // Ok.
        return buttons == YesNoCancel ? AnswerNo : AnswerOk;
    }
    void ImportReport(const std::vector<std::string>& lines) override {
        for (const std::string& line : lines) std::cerr << "pulsaro: not carried over: " << FilledText(line) << "\n";
    }
    // Tempo events of automation playback arrive on the mixer thread; --play applies them.
    std::atomic<int32_t> PendingTempo{0};
    // The store is release-ordered because it comes from the mixer thread. --play reads the value
    // through the pointer it is given in TPlayOptions.
    void RequestTempo(int32_t bpm) override { PendingTempo.store(bpm, std::memory_order_release); }
};

// Opens the song named on the command line; false (with a message shown) on failure.
bool OpenSong(TSongSession& session, const TConsoleUI& ui, const std::string& fileName) {
    if (session.Open(fileName) == ProjectLoaded) return true;
    // The generic line is printed only when the session showed no message of its own.
    if (!ui.Shown) std::cerr << "pulsaro: cannot open " << fileName << "\n";
    return false;
}

// Ctrl+C and SIGTERM during --render: the handler only sets the flag that the render polls after
// every block and notes the signal (both async-signal-safe).
std::atomic<bool> RenderInterrupted{false};
// Holds the number of the signal caught, for the exit code. 0 means none has arrived since
// TRenderSignals was last built.
volatile std::sig_atomic_t RenderSignal = 0;
// The handler stores into this atomic, so it must be lock-free. If it is not, the build fails
// here.
static_assert(std::atomic<bool>::is_always_lock_free);
extern "C" void OnRenderSignal(int signal) {
    RenderSignal = signal;
    RenderInterrupted.store(true);
}

// Catches SIGINT and SIGTERM while it lives, except one the process was started with ignored
// (a job started in the background keeps ignoring Ctrl+C).
class TRenderSignals {
  public:
    TRenderSignals() {
        // Both are cleared before the handlers go in, so a signal from an earlier render cannot
        // mark this one as interrupted.
        RenderSignal = 0;
        RenderInterrupted.store(false);
        struct sigaction action {};
        action.sa_handler = OnRenderSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART makes system calls interrupted by the signal, such as file writes, resume
        // rather than fail with EINTR.
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < 2; ++i) {
            // The old disposition is read first. If that read fails, or the signal is ignored, the
            // handler is not installed and Caught stays false.
            Caught[i] = sigaction(kSignals[i], nullptr, &Old[i]) == 0 && Old[i].sa_handler != SIG_IGN &&
                        sigaction(kSignals[i], &action, nullptr) == 0;
        }
    }
    ~TRenderSignals() {
        // Only the handlers this object replaced are put back, from the actions saved in Old.
        for (int i = 0; i < 2; ++i)
            if (Caught[i]) sigaction(kSignals[i], &Old[i], nullptr);
    }
    // Copying is deleted because a copy's destructor would restore the old handlers a second time.
    TRenderSignals(const TRenderSignals&) = delete;
    TRenderSignals& operator=(const TRenderSignals&) = delete;

  private:
    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction Old[2] {};
    bool Caught[2] = {};
};

// Loads SONG, renders it to the wave file and prints the file written. Interrupted by SIGINT or
// SIGTERM, it leaves the old file as it was and exits with 128 + the signal's number, as a shell
// reports a command killed by it.
int RenderCommand(const TCommandLine& cmd) {
    TConsoleUI ui;
    TSongSession session(ui);
    TSong& song = session.Song;
    if (!OpenSong(session, ui, cmd.Files[0])) return 1;
    ApplySongOptions(cmd, song);
    TRenderOptions options;
    options.OutputName = cmd.RenderTo;
    // OUT.mp3 asks for the MP3 file only; any other name for the wave file.
    const std::string ext = fs::path(cmd.RenderTo).extension().string();
    options.Mp3 = ext == ".mp3" || ext == ".MP3";
    options.Wave = !options.Mp3;
    options.BitrateIndex = 10; // 192 kbit/s
    options.ProjectFileName = cmd.Files[0];
    options.Mono = cmd.RenderMono;
    // Parse has already limited these strings, so "16" and any other value give 16-bit output.
    options.Depth = cmd.RenderDepth == "float"  ? TRenderedWAVWriter::DepthFloat
                    : cmd.RenderDepth == "16.8" ? TRenderedWAVWriter::DepthFloat168
                                                : TRenderedWAVWriter::Depth16Bit;
    options.Tail = cmd.RenderTail == "leave" ? TRenderTail::Leave
                   : cmd.RenderTail == "wrap" ? TRenderTail::Wrap
                                              : TRenderTail::Cut;
    // "none" gives 0, "linear" gives 1, and everything else, "hermite" by default, gives 2.
    options.Interpolation = cmd.RenderInterpolation == "none" ? 0 : cmd.RenderInterpolation == "linear" ? 1 : 2;
    if (cmd.SlashRender) {
        // "/R" renders as the render window would: its stored choices, unless given here.
        const TSettings settings = LoadUserSettings();
        if (!cmd.RenderTailGiven) {
            const int tail = settings.Int("Rendering Remainder");
            // The stored setting maps 0 to Cut, 1 to Leave and any other value to Wrap.
            options.Tail = tail == 0 ? TRenderTail::Cut : tail == 1 ? TRenderTail::Leave : TRenderTail::Wrap;
        }
        // Mono comes on if either the command line or the stored setting asks for it.
        options.Mono = options.Mono || settings.Bool("MonoRender");
        options.SaveNfo = settings.Bool("SaveNFO");
        options.Acid = settings.Bool("AcidBox");
    }
    // Asks the renderer to discard what it made when it is cancelled, which the interrupted
    // message below reports.
    options.CancelDiscards = true;
    // Recorded parameter movements, notes and effect plug-ins play as they do in the window.
    session.Mixer.SetBlockSize(512, true);
    TRenderResult result;
    {
        // The handlers are in place only while RenderSong runs and are restored when this block
        // ends, before anything is printed.
        TRenderSignals signals;
        result = RenderSong(session.Mixer, options, NullUserInterface(), &RenderInterrupted);
    }
    // A signal that came after the files were committed changes nothing: they are written.
    if (const int signal = RenderSignal; result.Cancelled && signal != 0) {
        // The file name the renderer reported, or the requested name when it reported none.
        const std::string& name = options.Mp3 ? result.Mp3File : result.WaveFile;
        std::cerr << "pulsaro: render interrupted; " << (name.empty() ? cmd.RenderTo : name) << " was not written\n";
        // For example, SIGINT (2) gives 130 and SIGTERM (15) gives 143.
        return 128 + signal;
    }
    if (!result.Ok) {
        std::cerr << "pulsaro: cannot write " << cmd.RenderTo << ": " << FilledText(result.Error) << "\n";
        return 3;
    }
    // Seconds are frames divided by 44100, so 88200 frames print as "2.0 s".
    std::cout << (options.Mp3 ? result.Mp3File : result.WaveFile) << ": " << result.Frames << " frames, "
              << std::fixed << std::setprecision(1) << result.Frames / 44100.0 << " s";
    // The peak of the wave file, taken by the renderer as it wrote the samples.
    if (options.Wave) {
        // A peak of 0 prints "silent" rather than taking log10(0). A peak of 0.5 prints about -6.0
        // dBFS.
        if (result.Peak == 0.0)
            std::cout << ", silent";
        else
            std::cout << ", peak " << 20.0 * std::log10(result.Peak) << " dBFS";
    }
    std::cout << "\n";
    return 0;
}

// Loads SONG, renders the mix and its stems into FOLDER in one pass and prints the files written.
// Interrupted by SIGINT or SIGTERM: nothing is written and the exit code reports the signal.
int RenderStemsCommand(const TCommandLine& cmd) {
    TConsoleUI ui;
    TSongSession session(ui);
    TSong& song = session.Song;
    if (!OpenSong(session, ui, cmd.Files[0])) return 1;
    ApplySongOptions(cmd, song);
    TStemOptions options;
    options.Folder = cmd.StemsTo;
    // Any value other than "track" splits by channel; Parse has already limited the value to
    // channel or track.
    options.By = cmd.StemsBy == "track" ? TStemSplit::Track : TStemSplit::Channel;
    options.ProjectFileName = cmd.Files[0];
    options.Depth = cmd.RenderDepth == "float"  ? TRenderedWAVWriter::DepthFloat
                    : cmd.RenderDepth == "16.8" ? TRenderedWAVWriter::DepthFloat168
                                                : TRenderedWAVWriter::Depth16Bit;
    options.Tail = cmd.RenderTail == "leave" ? TRenderTail::Leave
                   : cmd.RenderTail == "wrap" ? TRenderTail::Wrap
                                              : TRenderTail::Cut;
    options.Interpolation = cmd.RenderInterpolation == "none" ? 0 : cmd.RenderInterpolation == "linear" ? 1 : 2;
    std::error_code ec;
    // Checked before rendering. A missing folder, or a path that is a file, fails with exit code
    // 3, and nothing is rendered.
    if (!fs::is_directory(cmd.StemsTo, ec)) {
        std::cerr << "pulsaro: cannot write stems into " << cmd.StemsTo << ": not a folder\n";
        return 3;
    }
    session.Mixer.SetBlockSize(512, true);
    TStemResult result;
    {
        TRenderSignals signals;
        result = RenderStems(session.Mixer, options, NullUserInterface(), &RenderInterrupted);
    }
    // The same rule as RenderCommand: an interruption reports 128 + the signal, and only when the
    // render was cancelled.
    if (const int signal = RenderSignal; result.Cancelled && signal != 0) {
        std::cerr << "pulsaro: render interrupted; no stem was written into " << cmd.StemsTo << "\n";
        return 128 + signal;
    }
    if (!result.Ok) {
        std::cerr << "pulsaro: cannot write stems into " << cmd.StemsTo << ": " << result.Error << "\n";
        return 3;
    }
    for (const std::string& file : result.Files) std::cout << file << "\n";
    // SilentStems counts the stems left out because all their samples were zero.
    std::cout << result.Files.size() << " files, " << result.Frames << " frames each, " << result.SilentStems
              << " silent stems left out\n";
    return 0;
}

} // namespace

namespace {

// True when `a` from the third character on is a number: digits after an optional sign, or
// nothing (which counts as 0). Anything else makes the argument a path.
bool IsOptionNumber(const std::string& a) {
    // For example, "/B120" and "/P-3" pass, and "/B" passes as 0. "/B-" fails because a sign must
    // be followed by digits, and "/Bx" fails too.
    size_t at = 2;
    if (at < a.size() && (a[at] == '-' || a[at] == '+')) ++at;
    if (at == a.size()) return a.size() == 2;
    return std::all_of(a.begin() + static_cast<std::ptrdiff_t>(at), a.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a "/B", "/P" or "/V" option from the third character on (IsOptionNumber).
int OptionNumber(const std::string& a) {
    // Parsing starts after the letter, so "/B" yields 0. A value too long for long saturates in
    // strtol and then clamps to ±100000.
    const long n = std::strtol(a.c_str() + 2, nullptr, 10);
    return static_cast<int>(std::clamp<long>(n, -100000, 100000));
}

// The program's own "/" options, in their exact forms only. Any other argument beginning with "/"
// is a path, and one that names an existing file is a file even in an option's form.
bool ParseSlashOption(const std::string& a, TCommandLine& cmd) {
    // An option needs at least "/" and a letter.
    if (a.size() < 2 || a[0] != '/') return false;
    std::error_code ec;
    if (fs::exists(a, ec)) return false;
    if (a == "/PAT") {
        cmd.PatternMode = true;
    } else if (a == "/M") {
        cmd.RenderMono = true;
    } else if (a == "/NoSplash") {
        cmd.NoSplash = true;
    } else if (a == "/T") {
        cmd.StayOnTop = true;
    } else if (a == "/Setup") {
        cmd.Setup = true;
    } else if (a == "/Reset") {
        cmd.Reset = true;
    } else if (a[1] == 'B' && IsOptionNumber(a)) {
        cmd.Tempo = OptionNumber(a);
    } else if (a[1] == 'P' && IsOptionNumber(a)) {
        cmd.MasterPitch = OptionNumber(a);
    } else if (a[1] == 'V' && IsOptionNumber(a)) {
        cmd.MasterVolume = OptionNumber(a);
    } else if (a[1] == 'R') {
        if (a.size() == 2) {
            cmd.Error = "/R needs a file name (/Rsong.wav)";
        } else {
            fs::path out(a.substr(2));
            // For example, "/Rout.mp3" becomes "out.wav" and "/Rsong" becomes "song.wav".
            out.replace_extension(".wav");  // rendered wave files always end in .wav here
            cmd.RenderTo = out.string();
            cmd.SlashRender = true;
        }
    } else {
        return false;
    }
    return true;
}

// An output that is the song file itself (the same file however it is spelt: links, "./")
// would destroy the song: the reason, or empty. Saving a project onto itself upgrades it in
// place and is allowed.
std::string OutputOntoSong(const TCommandLine& cmd) {
    // Called only when exactly one SONG was given, so Files[0] exists.
    const std::string& song = cmd.Files[0];
    std::string ext = fs::path(song).extension().string();
    // The extension is lowercased so that ".QXP" also counts as a project.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool songIsProject = ext == ".qxp";
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--zip", &cmd.ZipTo}, {"--export-midi", &cmd.ExportMidiTo}, {"--render", &cmd.RenderTo}, {"--save", &cmd.SaveTo}};
    for (const auto& [option, output] : outputs) {
        std::error_code ec;
        // fs::equivalent reports an error when either path does not exist, so an output that is
        // not there yet is passed over.
        if (output->empty() || !fs::equivalent(*output, song, ec) || ec) continue;
        // option is a plain char pointer, so it is compared through std::string rather than by
        // address.
        if (option == std::string("--save") && songIsProject) continue;
        return std::string(option) + " " + *output + " would overwrite the song it reads; choose another output file";
    }
    return {};
}

} // namespace

// Each override applies only when it was given, and each is clamped.
void ApplySongOptions(const TCommandLine& cmd, TSong& song) {
    if (cmd.PatternMode) song.PlaylistMode = false;
    // For example, /B30 becomes 60 and /B1200 becomes 999.
    if (cmd.Tempo) song.Tempo = std::clamp(*cmd.Tempo, 60, 999);
    // The semitones are scaled by 100: /P5 gives 500, and /P20 gives 2000, which clamps to 1200.
    if (cmd.MasterPitch) song.MainPitch = std::clamp(*cmd.MasterPitch * 100, -1200, 1200);
    if (cmd.MasterVolume) song.MainVolume = std::clamp(*cmd.MasterVolume, 0, 160);
}

TCommandLine TCommandLine::Parse(const std::vector<std::string>& args) {
    TCommandLine cmd;
    bool optionsEnded = false;  // after "--" every argument is a file
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded)
            cmd.Files.push_back(a);
        else if (a == "--")
            optionsEnded = true;
        else if (a == "--help" || a == "-h")
            cmd.Help = true;
        else if (a == "--version")
            cmd.Version = true;
        else if (a == "--info")
            cmd.Info = true;
        else if (a == "--probe-plugin") {
            // Needs two more arguments, the kind and the target.
            if (i + 2 >= args.size()) {
                cmd.Error = "--probe-plugin needs vst PATH or lv2 URI";
                return cmd;
            }
            cmd.ProbeKind = args[i + 1];
            cmd.ProbeTarget = args[i + 2];
            return cmd;  // nothing else is read: the target may look like an option
        }
        else if (a == "--save" || a.rfind("--save=", 0) == 0) {
            // "--save=NAME" is longer than 7 characters, so the name follows the '='. A bare
            // "--save" takes the next argument. "--save=", or "--save" at the end, leaves the name
            // empty, which is an error.
            if (a.size() > 7) {
                cmd.SaveTo = a.substr(7);
            } else if (i + 1 < args.size()) {
                cmd.SaveTo = args[++i];
            }
            if (cmd.SaveTo.empty()) {
                cmd.Error = "--save needs an output file name";
                return cmd;
            }
        } else if (a == "--zip") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                cmd.Error = "--zip needs an output file name";
                return cmd;
            }
            cmd.ZipTo = args[++i];
        } else if (a == "--export-midi") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                cmd.Error = "--export-midi needs an output file name";
                return cmd;
            }
            cmd.ExportMidiTo = args[++i];
        } else if (a == "--render-stems" || a == "--by") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                cmd.Error = a + " needs a value";
                return cmd;
            }
            const std::string& value = args[++i];
            if (a == "--by" && value != "channel" && value != "track") {
                cmd.Error = "--by takes channel or track";
                return cmd;
            }
            (a == "--by" ? cmd.StemsBy : cmd.StemsTo) = value;
            cmd.StemsByGiven = cmd.StemsByGiven || a == "--by";
        } else if (a == "--render" || a == "--depth" || a == "--tail" || a == "--interpolation") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                cmd.Error = a + " needs a value";
                return cmd;
            }
            const std::string& value = args[++i];
            if (a == "--render") {
                cmd.RenderTo = value;
            } else if (a == "--depth") {
                if (value != "16" && value != "float" && value != "16.8") {
                    cmd.Error = "--depth takes 16, float or 16.8";
                    return cmd;
                }
                cmd.RenderDepth = value;
            } else if (a == "--tail") {
                if (value != "cut" && value != "leave" && value != "wrap") {
                    cmd.Error = "--tail takes cut, leave or wrap";
                    return cmd;
                }
                cmd.RenderTail = value;
                cmd.RenderTailGiven = true;
            } else {
                if (value != "none" && value != "linear" && value != "hermite") {
                    cmd.Error = "--interpolation takes none, linear or hermite";
                    return cmd;
                }
                cmd.RenderInterpolation = value;
            }
        } else if (a == "--mono") {
            cmd.RenderMono = true;
        } else if (a == "--play") {
            cmd.Play = true;
        } else if (a == "--midi-clock") {
            cmd.PlayMidiClock = true;
        } else if (a == "--list-devices") {
            cmd.ListDevices = true;
        } else if (a == "--seconds" || a == "--device" || a == "--midi-out" || a == "--jack-transport") {
            // Only a missing value is rejected here. An empty --device name is accepted as it is.
            if (i + 1 >= args.size()) {
                cmd.Error = a + " needs a value";
                return cmd;
            }
            const std::string& value = args[++i];
            if (a == "--device") {
                cmd.PlayDevice = value;
            } else if (a == "--jack-transport") {
                if (value != "off" && value != "follow" && value != "lead") {
                    cmd.Error = "--jack-transport takes off, follow or lead";
                    return cmd;
                }
                cmd.PlayJackTransport = value;
            } else if (a == "--midi-out") {
                // "(none)" would play with MIDI output on and nowhere to send it.
                if (value.empty() || value == kMidiNone) {
                    cmd.Error = "--midi-out needs a MIDI output port (see --list-devices)";
                    return cmd;
                }
                cmd.PlayMidiOut = value;
            } else {
                char* end = nullptr;
                const long n = std::strtol(value.c_str(), &end, 10);
                // end must reach the string's terminator, so "10s" and "" are rejected. The range
                // is 1 to 86400 seconds.
                if (value.empty() || *end || n < 1 || n > 86400) {
                    cmd.Error = "--seconds needs a number of seconds from 1 to 86400";
                    return cmd;
                }
                cmd.PlaySeconds = static_cast<int>(n);
            }
        } else if (ParseSlashOption(a, cmd)) {
            if (!cmd.Error.empty()) return cmd;
        } else if (a.rfind("--", 0) == 0) {
            cmd.Error = "unknown option " + a + " (try --help)";
            return cmd;
        } else
            cmd.Files.push_back(a);
    }
    // Each rule that fails overwrites Error, so when several combinations are wrong the last one
    // checked is reported.
    if (!cmd.SaveTo.empty() && cmd.Files.size() != 1) cmd.Error = "--save OUT.qxp needs exactly one SONG to read";
    if (!cmd.ZipTo.empty() && cmd.Files.size() != 1) cmd.Error = "--zip OUT.zip needs exactly one SONG to pack";
    if (!cmd.ExportMidiTo.empty() && cmd.Files.size() != 1)
        cmd.Error = "--export-midi OUT.mid needs exactly one SONG to read";
    if (!cmd.RenderTo.empty() && cmd.Files.size() != 1) cmd.Error = "--render OUT.wav needs exactly one SONG to read";
    if (!cmd.StemsTo.empty() && cmd.Files.size() != 1) cmd.Error = "--render-stems FOLDER needs exactly one SONG to read";
    if (!cmd.StemsTo.empty() && !cmd.RenderTo.empty()) cmd.Error = "--render and --render-stems go one at a time";
    if (!cmd.StemsTo.empty() && cmd.RenderMono) cmd.Error = "--mono goes with --render; stems are stereo";
    if (cmd.StemsTo.empty() && cmd.StemsByGiven) cmd.Error = "--by goes with --render-stems";
    // Each render option is compared with its default, so an option given with its default value,
    // such as "--depth 16", passes here unnoticed.
    if (cmd.RenderTo.empty() && cmd.StemsTo.empty() &&
        (cmd.RenderMono || cmd.RenderDepth != "16" || cmd.RenderTail != "cut" || cmd.RenderInterpolation != "hermite"))
        cmd.Error = "--depth, --mono, /M, --tail and --interpolation go with --render, --render-stems or /R";
    if (cmd.Play && cmd.Files.size() != 1) cmd.Error = "--play needs exactly one SONG to play";
    // Checked only when no error so far and exactly one SONG. The result is empty when no output
    // would overwrite the song.
    if (cmd.Error.empty() && cmd.Files.size() == 1) cmd.Error = OutputOntoSong(cmd);
    if (!cmd.Play && (cmd.PlaySeconds || !cmd.PlayDevice.empty() || !cmd.PlayMidiOut.empty() || cmd.PlayMidiClock))
        cmd.Error = "--seconds, --device, --midi-out and --midi-clock go with --play";
    else if (!cmd.Play && !cmd.PlayJackTransport.empty())
        cmd.Error = "--jack-transport goes with --play";
    else if (cmd.PlayMidiClock && cmd.PlayMidiOut.empty())
        cmd.Error = "--midi-clock needs --midi-out NAME (the port that carries the clock)";
    // Any command besides --list-devices; none of them may be combined with it.
    const bool otherCommand = cmd.Help || cmd.Version || cmd.Info || !cmd.SaveTo.empty() || !cmd.ZipTo.empty() ||
                              !cmd.ExportMidiTo.empty() || cmd.Play || !cmd.RenderTo.empty() ||
                              !cmd.StemsTo.empty();
    if (cmd.ListDevices && (otherCommand || !cmd.Files.empty()))
        cmd.Error = "--list-devices takes no SONG and no other command";
    return cmd;
}

std::string UsageText() {
    return "Usage: pulsaro [OPTION]... [SONG]\n"
           "Pattern-based drum machine and step sequencer.\n"
           "\n"
           "  --help           show this text and exit\n"
           "  --version        show the version and exit\n"
           "  --info           print the song (the default song without SONG) as JSON\n"
           "  --save OUT.qxp   read SONG and write it to OUT.qxp in the current format\n"
           "  --zip OUT.zip    pack SONG and every sample it uses into a zipped loop package\n"
           "  --export-midi OUT.mid  write SONG as a Standard MIDI File (the channels' MIDI settings)\n"
           "  --render OUT.wav render SONG offline to a wave file (OUT.mp3: MP3 at 192 kbit/s) and exit\n"
           "  --depth D        with --render(-stems): 16 (default), float (full scale 1.0) or 16.8 (full scale 32768)\n"
           "  --mono           with --render: one channel\n"
           "  --tail T         with --render(-stems): cut (default), leave (let sounds ring out) or wrap (loop)\n"
           "  --interpolation I  with --render(-stems): none, linear or hermite (default)\n"
           "  --render-stems FOLDER  render SONG once into FOLDER: Mix.wav and one stem per channel\n"
           "                   (\"NN name.wav\", taken before the effect tracks) and exit; stems whose\n"
           "                   samples are all zero are left out; --depth, --tail, --interpolation apply\n"
           "  --by B           with --render-stems: channel (default) or track (\"00 Master.wav\",\n"
           "                   \"01 FX 1.wav\"..: each effect track after its effects; they add up to the mix)\n"
           "  --play           play SONG live through the audio device, then print the underruns\n"
           "  --seconds N      with --play: stop after N seconds (default: at Ctrl+C)\n"
           "  --device NAME    with --play: the output device (\"JACK: system\", ...); \"(none)\" with\n"
           "                   --midi-out plays MIDI only, timed by the system clock\n"
           "  --midi-out NAME  with --play: send the channels' setup and step notes to this MIDI output\n"
           "                   (\"JACK: client:port\", \"ALSA: port\", \"Pulsaro (own port)\")\n"
           "  --midi-clock     with --midi-out: send the master MIDI clock there too (song position,\n"
           "                   start, 24 clocks per quarter note, stop)\n"
           "  --jack-transport M  with --play: off (default), follow (start, stop and move with the\n"
           "                   JACK transport instead of playing at once) or lead (move it, as its\n"
           "                   timebase master)\n"
           "  --list-devices   print the audio outputs (\"audio: NAME<tab>period N frames (M ms)\") and the MIDI outputs\n"
           "                   (\"midi: NAME\") of this machine, one a line, and exit\n"
           "\n"
           "\n"
           "The program's own options (also accepted without a window):\n"
           "  /Rname           render SONG to name with the extension .wav and exit\n"
           "  /M               render in mono\n"
           "  /Bn /Pn /Vn      set the tempo, the master pitch (semitones), the master volume\n"
           "  /PAT             play the current pattern instead of the playlist\n"
           "  /Setup           add the menu entry and the .qxp file type to the desktop and exit\n"
           "  /Reset           reset the settings (after asking) and run /Setup\n"
           "n is digits only (with a sign for /P); any other argument starting with / is a path,\n"
           "and an argument naming an existing file is always a file. After -- every argument is a SONG.\n"
           "\n"
           "SONG is a project file (.qxp), a zipped project (.zip), or a Hydrogen song (.h2song) or kit\n"
           "(its folder, drumkit.xml or .h2drumkit), which becomes a new song.\n";
}

int RunHeadless(const TCommandLine& cmd) {
    if (!cmd.Error.empty()) {
        std::cerr << "pulsaro: " << cmd.Error << "\n";
        return 2;
    }
    // A probe runs before everything else, even --help, because Parse stops reading at
    // --probe-plugin.
    if (!cmd.ProbeKind.empty()) return RunPluginProbe(cmd.ProbeKind, cmd.ProbeTarget);
    if (cmd.Help) {
        std::cout << UsageText();
        return 0;
    }
    if (cmd.Version) {
        std::cout << "pulsaro " << PULSARO_VERSION << "\n";
        return 0;
    }
    if (cmd.ListDevices) {
        // The names --device and --midi-out take; "(none)" is no device of the machine.
        // Each audio output with the period it runs at (JACK: the server's), after a tab.
        for (const TAudioDeviceInfo& device : TAudioDevice::Devices()) {
            if (device.Name == "(none)") continue;
            char ms[32];
            // The period in frames is turned into milliseconds at TAudioDevice::kSampleRate and
            // printed with one decimal.
            std::snprintf(ms, sizeof ms, "%.1f", device.Period * 1000.0 / TAudioDevice::kSampleRate);
            std::cout << "audio: " << device.Name << "\tperiod " << device.Period << " frames (" << ms << " ms)\n";
        }
        for (const std::string& name : MidiOutputList())
            if (name != kMidiNone) std::cout << "midi: " << name << "\n";
        return 0;
    }
    if (cmd.Play) {
        TConsoleUI ui;
        TSongSession session(ui);
        if (!OpenSong(session, ui, cmd.Files[0])) return 1;
        ApplySongOptions(cmd, session.Song);
        TPlayOptions options;
        options.Seconds = cmd.PlaySeconds;
        options.Device = cmd.PlayDevice;
        options.MidiOut = cmd.PlayMidiOut;
        options.MidiClock = cmd.PlayMidiClock;
        options.JackTransport = cmd.PlayJackTransport == "follow" ? TJackSyncMode::Follow
                                : cmd.PlayJackTransport == "lead" ? TJackSyncMode::Lead
                                                                  : TJackSyncMode::Off;
        // ui lives on this stack frame until PlaySong returns, so the pointer stays valid for the
        // whole run.
        options.PendingTempo = &ui.PendingTempo;
        return PlaySong(session, options);
    }
    if (!cmd.RenderTo.empty()) return RenderCommand(cmd);
    if (!cmd.StemsTo.empty()) return RenderStemsCommand(cmd);
    if (!cmd.ZipTo.empty()) {
        // The package holds the project file as saved on disk (the one unpacked from a zipped
        // song) and the samples it loaded; the effect slots are packed as data.
        TConsoleUI ui;
        TSongSession session(ui, false);
        // Samples this machine lacks keep their names rather than failing or being dropped.
        session.KeepMissingSamples = true;
        if (!OpenSong(session, ui, cmd.Files[0])) return 1;
        const std::string error = session.Package(cmd.ZipTo);
        if (!error.empty()) {
            std::cerr << "pulsaro: cannot write " << cmd.ZipTo << ": " << FilledText(error) << "\n";
            return 3;
        }
        std::cout << cmd.ZipTo << "\n";
        return 0;
    }
    if (!cmd.ExportMidiTo.empty()) {
        TConsoleUI ui;
        TSongSession session(ui, false);
        if (!OpenSong(session, ui, cmd.Files[0])) return 1;
        ApplySongOptions(cmd, session.Song);
        TRandom& random = SharedRandom();
        // The shared generator is reseeded from the clock just before BuildMidiFile takes it.
        random.SeedFromClock();
        std::string error;
        // The bank select messages the user chose for MIDI output.
        const TBankSelect bank =
            LoadUserSettings().Int("Bank Select Method") == 1 ? TBankSelect::Controller32 : TBankSelect::Controller0;
        if (!SaveMidiFile(BuildMidiFile(session.Song, random, {bank, true}), cmd.ExportMidiTo, &error)) {
            std::cerr << "pulsaro: cannot write " << cmd.ExportMidiTo << ": " << error << "\n";
            return 3;
        }
        return 0;
    }
    if (cmd.Info || !cmd.SaveTo.empty()) {
        // Parse does not limit --info alone to one SONG, so several files are rejected here with
        // exit code 2.
        if (cmd.Files.size() > 1) {
            std::cerr << "pulsaro: give one SONG at a time\n";
            return 2;
        }
        TConsoleUI ui;
        TSongSession session(ui, false);
        // Converting keeps the names of samples this machine lacks, so that nothing is lost.
        session.KeepMissingSamples = !cmd.SaveTo.empty();
        // With no SONG, the session's default song is the one printed or saved.
        if (!cmd.Files.empty() && !OpenSong(session, ui, cmd.Files[0])) return 1;
        ApplySongOptions(cmd, session.Song);
        if (!cmd.SaveTo.empty()) {
            // The save comes first, so --info together with --save prints the song after it has
            // been written.
            if (const std::string error = session.Save(cmd.SaveTo); !error.empty()) {
                std::cerr << "pulsaro: cannot write " << cmd.SaveTo << ": " << FilledText(error) << "\n";
                return 3;
            }
        }
        if (cmd.Info) std::cout << SongToJson(session.Song) << "\n";
        return 0;
    }
    // Nothing was asked for, so the usage text is printed and the exit code is 0.
    std::cout << UsageText();
    return 0;
}

} // namespace pulsaro
