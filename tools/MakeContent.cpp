// Writes the program's built-in content: the default drum kit project "New" loads, the empty
// kit, the Kestrel presets, the demo song, the tutorial songs and the default wallpaper. The files in data/ are this program's output
// (`pulsaro-content data`); a test checks that they still match it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/KestrelEngine.h"
#include "song/Channel.h"
#include "song/KestrelState.h"
#include "song/ParamId.h"
#include "song/ProjectFile.h"
#include "song/Song.h"
#include "song/StepStore.h"

namespace fs = std::filesystem;
using namespace pulsaro;

namespace {

constexpr const char* kKit = "/Percoda Kit/";

TChannel& SampleChannel(TSong& song, int index, const std::string& name, const std::string& sound, int32_t color) {
    while (song.ChannelCount() <= index) song.AddChannel();
    TChannel& c = song.Channel(index);
    c.Name = name;
    c.SampleFile = std::string(kKit) + sound + ".px";
    c.Color = color;
    return c;
}

// Switches on the given steps of a pattern, each with its velocity.
void Hits(TChannel& c, int pattern, std::initializer_list<int> steps, int velocity = 100) {
    for (int s : steps) {
        c.Steps.SetStepOn(pattern, s, true);
        c.Steps.SetStep(pattern, s, RowVol, static_cast<uint8_t>(velocity));
    }
}

void Velocity(TChannel& c, int pattern, int step, int velocity) {
    c.Steps.SetStep(pattern, step, RowVol, static_cast<uint8_t>(velocity));
}

void Param(TChannel& c, int subId, int32_t value) { c.KestrelState->Param(subId) = value; }

// A bass line: one entry per step, key (60 = middle C, 33 = A at 110 Hz) or -1 for a rest;
// `slides` glide into the next step.
void BassLine(TChannel& c, int pattern, const std::vector<int>& keys, std::initializer_list<int> slides,
              std::initializer_list<int> accents) {
    for (int s = 0; s < static_cast<int>(keys.size()); ++s) {
        if (keys[s] < 0) continue;
        c.Steps.SetStepOn(pattern, s, true);
        c.Steps.SetStep(pattern, s, RowKey, static_cast<uint8_t>(keys[s]));
        c.Steps.SetStep(pattern, s, RowVol, 90);
    }
    for (int s : slides)
        c.Steps.SetStep(pattern, s, RowFlags, c.Steps.GetStep(pattern, s, RowFlags) | kStepSlideBit);
    for (int s : accents) {
        c.Steps.SetStep(pattern, s, RowVol, 120);
        c.Steps.SetStep(pattern, s, RowCutoff, 40);  // opens the filter on the accent
    }
}

bool Save(TSong& song, const fs::path& file) {
    fs::create_directories(file.parent_path());
    if (SaveProject(song, file.string()) != ProjectSaved) {
        std::fprintf(stderr, "pulsaro-content: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// The template "New" loads: kick, snare, hat and clap with a simple beat.
bool ClubBasic(const fs::path& out) {
    TSong song;
    song.Tempo = 128;
    song.Title = "Club basic";
    TChannel& kick = SampleChannel(song, 0, "Kick", "Kick", 0xC8DCF0);
    TChannel& snare = SampleChannel(song, 1, "Snare", "Snare", 0xD2F0D2);
    TChannel& hat = SampleChannel(song, 2, "Hat", "Closed hat", 0xF0E6C8);
    TChannel& clap = SampleChannel(song, 3, "Clap", "Clap", 0xE6D2F0);
    Hits(kick, 1, {0, 4, 8, 12});
    Hits(snare, 1, {4, 12});
    Hits(hat, 1, {2, 6, 10, 14}, 80);
    Hits(clap, 1, {12}, 90);
    // Kick, snare and clap meet on the back beats: the snare and clap sit under the kick.
    snare.Volume = 76;
    clap.Volume = 64;
    hat.Volume = 80;
    return Save(song, out / "Samples/DrumKits/Club basic/Club basic.qxp");
}

bool EmptyKit(const fs::path& out) {
    TSong song;
    return Save(song, out / "Samples/DrumKits/Empty/Empty.qxp");
}

struct TPreset {
    const char* Name;
    std::initializer_list<std::pair<int, int32_t>> Values;
};

void ApplyPreset(TChannel& c, const TPreset& preset) {
    KestrelDefaults(*c.KestrelState);
    for (const auto& [sub, value] : preset.Values) Param(c, sub, value);
}

// Sub-identifiers of the Kestrel parameters used below.
enum : int {
    Osc1Coarse = 259, Osc2Coarse = 260, Osc2Fine = 262, Osc1Pw = 263, Osc1Shape = 267, Osc2Shape = 268,
    FilterType = 269, OscMix = 270, DistAmount = 272, DistThreshold = 273, Cutoff = 274, Resonance = 275,
    EnvAmount = 276, LfoAmount = 277, LfoSpeed = 278, LfoTarget = 279, Attack = 287, Decay = 288,
    Release = 289, Sustain = 290, SustainLevel = 291, Gate = 292, DelayGain = 293,
};

const TPreset kAcidLine{"Acid line", {{Osc1Shape, 0}, {Osc2Shape, 3}, {OscMix, 40}, {FilterType, 0}, {Cutoff, 34},
                                      {Resonance, 128 - 100}, {EnvAmount, 170}, {Decay, 40}, {Attack, 0},
                                      {DistAmount, 40}, {DistThreshold, 4}, {Gate, 200}, {DelayGain, 36}}};
const TPreset kPresets[] = {
    kAcidLine,
    {"Deep sub", {{Osc1Shape, 2}, {Osc2Shape, 2}, {Osc2Coarse, -12}, {OscMix, 100}, {FilterType, 1}, {Cutoff, 50},
                  {Resonance, 128 - 20}, {EnvAmount, 40}, {Attack, 10}, {Decay, 20}, {Gate, 230}}},
    {"Square pluck", {{Osc1Shape, 3}, {Osc2Shape, 0}, {Osc2Fine, 12}, {OscMix, 128}, {FilterType, 0}, {Cutoff, 44},
                      {Resonance, 128 - 60}, {EnvAmount, 140}, {Attack, 0}, {Decay, 60}, {Gate, 120},
                      {DelayGain, 60}}},
    {"Growl", {{Osc1Shape, 0}, {Osc2Shape, 0}, {Osc2Fine, 20}, {OscMix, 128}, {FilterType, 1}, {Cutoff, 40},
               {Resonance, 128 - 80}, {EnvAmount, 110}, {LfoAmount, 90}, {LfoSpeed, 62}, {LfoTarget, 2},
               {DistAmount, 90}, {DistThreshold, 6}, {Gate, 240}}},
};

bool KestrelPresets(const fs::path& out) {
    TSong song;
    TChannel& c = song.Channel(0);
    song.MakeKestrel(c, false);
    for (const TPreset& p : kPresets) {
        ApplyPreset(c, p);
        const fs::path file = out / "Samples/Kestrel Presets" / (std::string(p.Name) + ".kst");
        fs::create_directories(file.parent_path());
        if (SaveKestrelState(c, file.string()) != 0) {
            std::fprintf(stderr, "pulsaro-content: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

// The demo: four patterns arranged over 20 bars with swing, echoes, a Kestrel bass line and a
// Synthora pad.
bool Demo(const fs::path& out) {
    TSong song;
    song.Tempo = 124;
    song.MainShuffle = 36;
    song.MainVolume = 84;  // headroom: kick, bass and clap meet at about -1.4 dBFS
    song.Title = "Pulsaro demo";
    song.Info = "Four patterns of the built-in drum kit and a Kestrel bass line, with swing and echoes.";
    song.KestrelDelay = {90, 40, 110, 144};  // feedback, pan, volume, time: a dotted eighth
    TChannel& kick = SampleChannel(song, 0, "Kick", "Kick", 0xC8DCF0);
    TChannel& clap = SampleChannel(song, 1, "Clap", "Clap", 0xE6D2F0);
    TChannel& hat = SampleChannel(song, 2, "Closed hat", "Closed hat", 0xF0E6C8);
    TChannel& open = SampleChannel(song, 3, "Open hat", "Open hat", 0xF0F0C8);
    TChannel& snare = SampleChannel(song, 4, "Snare", "Snare", 0xD2F0D2);
    TChannel& rim = SampleChannel(song, 5, "Rim", "Rim", 0xC8F0F0);
    TChannel& conga = SampleChannel(song, 6, "Conga", "Conga", 0xD2E6FA);
    TChannel& tom = SampleChannel(song, 7, "Low tom", "Low tom", 0xDCDCF5);
    TChannel& mid = SampleChannel(song, 8, "Mid tom", "Mid tom", 0xE1DCF5);
    song.AddChannel();
    TChannel& bass = song.Channel(9);
    song.MakeKestrel(bass, false);
    bass.Name = "Acid bass";
    ApplyPreset(bass, kAcidLine);
    bass.Volume = 92;

    // Echoes: the clap and the rim repeat a dotted eighth later, panned away.
    clap.DelayFeedback = 70, clap.DelayEchoes = 3, clap.DelayTime = 144, clap.DelayPan = 200;
    rim.DelayFeedback = 90, rim.DelayEchoes = 4, rim.DelayTime = 72, rim.DelayPan = 60, rim.DelayFlags = 2;
    hat.Volume = 70, hat.Pan = 76;
    open.Volume = 62, open.Pan = 52;
    conga.Pan = 40, conga.Volume = 78;
    rim.Volume = 70, rim.Pan = 90;
    snare.Volume = 84;
    tom.Volume = 84, mid.Volume = 84;

    // A Synthora pad, rendered on A when the song loads, under the breaks.
    song.AddChannel();
    TChannel& pad = song.Channel(10);
    pad.Name = "Pad";
    pad.SampleFile = "/Synthora/Pad.SYN";
    pad.Color = 0xF0D2DC;
    pad.SynthoraNote = 57;
    pad.UseRiff = false;
    pad.RiffTempo = 124;
    pad.Volume = 60;
    pad.Reverb = 60;

    song.PatternNames[1] = "Intro";
    song.PatternNames[2] = "Groove";
    song.PatternNames[3] = "Break";
    song.PatternNames[4] = "Fill";

    // 1 Intro: kick and hats.
    Hits(kick, 1, {0, 4, 8, 12});
    for (int s = 0; s < 16; ++s) Hits(hat, 1, {s}, s % 4 == 2 ? 100 : s % 2 ? 55 : 75);
    Hits(rim, 1, {7, 15}, 70);

    // 2 Groove: the full beat with the bass.
    Hits(kick, 2, {0, 4, 8, 12});
    Hits(clap, 2, {4, 12});
    for (int s = 0; s < 16; ++s) Hits(hat, 2, {s}, s % 4 == 2 ? 100 : s % 2 ? 50 : 70);
    Hits(open, 2, {2, 10}, 90);
    Hits(conga, 2, {3, 6, 11, 14}, 80);
    Velocity(conga, 2, 6, 60);
    Hits(rim, 2, {15}, 80);
    const std::vector<int> groove = {33, 33, 45, 33, -1, 33, 43, 45, 33, 33, 48, 33, 45, 43, 36, 38};
    BassLine(bass, 2, groove, {6, 13}, {2, 10});

    // 3 Break: no kick; hats, congas and a thinner bass.
    for (int s = 0; s < 16; s += 2) Hits(hat, 3, {s}, s % 4 == 2 ? 95 : 60);
    Hits(conga, 3, {0, 3, 6, 8, 11, 14}, 85);
    Hits(snare, 3, {12}, 70);
    Hits(rim, 3, {4, 10}, 75);
    const std::vector<int> brk = {33, -1, -1, 45, -1, -1, 33, -1, 31, -1, -1, 43, -1, 31, 33, -1};
    BassLine(bass, 3, brk, {}, {3, 11});
    Hits(pad, 3, {0}, 90);

    // 4 Fill: the groove's first half, then a tom and snare run.
    Hits(kick, 4, {0, 4, 8});
    Hits(clap, 4, {4});
    for (int s = 0; s < 8; ++s) Hits(hat, 4, {s}, s % 2 ? 50 : 75);
    Hits(snare, 4, {8, 10, 13, 15}, 80);
    Velocity(snare, 4, 15, 110);
    Hits(mid, 4, {9, 11}, 90);
    Hits(tom, 4, {12, 14}, 95);
    BassLine(bass, 4, {33, 33, 45, 33, -1, 33, 43, 45, -1, -1, -1, -1, -1, -1, -1, -1}, {6}, {2});

    // Automation: the bass filter opens over the first groove and closes again over the second
    // (ticks at 96 per quarter note: 24 a step, 384 a bar).
    const TParamId cutoff = ChannelParam(bass.Index, Cutoff);
    for (int step = 0; step <= 5 * 16; ++step) song.Automation.Append(2 * 384 + step * 24, cutoff, 28 + step * 40 / 80);
    for (int step = 0; step <= 5 * 16; ++step) song.Automation.Append(12 * 384 + step * 24, cutoff, 68 - step * 40 / 80);

    // Playlist: intro 2 bars, groove 6, break 4, fill, groove 6, break 1.
    const int order[] = {1, 1, 2, 2, 2, 2, 2, 4, 3, 3, 3, 4, 2, 2, 2, 2, 2, 4, 3, 1};
    for (int bar = 0; bar < static_cast<int>(std::size(order)); ++bar) song.Playlist[bar].push_back(order[bar]);
    song.PlaylistMode = true;
    song.CurrentPattern = 2;
    return Save(song, out / "Loops/Pulsaro demo.qxp");
}

// Steps on with a velocity and a pan each: {step, velocity, pan}.
struct TStepValue {
    int Step, Velocity, Pan;
};

void Steps(TChannel& c, int pattern, std::initializer_list<TStepValue> steps) {
    for (const TStepValue& v : steps) {
        c.Steps.SetStepOn(pattern, v.Step, true);
        c.Steps.SetStep(pattern, v.Step, RowVol, static_cast<uint8_t>(v.Velocity));
        c.Steps.SetStep(pattern, v.Step, RowPan, static_cast<uint8_t>(v.Pan));
    }
}

// The first lesson: one pattern of the step grid, with velocity and panning per step.
bool TutorialStepGrid(const fs::path& out) {
    TSong song;
    song.Tempo = 100;
    song.MainVolume = 110;
    song.Title = "Tutorial 1: the step grid";
    song.Info =
        "Each row of the step grid is one sound and each square is one step, a sixteenth note. Press play: "
        "the pattern loops.\n"
        "Click a square to switch a step on or off. Try adding a kick on step 15, or taking the snare off "
        "step 13.\n"
        "Every step also has its own volume and panning. Press \"Graph edit\" and select the hat row: its "
        "off-beats are loud and the steps between them soft. The shaker row moves from left to right "
        "across the bar: choose Pan in the graph's selector to see it. Drag the bars to change them.\n"
        "Then try the tempo display and the swing slider.";
    song.ShowInfoOnOpen = true;
    TChannel& kick = SampleChannel(song, 0, "Kick", "Kick", 0xC8DCF0);
    TChannel& snare = SampleChannel(song, 1, "Snare", "Snare", 0xD2F0D2);
    TChannel& hat = SampleChannel(song, 2, "Closed hat", "Closed hat", 0xF0E6C8);
    TChannel& shaker = SampleChannel(song, 3, "Shaker", "Shaker", 0xF0F0C8);
    TChannel& open = SampleChannel(song, 4, "Open hat", "Open hat", 0xF0DCC8);
    song.PatternNames[1] = "Basic beat";

    // The kick's ghost note on step 10 is quieter; the snare's second hit is the strongest.
    Steps(kick, 1, {{0, 110, 64}, {7, 70, 64}, {10, 90, 64}});
    Steps(snare, 1, {{4, 96, 64}, {12, 112, 64}});
    // Hats: loud on the off-beats, soft between them.
    for (int s = 0; s < 16; ++s)
        if (s != 14) Steps(hat, 1, {{s, s % 4 == 2 ? 110 : s % 2 ? 45 : 70, 64}});
    Steps(open, 1, {{14, 80, 64}});
    // Shaker: sixteenths sweeping from the left to the right over the bar.
    for (int s = 0; s < 16; ++s) Steps(shaker, 1, {{s, s % 2 ? 50 : 75, 8 + s * 112 / 15}});
    hat.Volume = 72;
    shaker.Volume = 64;
    open.Volume = 60;
    snare.Volume = 86;
    return Save(song, out / "Loops/Tutorial/1 Step grid.qxp");
}

// The second lesson: a Kestrel bass line with its own note on every step, slides and accents.
bool TutorialKestrel(const fs::path& out) {
    TSong song;
    song.Tempo = 118;
    song.MainVolume = 100;
    song.Title = "Tutorial 2: the Kestrel bass";
    song.Info =
        "The last row is not a sample: it is the Kestrel, a bass synthesizer played by the steps.\n"
        "Every step has its own note. Select the Kestrel row and press \"Keyboard edit\": a small keyboard "
        "stands above each step; click a key to give the step that note. The switches above the keyboards "
        "are slides: a step with its slide on glides into the next note.\n"
        "In \"Graph edit\", the Cutoff row opens the filter on single steps: the accents on steps 3 and 11.\n"
        "The Kestrel's own knobs are in its channel settings (click the row's name): turn the cutoff and "
        "resonance while it plays, or load another preset from Samples/Kestrel Presets.";
    song.ShowInfoOnOpen = true;
    song.KestrelDelay = {70, 40, 80, 144};
    TChannel& kick = SampleChannel(song, 0, "Kick", "Kick", 0xC8DCF0);
    TChannel& clap = SampleChannel(song, 1, "Clap", "Clap", 0xE6D2F0);
    TChannel& hat = SampleChannel(song, 2, "Closed hat", "Closed hat", 0xF0E6C8);
    TChannel& bass = song.Channel(3);
    song.MakeKestrel(bass, false);
    bass.Name = "Kestrel";
    ApplyPreset(bass, kPresets[2]);  // square pluck
    Param(bass, Cutoff, 38);
    Param(bass, Gate, 160);
    bass.Volume = 96;
    song.PatternNames[1] = "Bass line";

    Hits(kick, 1, {0, 4, 8, 12}, 105);
    Hits(clap, 1, {4, 12}, 85);
    for (int s = 2; s < 16; s += 4) Hits(hat, 1, {s}, 95);
    hat.Volume = 66;
    clap.Volume = 70;
    // A minor: A, the octave, G, E, C, D; steps 6 and 14 slide into the next note.
    const std::vector<int> line = {33, -1, 45, 33, -1, 33, 43, 40, 36, -1, 48, 36, -1, 38, 40, 43};
    BassLine(bass, 1, line, {6, 14}, {2, 10});
    return Save(song, out / "Loops/Tutorial/2 Kestrel bass.qxp");
}

// The third lesson: five patterns arranged over twelve bars, two of them layered in one bar.
bool TutorialPlaylist(const fs::path& out) {
    TSong song;
    song.Tempo = 122;
    song.MainShuffle = 20;
    song.MainVolume = 96;
    song.Title = "Tutorial 3: the playlist";
    song.Info =
        "A song is made of patterns placed in bars. The mode button beside the play button chooses: "
        "up plays the current pattern over and over, down (here) plays the song through the playlist.\n"
        "Right-click the mode button to show the playlist. Each row is a pattern, each column a bar; a "
        "filled cell plays that pattern in that bar. Several patterns may play in the same bar: the "
        "drums and the bass are separate patterns, stacked from bar 5 on.\n"
        "Click an empty cell to add a pattern, click a filled one to remove it, and watch the song "
        "change. Choose a pattern with the pattern display to see and edit its steps.";
    song.ShowInfoOnOpen = true;
    TChannel& kick = SampleChannel(song, 0, "Kick", "Kick", 0xC8DCF0);
    TChannel& clap = SampleChannel(song, 1, "Clap", "Clap", 0xE6D2F0);
    TChannel& hat = SampleChannel(song, 2, "Closed hat", "Closed hat", 0xF0E6C8);
    TChannel& open = SampleChannel(song, 3, "Open hat", "Open hat", 0xF0F0C8);
    TChannel& conga = SampleChannel(song, 4, "Conga", "Conga", 0xD2E6FA);
    song.AddChannel();
    TChannel& bass = song.Channel(5);
    song.MakeKestrel(bass, false);
    bass.Name = "Bass";
    ApplyPreset(bass, kPresets[1]);  // deep sub
    bass.Volume = 100;
    hat.Volume = 68, hat.Pan = 72;
    open.Volume = 58;
    conga.Volume = 74, conga.Pan = 44;
    clap.Volume = 72;

    song.PatternNames[1] = "Intro";
    song.PatternNames[2] = "Beat";
    song.PatternNames[3] = "Break";
    song.PatternNames[4] = "Bass";
    song.PatternNames[5] = "Fill";
    // 1 Intro: the kick and the hats.
    Hits(kick, 1, {0, 4, 8, 12}, 100);
    for (int s = 0; s < 16; s += 2) Hits(hat, 1, {s}, s % 4 == 2 ? 100 : 60);
    // 2 The beat.
    Hits(kick, 2, {0, 4, 8, 12}, 105);
    Hits(clap, 2, {4, 12}, 90);
    for (int s = 0; s < 16; s += 2) Hits(hat, 2, {s}, s % 4 == 2 ? 100 : 60);
    Hits(open, 2, {14}, 80);
    // 3 Break: congas and hats, no kick.
    Hits(conga, 3, {0, 3, 6, 10, 13}, 85);
    Velocity(conga, 3, 6, 60);
    for (int s = 2; s < 16; s += 4) Hits(hat, 3, {s}, 90);
    // 4 The bass alone: it plays under any drum pattern of the same bar.
    BassLine(bass, 4, {33, -1, -1, 33, -1, -1, 36, -1, 38, -1, -1, 38, -1, 40, 36, -1}, {13}, {0, 8});
    // 5 Fill: kicks and claps running into the next bar.
    Hits(kick, 5, {0, 4, 8, 10, 12, 14}, 100);
    Hits(clap, 5, {4, 12, 13, 15}, 80);
    Velocity(clap, 5, 15, 110);

    // Bars: intro 2, beat 2, beat and bass 3, fill, break and bass 2, beat and bass 2.
    const std::vector<std::vector<int>> bars = {{1}, {1}, {2}, {2}, {2, 4}, {2, 4}, {2, 4}, {5}, {3, 4}, {3, 4}, {2, 4}, {2, 4}};
    for (size_t bar = 0; bar < bars.size(); ++bar)
        for (int pattern : bars[bar]) song.Playlist[bar].push_back(static_cast<uint16_t>(pattern));
    song.PlaylistMode = true;
    song.CurrentPattern = 2;
    return Save(song, out / "Loops/Tutorial/3 Playlist.qxp");
}

// The default wallpaper, Artwork/Back.bmp: a 256-pixel tile that repeats without seams, a fine
// woven texture a shade darker than the main window, with a faint grain and a slow light that
// keeps the repeats from showing. A 24-bit BMP (rows bottom-up, each padded to four bytes).
bool Wallpaper(const fs::path& out) {
    constexpr int kSize = 256, kStrand = 8;  // the tile holds an even number of strands
    constexpr double kPi = 3.14159265358979323846;
    const double dark[3] = {0x0e, 0x10, 0x14};    // between the edge and the window colours
    const double light[3] = {0x26, 0x2b, 0x34};   // a shade over the panel colour
    const double accent[3] = {0x4f, 0xb3, 0xff};
    // A fixed hash of a position: the same picture on every run.
    const auto hash = [](uint32_t x) {
        x ^= x >> 16, x *= 0x7feb352dU, x ^= x >> 15, x *= 0x846ca68bU, x ^= x >> 16;
        return x;
    };
    std::vector<uint8_t> pixels(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Strands of kStrand pixels, crossing in a basket weave: each block runs across or
            // down, and is lit along its middle.
            const bool across = (x / kStrand + y / kStrand) % 2 == 0;
            const int inBlock = across ? y % kStrand : x % kStrand;
            const double bulge = std::sin(kPi * (inBlock + 0.5) / kStrand);
            // Periodic over the tile: a slow light, and every strand its own brightness.
            const double slow = 0.5 + 0.25 * std::sin(2 * kPi * x / kSize) * std::cos(2 * kPi * y / kSize);
            const uint32_t block = static_cast<uint32_t>((y / kStrand) * (kSize / kStrand) + x / kStrand);
            const double strand = 0.85 + 0.15 * static_cast<double>(hash(block + 977) % 100) / 99;
            const double grain = static_cast<double>(hash(static_cast<uint32_t>(y * kSize + x)) % 3) - 1;
            const double t = std::clamp(bulge * strand * (0.45 + 0.55 * slow), 0.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                // The lit strands take a trace of the accent colour where the slow light is high.
                const double lit = light[c] + (accent[c] - light[c]) * 0.12 * slow;
                const double v = dark[c] + (lit - dark[c]) * t + grain * 0.5;
                pixels[(y * kSize + x) * 3 + c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    const fs::path file = out / "Artwork/Back.bmp";
    fs::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary);
    const auto u16 = [&](uint32_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8 & 0xff)); };
    const auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    const uint32_t rowBytes = kSize * 3;  // already a multiple of four
    const uint32_t imageBytes = rowBytes * kSize;
    f.write("BM", 2);
    u32(54 + imageBytes), u32(0), u32(54);
    u32(40), u32(kSize), u32(kSize), u16(1), u16(24), u32(0), u32(imageBytes), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* p = &pixels[(y * kSize + x) * 3];
            const char bgr[3] = {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
            f.write(bgr, 3);
        }
    if (!f.flush()) {
        std::fprintf(stderr, "pulsaro-content: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulsaro-content OUTPUT_FOLDER\n");
        return 2;
    }
    const fs::path out = argv[1];
    const bool ok = ClubBasic(out) && EmptyKit(out) && KestrelPresets(out) && Demo(out) && TutorialStepGrid(out) &&
                    TutorialKestrel(out) && TutorialPlaylist(out) && Wallpaper(out);
    return ok ? 0 : 1;
}
