#include "import/HydrogenImport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "import/ChannelFile.h"
#include "import/HydrogenXml.h"
#include "platform/Texts.h"
#include "song/MixerLock.h"
#include "song/OpenFile.h"
#include "song/Playlist.h"
#include "song/Song.h"
#include "song/StepStore.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

constexpr int kTicksPerSixteenth = 12; // Hydrogen counts 48 ticks a quarter note
constexpr int kShiftPerStep = 48;      // the "Shift" row counts 1/48 steps
constexpr int kMinPatternSteps = 8;
// A channel's parameter ids must stay below the plug-in range, as for a project file.
constexpr int kMaxChannels = 0x2000;
constexpr int kMaxCutGroup = 99;
constexpr int kMinTempo = 60;
constexpr int kMaxTempo = 999;
constexpr int kPitchRowCentre = 120; // the Pitch row's "no change", in 10-cent steps
constexpr int kShownProblems = 5;    // reader problems listed one by one; the rest counted
constexpr std::uintmax_t kMaxSongBytes = 32u << 20;

// Rounds and limits a value from a file; NaN gives `fallback`.
int RoundClamped(double value, int low, int high, int fallback) {
    if (std::isnan(value)) return fallback;
    return static_cast<int>(std::nearbyint(std::clamp(value, double(low), double(high))));
}

// -1 (left) .. 1 (right) to our 0..128 with 64 in the centre.
int PanValue(float pan) {
    return RoundClamped(64.0 + 64.0 * pan, 0, 128, 64);
}

void AddLine(THydrogenImportReport& report, const char* format, int count) {
    if (count > 0) report.NotCarried.push_back(TextWithArgs(format, {std::to_string(count)}));
}

// The semitones the instrument adds to every note: its own offset and its chosen layer's pitch.
float InstrumentPitch(const THydrogenInstrument& instrument) {
    float pitch = instrument.PitchOffset;
    for (const THydrogenLayer& layer : instrument.Layers)
        if (!instrument.SampleFile.empty() && layer.File == instrument.SampleFile) {
            pitch += layer.Pitch;
            break;
        }
    return std::isfinite(pitch) ? pitch : 0.f;
}

struct TNoteCounts {
    int Moved = 0, Lost = 0, Duplicates = 0, LeadLag = 0, Probability = 0, Lengths = 0, PitchClamped = 0;
};

// How the Hydrogen patterns lie on ours: the grid (ticks a step), the song's pattern length, and
// for every Hydrogen pattern its first pattern number (0: dropped) and how many of ours it fills.
struct TPatternPlan {
    int Grid = kTicksPerSixteenth;
    int Steps = 16;
    std::vector<int> First;
    std::vector<int> Parts;
    int Dropped = 0;
};

int64_t StepsOf(const THydrogenPattern& pattern, int grid) {
    return std::max<int64_t>(1, (int64_t{pattern.Size} + grid - 1) / grid);
}

bool Placeable(const THydrogenNote& note, const THydrogenPattern& pattern) {
    return !note.NoteOff && note.Position >= 0 && note.Position < pattern.Size;
}

// The length in steps that most patterns have (the longer one on a tie); 16 without patterns.
int64_t CommonSteps(const THydrogenSong& song, int grid) {
    std::map<int64_t, int> counts;
    for (const THydrogenPattern& p : song.Patterns)
        ++counts[StepsOf(p, grid)];
    int64_t best = 16;
    int most = 0;
    for (const auto& [steps, count] : counts)
        if (count >= most) {
            best = steps;
            most = count;
        }
    return best;
}

TPatternPlan PlanPatterns(const THydrogenSong& song) {
    TPatternPlan plan;
    // 16th-note steps keep the song's own tempo, and the Shift row carries a note's time between
    // 16ths. 32nd-note steps (at twice the tempo) only when 16ths would lose notes: two notes of
    // one instrument, at different times, on the same 16th; or when most patterns are too short
    // for our shortest pattern in 16ths.
    bool fine = CommonSteps(song, kTicksPerSixteenth) < kMinPatternSteps;
    for (const THydrogenPattern& p : song.Patterns) {
        std::map<std::pair<int, int64_t>, int> taken;  // (instrument, step) -> position
        for (const THydrogenNote& n : p.Notes) {
            if (fine) break;
            if (!Placeable(n, p)) continue;
            const int remainder = n.Position % kTicksPerSixteenth;
            const int64_t step = n.Position / kTicksPerSixteenth + (remainder * 2 > kTicksPerSixteenth ? 1 : 0);
            const auto [at, added] = taken.emplace(std::make_pair(n.Instrument, step), n.Position);
            fine = !added && at->second != n.Position;
        }
    }
    plan.Grid = fine ? kTicksPerSixteenth / 2 : kTicksPerSixteenth;
    plan.Steps =
        static_cast<int>(std::clamp<int64_t>(CommonSteps(song, plan.Grid), kMinPatternSteps, kStepsPerRow));
    int next = 1;
    for (const THydrogenPattern& p : song.Patterns) {
        const int64_t parts = (StepsOf(p, plan.Grid) + plan.Steps - 1) / plan.Steps;
        if (next + parts - 1 > kMaxPattern) {
            plan.First.push_back(0);
            plan.Parts.push_back(0);
            ++plan.Dropped;
            continue;
        }
        plan.First.push_back(next);
        plan.Parts.push_back(static_cast<int>(parts));
        next += static_cast<int>(parts);
    }
    return plan;
}

// Puts one pattern's notes on the channels' steps. MixerLock held.
void PlaceNotes(TSong& song, const THydrogenPattern& pattern, int first, const TPatternPlan& plan,
                const std::map<int, int>& channelOf, const std::vector<float>& instrumentPitch,
                TNoteCounts& counts) {
    const int grid = plan.Grid;
    const int64_t patternSteps = StepsOf(pattern, grid);
    for (const THydrogenNote& note : pattern.Notes) {
        if (note.NoteOff) {
            ++counts.Lengths;
            continue;
        }
        const auto channel = channelOf.find(note.Instrument);
        if (channel == channelOf.end() || !Placeable(note, pattern)) {
            ++counts.Lost;
            continue;
        }
        // The nearest step; a note after it is delayed by the Shift row, a note before it (which
        // a delay cannot express) is moved onto it. A note exactly between two keeps its time.
        int64_t step = note.Position / grid;
        int remainder = note.Position % grid;
        if (remainder * 2 > grid && step + 1 < patternSteps) {
            ++step;
            remainder = 0;
            ++counts.Moved;
        }
        const int shift = remainder * kShiftPerStep / grid;
        const int number = first + static_cast<int>(step / plan.Steps);
        const int at = static_cast<int>(step % plan.Steps);

        const int velocity =
            RoundClamped(note.Velocity * 100.0, 0, FXInfo[RowVol].Max, FXInfo[RowVol].Default);
        const double cents10 = (double(note.Pitch) + instrumentPitch[channel->second]) * 10.0;
        const int pitch = RoundClamped(kPitchRowCentre + cents10, 0, FXInfo[RowPitch].Max, kPitchRowCentre);
        if (std::abs(cents10) > kPitchRowCentre) ++counts.PitchClamped;
        if (note.LeadLag != 0.f) ++counts.LeadLag;
        if (note.Probability < 1.f) ++counts.Probability;
        if (note.Length >= 0) ++counts.Lengths;

        TStepStore& steps = song.Channel(channel->second).Steps;
        if (steps.IsStepOn(number, at)) {
            ++counts.Duplicates;
            if (steps.GetStep(number, at, RowVol) >= velocity) continue;
        }
        steps.SetStepOn(number, at, true);
        steps.SetStep(number, at, RowVol, static_cast<uint8_t>(velocity));
        steps.SetStep(number, at, RowPan, static_cast<uint8_t>(PanValue(note.Pan)));
        steps.SetStep(number, at, RowPitch, static_cast<uint8_t>(pitch));
        steps.SetStep(number, at, RowShift, static_cast<uint8_t>(shift));
    }
}

// The sequence on the playlist: a group a bar, or as many bars as its longest pattern fills.
void FillPlaylist(TSong& song, const THydrogenSong& hydrogen, const TPatternPlan& plan,
                  THydrogenImportReport& report) {
    const int64_t barTicks = int64_t{plan.Steps} * plan.Grid;
    int bar = 0, droppedGroups = 0, padded = 0;
    for (const std::vector<int>& group : hydrogen.Sequence) {
        if (bar >= kPlaylistCells) {
            ++droppedGroups;
            continue;
        }
        int bars = 1;
        int64_t ticks = 0;
        for (const int index : group) {
            if (index < 0 || index >= static_cast<int>(hydrogen.Patterns.size()) || plan.First[index] == 0)
                continue;
            bars = std::max(bars, plan.Parts[index]);
            ticks = std::max<int64_t>(ticks, hydrogen.Patterns[index].Size);
        }
        if (ticks > 0 && ticks != bars * barTicks) ++padded;
        for (const int index : group) {
            if (index < 0 || index >= static_cast<int>(hydrogen.Patterns.size()) || plan.First[index] == 0)
                continue;
            for (int k = 0; k < plan.Parts[index] && bar + k < kPlaylistCells; ++k)
                SetPlaylistCell(song, bar + k, plan.First[index] + k, true);
        }
        bar += bars;
    }
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Sequence beyond 512 bars: %1 groups"), droppedGroups);
    if (padded > 0)
        report.NotCarried.push_back(TextWithArgs(
            QT_TRANSLATE_NOOP("Pulsaro", "Group lengths: %1 groups lengthened to bars of %2 steps"),
            {std::to_string(padded), std::to_string(plan.Steps)}));
}

void ReportSong(const THydrogenSong& hydrogen, const TNoteCounts& counts, const TPatternPlan& plan,
                THydrogenImportReport& report) {
    if (hydrogen.SwingFactor > 0.f) report.NotCarried.push_back(QT_TRANSLATE_NOOP("Pulsaro", "Swing"));
    if (hydrogen.HumanizeTime > 0.f || hydrogen.HumanizeVelocity > 0.f)
        report.NotCarried.push_back(QT_TRANSLATE_NOOP("Pulsaro", "Humanize (time, velocity)"));
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Timing: %1 notes moved to the nearest step"), counts.Moved);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Notes of unknown instruments or outside their pattern: %1"),
            counts.Lost);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Notes on a step already taken: %1 (the louder kept)"),
            counts.Duplicates);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Lead and lag: %1 notes"), counts.LeadLag);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Probability: %1 notes"), counts.Probability);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Note lengths and note-offs: %1 notes"), counts.Lengths);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Pitch beyond one octave: %1 notes"), counts.PitchClamped);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Patterns beyond pattern 999: %1"), plan.Dropped);
}

// The reader's own problems, the first few as they are, the rest counted.
void ReportProblems(const std::vector<std::string>& problems, THydrogenImportReport& report) {
    for (size_t i = 0; i < problems.size() && i < kShownProblems; ++i)
        report.NotCarried.push_back(problems[i]);
    if (problems.size() > kShownProblems)
        AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "%1 more problems"),
                static_cast<int>(problems.size() - kShownProblems));
}

// A message for the user from a reader's reason: captioned "Error" unless it has a caption.
std::string ErrorMessage(const std::string& why, const std::string& fileName) {
    if (why.empty())
        return TextWithArgs(
            QT_TRANSLATE_NOOP("Pulsaro", "Error|%1 could not be read as a Hydrogen song or kit."),
            {fs::path(fileName).filename().string()});
    const bool captioned = why.substr(0, why.find(kTextArgSeparator)).find('|') != std::string::npos;
    return captioned ? why : "Error|" + why;
}

} // namespace

void AddHydrogenChannels(TSong& song, const std::vector<THydrogenInstrument>& instruments,
                         TChannelLoadContext& context, THydrogenImportReport& report) {
    // Every channel goes; the list is topped up with fresh ones.
    for (int i = song.ChannelCount(); i-- > 0;)
        song.DeleteChannel(i);
    const int count = static_cast<int>(std::min<size_t>(instruments.size(), kMaxChannels));
    while (song.ChannelCount() < count)
        song.AddChannel();

    std::map<int, int> cutGroups; // Hydrogen mute group -> our cut group
    int layered = 0, sends = 0, components = 0, filters = 0, randomPitch = 0, noSample = 0, noGroup = 0;
    for (int i = 0; i < count; ++i) {
        const THydrogenInstrument& instrument = instruments[i];
        TChannel& channel = song.Channel(i);
        song.SetName(channel, instrument.Name);
        const bool loaded = !instrument.SampleFile.empty() &&
                            LoadChannelFile(context, channel, instrument.SampleFile, false, false);
        int group = 0;
        if (instrument.MuteGroup >= 0) {
            const auto known = cutGroups.find(instrument.MuteGroup);
            if (known != cutGroups.end())
                group = known->second;
            else if (static_cast<int>(cutGroups.size()) < kMaxCutGroup)
                group = cutGroups[instrument.MuteGroup] = static_cast<int>(cutGroups.size()) + 1;
            else
                ++noGroup;
        }
        {
            TMixerGuard lock(MixerLock());
            channel.Volume = RoundClamped(double(instrument.Volume) * instrument.Gain * 100.0, 0, 128, 100);
            channel.Pan = PanValue(instrument.Pan);
            channel.MidiNote = static_cast<int8_t>(std::clamp(instrument.MidiNote, -1, 127));
            channel.On = !instrument.Muted;
            // Instruments of one mute group cut each other (and themselves).
            channel.Sample.CutGroup = channel.Sample.CutByGroup = group;
        }
        layered += instrument.Layers.size() > 1;
        sends += instrument.HasEffectSends;
        components += instrument.ComponentCount > 1;
        filters += instrument.FilterActive;
        randomPitch += instrument.RandomPitch;
        noSample += !loaded;
    }
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Instruments beyond the channel limit: %1"),
            static_cast<int>(instruments.size()) - count);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Velocity layers (one sample used): %1 instruments"),
            layered);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Effect sends: %1 instruments"), sends);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Extra components: %1 instruments"), components);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Filters: %1 instruments"), filters);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Random pitch: %1 instruments"), randomPitch);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Mute groups beyond 99: %1 instruments"), noGroup);
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Samples: %1 instruments without one"), noSample);
}

void BuildSongFromHydrogenKit(TSong& song, const THydrogenKit& kit, TChannelLoadContext& context,
                              THydrogenImportReport& report) {
    song.Clear();
    AddHydrogenChannels(song, kit.Instruments, context, report);
    // A kit has no notes to carry an instrument's pitch.
    const int pitched =
        static_cast<int>(std::count_if(kit.Instruments.begin(), kit.Instruments.end(),
                                       [](const auto& i) { return InstrumentPitch(i) != 0.f; }));
    AddLine(report, QT_TRANSLATE_NOOP("Pulsaro", "Instrument pitch: %1 instruments"), pitched);
    TMixerGuard lock(MixerLock());
    song.Title = kit.Name;
    song.PlaylistMode = false;
    song.CurrentPattern = 1;
    song.UI->RefreshMainWindow();
}

void BuildSongFromHydrogenSong(TSong& song, const THydrogenSong& hydrogen, TChannelLoadContext& context,
                               THydrogenImportReport& report) {
    song.Clear();
    AddHydrogenChannels(song, hydrogen.Instruments, context, report);
    const TPatternPlan plan = PlanPatterns(hydrogen);

    std::map<int, int> channelOf; // instrument id -> channel index; the first of a repeated id
    std::vector<float> pitch;
    const int channels = static_cast<int>(std::min<size_t>(hydrogen.Instruments.size(), kMaxChannels));
    for (int i = 0; i < channels; ++i) {
        channelOf.emplace(hydrogen.Instruments[i].Id, i);
        pitch.push_back(InstrumentPitch(hydrogen.Instruments[i]));
    }
    // A step lasts a 16th at the song's tempo: 32nd steps need it doubled.
    const double bpm = double(hydrogen.Bpm) * kTicksPerSixteenth / plan.Grid;
    const int tempo = RoundClamped(bpm, kMinTempo, kMaxTempo, kDefaultTempo);
    TNoteCounts counts;
    {
        TMixerGuard lock(MixerLock());
        song.Title = hydrogen.Name;
        song.Tempo = tempo;
        song.NotesPerPattern = plan.Steps;
        for (size_t p = 0; p < hydrogen.Patterns.size(); ++p) {
            if (plan.First[p] == 0) continue;
            const std::string& name = hydrogen.Patterns[p].Name;
            for (int k = 0; k < plan.Parts[p]; ++k)
                song.PatternNames[plan.First[p] + k] =
                    k == 0 || name.empty() ? name : name + " (" + std::to_string(k + 1) + ")";
            PlaceNotes(song, hydrogen.Patterns[p], plan.First[p], plan, channelOf, pitch, counts);
        }
    }
    song.UI->TempoChanged();
    FillPlaylist(song, hydrogen, plan, report);
    {
        TMixerGuard lock(MixerLock());
        song.PlaylistMode = true;
        song.CurrentPattern = 1;
    }
    if (plan.Grid != kTicksPerSixteenth)
        report.NotCarried.push_back(
            TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Tempo: doubled to %1 for 32nd-note steps"),
                         {std::to_string(tempo)}));
    if (!(bpm >= kMinTempo && bpm <= kMaxTempo))
        report.NotCarried.push_back(
            TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Tempo: limited to %1"), {std::to_string(tempo)}));
    ReportSong(hydrogen, counts, plan, report);
    ReportProblems(hydrogen.Problems, report);
    song.UI->RefreshMainWindow();
}

std::function<int(TSong&, const std::string&)> HydrogenOpener(TChannelLoadContext& context,
                                                              const std::string& tempFolder) {
    return [&context, tempFolder](TSong& song, const std::string& fileName) {
        THydrogenImportReport report;
        std::string why;
        if (!IsHydrogenFile(fileName)) {
            song.UI->Message(ErrorMessage(why, fileName), TUserInterface::Ok);
            return int(ProjectCorrupt);
        }
        // Everything is read before the song is touched: a file that fails leaves it as it was.
        if (Extension(fileName) == ".h2song") {
            std::string xml;
            bool tooBig = false;
            auto hydrogen = std::make_unique<THydrogenSong>();
            if (!hydrogen::ReadTextFile(fileName, xml, kMaxSongBytes, &tooBig)) {
                if (tooBig)
                    why =
                        TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|%1 is too big for a Hydrogen song."),
                                     {fs::path(fileName).filename().string()});
                song.UI->Message(ErrorMessage(why, fileName), TUserInterface::Ok);
                return int(ProjectCorrupt);
            }
            if (!ReadHydrogenSongXml(xml, fs::path(fileName).parent_path().string(), *hydrogen, &why)) {
                song.UI->Message(ErrorMessage(why, fileName), TUserInterface::Ok);
                return int(ProjectCorrupt);
            }
            BuildSongFromHydrogenSong(song, *hydrogen, context, report);
        } else {
            THydrogenKit kit;
            if (!LoadHydrogenKit(fileName, tempFolder, kit, &why)) {
                song.UI->Message(ErrorMessage(why, fileName), TUserInterface::Ok);
                return int(ProjectCorrupt);
            }
            BuildSongFromHydrogenKit(song, kit, context, report);
        }
        if (song.Title.empty()) {
            // A kit without a name is named after its folder, as Hydrogen lists it.
            const fs::path file(fileName);
            song.Title =
                Extension(fileName) == ".xml" ? file.parent_path().filename().string() : file.stem().string();
        }
        if (!report.NotCarried.empty()) song.UI->ImportReport(report.NotCarried);
        song.Modified = false;
        return int(ProjectLoaded);
    };
}

} // namespace pulsaro
