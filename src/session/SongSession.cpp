#include "session/SongSession.h"

#include <filesystem>
#include <tuple>
#include <utility>

#include "import/BeatSlicer.h"
#include "import/HydrogenImport.h"
#include "import/SampleFile.h"
#include "midi/Midi.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "plugins/PluginHost.h"
#include "song/LoopPackage.h"
#include "song/MixerLock.h"
#include "song/OpenFile.h"
#include "song/ProjectFile.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

TSongSession::TSongSession(TUserInterface& ui, bool hostPlugins)
    : Mixer(Engine, ui), Effects(&Engine.Voices, ChannelSourceReader()), LoadContext(Song, Effects, Search), UI(ui) {
    Song.UI = &ui;
    const std::string samples = SamplesFolder();
    std::error_code ec;
    if (fs::is_directory(samples, ec)) {
        Search.SamplesFolder = samples;
        Search.SearchFolders.push_back(samples);
    }
    LoadContext.Voices = &Engine.Voices;
    LoadContext.Mixer = &Mixer;
    {
        TMixerGuard lock(MixerLock());
        Engine.Automation = &Automation;
    }
    if (hostPlugins) {
        Plugins = std::make_unique<TPluginHost>(Song);
        Plugins->ProgramVstFolder = (fs::path(ProgramFolder()) / "Plugins" / "VST").string();
        Plugins->Attach(Mixer);
        Plugins->Automation = &Automation;
    }
}

TSongSession::~TSongSession() {
    Shutdown();
    {
        TMixerGuard lock(MixerLock());
        Engine.Automation = nullptr;
    }
    Song.UI = &NullUserInterface();
}

void TSongSession::Shutdown() {
    // The MIDI ports and the clock thread end first, then the plug-ins leave the mixer (the
    // engine's hooks go back to their defaults), then the audio output stops.
    Midi.reset();
    if (Plugins) {
        Plugins->Detach();
        Plugins.reset();
    }
    Mixer.CloseAudio();
}

void TSongSession::SetUserVstFolder(const std::string& folder) {
    if (Plugins) Plugins->UserVstFolder = folder;
}

void TSongSession::AddSearchFolders(const std::vector<std::string>& folders) {
    std::error_code ec;
    for (const std::string& folder : folders)
        if (fs::is_directory(folder, ec)) Search.SearchFolders.push_back(folder);
}

namespace {
// What a channel's processed sample is built from, besides the file's sound.
auto SoundSettings(const TChannel& c) {
    return std::make_tuple(c.SampleFile, c.Effect1, c.Effect2Mix, c.Effect2Sine, c.Effect3, c.Cutoff, c.Resonance,
                           c.PreAmp, c.Attack, c.Decay, c.StereoDelay, c.Reverb, c.ReverbType, c.Reverse,
                           c.ReverseStereo, c.FadeLeftToRight, c.SynthoraNote, c.RiffTempo, c.UseRiff,
                           c.Sample.UseLoopPoints, c.Sample.PingPongLoop);
}
} // namespace

bool TSongSession::Undo() { return ApplyHistory(true); }
bool TSongSession::Redo() { return ApplyHistory(false); }

bool TSongSession::ApplyHistory(bool undo) {
    // The history keeps settings, not sounds: compare before and after, then rebuild.
    std::vector<std::pair<const TChannel*, decltype(SoundSettings(std::declval<TChannel>()))>> before;
    for (const auto& c : Song.Channels) before.emplace_back(c.get(), SoundSettings(*c));
    if (!(undo ? Song.History.Undo(Song) : Song.History.Redo(Song))) return false;
    for (const auto& [channel, settings] : before) {
        TChannel* c = nullptr;
        for (const auto& now : Song.Channels)
            if (now.get() == channel) c = now.get();
        if (!c || SoundSettings(*c) == settings) continue;
        if (c->SampleFile.empty()) {
            Engine.Voices.RemoveChannelVoices(*c);
            TMixerGuard lock(MixerLock());
            c->Sample.Clear();
        } else {
            Effects.ReprocessChannel(*c, Search.Resolve(c->SampleFile));
        }
    }
    return true;
}

bool TSongSession::ReprocessChannel(int index) {
    TChannel* channel = Song.FindChannel(index);
    if (!channel || channel->SampleFile.empty()) return true;
    return Effects.ReprocessChannel(*channel, Search.Resolve(channel->SampleFile)) == 0;
}

int TSongSession::Open(const std::string& fileName, bool keepNotesPerPattern, std::string* project) {
    Engine.StopPlayback();
    LoadContext.ProjectFolder = fs::path(fileName).parent_path().string();
    TOpenOptions options;
    options.Load.Search = &Search;
    options.Load.KeepNotesPerPattern = keepNotesPerPattern;
    options.Load.KeepMissingSamples = KeepMissingSamples;
    // Samples go through the channel loader: scripts and presets are rendered, and every sound
    // passes its channel's effect chain.
    options.Load.LoadSample = [this](TSong&, TChannel& channel, const std::string& path) {
        channel.SampleFile.clear();
        return LoadChannelFile(LoadContext, channel, path, false, false) ? 0 : 1;
    };
    options.Load.ReprocessSample = [this](TSong&, TChannel& channel) {
        Effects.ReprocessChannel(channel, Search.Resolve(channel.SampleFile));
    };
    // The project's effect plug-ins, from the user's VST folder, then the program's.
    if (Plugins) options.Load.LoadPlugin = Plugins->ProjectLoader();
    // A beat-grid file builds a new song from the "Empty" kit and the slices beside the grid.
    options.ImportGrid = BeatGridOpener(LoadContext, options.Load, SamplesFolder());
    // Hydrogen songs and kits become a new song; kit archives unpack below our temporary folder.
    const std::string temp = TemporaryFolder();
    options.ImportHydrogen = HydrogenOpener(LoadContext, temp.empty() ? std::string() : (fs::path(temp) / "hydrogen").string());
    Automation.Clear();
    Mixer.PauseOutput();
    // The caller has settled unsaved changes: the grid import, which starts a new song, must not
    // ask about them again. A failed open leaves the flag as it was.
    const bool wasModified = Song.Modified;
    Song.Modified = false;
    std::string read;
    const int result = OpenFile(Song, fileName, options, &read);
    if (result != ProjectLoaded) Song.Modified = Song.Modified || wasModified;
    Mixer.ResumeOutput();
    if (result == ProjectLoaded) {
        FileName = fileName;
        PackagedProject = Extension(fileName) == ".zip" ? fs::path(read).filename().string() : "";
        ProjectFile = read;  // a grid reads no project: ""
        Song.Modified = false;
    }
    if (project) *project = read;
    // Whatever was read (a failed load may leave a partly read song) plays from its start.
    SongChanged();
    UI.PluginSlotsChanged();
    return result;
}

bool TSongSession::OpenAsNew(const std::string& fileName, const std::string& untitledName) {
    if (Open(fileName, true) != ProjectLoaded) return false;
    FileName = untitledName;
    PackagedProject.clear();
    ProjectFile.clear();
    Song.Modified = false;
    return true;
}

void TSongSession::New(const std::string& kitFile, const std::string& untitledName) {
    std::error_code ec;
    if (!(fs::is_regular_file(kitFile, ec) && Open(kitFile, true) == ProjectLoaded)) {
        Engine.StopPlayback();
        Automation.Clear();
        Song.Clear(true);  // takes MixerLock itself
        SongChanged();
        UI.PluginSlotsChanged();
    }
    FileName = untitledName;
    PackagedProject.clear();
    ProjectFile.clear();
    Song.Modified = false;
}

void TSongSession::Recovered(const std::string& original, const std::string& untitledName) {
    FileName = original.empty() ? untitledName : original;
    PackagedProject.clear();
    // Packing reads the project on disk, which only a project of that name can be.
    ProjectFile = Extension(original) == ".qxp" ? original : std::string();
    // Samples that moved are looked for beside the song's own file.
    LoadContext.ProjectFolder = fs::path(FileName).parent_path().string();
    Song.Modified = true;
}

void TSongSession::SongChanged() {
    Engine.SetTempo(Song.Tempo);
    Engine.SetPlaylistMode(Song.PlaylistMode);
    Engine.EngineReset();
    // Outside instruments take the new song's banks, programs, pans and controllers.
    if (Midi) Midi->SongLoaded();
}

std::string TSongSession::Save(const std::string& fileName) {
    // A project stream written over a package would lose the samples packed in it.
    if (Extension(fileName) == ".zip")
        return fs::path(fileName).filename().string() + " is a zipped loop package: save the song under a .qxp name.";
    std::string error;
    if (SaveProject(Song, fileName, &error) != ProjectSaved) return error.empty() ? TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "could not write %1"), {fileName}) : error;
    FileName = fileName;
    PackagedProject.clear();
    ProjectFile = fileName;
    return {};
}

std::string TSongSession::Package(const std::string& zipName) {
    if (ProjectFile.empty()) return QT_TRANSLATE_NOOP("Pulsaro", "Save the song as a project before packing it.");
    return BuildLoopPackage(Song, ProjectFile, zipName, Search, UI);
}

std::string TSongSession::ProposedProjectName() const {
    const std::string ext = Extension(FileName);
    if (ext == ".qxp") return FileName;
    // A Hydrogen kit opened as a song is saved among the loops under the kit folder's name.
    if (IsHydrogenFile(FileName) && ext != ".h2song") {
        const fs::path kit(FileName);
        const fs::path named = ext == ".h2drumkit" ? kit.stem() : kit.parent_path().filename();
        return (fs::path(ProgramFolder()) / "Loops" / named).replace_extension(".qxp").string();
    }
    // A beat grid, a Hydrogen song (or a project without the ending) becomes a project of its name.
    if (ext != ".zip") return fs::path(FileName).replace_extension(".qxp").string();
    // Beside the package, under the name of the project packed in it.
    const fs::path zip(FileName);
    const std::string name = PackagedProject.empty() ? zip.stem().string() + ".qxp" : PackagedProject;
    return (zip.parent_path() / name).string();
}

TMidi& TSongSession::OpenMidi() {
    Midi.reset();
    Midi = std::make_unique<TMidi>(Engine, Mixer, Automation, UI);
    return *Midi;
}

void TSongSession::CloseMidi() { Midi.reset(); }

} // namespace pulsaro
