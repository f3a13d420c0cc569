/*
 * Implements the channel commands as edits of the song. Most are wrapped in a TCommandScope, which
 * locks the mixer, opens one undo step and, on leaving, closes the step, marks the song modified
 * when asked and refreshes the main window. Before a change, the commands save the channel list, a
 * channel, the selection or the song values through scope.Undo(). Notices to the UI about sound or
 * tempo come after an inner block, once the scope has closed.
 */
#include "song/ChannelCommands.h"

#include <algorithm>

#include "song/EditCommand.h"
#include "platform/Texts.h"

namespace pulsaro {

TChannel& AddChannelCommand(TSong& song, bool kestrel) {
    TCommandScope scope(song, kestrel ? "Add Kestrel channel" : "Add channel");
    scope.Undo().SaveChannelList(song);
    TChannel& c = song.AddChannel();
    if (kestrel) song.MakeKestrel(c, true);
    return c;
}

TChannel& InsertChannelCommand(TSong& song, bool kestrel) {
    TCommandScope scope(song, kestrel ? "Insert Kestrel channel" : "Insert channel");
    scope.Undo().SaveChannelList(song);
    const int position = FirstTargetChannel(song);
    TChannel& c = song.InsertChannel(position);
    if (kestrel) song.MakeKestrel(c, true);
    return c;
}

void CloneSelectedCommand(TSong& song, const TChannelFileLoader& load) {
    TCommandScope scope(song, "Clone");
    scope.Undo().SaveChannelList(song);
    song.CloneSelected(load);
}

bool DeleteSelectedCommand(TSong& song) {
    // The question comes before the scope, so a cancel opens no undo step and leaves Modified as
    // it was.
    if (song.UI->Message(TSong::kDeleteQuestion, TUserInterface::OkCancel) != TUserInterface::AnswerOk) return false;
    TCommandScope scope(song, "Delete channels");
    scope.Undo().SaveChannelList(song);
    return song.DeleteSelectedChannels(true);
}

void MoveSelected(TSong& song, int direction) {
    TCommandScope scope(song, direction < 0 ? "Move up" : "Move down");
    scope.Undo().SaveChannelList(song);
    const int n = song.ChannelCount();
    std::vector<TChannel*> order;
    for (auto& c : song.Channels) order.push_back(c.get());
    // For a move down, the list is walked from the end, so the channel nearest that edge moves
    // first. Example: moving up five channels with 0, 1 and 3 selected, 0 and 1 are skipped as the
    // leading run and 3 is sent to index 2.
    if (direction > 0) std::reverse(order.begin(), order.end());
    size_t i = 0;
    while (i < order.size() && order[i]->Selected) ++i;  // the run at the end cannot move
    for (; i < order.size(); ++i)
        if (order[i]->Selected) song.MoveChannel(*order[i], std::clamp(order[i]->Index + direction, 0, n - 1));
}

void ZipSelected(TSong& song) {
    TCommandScope scope(song, "Zip selected");
    scope.Undo().SaveSelection(song);
    for (auto& c : song.Channels)
        if (c->Selected) song.SetZipped(*c, !c->Zipped);
}

void UnzipAll(TSong& song) {
    TCommandScope scope(song, "Unzip all");
    scope.Undo().SaveSelection(song);
    for (auto& c : song.Channels)
        if (c->Zipped) song.SetZipped(*c, false);
}

// Cut group 0 means no group, so two zero groups do not count as cutting itself.
bool IsCutItself(const TChannel& c) { return c.Sample.CutGroup == c.Sample.CutByGroup && c.Sample.CutGroup != 0; }

void CutItself(TSong& song) {
    TChannel& c = song.Channel(FirstTargetChannel(song));
    // Returning before the scope exists leaves no undo step and no modified mark.
    if (c.IsKestrel()) return;
    TCommandScope scope(song, "Cut itself");
    scope.Undo().SaveChannel(c);
    // This is a toggle. A channel that already cuts itself gets group 0 back. Any other channel
    // gets one group from FreeCutGroup as both its cut group and the group it is cut by.
    const int group = IsCutItself(c) ? 0 : song.FreeCutGroup(c);
    c.Sample.CutGroup = c.Sample.CutByGroup = group;
}

void StretchToOneBar(TSong& song) {
    TChannel& c = song.Channel(FirstTargetChannel(song));
    {
        TCommandScope scope(song, "Stretch to 1 bar");
        scope.Undo().SaveChannel(c);
        c.Stretch = c.Stretch == song.NotesPerPattern ? 0 : song.NotesPerPattern;
    }
    // The inner block ends the scope, so MixerLock is released and the undo step closed before the
    // UI hears that the sound changed.
    song.UI->ChannelSoundChanged(c.Index);
}

void ToggleTwiceSlower(TSong& song) {
    {
        TCommandScope scope(song, "Twice slower");
        scope.Undo().SaveSongValues(song);
        song.TwiceSlower = !song.TwiceSlower;
    }
    song.UI->TempoChanged();
}

void SetTempoCommand(TSong& song, int bpm) {
    {
        TCommandScope scope(song, "Tempo");
        scope.Undo().SaveSongValues(song);
        song.Tempo = std::clamp(bpm, 60, 999);
    }
    song.UI->TempoChanged();
}

namespace {

void SetOn(TCommandScope& scope, TChannel& c, bool on) {
    // Only a real change is saved, so a Solo click saves just the channels whose state flips.
    if (c.On == on) return;
    scope.Undo().SaveChannel(c);
    c.On = on;
}

} // namespace

void MuteClick(TSong& song, int channel, bool buttonDown) {
    TChannel* c = song.FindChannel(channel);
    if (!c) return;
    TCommandScope scope(song, "Mute");
    SetOn(scope, *c, !buttonDown);
}

void ToggleMute(TSong& song, int channel) {
    if (TChannel* c = song.FindChannel(channel)) MuteClick(song, channel, c->On);
}

void SoloClick(TSong& song, int channel) {
    TChannel* target = song.FindChannel(channel);
    if (!target) return;
    TCommandScope scope(song, "Solo");
    const bool othersMuted = std::all_of(song.Channels.begin(), song.Channels.end(),
                                         [&](const auto& c) { return c.get() == target || !c->On; });
    // When every other channel is already muted, the click turns all channels on. Otherwise only
    // the target is left on, whatever its own state was.
    for (auto& c : song.Channels) SetOn(scope, *c, othersMuted || c.get() == target);
}

void SelectClick(TSong& song, int channel) {
    TChannel* target = song.FindChannel(channel);
    if (!target) return;
    const bool someUnselected = std::any_of(song.Channels.begin(), song.Channels.end(),
                                            [](const auto& c) { return !c->Zipped && !c->Selected; });
    // Selecting does not mark the song modified. A click on an already selected channel, while
    // some unzipped channel is unselected, selects every unzipped channel. Any other click leaves
    // the target as the only selection and clears zipped channels too.
    TCommandScope scope(song, "Select", false);
    if (target->Selected && someUnselected) {
        for (auto& c : song.Channels)
            if (!c->Zipped) c->Selected = true;
    } else {
        for (auto& c : song.Channels) c->Selected = c.get() == target;
    }
}

void SelectToggle(TSong& song, int channel) {
    TChannel* target = song.FindChannel(channel);
    if (!target) return;
    TCommandScope scope(song, "Select", false);
    target->Selected = !target->Selected;
}

void SelectNeighbour(TSong& song, int direction) {
    const int n = song.ChannelCount();
    int next = FirstTargetChannel(song);
    // Zipped channels cannot be selected: they are stepped over.
    for (int k = 0; k < n; ++k) {
        // The double modulo wraps negative values. From 0, with direction -1 and five channels,
        // this gives (-1 % 5 + 5) % 5 = 4. If every channel is zipped, nothing is selected after n
        // tries.
        next = ((next + direction) % n + n) % n;
        if (!song.Channel(next).Zipped) {
            song.Select(next);
            return;
        }
    }
}

void SelectPattern(TSong& song, int pattern, bool autoZip) {
    if (!TStepStore::ValidPattern(pattern)) return;
    {
        // The lock is taken without a TCommandScope, so there is no undo step and no Modified
        // mark. The lock is released before the hint and the refresh.
        TMixerGuard lock(MixerLock());
        song.CurrentPattern = pattern;
        if (autoZip) {
            for (auto& c : song.Channels)
                if (c->Zipped) song.SetZipped(*c, false);
            const bool allEmpty = std::all_of(song.Channels.begin(), song.Channels.end(), [&](const auto& c) {
                return c->Steps.IsPatternEmpty(pattern, song.NotesPerPattern);
            });
            // Old zips are cleared first, then only the empty channels are zipped. No channel is
            // zipped when every channel is empty in this pattern.
            if (!allEmpty)
                for (auto& c : song.Channels)
                    if (c->Steps.IsPatternEmpty(pattern, song.NotesPerPattern)) song.SetZipped(*c, true);
        }
    }
    const std::string& name = song.PatternNames[pattern];
    // The pattern's own name is shown as it is, never translated.
    song.UI->ShowHint(name.empty() ? TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Pattern %1"), {std::to_string(pattern)})
                                   : TextWithArgs("%1", {name}));
    song.UI->RefreshMainWindow();
}

} // namespace pulsaro
