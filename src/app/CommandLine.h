#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pulsaro {

// The headless long options of the program. Parses the arguments; on a usage error `Error` holds
// the one-line message.
struct TCommandLine {
    bool Help = false;
    bool Version = false;
    bool Info = false;
    std::string SaveTo;  // --save OUT.qxp
    std::string ExportMidiTo;  // --export-midi OUT.mid
    std::string ZipTo;         // --zip OUT.zip
    bool Play = false;       // --play: live through the audio device
    int PlaySeconds = 0;     // --seconds N (0 = until interrupted)
    std::string PlayDevice;  // --device NAME ("" = default output)
    std::string PlayMidiOut; // --midi-out NAME: step notes (and setup) on that MIDI output
    bool PlayMidiClock = false; // --midi-clock: the master MIDI clock on the --midi-out port
    std::string PlayJackTransport; // --jack-transport off|follow|lead ("" = off)
    bool ListDevices = false;   // --list-devices: the audio and MIDI outputs, one a line
    std::string RenderTo;     // --render OUT.wav
    std::string RenderDepth = "16";         // --depth 16|float|16.8
    bool RenderMono = false;                // --mono
    std::string RenderTail = "cut";         // --tail cut|leave|wrap
    bool RenderTailGiven = false;           // --tail was given
    bool SlashRender = false;  // "/R": the render window's stored choices apply (tail, mono, NFO, ACID)
    std::string RenderInterpolation = "hermite"; // --interpolation none|linear|hermite
    std::string StemsTo;      // --render-stems FOLDER
    std::string StemsBy = "channel"; // --by channel|track
    bool StemsByGiven = false;        // --by was given
    // The program's own options, applied to the song after it is loaded: "/PAT" pattern mode,
    // "/B<n>" tempo, "/P<n>" master pitch in semitones, "/V<n>" master volume; "/M" renders in
    // mono and "/R<name>" renders to <name> with the extension ".wav". "/NoSplash" (no start-up
    // splash) and "/T" (the main window stays on top) have no meaning without a window.
    bool PatternMode = false;
    bool NoSplash = false, StayOnTop = false;
    bool Setup = false, Reset = false;  // "/Setup", "/Reset": desktop integration, then exit
    std::optional<int> Tempo, MasterPitch, MasterVolume;
    std::vector<std::string> Files;
    // --probe-plugin vst PATH | lv2 URI (not in the usage text): the program's own child process
    // that tries a plug-in before the program loads it.
    std::string ProbeKind, ProbeTarget;
    std::string Error;

    static TCommandLine Parse(const std::vector<std::string>& args);
    // True when the arguments ask for headless work only.
    bool Headless() const { return !ProbeKind.empty() || Help || Version || Info || !SaveTo.empty() || !ExportMidiTo.empty() || !ZipTo.empty() || Play || !RenderTo.empty() || !StemsTo.empty() || ListDevices; }
};

class TSong;
// Applies "/PAT", "/B", "/P" and "/V" to a loaded song.
void ApplySongOptions(const TCommandLine& cmd, TSong& song);

// Runs the headless options; returns the exit status. Output goes to stdout, errors to stderr.
int RunHeadless(const TCommandLine& cmd);

std::string UsageText();

} // namespace pulsaro
