#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "song/Channel.h"
#include "song/ChannelReaders.h"
#include "song/PluginSlot.h"
#include "song/ParamRecorder.h"
#include "song/RecChannel.h"
#include "song/UndoHistory.h"
#include "song/UserInterface.h"

namespace pulsaro {

inline constexpr int kPlaylistCells = 512;
inline constexpr int kMinChannels = 4;
inline constexpr int kDefaultTempo = 140;
inline constexpr int kDefaultPPQ = 96;

// One playlist position: the pattern numbers (1..999) that play in that bar.
using TPlaylistCell = std::vector<uint16_t>;

// Loads a sample file into a channel, asking for the automatic name (used by cloning).
using TChannelFileLoader = std::function<void(class TSong&, TChannel&, const std::string&)>;

// The one song in memory. The GUI thread is its only writer; writes the engine reads are made
// under MixerLock by the operations below. The mixer thread reads it under MixerLock.
class TSong {
public:
    TSong();
    TSong(const TSong&) = delete;
    TSong& operator=(const TSong&) = delete;

    int32_t Tempo = kDefaultTempo;  // 60..999 bpm
    int32_t NotesPerPattern = 16;   // 8..64
    int32_t RepeatBlock = 4;        // 1..64, display only
    int32_t PPQ = kDefaultPPQ;      // 24, 48, ... 192
    bool TwiceSlower = false;       // doubles SamplesPerStep
    int32_t CurrentPattern = 1;     // 1..999
    bool PlaylistMode = false;
    int32_t MainVolume = 128;     // 0..160
    int32_t MainShuffle = 0;      // 0..128
    int32_t MainPitch = 0;        // -1200..1200 cents
    int32_t MainResonance = 0;    // 0..640
    int32_t MainCutoff = 1024;    // 16..1024
    std::array<int32_t, 4> KestrelDelay = {64, 64, 128, 144};  // feedback, pan, volume, time (1/48 step)
    bool LogarithmicLevels = false;
    std::string Title;
    std::string Info;  // rich-text stream
    std::string URL;
    bool ShowInfoOnOpen = false;
    std::vector<std::unique_ptr<TChannel>> Channels;
    std::array<std::string, kPatternSlots> PatternNames;  // 1..999
    std::array<TPlaylistCell, kPlaylistCells> Playlist;
    int32_t PlaylistMarker = 0;                            // -1..511
    std::array<int32_t, 4> PlaylistSelection = {0, 0, -1, -1};
    int32_t WindowExtraHeight = -1;  // main window height above its collapsed height, pixels; -1 = none
    bool Modified = false;

    TCtrlRecChannel Automation;  // recorded parameter events (saved with the project)
    TNoteRecChannel NoteEvents;  // note events of the event editor (not saved)
    std::vector<TParamId> Touched;
    TEffectTrackSlots EffectSlots;

    // Channels of each kind, in channel order; rebuilt by RebuildKindLists.
    std::vector<TChannel*> SampleChannels;
    std::vector<TChannel*> KestrelChannels;

    TUndoHistory History;  // cleared by Clear (New and Open)
    TUserInterface* UI = &NullUserInterface();
    TParamRecorder* Recorder = nullptr;  // automation recording; none: changes are not recorded
    TPluginParamHost* PluginHost = nullptr;
    TChannelReaders* Readers = nullptr;  // the engine that plays this song; told before channels go

    int TicksPerStep() const { return PPQ / 4; }
    int TicksPerPattern() const { return TicksPerStep() * NotesPerPattern; }
    // Output frames per step at 44100 Hz: 661500 / Tempo (doubled when twice slower), ties to even.
    int SamplesPerStep() const;

    int ChannelCount() const { return static_cast<int>(Channels.size()); }
    TChannel& Channel(int index) { return *Channels[index]; }
    const TChannel& Channel(int index) const { return *Channels[index]; }
    TChannel* FindChannel(int index) { return index >= 0 && index < ChannelCount() ? Channels[index].get() : nullptr; }
    const TChannel* FindChannel(int index) const {
        return index >= 0 && index < ChannelCount() ? Channels[index].get() : nullptr;
    }

    // Channel list operations. GUI thread; each takes MixerLock and refreshes the main window.
    TChannel& AddChannel(bool cloning = false);
    TChannel& InsertChannel(int position, bool cloning = false);
    void DeleteChannel(int index);
    // Asks for confirmation (unless already given), deletes every selected channel and tops the
    // list up to 4. Returns false when the user cancelled.
    bool DeleteSelectedChannels(bool confirmed = false);
    static constexpr const char* kDeleteQuestion = "Confirm|The selected channels\r\nare about to be deleted...";
    void MoveChannel(TChannel& channel, int newIndex);
    void MakeKestrel(TChannel& channel, bool rename);
    void SetName(TChannel& channel, const std::string& name);
    void SetColor(TChannel& channel, int32_t color);
    void Select(int index);
    void SetZipped(TChannel& channel, bool zipped, bool cloning = false);
    // Clones every selected channel right after itself; `load` puts the source's sample file into
    // the clone (may be empty: then only the settings are copied).
    void CloneSelected(const TChannelFileLoader& load);
    // The smallest positive cut group no other channel uses as CutGroup or CutByGroup.
    int FreeCutGroup(const TChannel& channel) const;
    // The name a clone of a channel named `source` gets: base name, " #", smallest free number.
    std::string CloneName(const std::string& source, const TChannel* clone) const;
    void RebuildKindLists();
    // The name of a sample channel in the "Mix with" and "Random with" lists.
    std::string SampleChoiceName(int samplePosition) const;

    // Single step edits from the grid: under MixerLock, set Modified. Consecutive edits form one
    // undo step until History.Close() (the GUI calls it when the mouse button is released).
    void SetStep(TChannel& channel, int pattern, int step, int row, uint8_t value);
    void SetStepOn(TChannel& channel, int pattern, int step, bool on);

    // Empties the song ("New" without a template, and before every load).
    void Clear(bool keepNotesPerPattern = false);
    void AddTouched(TParamId id);

private:
    std::vector<TChannel*> ChannelSnapshot() const;
    // Renumbers Index and remaps MixWith, RandomWith and automation targets after a list change;
    // `before` is the list as it was, with null for a deleted channel.
    void Remap(const std::vector<TChannel*>& before);
    void RemoveChannel(int index);
    void TopUpChannels();
};

} // namespace pulsaro
