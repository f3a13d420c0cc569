/*
 * Keeps the song's channel list and the operations that add, remove, reorder, clone, select and
 * reset channels. Channels are owned by unique_ptr in Channels, each keeps its Index, and
 * SampleChannels and KestrelChannels hold raw pointers rebuilt by RebuildKindLists after any
 * change of order or kind. Changes to these lists happen under the mixer lock; every reorder or
 * removal goes through Remap, which rewrites the indexes stored in channels, in the automation and
 * note events and in the event editors. Most editing calls then set Modified and refresh the main
 * window outside the lock.
 */
#include "song/Song.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "song/MixerLock.h"
#include "platform/Texts.h"

namespace pulsaro {

// TSong::kDeleteQuestion, marked here for the translations.
static_assert(std::string_view(QT_TRANSLATE_NOOP("Pulsaro", "Confirm|The selected channels\r\nare about to be deleted...")) ==
              TSong::kDeleteQuestion);

TSong::TSong() {
    // A new song starts with kMinChannels channels and the first one selected.
    for (int i = 0; i < kMinChannels; ++i) Channels.push_back(std::make_unique<TChannel>(i));
    Channels[0]->Selected = true;
    RebuildKindLists();
}

int TSong::SamplesPerStep() const {
    // Frames per step fall as tempo rises; e.g. Tempo 125 gives 661500 / 125 = 5292, or 10584 with
    // TwiceSlower.
    const double frames = 661500.0 / Tempo * (TwiceSlower ? 2.0 : 1.0);
    return static_cast<int>(std::nearbyint(frames));
}

// Callers take this before changing the order, so Remap can find each channel's old index by its
// pointer.
std::vector<TChannel*> TSong::ChannelSnapshot() const {
    std::vector<TChannel*> list;
    list.reserve(Channels.size());
    for (const auto& c : Channels) list.push_back(c.get());
    return list;
}

void TSong::Remap(const std::vector<TChannel*>& before) {
    std::unordered_map<const TChannel*, int> now;
    for (int i = 0; i < ChannelCount(); ++i) {
        Channels[i]->Index = i;
        now[Channels[i].get()] = i;
    }
    // New index of the channel that had `old` as its index, or -1 when it is gone.
    auto map = [&](int old) -> int {
        if (old < 0 || old >= static_cast<int>(before.size()) || !before[old]) return -1;
        auto it = now.find(before[old]);
        return it == now.end() ? -1 : it->second;
    };
    for (auto& c : Channels) {
        const int mix = map(c->MixWith);
        // A partner that is gone falls back to the channel's own index.
        c->MixWith = mix < 0 ? c->Index : mix;
        std::vector<int32_t> random;
        for (int32_t r : c->RandomWith) {
            const int n = map(r);
            if (n >= 0) random.push_back(n);
        }
        // The first entry is always the channel itself.
        if (random.empty() || random.front() != c->Index) {
            std::erase(random, c->Index);
            random.insert(random.begin(), c->Index);
        }
        c->RandomWith = std::move(random);
    }
    for (TRecChannel* list : {static_cast<TRecChannel*>(&Automation), static_cast<TRecChannel*>(&NoteEvents)}) {
        for (TRecEvent& e : *list) {
            if (!IsChannelParam(e.Target)) continue;
            const int n = map(ParamChannel(e.Target));
            // Events of a removed channel are marked deleted (Target -1) in place, so the lists
            // keep their positions and order.
            e.Target = n < 0 ? kDeletedTarget : ChannelParam(n, ParamSub(e.Target));
        }
    }
    RebuildKindLists();
    // The same mapping is applied to the events held by the event editors.
    UI->RetargetEventEditors([&](TRecEvent& e) {
        if (!IsChannelParam(e.Target)) return;
        const int n = map(ParamChannel(e.Target));
        e.Target = n < 0 ? kDeletedTarget : ChannelParam(n, ParamSub(e.Target));
    });
}

TChannel& TSong::AddChannel(bool cloning) {
    TChannel* added;
    {
        // The channel is appended and the kind lists are rebuilt under one lock, so anyone holding
        // the mixer lock never sees them out of step.
        TMixerGuard lock(MixerLock());
        Channels.push_back(std::make_unique<TChannel>(ChannelCount()));
        added = Channels.back().get();
        RebuildKindLists();
    }
    // Clones are left unselected; otherwise the new channel becomes the only selected one.
    if (!cloning) Select(added->Index);
    Modified = true;
    UI->RefreshMainWindow();
    return *added;
}

TChannel& TSong::InsertChannel(int position, bool cloning) {
    TChannel& added = AddChannel(cloning);
    // The channel is first appended at the end and then moved, so Remap fixes every stored index.
    MoveChannel(added, position);
    return added;
}

void TSong::RemoveChannel(int index) {
    if (index < 0 || index >= ChannelCount()) return;
    TMixerGuard lock(MixerLock());
    auto before = ChannelSnapshot();
    // Nulling the slot makes Remap map every reference to this channel to -1.
    before[index] = nullptr;
    std::unique_ptr<TChannel> removed = std::move(Channels[index]);
    // Readers is told before the erase, while the unique_ptr still holds the channel.
    if (Readers) Readers->ForgetChannel(*removed);
    Channels.erase(Channels.begin() + index);
    Remap(before);
    // Ownership passes to History instead of the channel being destroyed here.
    History.Adopt(std::move(removed));
}

void TSong::TopUpChannels() {
    while (ChannelCount() < kMinChannels) AddChannel();
}

void TSong::DeleteChannel(int index) {
    RemoveChannel(index);
    // Deleting can leave fewer than kMinChannels; new channels are appended to top the list up.
    TopUpChannels();
    Modified = true;
    UI->RefreshMainWindow();
}

bool TSong::DeleteSelectedChannels(bool confirmed) {
    if (!confirmed && UI->Message(kDeleteQuestion, TUserInterface::OkCancel) != TUserInterface::AnswerOk)
        return false;
    // Walking backwards keeps the indexes of channels not yet visited valid as later ones are
    // removed.
    for (int i = ChannelCount() - 1; i >= 0; --i)
        if (Channels[i]->Selected) RemoveChannel(i);
    TopUpChannels();
    Modified = true;
    UI->RefreshMainWindow();
    return true;
}

void TSong::MoveChannel(TChannel& channel, int newIndex) {
    const int from = channel.Index;
    // Ignores a channel whose Index does not point back to it, for example one already removed.
    if (from < 0 || from >= ChannelCount() || Channels[from].get() != &channel) return;
    // Out-of-range targets are clamped; e.g. 99 in a list of 8 moves the channel to the end, index
    // 7.
    newIndex = std::clamp(newIndex, 0, ChannelCount() - 1);
    if (newIndex == from) return;
    {
        TMixerGuard lock(MixerLock());
        auto before = ChannelSnapshot();
        auto moving = std::move(Channels[from]);
        Channels.erase(Channels.begin() + from);
        Channels.insert(Channels.begin() + newIndex, std::move(moving));
        Remap(before);
    }
    Modified = true;
    UI->RefreshMainWindow();
}

void TSong::MakeKestrel(TChannel& channel, bool rename) {
    // Numbered after the Kestrel channels that exist besides this one.
    const auto others = std::count_if(KestrelChannels.begin(), KestrelChannels.end(),
                                      [&](const TChannel* c) { return c != &channel; });
    {
        TMixerGuard lock(MixerLock());
        channel.Kind = KindKestrel;
        // Existing Kestrel state is kept, so converting twice does not reset it to the defaults.
        if (!channel.KestrelState) {
            channel.KestrelState = std::make_unique<TKestrelState>();
            KestrelDefaults(*channel.KestrelState);
        }
        RebuildKindLists();
    }
    if (rename) {
        channel.Name = "Kestrel #" + std::to_string(others + 1);
        channel.Color = kKestrelChannelColor;
    }
    Modified = true;
    UI->RefreshMainWindow();
}

void TSong::SetName(TChannel& channel, const std::string& name) {
    channel.Name = name;
    Modified = true;
    UI->RefreshMainWindow();
}

void TSong::SetColor(TChannel& channel, int32_t color) {
    channel.Color = color;
    Modified = true;
    UI->RefreshMainWindow();
}

void TSong::Select(int index) {
    TChannel* target = FindChannel(index);
    // A zipped channel cannot become the selected one; otherwise exactly one channel ends up
    // selected.
    if (!target || target->Zipped) return;
    for (auto& c : Channels) c->Selected = c.get() == target;
    UI->RefreshMainWindow();
}

void TSong::SetZipped(TChannel& channel, bool zipped, bool cloning) {
    channel.Zipped = zipped;
    // Zipping always deselects; unzipping selects only outside cloning.
    if (zipped)
        channel.Selected = false;
    else if (!cloning)
        channel.Selected = true;
    UI->RefreshMainWindow();
}

std::string TSong::CloneName(const std::string& source, const TChannel* clone) const {
    // Everything from the first " #" is dropped; e.g. source "Bass #2" while "Bass #3" also exists
    // gives "Bass #4", and the clone's own name is never counted.
    const auto cut = source.find(" #");
    const std::string base = cut == std::string::npos ? source : source.substr(0, cut);
    for (int n = 2;; ++n) {
        const std::string name = base + " #" + std::to_string(n);
        const bool taken = std::any_of(Channels.begin(), Channels.end(),
                                       [&](const auto& c) { return c.get() != clone && c->Name == name; });
        if (!taken) return name;
    }
}

void TSong::CloneSelected(const TChannelFileLoader& load) {
    for (int i = 0; i < ChannelCount(); ++i) {
        TChannel& source = *Channels[i];
        if (!source.Selected) continue;
        // Inserted right after the source; cloning=true leaves the selection as it is.
        TChannel& clone = InsertChannel(i + 1, true);
        {
            TMixerGuard lock(MixerLock());
            // Copies only the TChannelSettings part of the source; Kind starts as sample and
            // becomes Kestrel below only when the source is one.
            static_cast<TChannelSettings&>(clone) = static_cast<const TChannelSettings&>(source);
            clone.Kind = KindSample;
        }
        if (source.IsKestrel()) {
            MakeKestrel(clone, false);
            TMixerGuard lock(MixerLock());
            // The source's parameters replace the defaults set by MakeKestrel.
            clone.KestrelState->Params = source.KestrelState->Params;
        }
        if (load && !source.SampleFile.empty()) load(*this, clone, source.SampleFile);
        {
            TMixerGuard lock(MixerLock());
            // Set after the load, so the source's tuning and loop flags are the ones kept.
            clone.Sample.RootNote = source.Sample.RootNote;
            clone.Sample.FineTune = source.Sample.FineTune;
            clone.Sample.UseLoopPoints = source.Sample.UseLoopPoints;
            clone.Sample.PingPongLoop = source.Sample.PingPongLoop;
            clone.UpdateRootCents();
        }
        clone.Name = CloneName(source.Name, &clone);
        clone.Selected = false;
        ++i;  // go on after the clone
    }
    Modified = true;
    UI->RefreshMainWindow();
}

int TSong::FreeCutGroup(const TChannel& channel) const {
    // Returns the smallest group from 1 up that no other channel uses as CutGroup or CutByGroup.
    for (int group = 1;; ++group) {
        const bool used = std::any_of(Channels.begin(), Channels.end(), [&](const auto& c) {
            return c.get() != &channel && (c->Sample.CutGroup == group || c->Sample.CutByGroup == group);
        });
        if (!used) return group;
    }
}

void TSong::RebuildKindLists() {
    SampleChannels.clear();
    KestrelChannels.clear();
    // Each list keeps the order of Channels, so a sample position counts only sample channels.
    for (auto& c : Channels) (c->IsKestrel() ? KestrelChannels : SampleChannels).push_back(c.get());
}

std::string TSong::SampleChoiceName(int samplePosition) const {
    if (samplePosition < 0 || samplePosition >= static_cast<int>(SampleChannels.size())) return {};
    const TChannel* c = SampleChannels[samplePosition];
    // Unnamed channels show as "Channel n", numbered from 1 among the sample channels.
    return c->Name.empty() ? "Channel " + std::to_string(samplePosition + 1) : c->Name;
}

// Merge key of grid step edits in the undo history (parameter ids are all different from it).
constexpr long kStepEditKey = -2;

void TSong::SetStep(TChannel& channel, int pattern, int step, int row, uint8_t value) {
    TMixerGuard lock(MixerLock());
    // Consecutive step edits share one merge key, so History can combine them into one undo step;
    // the pattern block is saved before it changes.
    History.Begin("Step edit", kStepEditKey);
    History.SaveBlock(channel, pattern);
    // Modified is set only when SetStep reports a change.
    if (channel.Steps.SetStep(pattern, step, row, value)) Modified = true;
}

void TSong::SetStepOn(TChannel& channel, int pattern, int step, bool on) {
    TMixerGuard lock(MixerLock());
    History.Begin("Step edit", kStepEditKey);
    History.SaveBlock(channel, pattern);
    if (channel.Steps.SetStepOn(pattern, step, on)) Modified = true;
}

void TSong::AddTouched(TParamId id) {
    if (std::find(Touched.begin(), Touched.end(), id) == Touched.end()) Touched.push_back(id);
}

void TSong::Clear(bool keepNotesPerPattern) {
    {
        TMixerGuard lock(MixerLock());
        // Readers drop every channel before the channel objects are destroyed.
        if (Readers) Readers->ForgetAllChannels();
        Channels.clear();
        for (int i = 0; i < kMinChannels; ++i) Channels.push_back(std::make_unique<TChannel>(i));
        RebuildKindLists();
        Automation.clear();
        NoteEvents.clear();
        Touched.clear();
        for (auto& cell : Playlist) cell.clear();
        PlaylistSelection = {0, 0, -1, -1};
        PlaylistMarker = 0;
        Title.clear();
        Info.clear();
        URL.clear();
        ShowInfoOnOpen = false;
        LogarithmicLevels = false;
        MainVolume = 128;
        MainShuffle = 0;
        MainPitch = 0;
        MainResonance = 0;
        MainCutoff = 1024;
        Channels[0]->Selected = true;
        // NotesPerPattern survives a clear only when the caller asks for it.
        if (!keepNotesPerPattern) NotesPerPattern = 16;
        RepeatBlock = 4;
        KestrelDelay = {64, 64, 128, 144};
        for (auto& track : EffectSlots)
            for (auto& slot : track) slot.Clear();
        if (PluginHost) PluginHost->UnloadAll();
        for (auto& name : PatternNames) name.clear();
    }
    // The undo history and Modified are reset after the lock is released.
    History.Clear();
    Modified = false;
    UI->RefreshMainWindow();
}

} // namespace pulsaro
