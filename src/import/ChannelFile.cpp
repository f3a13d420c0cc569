/*
 * Loads a named file into a channel, dispatching on its upper-cased extension. Preset and
 * engine-state files are applied without touching the sample. Sample files are located through the
 * sample search, read into the shared working sample, processed into the channel and recorded as
 * the channel's file. All of this happens while live output is paused and the busy cursor shows.
 * LoadChannelFileCommand wraps a load in an undo step. ReloadChannelSample forces a load of the
 * same file again.
 */
#include "import/ChannelFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/KestrelEngine.h"
#include "engine/Mixer.h"
#include "engine/SampleEffects.h"
#include "engine/Voices.h"
#include "engine/WaveFile.h"
#include "import/Instrument.h"
#include "import/Percoda.h"
#include "import/Synthora.h"
#include "song/Channel.h"
#include "song/MixerLock.h"
#include "song/Random.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "song/StepPreset.h"
#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

// The message for a wave file refused for a limit of this program.
std::string RefusalMessage(const TLoadRefusal& refusal, const std::string& fileName) {
    switch (refusal.Kind) {
    case TLoadRefusal::RateTooLow:
        return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|Cannot load %1: its sample rate of %2 Hz is below "
                                                         "the lowest a sample may have (%3 Hz)."),
                            {fileName, std::to_string(refusal.Rate), std::to_string(kMinSampleRate)});
    // Integer division, so the minutes shown are rounded down.
    case TLoadRefusal::TooLong:
        return TextWithArgs(
            QT_TRANSLATE_NOOP("Pulsaro", "Error|Cannot load %1: it is longer than a sample may be (%2 minutes at 44100 Hz)."),
            {fileName, std::to_string(kMaxSampleFrames / 44100 / 60)});
    case TLoadRefusal::None: break;
    }
    return {};
}

// The unsigned char cast keeps toupper defined for bytes above 127.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The extension as the dispatch compares it: upper case, with the dot; "" for none. Names may
// use either separator.
std::string ExtensionOf(const std::string& name) {
    // A dot at position 0 counts as no extension, so "Kick.wav" gives ".WAV" but ".wav" gives "".
    const std::string base = SampleBaseName(name);
    const size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : Upper(base.substr(dot));
}

// Compressed sound files, decoded by libsndfile like the preview loader does.
bool IsDecodedSound(const std::string& ext) { return ext == ".FLAC" || ext == ".OGG" || ext == ".MP3"; }

bool IsSampleFile(const std::string& ext) {
    return ext == ".WAV" || ext == ".XI" || ext == ".PX" || ext == ".SYN" || IsDecodedSound(ext);
}

// Pauses the live output (holding MixerLock) for the life of the object.
class TOutputPause {
  public:
    // With no mixer, the object locks MixerLock itself; the destructor undoes whichever branch ran
    // here.
    explicit TOutputPause(TMixer* mixer) : Mixer(mixer) {
        if (Mixer)
            Mixer->PauseOutput();
        else
            MixerLock().lock();
    }
    ~TOutputPause() {
        if (Mixer)
            Mixer->ResumeOutput();
        else
            MixerLock().unlock();
    }
    TOutputPause(const TOutputPause&) = delete;
    TOutputPause& operator=(const TOutputPause&) = delete;

  private:
    TMixer* Mixer;
};

class TBusyCursor {
  public:
    explicit TBusyCursor(TUserInterface& ui) : UI(ui) { UI.SetBusy(true); }
    ~TBusyCursor() { UI.SetBusy(false); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

  private:
    TUserInterface& UI;
};

// HSL helper: t is wrapped once into [0, 1], then mapped piecewise between p and q.
double HueToRgb(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// True when `path` lies inside the program's samples folder or one of the search folders.
bool InsideSamplesFolders(const TSampleSearch& search, const std::string& path) {
    // weakly_canonical resolves "." and ".." so that a path cannot climb out of a folder by text
    // alone. A failure on the file gives false, and a failure on a folder skips that folder.
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(path, ec);
    if (ec) return false;
    std::vector<std::string> folders = search.SearchFolders;
    folders.push_back(search.SamplesFolder);
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const fs::path base = fs::weakly_canonical(folder, ec);
        if (ec) continue;
        // Compares whole path elements, so "/s/samples2" is not inside "/s/samples". `rest !=
        // file.end()` excludes the folder itself.
        const auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
        if (end == base.end() && rest != file.end()) return true;
    }
    return false;
}

// Reads the resolved file into the working sample by its extension; true on success. A wave file
// refused for its rate or length says why in `refusal`.
bool ReadIntoWorking(TChannelLoadContext& context, TChannel& channel, const std::string& path,
                     const std::string& ext, const std::string& wave, std::string& nameCandidate,
                     TLoadRefusal& refusal) {
    // Each branch fills context.Effects.Working. The wave branch reads `wave` from the caller, not
    // `path`.
    TWAVSample& working = context.Effects.Working;
    TUserInterface& ui = *context.Song.UI;
    if (ext == ".SYN") return LoadSynthoraChannel(channel, context.Song.Tempo, path, working, ui);
    if (ext == ".XI") {
        TXIInfo info;
        if (LoadXI(path, working, &info) != LoadOk) return false;
        nameCandidate = info.Name;
        // Any loop bit enables loop points and gives the channel a free cut group for both
        // CutGroup and CutByGroup.
        const bool loops = (info.Type & TXIInfo::kLoopBits) != 0;
        channel.Sample.UseLoopPoints = loops;
        if (loops) {
            channel.Sample.PingPongLoop = (info.Type & TXIInfo::kPingPongBit) ? 1 : 0;
            const int group = context.Song.FreeCutGroup(channel);
            channel.Sample.CutGroup = channel.Sample.CutByGroup = group;
        }
        ui.RefreshChannelSettings(channel.Index);
        return true;
    }
    if (IsDecodedSound(ext)) return LoadSoundFile(path, working) == LoadOk;
    return LoadWAV(wave, working, &refusal) == LoadOk;
}

} // namespace

// With l = 0.87 and s = 0.6, q = 0.948 and p = 0.792. For hue 0 this gives r = 242, g = 202, b =
// 202, packed with red in the low byte as 0xCACAF2. A hue of 360 wraps to 0 through the % 360.
int32_t PastelColor(int hueDegrees) {
    const double h = (hueDegrees % 360) / 360.0, s = 0.6, l = 0.87;
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    const auto byte = [](double v) { return static_cast<int32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    const int32_t r = byte(HueToRgb(p, q, h + 1.0 / 3)), g = byte(HueToRgb(p, q, h)),
                  b = byte(HueToRgb(p, q, h - 1.0 / 3));
    return r | (g << 8) | (b << 16);
}

bool LoadChannelFile(TChannelLoadContext& context, TChannel& channel, const std::string& fileName, bool autoName,
                     bool refresh) {
    TSong& song = context.Song;
    TUserInterface& ui = *song.UI;
    const std::string ext = ExtensionOf(fileName);
    // Extensions that are not sample files return false even when applied; other unknown
    // extensions do nothing. An empty name passes on and clears the channel.
    if (!fileName.empty() && !IsSampleFile(ext)) {
        if (ext == ".KST") {
            LoadKestrelState(channel, context.Search.Resolve(fileName));
            ui.RefreshChannelSettings(channel.Index);
        } else if (ext == ".QPR") {
            ApplyStepPreset(song, channel, context.Search.Resolve(fileName));
            ui.RefreshMainWindow();
        }
        return false;
    }
    // Equal to the current file: nothing is reloaded. ReloadChannelSample clears SampleFile first
    // to get past this.
    if (fileName == channel.SampleFile) return false;

    bool read = false;
    TLoadRefusal refusal;
    std::string refused;  // the wave file refused for its rate or length
    {
        TBusyCursor busy(ui);
        TOutputPause pause(context.Mixer);
        // Voices using this sample are removed before the sample is cleared below.
        if (context.Voices) context.Voices->RemoveSampleVoices(channel.Sample);

        // An empty name, or a file the search cannot find, gives an empty path. The channel then
        // ends up cleared and with no file recorded.
        const std::string path = fileName.empty() ? std::string()
                                                  : context.Search.Find(fileName, context.ProjectFolder, ui);
        std::string wave = path.empty() ? std::string() : WaveNameFor(path);
        if (ext == ".PX" && !path.empty()) {
            // A script outside the program's samples folders renders into the user's cache:
            // loading a song never writes beside the files it names.
            std::error_code ec;
            // The cache name is used only when no wave exists yet beside a script outside the
            // samples folders. Rendering runs whenever a wave name exists.
            if (!fs::exists(wave, ec) && !InsideSamplesFolders(context.Search, path)) wave = RenderedScriptCacheName(path);
            if (!wave.empty()) RenderPercodaScript(path, wave, ui);
        }

        channel.Sample.Clear();
        // The stem is the default name; an .XI file replaces it with the instrument name.
        std::string nameCandidate = path.empty() ? std::string() : fs::path(path).stem().string();
        if (!path.empty()) {
            ui.ShowHint(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Loading: %1"), {Lower(fs::path(path).filename().string())}));
            read = ReadIntoWorking(context, channel, path, ext, wave, nameCandidate, refusal);
            if (refusal.Kind != TLoadRefusal::None) refused = wave;
            // On failure the working sample is cleared so no earlier data is kept.
            if (read)
                context.Effects.ProcessChannelSample(channel);
            else
                context.Effects.Working.Clear();
        }
        channel.UpdateRootCents();
        if (channel.IsKestrel()) MakeOscShape(channel);
        // Automatic naming needs both the caller's flag and the context setting. It also assigns a
        // random pastel colour.
        if (autoName && context.AutoSetChannelName && !channel.IsKestrel() && !fileName.empty()) {
            channel.Color = PastelColor(static_cast<int>(SharedRandom().Random(361)));
            channel.Name = nameCandidate;
        }
        // Recorded whenever the file was found, even if reading it failed.
        channel.SampleFile = path.empty() ? std::string() : context.Search.StoredName(path);
    }
    // Other unreadable files leave the channel silent without a word; a file refused for a limit
    // of this program says which limit, since nothing else would tell the user.
    if (!refused.empty()) ui.Message(RefusalMessage(refusal, refused), TUserInterface::Ok);
    if (refresh) ui.RefreshChannelSettings(channel.Index);
    ui.RefreshMainWindow();
    // Sample menus stay enabled while any channel has a file.
    const bool anyFile = std::any_of(song.Channels.begin(), song.Channels.end(),
                                     [](const auto& c) { return !c->SampleFile.empty(); });
    ui.EnableSampleMenus(anyFile);
    return read;
}

bool LoadChannelFileCommand(TChannelLoadContext& context, TChannel& channel, const std::string& fileName) {
    TSong& song = context.Song;
    {
        // The history snapshot is taken under MixerLock and released before loading, because
        // LoadChannelFile pauses output itself.
        TMixerGuard lock(MixerLock());
        song.History.Begin("Load sample");
        song.History.SaveChannel(channel);
    }
    const bool loaded = LoadChannelFile(context, channel, fileName, true, true);
    // Modified and Close happen whether or not the load succeeded.
    song.Modified = true;
    song.History.Close();
    return loaded;
}

bool ReloadChannelSample(TChannelLoadContext& context, TChannel& channel) {
    const std::string previous = channel.SampleFile;
    // Clearing the name defeats the same-file check. autoName false keeps the channel's name and
    // colour.
    channel.SampleFile.clear();
    const bool read = LoadChannelFile(context, channel, previous, false, true);
    // The effects cache is forgotten after the reload.
    context.Effects.Cache.Forget();
    return read;
}

} // namespace pulsaro
