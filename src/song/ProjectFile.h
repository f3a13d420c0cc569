#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "song/StepStore.h"

namespace pulsaro {

class TSong;
class TChannel;
struct TPluginSlotData;
class TSampleSearch;

// Results of LoadProject.
enum TProjectLoadResult : int {
    ProjectLoaded = 0,
    ProjectCannotOpen = 1,  // the file cannot be opened or read
    ProjectCorrupt = 2,     // wrong chunk magic, or a record running past the end of the data
    ProjectTooLarge = 4,    // larger than kMaxProjectBytes: refused before anything is read
};

// The largest project file read: no real project comes near it.
constexpr uint64_t kMaxProjectBytes = 256ull << 20;

// Result of SaveProject.
enum TProjectSaveResult : int { ProjectSaved = 0, ProjectCannotCreate = 3 };

// What the project reader needs from the layers above the song model. Everything is optional.
struct TProjectLoadOptions {
    // Resolves and searches sample file names; the GUI passes its process-wide instance so that
    // the folder of the last found sample is remembered. Null: only names that exist as written
    // (or relative to the project's folder) are found.
    TSampleSearch* Search = nullptr;
    // Puts the file at `path` (resolved, existing) into the channel's sample; 0 when sample data
    // was loaded. Null: only SampleFile is set.
    std::function<int(TSong&, TChannel&, const std::string& path)> LoadSample;
    // Rebuilds the channel's processed sample after its ping-pong flag changed (record 20).
    std::function<void(TSong&, TChannel&)> ReprocessSample;
    // Loads the plug-in of a slot just read (track 0..8, slot 0..3); false when it cannot be
    // found. Null (no plug-in host): the slot keeps its stored name, identity and state.
    std::function<bool(TSong&, int track, int slot, TPluginSlotData&)> LoadPlugin;
    // "New" loading its template: record 17 does not change NotesPerPattern.
    bool KeepNotesPerPattern = false;
    // Headless conversion: a sample that cannot be found or read keeps its stored name, colour
    // and loop switch instead of being dropped and shown in red, so that saving again loses
    // nothing.
    bool KeepMissingSamples = false;
};

// Reads a project file into the song. Both chunk magics and every record length are checked
// before the song is touched, so a failed load (1 or 2) leaves the song as it was. GUI thread;
// takes MixerLock while it applies the records. After a successful load the caller sets the
// engine from the song (Kestrel delay time, level tables, grid width, current pattern).
int LoadProject(TSong& song, const std::string& fileName, const TProjectLoadOptions& options = {});
// The same from bytes in memory; `projectFolder` is searched for missing samples.
int LoadProjectData(TSong& song, const uint8_t* data, size_t size, const TProjectLoadOptions& options = {},
                    const std::string& projectFolder = {});

// Writes the whole song to a project file. The bytes go to a temporary file in the same folder,
// which replaces the old file only after a complete, flushed write; on failure (3) the old file
// is untouched and `error` (when given) receives the system's reason. Clears Modified on
// success. GUI thread.
int SaveProject(TSong& song, const std::string& fileName, std::string* error = nullptr);
// The file's bytes (SampleFile names are written as the song holds them).
std::vector<uint8_t> SaveProjectData(const TSong& song);

// A song's project file taken in two steps, so that a copy can be written while the song goes on
// changing: CaptureProject copies what the file needs (everything but the steps already as
// records), EncodeProject builds the file's bytes from that copy. The step blocks are not
// copied: the snapshot holds references to them, which the song's later writes never reach.
// Captured again into the same snapshot, buffers are reused.
struct TProjectSnapshot {
    std::vector<uint8_t> Records;  // the file without the channels' patterns
    // A channel's patterns: where they go in Records, and its blocks.
    struct TChannelPatterns {
        size_t At = 0;
        bool Names = false;  // the pattern names travel with this channel
        TStepStore::TBlockTable Blocks;
    };
    std::vector<TChannelPatterns> Channels;
    std::vector<std::pair<uint16_t, std::string>> PatternNames;  // the names that are set
    int Steps = 0;  // the steps per pattern written
};
// Copies the song. GUI thread; the caller holds MixerLock while other threads may change the
// song. Costs the records and a reference to every step block, whatever changed.
void CaptureProject(const TSong& song, TProjectSnapshot& snapshot);
// Lets go of the captured step blocks (so that the song's next writes need not copy them). The
// snapshot encodes as an empty song's patterns until captured again. Any thread.
void ReleaseBlocks(TProjectSnapshot& snapshot);
// The file's bytes from a capture, into `bytes` (its capacity kept). Any thread.
void EncodeProject(const TProjectSnapshot& snapshot, std::vector<uint8_t>& bytes);

} // namespace pulsaro
