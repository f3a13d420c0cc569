#pragma once
#include <string>
#include <vector>

// Hydrogen drum kits (drumkit.xml, .h2drumkit archives) and songs (.h2song), read into plain
// structures. Both the old layout (layers right under an instrument, pan_L/pan_R) and the newer
// one (instrumentComponent, pan from -1 to 1, note keys) are read; everything is normalised here
// so that the conversion into a song never looks at the XML.

namespace pulsaro {

struct THydrogenLayer {
    std::string File;  // resolved full path when the file was found, else as written
    float Min = 0.f;   // velocity range 0..1 the layer covers
    float Max = 1.f;
    float Gain = 1.f;
    float Pitch = 0.f;  // semitones
};

struct THydrogenInstrument {
    int Id = 0;
    std::string Name;
    float Volume = 1.f;  // 0..1.5 or so, 1 = unity
    float Gain = 1.f;
    float Pan = 0.f;  // -1 left .. 0 centre .. 1 right
    float PitchOffset = 0.f;  // semitones
    bool Muted = false;
    int MuteGroup = -1;  // -1: none
    int MidiNote = 36;
    std::vector<THydrogenLayer> Layers;  // of the instrument's first component
    // The sample the channel plays: the layer that covers velocity 0.8 (else the nearest one),
    // resolved; "" when the instrument has no layer or its file was not found.
    std::string SampleFile;
    // What a single-sample channel cannot carry over, for the import's report.
    int ComponentCount = 1;
    bool RandomPitch = false;
    bool FilterActive = false;
    bool HasEffectSends = false;  // any FXnLevel above 0
};

struct THydrogenKit {
    std::string Name;
    std::string Folder;  // the folder drumkit.xml is in
    std::vector<THydrogenInstrument> Instruments;
};

struct THydrogenNote {
    int Position = 0;  // ticks from the pattern's start, 48 per quarter note
    int Instrument = 0;  // the instrument's Id
    float Velocity = 0.8f;  // 0..1
    float Pan = 0.f;  // -1..1
    float Pitch = 0.f;  // semitones, key and octave included
    float LeadLag = 0.f;  // -1..1
    float Probability = 1.f;
    int Length = -1;  // ticks, -1: the whole sample
    bool NoteOff = false;
};

struct THydrogenPattern {
    std::string Name;
    int Size = 192;  // ticks; 192 is one 4/4 bar
    int Denominator = 4;
    std::vector<THydrogenNote> Notes;
};

struct THydrogenSong {
    std::string Name;
    std::string Author;
    float Bpm = 120.f;
    float Volume = 1.f;
    float SwingFactor = 0.f;
    float HumanizeTime = 0.f;
    float HumanizeVelocity = 0.f;
    std::vector<THydrogenInstrument> Instruments;
    std::vector<THydrogenPattern> Patterns;
    // One entry per bar group of the song's sequence: the indexes into Patterns playing together.
    std::vector<std::vector<int>> Sequence;
    // What the reader found wrong but read past (a sequence naming an unknown pattern, a sample
    // not found), one line each, for the import's report.
    std::vector<std::string> Problems;
};

// The folders Hydrogen kits are installed in, in the order a kit name is looked up: the user's
// (~/.hydrogen/data/drumkits, $XDG_DATA_HOME/hydrogen/data/drumkits), then the system's
// ($XDG_DATA_DIRS/hydrogen/data/drumkits, /usr/share/hydrogen/data/drumkits,
// /usr/local/share/hydrogen/data/drumkits). Only existing folders, no duplicates.
std::vector<std::string> HydrogenKitFolders();

struct THydrogenKitEntry {
    std::string Name;  // the kit's own <name>, else its folder name
    std::string Path;  // full path of its drumkit.xml
};
// The kits installed in HydrogenKitFolders(), sorted by name; a name found twice keeps the first.
std::vector<THydrogenKitEntry> InstalledHydrogenKits();

// Reads a drumkit.xml's text; `folder` is where its samples are. False (with `why`) when it is no
// kit at all; a kit with broken instruments still reads, the broken parts left out.
bool ReadHydrogenKitXml(const std::string& xml, const std::string& folder, THydrogenKit& kit, std::string* why);

// Reads a kit from a kit folder, a drumkit.xml or a .h2drumkit archive (extracted into
// `tempFolder`, every entry checked to stay inside it). False with a message for the user.
bool LoadHydrogenKit(const std::string& path, const std::string& tempFolder, THydrogenKit& kit, std::string* why);

// Extracts a tar archive (plain, gzip or bzip2; what libarchive reads) into `folder`. Refuses the
// whole archive, before or without writing outside `folder`, when an entry's path is absolute,
// climbs with "..", or is a link; keeps to the zip packages' size limits. False with a message.
bool ExtractHydrogenArchive(const std::string& archive, const std::string& folder, std::string* why);

// Reads a .h2song's text; `songFolder` helps resolve relative sample paths. False (with `why`)
// when it is no song at all.
bool ReadHydrogenSongXml(const std::string& xml, const std::string& songFolder, THydrogenSong& song,
                         std::string* why);

} // namespace pulsaro
