/*
 * Implements the step clipboard for the current pattern. The clipboard holds one step block per
 * channel, starting at the first target channel and running to the end of the list. A channel that
 * is not selected, or has no block, is stored as a marker block so that later entries keep their
 * positions. Paste lines the entries up with channels starting from the current first target and
 * skips the not-selected markers. Every command runs inside a TCommandScope, and blocks are saved
 * to its undo record before they change.
 */
#include "song/StepClipboard.h"

#include "song/EditCommand.h"

namespace pulsaro {

// Returns the Index of the first selected channel, otherwise the first channel that is not zipped,
// otherwise 0. Callers use the result as a channel position.
int FirstTargetChannel(const TSong& song) {
    for (const auto& c : song.Channels)
        if (c->Selected) return c->Index;
    for (const auto& c : song.Channels)
        if (!c->Zipped) return c->Index;
    return 0;
}

namespace {

// A marker is an all-zero block except for its marker byte.
TStepBlock Marker(uint8_t marker) {
    TStepBlock block{};
    block[TEditClipboard::kMarkerByte] = marker;
    return block;
}

void CopyInto(const TSong& song, TEditClipboard& clipboard) {
    clipboard.Clear();  // also releases the playlist's copy
    // Channels before the first target are not stored, so entry 0 always belongs to the first
    // target.
    for (int i = FirstTargetChannel(song); i < song.ChannelCount(); ++i) {
        const TChannel& c = song.Channel(i);
        const TStepBlock* block = c.Steps.Block(song.CurrentPattern);
        // For example, with channels 2..5 copied and channel 3 not selected, entry 1 is the
        // not-selected marker.
        if (!c.Selected)
            clipboard.Steps.push_back(Marker(TEditClipboard::kMarkerNotSelected));
        else if (!block)
            clipboard.Steps.push_back(Marker(TEditClipboard::kMarkerEmpty));
        else
            clipboard.Steps.push_back(*block);
    }
}

} // namespace

void CopySteps(TSong& song, TEditClipboard& clipboard) {
    TCommandScope scope(song, "Copy", false);
    CopyInto(song, clipboard);
}

void CutSteps(TSong& song, TEditClipboard& clipboard) {
    TCommandScope scope(song, "Cut");
    CopyInto(song, clipboard);
    // The clipboard is filled before any block is freed, and each block is saved before FreeBlock,
    // so undo can bring it back.
    for (auto& c : song.Channels)
        if (c->Selected) {
            scope.Undo().SaveBlock(*c, song.CurrentPattern);
            c->Steps.FreeBlock(song.CurrentPattern);
        }
}

void PasteSteps(TSong& song, const TEditClipboard& clipboard) {
    if (!clipboard.HasSteps()) return;
    TCommandScope scope(song, "Paste");
    const int first = FirstTargetChannel(song);
    const int pattern = song.CurrentPattern;
    // The loop stops at whichever ends first. With 4 entries, a first target of 6 and 8 channels,
    // only 2 entries are pasted.
    for (size_t i = 0; i < clipboard.Steps.size() && first + static_cast<int>(i) < song.ChannelCount(); ++i) {
        TChannel& c = song.Channel(first + static_cast<int>(i));
        const TStepBlock& entry = clipboard.Steps[i];
        const uint8_t marker = entry[TEditClipboard::kMarkerByte];
        if (marker == TEditClipboard::kMarkerNotSelected) continue;
        scope.Undo().SaveBlock(c, pattern);
        // An empty marker frees the target block, while any other entry is copied over it as a
        // whole. When AllocBlock returns null, the saved block is left as it is.
        if (marker == TEditClipboard::kMarkerEmpty)
            c.Steps.FreeBlock(pattern);
        else if (TStepBlock* block = c.Steps.AllocBlock(pattern))
            *block = entry;
    }
}

void SelectAllChannels(TSong& song) {
    TCommandScope scope(song, "Select all", false);
    for (auto& c : song.Channels)
        if (!c->Zipped) c->Selected = true;
}

// Selecting first makes the copy include every unzipped channel from the first selected channel
// onward.
void CopyWholePattern(TSong& song, TEditClipboard& clipboard) {
    SelectAllChannels(song);
    CopySteps(song, clipboard);
}

} // namespace pulsaro
