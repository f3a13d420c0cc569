#include "import/BeatSlicer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <cstdio>
#include <vector>

#include "import/BeatGrid.h"
#include "import/ChannelFile.h"
#include "song/ProjectFile.h"
#include "platform/FloatState.h"
#include "platform/OutsideLibrary.h"
#include "song/MixerLock.h"
#include "song/Song.h"
#include "song/StepStore.h"
#include "platform/Texts.h"

namespace pulsaro {

// kSliceErrorMessage, marked here for the translations.
static_assert(std::string_view(QT_TRANSLATE_NOOP("Pulsaro", "Error|Problems encountered while slicing the sound file.")) ==
              kSliceErrorMessage);

namespace fs = std::filesystem;

namespace {

// The kit's entry: loop path, bars, output folder (ending in "/"), two reserved values (0).
using TLocateEntry = int32_t (*)(const char* loop, int32_t bars, const char* folder, int32_t, int32_t);

// Never unloaded before the process ends: the kit's onset library pulls in codec libraries that
// keep allocations of their own, which unloading at exit would strand.
TOutsideLibrary& LocatorLibrary() {
    static TOutsideLibrary* const library = new TOutsideLibrary("liblocator.so");
    return *library;
}

constexpr int kShiftPerStep = 48;  // the "Shift" row counts 1/48 steps

// The pattern length for a loop of `bars` bars: 16 steps a bar, at least one bar, at most 64 steps.
int32_t NotesForBars(int32_t bars) { return std::min(std::max(1, std::min(bars, 4)) * 16, kStepsPerRow); }

// Where slice k of the grid begins, in 1/48 steps of the new song; -1 when it lies outside the
// 999 patterns (a hostile position).
int64_t SliceStart(int32_t position, double scale, int32_t notes) {
    const double b = std::nearbyint(position * scale);
    if (!(b >= 0) || b >= double{kMaxPattern} * notes * kShiftPerStep) return -1;
    return static_cast<int64_t>(b);
}

std::optional<TBeatGrid> ReadGridFile(const std::string& gridFile, bool& opened) {
    std::ifstream in(gridFile, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!opened) return std::nullopt;
    std::vector<uint8_t> bytes(kMaxGridFileBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return ParseBeatGrid(bytes.data(), bytes.size());
}

} // namespace

bool SliceLoop(const std::string& loopFile, int32_t bars, const std::string& folder) {
    TOutsideLibrary& library = LocatorLibrary();
    if (!library.Open()) return false;
    const auto entry = reinterpret_cast<TLocateEntry>(library.Symbol("ZXLocate"));
    if (!entry) return false;
    std::string target = folder;
    if (target.empty() || target.back() != '/') target += '/';
    // The kit may leave its own floating-point settings behind.
    TFloatStateGuard floatState;
    return entry(loopFile.c_str(), bars, target.c_str(), 0, 0) == 0;
}

std::string BeatGridFile(const std::string& loopFile, const std::string& folder) {
    return (fs::path(folder) / fs::path(loopFile).stem()).string() + ".zgr";
}

std::string EmptyKitTemplate(const std::string& samplesFolder) {
    return (fs::path(samplesFolder) / "DrumKits" / "Empty" / "Empty.qxp").string();
}

std::string SliceFile(const std::string& gridFile, int k, const std::string& name) {
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    char number[16];
    std::snprintf(number, sizeof number, " %02d", k);
    std::string path = fs::path(gridFile).replace_extension().string() + number;
    if (!name.empty()) path += " " + name;
    return path + ".WAV";
}

TBeatGridResult ImportBeatGrid(TSong& song, const std::string& gridFile, TBeatGridImport& import) {
    std::error_code ec;
    const std::string grid = fs::absolute(gridFile, ec).lexically_normal().string();
    bool opened = false;
    const std::optional<TBeatGrid> parsed = ReadGridFile(grid, opened);
    if (!opened) return GridCannotOpen;
    // Checked before the new song: an unusable grid leaves the current song as it is.
    if (!parsed) return GridCorrupt;
    const TBeatGrid& g = *parsed;
    if (!NewSong(song, import.NewSong)) return GridCancelled;

    TMixerGuard lock(MixerLock());
    song.Title = fs::path(grid).stem().string();
    const int32_t notes = NotesForBars(g.Bars);
    song.NotesPerPattern = notes;
    song.Tempo = static_cast<int32_t>(std::nearbyint(std::clamp(g.Tempo, 60.0, 999.0)));
    song.UI->TempoChanged();
    // Loop frames to 1/48 steps of the song: 44100 Hz output, S frames a step.
    const double samplesPerStep = std::nearbyint(661500.0 / song.Tempo);
    const double scale = 44100.0 / g.SampleRate * kShiftPerStep / samplesPerStep;

    const int slices = std::max(0, static_cast<int>(g.Positions.size()) - 1);
    const int channels = std::max(slices, static_cast<int>(g.Names.size()));
    while (song.ChannelCount() < channels) song.AddChannel();

    bool laterPattern = false;
    for (int k = 1; k <= slices; ++k) {
        const int64_t start = SliceStart(g.Positions[k - 1], scale, notes);
        if (start < 0) continue;
        int64_t step = start / kShiftPerStep;
        int shift = static_cast<int>(start % kShiftPerStep);
        // Just before a step boundary: that step, unshifted.
        if (shift == kShiftPerStep - 1) {
            ++step;
            shift = 0;
        }
        const int pattern = static_cast<int>(step / notes) + 1;
        if (pattern > kMaxPattern) continue;
        TStepStore& steps = song.Channel(k - 1).Steps;
        steps.SetStepOn(pattern, static_cast<int>(step % notes), true);
        steps.SetStep(pattern, static_cast<int>(step % notes), RowShift, static_cast<uint8_t>(shift));
        laterPattern = laterPattern || pattern >= 2;
    }
    song.Modified = true;
    if (laterPattern && !song.PlaylistMode) {
        if (import.SetPlaylistMode)
            import.SetPlaylistMode(true);
        else
            song.PlaylistMode = true;
    }

    // Missing slices are looked for in the grid's folder first.
    TChannelLoadContext& load = import.Load;
    const std::string projectFolder = load.ProjectFolder;
    load.ProjectFolder = fs::path(grid).parent_path().string();
    for (int k = 1; k <= static_cast<int>(g.Names.size()); ++k) {
        const std::string& name = g.Names[k - 1];
        const std::string slice = SliceFile(grid, k, name);
        if (slice.empty()) continue;
        TChannel& channel = song.Channel(k - 1);
        if (!name.empty()) song.SetName(channel, name);
        LoadChannelFile(load, channel, slice, name.empty(), false);
    }
    load.ProjectFolder = projectFolder;

    song.CurrentPattern = 1;
    song.UI->RefreshMainWindow();
    return GridBuilt;
}

bool SliceLoopToSong(TSong& song, const std::string& loopFile, int32_t bars, const std::string& folder,
                     TBeatGridImport& import) {
    if (!SliceLoop(loopFile, bars, folder)) {
        song.UI->Message(kSliceErrorMessage, TUserInterface::Ok);
        return false;
    }
    return ImportBeatGrid(song, BeatGridFile(loopFile, folder), import) == GridBuilt;
}

std::function<int(TSong&, const std::string&)> BeatGridOpener(TChannelLoadContext& context,
                                                              const TProjectLoadOptions& load,
                                                              const std::string& samplesFolder) {
    auto grid = std::make_shared<TBeatGridImport>(context);
    grid->NewSong.TemplateFile = EmptyKitTemplate(samplesFolder);
    grid->NewSong.Load = load;
    return [grid](TSong& song, const std::string& gridFile) {
        return ImportBeatGrid(song, gridFile, *grid) == GridBuilt ? ProjectLoaded : ProjectCorrupt;
    };
}

} // namespace pulsaro
