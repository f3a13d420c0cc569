/*
 * Implements the undo history: a step is a list of records, and each record holds one saved piece
 * of song state that Swap exchanges with the live one. Begin opens a command, and each Save method
 * adds a record at most once per step, keyed through Once by object and aspect. The first Add
 * pushes the step and discards the redo tail. Undo and Redo close any open command, swap a step's
 * records in reverse or forward order under MixerLock, then move Done. Trim drops the oldest steps
 * beyond the step and byte limits.
 */
#include "song/UndoHistory.h"

#include <algorithm>
#include <climits>

#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

namespace {

// Once keys multiply the aspect by 1000 so a pattern number (1..999) can be added: pattern 5's
// block is 1005, a channel's settings 2000 and its whole table 0, so no two keys clash.
enum TAspect { AspectAllBlocks, AspectBlock, AspectChannel, AspectSelection, AspectList, AspectValues, AspectPatterns, AspectEvents, AspectPluginSlot };

// The records keep references to the blocks, which the store copies before it writes them.
class TBlockRecord : public TUndoRecord {
public:
    // Holds a reference to the block as it is now, or null when the pattern has none; later writes
    // copy the block first, so this view stays as captured.
    TBlockRecord(TChannel& channel, int pattern) : Channel(channel), Pattern(pattern), Block(channel.Steps.Share(pattern)) {}
    // Puts the saved reference back and keeps the one it replaces, so the next Swap redoes; a null
    // saved block removes the pattern's block.
    void Swap(TSong&) override { Block = Channel.Steps.ExchangeBlock(Pattern, std::move(Block)); }
    // Counted as a copy: it becomes one at the first write.
    size_t Bytes() const override { return sizeof(*this) + (Block ? sizeof(TStepBlock) : 0); }

private:
    TChannel& Channel;
    int Pattern;
    TStepStore::TSharedBlock Block;
};

// All step blocks of one channel (pattern insertion and removal move every block).
class TStepTableRecord : public TUndoRecord {
public:
    // Copies 1000 shared references, not the bytes; the size counts every present block as if it
    // were copied.
    explicit TStepTableRecord(TChannel& channel) : Channel(channel), Table(channel.Steps.Table()) {
        Bytes_ = sizeof(TStepBlock) * static_cast<size_t>(channel.Steps.BlockCount());
    }
    // Exchanging whole tables restores which pattern holds which block after blocks were moved
    // between patterns.
    void Swap(TSong&) override { Channel.Steps.SwapTable(Table); }
    size_t Bytes() const override { return sizeof(*this) + Bytes_; }

private:
    TChannel& Channel;
    TStepStore::TBlockTable Table;
    size_t Bytes_ = 0;
};

// What a channel command or a parameter change may alter in one channel.
struct TChannelState {
    TChannelSettings Settings;
    std::string Name;
    int32_t Color = 0;
    int32_t RiffBars = 0;
    int32_t CutGroup = 0, CutByGroup = 0;
    bool UseLoopPoints = false;
    int32_t PingPongLoop = 0, RootNote = 60, FineTune = 0, RootCents = 6000;
    std::string SampleFile;
    int32_t MixWith = 0;
    std::vector<int32_t> RandomWith;
    bool HasKestrel = false;
    std::array<int32_t, kKestrelParamCount> Kestrel{};

    // Settings is filled by copying the channel's TChannelSettings base part.
    static TChannelState Of(const TChannel& c) {
        TChannelState s;
        s.Settings = c;
        s.Name = c.Name;
        s.Color = c.Color;
        s.RiffBars = c.RiffBars;
        s.CutGroup = c.Sample.CutGroup;
        s.CutByGroup = c.Sample.CutByGroup;
        s.UseLoopPoints = c.Sample.UseLoopPoints;
        s.PingPongLoop = c.Sample.PingPongLoop;
        s.RootNote = c.Sample.RootNote;
        s.FineTune = c.Sample.FineTune;
        s.RootCents = c.RootCents;
        s.SampleFile = c.SampleFile;
        s.MixWith = c.MixWith;
        s.RandomWith = c.RandomWith;
        s.HasKestrel = c.KestrelState != nullptr;
        if (s.HasKestrel) s.Kestrel = c.KestrelState->Params;
        return s;
    }
    void ApplyTo(TChannel& c) const {
        // Assigns only the TChannelSettings part of the channel; the fields below are restored one
        // by one.
        static_cast<TChannelSettings&>(c) = Settings;
        c.Name = Name;
        c.Color = Color;
        c.RiffBars = RiffBars;
        c.Sample.CutGroup = CutGroup;
        c.Sample.CutByGroup = CutByGroup;
        c.Sample.UseLoopPoints = UseLoopPoints;
        c.Sample.PingPongLoop = PingPongLoop;
        c.Sample.RootNote = RootNote;
        c.Sample.FineTune = FineTune;
        c.RootCents = RootCents;
        c.SampleFile = SampleFile;
        c.MixWith = MixWith;
        c.RandomWith = RandomWith;
        // Synth parameters are put back only when both the saved state and the channel now have a
        // KestrelState; otherwise they are left as they are.
        if (HasKestrel && c.KestrelState) c.KestrelState->Params = Kestrel;
    }
};

class TChannelRecord : public TUndoRecord {
public:
    explicit TChannelRecord(TChannel& channel) : Channel(channel), State(TChannelState::Of(channel)) {}
    // Reads the current state before applying the saved one, then keeps it, so the record
    // alternates between the undo and redo states.
    void Swap(TSong&) override {
        TChannelState now = TChannelState::Of(Channel);
        State.ApplyTo(Channel);
        State = std::move(now);
    }
    size_t Bytes() const override { return sizeof(*this) + State.Name.size() + State.SampleFile.size(); }

private:
    TChannel& Channel;
    TChannelState State;
};

class TSelectionRecord : public TUndoRecord {
public:
    explicit TSelectionRecord(TSong& song) {
        for (auto& c : song.Channels) Flags.push_back({c.get(), c->Selected, c->Zipped});
    }
    void Swap(TSong&) override {
        for (auto& f : Flags) {
            std::swap(f.Channel->Selected, f.Selected);
            std::swap(f.Channel->Zipped, f.Zipped);
        }
    }
    size_t Bytes() const override { return sizeof(*this) + Flags.size() * sizeof(TFlags); }

private:
    struct TFlags {
        TChannel* Channel;
        bool Selected, Zipped;
    };
    std::vector<TFlags> Flags;
};

// The channel list: its order, the links and selection that a list change remaps, and the
// recorded events whose targets follow the channels. Channels that are not in the list at the
// moment are owned here, so that undoing a delete brings back the very same channel.
class TChannelListRecord : public TUndoRecord {
public:
    explicit TChannelListRecord(TSong& song) { Capture(song, Saved); }
    // Rebuilds the list from the saved entries. The current and detached channels go into a pool,
    // and each saved channel is taken from it by identity in saved order and gets its saved index,
    // links and flags. Whatever is left in the pool becomes detached.
    void Swap(TSong& song) override {
        TSaved now;
        // The current layout is captured first and becomes the saved one at the end, so the next
        // Swap is the reverse.
        Capture(song, now);
        std::vector<std::unique_ptr<TChannel>> pool = std::move(song.Channels);
        for (auto& d : Detached) pool.push_back(std::move(d));
        Detached.clear();
        song.Channels.clear();
        for (const TEntry& e : Saved.Entries) {
            auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& p) { return p.get() == e.Channel; });
            // The saved channel must be in the pool, either still in the song or detached by this
            // record.
            song.Channels.push_back(std::move(*it));
            pool.erase(it);
            TChannel& c = *song.Channels.back();
            // The index is reassigned from the new position, e.g. the third entry gets 2.
            c.Index = static_cast<int32_t>(song.Channels.size() - 1);
            c.MixWith = e.MixWith;
            c.RandomWith = e.RandomWith;
            c.Selected = e.Selected;
            c.Zipped = e.Zipped;
        }
        // Channels that leave the list stop sounding at once (they are kept here, not freed).
        if (song.Readers)
            for (const auto& gone : pool) song.Readers->ForgetChannel(*gone);
        Detached = std::move(pool);
        // The events come back together with the list because their targets follow the channels.
        song.Automation.Assign(Saved.Automation);
        song.NoteEvents.Assign(Saved.NoteEvents);
        song.RebuildKindLists();
        Saved = std::move(now);
    }
    // Reached through TUndoHistory::Adopt while this is the open step's list record.
    void Adopt(std::unique_ptr<TChannel> channel) override { Detached.push_back(std::move(channel)); }
    // A detached channel is counted as the channel object plus a fixed allowance of 1000 pointers.
    size_t Bytes() const override {
        return sizeof(*this) + Saved.Entries.size() * sizeof(TEntry) +
               (Saved.Automation.size() + Saved.NoteEvents.size()) * sizeof(TRecEvent) +
               Detached.size() * (sizeof(TChannel) + 1000 * sizeof(void*));
    }

private:
    struct TEntry {
        TChannel* Channel;
        int32_t MixWith;
        std::vector<int32_t> RandomWith;
        bool Selected, Zipped;
    };
    struct TSaved {
        std::vector<TEntry> Entries;
        TRecEventList Automation, NoteEvents;
    };
    // Appends to out, so it expects an empty TSaved.
    static void Capture(const TSong& song, TSaved& out) {
        for (const auto& c : song.Channels)
            out.Entries.push_back({c.get(), c->MixWith, c->RandomWith, c->Selected, c->Zipped});
        out.Automation = song.Automation.ToVector();
        out.NoteEvents = song.NoteEvents.ToVector();
    }
    TSaved Saved;
    std::vector<std::unique_ptr<TChannel>> Detached;
};

// Song-wide values that commands and master controls change.
struct TSongValues {
    int32_t Tempo, NotesPerPattern, RepeatBlock, PPQ;
    bool TwiceSlower;
    int32_t CurrentPattern;
    bool PlaylistMode;
    int32_t MainVolume, MainShuffle, MainPitch, MainResonance, MainCutoff;
    std::array<int32_t, 4> KestrelDelay;
    bool LogarithmicLevels;
    std::string Title, Info, URL;
    bool ShowInfoOnOpen;
    int32_t PlaylistMarker;
    std::array<int32_t, 4> PlaylistSelection;

    static TSongValues Of(const TSong& s) {
        // The brace order must follow the member order above; a new member needs a place here and
        // in ApplyTo.
        return {s.Tempo,      s.NotesPerPattern, s.RepeatBlock,   s.PPQ,           s.TwiceSlower,
                s.CurrentPattern, s.PlaylistMode, s.MainVolume,   s.MainShuffle,   s.MainPitch,
                s.MainResonance, s.MainCutoff,   s.KestrelDelay,  s.LogarithmicLevels, s.Title,
                s.Info,       s.URL,             s.ShowInfoOnOpen, s.PlaylistMarker, s.PlaylistSelection};
    }
    void ApplyTo(TSong& s) const {
        s.Tempo = Tempo;
        s.NotesPerPattern = NotesPerPattern;
        s.RepeatBlock = RepeatBlock;
        s.PPQ = PPQ;
        s.TwiceSlower = TwiceSlower;
        s.CurrentPattern = CurrentPattern;
        s.PlaylistMode = PlaylistMode;
        s.MainVolume = MainVolume;
        s.MainShuffle = MainShuffle;
        s.MainPitch = MainPitch;
        s.MainResonance = MainResonance;
        s.MainCutoff = MainCutoff;
        s.KestrelDelay = KestrelDelay;
        s.LogarithmicLevels = LogarithmicLevels;
        s.Title = Title;
        s.Info = Info;
        s.URL = URL;
        s.ShowInfoOnOpen = ShowInfoOnOpen;
        s.PlaylistMarker = PlaylistMarker;
        s.PlaylistSelection = PlaylistSelection;
    }
};

class TSongValuesRecord : public TUndoRecord {
public:
    explicit TSongValuesRecord(TSong& song) : Values(TSongValues::Of(song)) {}
    void Swap(TSong& song) override {
        TSongValues now = TSongValues::Of(song);
        Values.ApplyTo(song);
        Values = std::move(now);
    }
    size_t Bytes() const override { return sizeof(*this) + Values.Info.size() + Values.Title.size(); }

private:
    TSongValues Values;
};

// The recorded parameter events and the note events (the event editors' edits). The play
// cursors keep their song position across the swap, so undoing an edit while the song plays
// neither replays nor skips events.
class TEventsRecord : public TUndoRecord {
public:
    explicit TEventsRecord(TSong& song) : Automation(song.Automation.ToVector()), Notes(song.NoteEvents.ToVector()) {}
    void Swap(TSong& song) override {
        Exchange(song.Automation, Automation);
        Exchange(song.NoteEvents, Notes);
    }
    size_t Bytes() const override { return sizeof(*this) + (Automation.size() + Notes.size()) * sizeof(TRecEvent); }

private:
    static void Exchange(TRecChannel& list, std::vector<TRecEvent>& saved) {
        // The song time of the next event to play, or INT32_MAX when the cursor is past the last
        // event.
        const int32_t playTime = list.PlayIndex < list.Count ? list[list.PlayIndex].Time : INT32_MAX;
        std::vector<TRecEvent> now = list.ToVector();
        list.Assign(saved);
        // A cursor at the end stays at the end of the new list. Otherwise Seek gets the old index
        // and that time, so a cursor before an event at time 480 keeps time 480 in the restored
        // list.
        if (playTime == INT32_MAX)
            list.PlayIndex = list.Count;
        else
            list.Seek(list.PlayIndex, playTime);
        saved = std::move(now);
    }
    std::vector<TRecEvent> Automation;
    std::vector<TRecEvent> Notes;
};

class TPatternTableRecord : public TUndoRecord {
public:
    // Copies every pattern name and the whole playlist, not only what the command changes.
    explicit TPatternTableRecord(TSong& song) : Names(song.PatternNames), Playlist(song.Playlist) {}
    void Swap(TSong& song) override {
        std::swap(Names, song.PatternNames);
        std::swap(Playlist, song.Playlist);
    }
    size_t Bytes() const override {
        size_t n = sizeof(*this);
        for (const auto& name : Names) n += name.size();
        // Playlist cells are counted by entry, two bytes each.
        for (const auto& cell : Playlist) n += cell.size() * sizeof(uint16_t);
        return n;
    }

private:
    std::array<std::string, kPatternSlots> Names;
    std::array<TPlaylistCell, kPlaylistCells> Playlist;
};

// One effect slot: the saved form (identity, state, enabled flag, editor window) brought up to
// date from the loaded plug-in. Swapping puts the saved form back through the plug-in host,
// which loads the plug-in again only when its identity changed.
class TPluginSlotRecord : public TUndoRecord {
public:
    TPluginSlotRecord(TSong& song, int track, int slot) : Track(track), Slot(slot), Data(Current(song)) {}
    void Swap(TSong& song) override {
        TPluginSlotData now = Current(song);
        // With a host, the plug-in is restored through it and reloaded only when its identity
        // changed; without one, only the stored slot is written.
        if (song.PluginHost)
            song.PluginHost->RestoreSlot(Track, Slot, Data);
        else
            song.EffectSlots[Track][Slot] = Data;
        Data = std::move(now);
    }
    size_t Bytes() const override {
        return sizeof(*this) + Data.Name.size() + Data.ClassId.size() + Data.State.size();
    }
    bool PluginSlot() const override { return true; }

private:
    TPluginSlotData Current(TSong& song) const {
        // Starts from the stored slot and lets the host overwrite it with the loaded plug-in's
        // current form.
        TPluginSlotData data = song.EffectSlots[Track][Slot];
        if (song.PluginHost) song.PluginHost->StoreSlot(Track, Slot, data);
        return data;
    }
    int Track, Slot;
    TPluginSlotData Data;
};

} // namespace

void TUndoHistory::Begin(const std::string& what, long mergeKey) {
    // Continues only when a command is open, the key is non-zero and equal to the pending one, and
    // the step it pushed, if any, is still the last.
    const bool continues = Open && mergeKey != 0 && mergeKey == PendingKey && (!StepStarted || Done == Steps.size());
    if (continues) return;
    // Otherwise the previous command ends here, which also trims the history.
    Close();
    Open = true;
    PendingWhat = what;
    PendingKey = mergeKey;
}

void TUndoHistory::Close() {
    Open = false;
    // Clearing SavedInStep lets the next step save each piece again; clearing OpenList stops later
    // Adopt calls from reaching this step's record.
    StepStarted = false;
    OpenList = nullptr;
    SavedInStep.clear();
    Trim();
}

bool TUndoHistory::Once(const void* object, int aspect) {
    // True the first time an object and aspect are saved in the open step; false on a repeat or
    // when not recording, so the Save then adds nothing.
    return Recording() && SavedInStep.insert({object, aspect}).second;
}

void TUndoHistory::Add(std::unique_ptr<TUndoRecord> record) {
    // A command that saves nothing pushes no step, so Begin alone leaves the history unchanged.
    if (!StepStarted) {
        // A new step drops whatever could have been redone.
        while (Steps.size() > Done) {
            TotalBytes -= Steps.back().Bytes;
            Steps.pop_back();
        }
        Steps.push_back({PendingWhat, PendingKey, {}, 0});
        Done = Steps.size();
        StepStarted = true;
    }
    const size_t bytes = record->Bytes();
    Steps.back().Records.push_back(std::move(record));
    Steps.back().Bytes += bytes;
    TotalBytes += bytes;
}

void TUndoHistory::Trim() {
    // Stops once Done is 1, keeping the newest applied step even when it alone exceeds kMaxBytes;
    // steps that can still be redone are never dropped from the front.
    while (Done > 1 && (Steps.size() > kMaxSteps || TotalBytes > kMaxBytes)) {
        TotalBytes -= Steps.front().Bytes;
        Steps.pop_front();
        --Done;
    }
}

void TUndoHistory::SaveBlock(TChannel& channel, int pattern) {
    // Invalid patterns are not saved, since the store never writes them.
    if (TStepStore::ValidPattern(pattern) && Once(&channel, AspectBlock * 1000 + pattern))
        Add(std::make_unique<TBlockRecord>(channel, pattern));
}

void TUndoHistory::SaveAllBlocks(TChannel& channel) {
    if (Once(&channel, AspectAllBlocks * 1000)) Add(std::make_unique<TStepTableRecord>(channel));
}

void TUndoHistory::SaveChannel(TChannel& channel) {
    if (Once(&channel, AspectChannel * 1000)) Add(std::make_unique<TChannelRecord>(channel));
}

void TUndoHistory::SaveSelection(TSong& song) {
    if (Once(&song, AspectSelection * 1000)) Add(std::make_unique<TSelectionRecord>(song));
}

void TUndoHistory::SaveChannelList(TSong& song) {
    if (!Once(&song, AspectList * 1000)) return;
    auto record = std::make_unique<TChannelListRecord>(song);
    // Remembered so that Adopt can hand removed channels to this record until Close.
    OpenList = record.get();
    Add(std::move(record));
}

void TUndoHistory::Adopt(std::unique_ptr<TChannel> channel) {
    // Without a recorded step holding a list record, the channel is destroyed when the unique_ptr
    // goes out of scope.
    if (Recording() && OpenList) OpenList->Adopt(std::move(channel));
}

void TUndoHistory::SaveSongValues(TSong& song) {
    if (Once(&song, AspectValues * 1000)) Add(std::make_unique<TSongValuesRecord>(song));
}

void TUndoHistory::SaveEvents(TSong& song) {
    if (Once(&song, AspectEvents * 1000)) Add(std::make_unique<TEventsRecord>(song));
}

void TUndoHistory::SavePluginSlot(TSong& song, int track, int slot) {
    // Out-of-range slots are ignored; the key uses the slot's address, so each slot is saved once
    // per step.
    if (track < 0 || track >= kEffectTracks || slot < 0 || slot >= kSlotsPerTrack) return;
    if (Once(&song.EffectSlots[track][slot], AspectPluginSlot * 1000))
        Add(std::make_unique<TPluginSlotRecord>(song, track, slot));
}

void TUndoHistory::SavePatternTable(TSong& song) {
    if (Once(&song, AspectPatterns * 1000)) Add(std::make_unique<TPatternTableRecord>(song));
}

bool TUndoHistory::Undo(TSong& song) {
    // Ends any open command first, so a later Begin with the same key starts a new step instead of
    // merging.
    Close();
    if (!CanUndo()) return false;
    Apply(song, Steps[Done - 1], true);
    return true;
}

bool TUndoHistory::Redo(TSong& song) {
    Close();
    if (!CanRedo()) return false;
    Apply(song, Steps[Done], false);
    return true;
}

void TUndoHistory::Apply(TSong& song, TStep& step, bool backwards) {
    Applying = true;
    bool plugins = false;
    {
        TMixerGuard lock(MixerLock());
        auto swap = [&](TUndoRecord& record) {
            record.Swap(song);
            plugins = plugins || record.PluginSlot();
        };
        // Reverse order for undo restores the earliest saved state last when records overlap.
        if (backwards)
            for (auto it = step.Records.rbegin(); it != step.Records.rend(); ++it) swap(**it);
        else
            for (auto& record : step.Records) swap(*record);
        song.RebuildKindLists();
    }
    if (backwards)
        --Done;
    else
        ++Done;
    Applying = false;
    song.Modified = true;
    // The window refresh and plug-in notice run after the mixer lock is released.
    song.UI->RefreshMainWindow();
    if (plugins) song.UI->PluginSlotsChanged();
}

void TUndoHistory::Clear() {
    // Closing first leaves no open command or per-step saves pointing into the emptied history.
    Close();
    Steps.clear();
    Done = 0;
    TotalBytes = 0;
}

} // namespace pulsaro
