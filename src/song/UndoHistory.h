#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "song/ParamId.h"

namespace pulsaro {

class TSong;
class TChannel;

// One saved piece of song state. Swap exchanges the saved state with the song's, so the same
// record serves undo and redo: a step's records are swapped last-to-first to undo it and
// first-to-last to redo it.
class TUndoRecord {
public:
    virtual ~TUndoRecord() = default;
    virtual void Swap(TSong& song) = 0;
    virtual size_t Bytes() const = 0;
    // Takes ownership of a channel removed from the song while this record's step is open.
    virtual void Adopt(std::unique_ptr<TChannel> channel) { (void)channel; }
    // True for a record of an effect slot: applying it changes a plug-in the rack shows.
    virtual bool PluginSlot() const { return false; }
};

// The undo history of the song. It keeps snapshots of what each command changes (step blocks,
// one channel's settings, the channel list, the song-wide values, the pattern table), not of the
// whole song. A command opens a step with Begin, saves each piece before changing it, and the
// step ends at the next Begin with another key or at Close. Consecutive Begins with the same
// non-zero merge key continue one step, so a burst of changes from one mouse gesture (painting
// steps, dragging a wheel) is one undo step; the GUI calls Close when the gesture ends.
// GUI thread only; the caller holds MixerLock while it changes the song.
class TUndoHistory {
public:
    static constexpr size_t kMaxSteps = 256;
    static constexpr size_t kMaxBytes = 64u << 20;  // older steps are dropped beyond this

    void Begin(const std::string& what, long mergeKey = 0);
    void Close();

    // Save a piece of state before it changes; each piece is saved once per step.
    void SaveBlock(TChannel& channel, int pattern);
    void SaveAllBlocks(TChannel& channel);
    void SaveChannel(TChannel& channel);     // settings, name, colour, sample settings, synth parameters
    void SaveSelection(TSong& song);         // Selected and Zipped of every channel
    void SaveChannelList(TSong& song);       // order, links, selection, recorded events
    // A channel the song removes: kept by the open step's channel-list record so that undo can
    // bring back the same channel; destroyed when no step records the list.
    void Adopt(std::unique_ptr<TChannel> channel);
    void SaveSongValues(TSong& song);        // tempo, pattern length, master values, texts
    void SavePatternTable(TSong& song);      // pattern names and playlist
    // The recorded parameter and note events; the caller holds AutomationLock (the mixer reads
    // the lists) or nothing plays.
    void SaveEvents(TSong& song);
    // One effect slot: its saved form brought up to date from the loaded plug-in (identity,
    // state, enabled flag, editor window); undo and redo put the plug-in back through the song's
    // plug-in host.
    void SavePluginSlot(TSong& song, int track, int slot);

    // Undo or redo one step under MixerLock; false when there is none. Sets Modified.
    bool Undo(TSong& song);
    bool Redo(TSong& song);
    bool CanUndo() const { return Done > 0; }
    bool CanRedo() const { return Done < Steps.size(); }
    std::string UndoName() const { return CanUndo() ? Steps[Done - 1].What : std::string(); }
    std::string RedoName() const { return CanRedo() ? Steps[Done].What : std::string(); }

    void Clear();
    size_t Depth() const { return Steps.size(); }
    size_t Bytes() const { return TotalBytes; }
    // False while an undo or redo is being applied, so operations it calls record nothing.
    bool Recording() const { return Open && !Applying; }

private:
    struct TStep {
        std::string What;
        long MergeKey = 0;
        std::vector<std::unique_ptr<TUndoRecord>> Records;
        size_t Bytes = 0;
    };
    void Add(std::unique_ptr<TUndoRecord> record);
    bool Once(const void* object, int aspect);
    void Trim();
    // Swaps the records of the step to undo (backwards) or redo, moves Done past it and tells the
    // song's interface.
    void Apply(TSong& song, TStep& step, bool backwards);

    std::deque<TStep> Steps;
    size_t Done = 0;  // steps before this index are applied; the rest can be redone
    size_t TotalBytes = 0;
    bool Open = false;
    bool StepStarted = false;  // the open command has pushed its step
    TUndoRecord* OpenList = nullptr;  // the open step's channel-list record
    bool Applying = false;
    std::string PendingWhat;
    long PendingKey = 0;
    std::set<std::pair<const void*, int>> SavedInStep;
};

} // namespace pulsaro
