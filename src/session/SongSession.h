#pragma once
#include <memory>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "engine/SampleEffects.h"
#include "import/ChannelFile.h"
#include "song/SampleSearch.h"
#include "song/Song.h"

namespace pulsaro {

class TMidi;
class TPluginHost;

// One song with everything that plays it: engine, mixer, automation, the effect plug-in host and,
// once opened, the MIDI object. The window, the headless commands and `--play` all open, save and
// play songs through it, so a song sounds and loads the same in each. GUI (or main) thread.
class TSongSession {
  public:
    // `ui` gets the song's messages and the mixer's notices; it must outlive the session.
    // `hostPlugins`: the project's effect slots get their plug-ins (a missing one is reported and
    // kept as data); off, the slots stay data only (converting and packing need no sound).
    explicit TSongSession(TUserInterface& ui, bool hostPlugins = true);
    ~TSongSession();
    TSongSession(const TSongSession&) = delete;
    TSongSession& operator=(const TSongSession&) = delete;

    TSong Song;
    TAutomation Automation{Song};
    TEngine Engine{Song};
    TMixer Mixer;
    TSampleSearch Search;
    TSampleEffects Effects;
    TChannelLoadContext LoadContext;
    // The effect plug-ins of the song's tracks: the mixer's effect tracks from construction
    // (before the MIDI object, which chains onto its transport hook). Null without plug-ins.
    std::unique_ptr<TPluginHost> Plugins;
    // The MIDI ports, remote control and clock, once OpenMidi made them.
    std::unique_ptr<TMidi> Midi;

    // The file the song was opened from or last saved to ("" before any).
    std::string FileName;
    // The name of the project packed in the zip the song came from ("" otherwise).
    std::string PackagedProject;
    // The project file on disk the song was read from or saved to: FileName, the project
    // unpacked from a zip, or "" for a new song or a beat grid.
    std::string ProjectFile;

    // Settings applied at the next open.
    bool KeepMissingSamples = false;  // converting keeps the names of samples this machine lacks
    void SetUserVstFolder(const std::string& folder);  // searched before the program's folder
    // Folders searched for samples after the program's Samples folder (missing ones are skipped).
    void AddSearchFolders(const std::vector<std::string>& folders);

    // Opens a project, a zipped loop package or a beat-grid file, once the caller has settled
    // unsaved changes (the song's own questions are not asked again): playback stops, the old
    // recorded movements go, the output pauses while the song is exchanged, and the engine and
    // the MIDI output take the new song. Returns the OpenFile result (ProjectLoaded on success,
    // when FileName becomes `fileName` and the song is unmodified). `project` gets the path of
    // the project file read (inside the unpacked package for a zip).
    int Open(const std::string& fileName, bool keepNotesPerPattern = false, std::string* project = nullptr);
    // A new song from the kit file (a project), or an empty song when it cannot be loaded; its
    // FileName becomes `untitledName`.
    void New(const std::string& kitFile, const std::string& untitledName);
    // Opens a file as the start of a new song (a kit): as Open, but the song is untitled
    // (`untitledName`) afterwards. False when it could not be opened.
    bool OpenAsNew(const std::string& fileName, const std::string& untitledName);
    // After a recovery file was opened: the song takes the name of the file it was written for
    // (`original`, or `untitledName` for a song never saved) and counts as modified, as it was
    // when it was written.
    void Recovered(const std::string& original, const std::string& untitledName);
    // Writes the song as a project; "" or the reason it was not written (the old file is then
    // unchanged). A package is never overwritten with a bare project.
    std::string Save(const std::string& fileName);
    // Packs the song's project file (as saved on disk, ProjectFile) and its samples into a zip;
    // "" or the error.
    std::string Package(const std::string& zipName);
    // The name "Save as" proposes: the project itself, a grid's name as a project, or for a
    // package the packed project's name beside the zip.
    std::string ProposedProjectName() const;

    // Undoes or redoes one step of the song's history; the channels whose sound settings the
    // step changed (file, sample effects, loop, Synthora preset settings) get their processed
    // sample built again, or lose it when the step took their file away. False when there was
    // no step.
    bool Undo();
    bool Redo();

    // Builds channel `index`'s processed sample again from its file through its effect chain
    // (after a sample setting changed). Nothing for a channel without a sample file; false when
    // the file could not be read (the old sound is kept).
    bool ReprocessChannel(int index);

    // Creates the MIDI object (replacing one there was); its ports are opened by the caller.
    TMidi& OpenMidi();
    void CloseMidi();
    // Ends every thread that uses the song: MIDI, plug-ins, the audio output. Idempotent; the
    // destructor calls it.
    void Shutdown();

    // The engine and the MIDI output take a song that was exchanged or cleared: tempo, mode,
    // a reset, and the channels' set-up on the MIDI output.
    void SongChanged();

  private:
    bool ApplyHistory(bool undo);
    TUserInterface& UI;
};

} // namespace pulsaro
