/*
 * Edits the step blocks of the current pattern for the selected channels, and edits the pattern
 * list as a whole. Most commands open a TCommandScope and save the affected blocks or tables
 * through scope.Undo() before the first change, so that each command becomes one undo step.
 * Insertion and removal keep step blocks, pattern names and playlist entries renumbered in
 * agreement with one another.
 */
#include "song/PatternCommands.h"

#include <algorithm>
#include <utility>

#include "song/ChannelCommands.h"
#include "song/EditCommand.h"

namespace pulsaro {

void ShiftSteps(TSong& song, int direction) {
    TCommandScope scope(song, direction < 0 ? "Shift left" : "Shift right");
    // Rotation covers only the first length steps of each row; steps beyond the pattern length
    // keep their places.
    const int length = std::clamp(song.NotesPerPattern, 1, kStepsPerRow);
    for (auto& c : song.Channels) {
        if (!c->Selected) continue;
        // Looked up through the const overload, so a channel with no block for this pattern is
        // skipped, since it has no steps to rotate.
        if (!std::as_const(c->Steps).Block(song.CurrentPattern)) continue;
        // The undo record shares the block: the one to write is taken after it.
        scope.Undo().SaveBlock(*c, song.CurrentPattern);
        TStepBlock* block = c->Steps.Block(song.CurrentPattern);
        for (int row = 0; row < kStepRows; ++row) {
            auto first = block->begin() + row * kStepsPerRow;
            if (direction < 0)
                std::rotate(first, first + 1, first + length);
            else
                std::rotate(first, first + length - 1, first + length);
        }
    }
}

void RandomSteps(TSong& song, TRandom& random) {
    TCommandScope scope(song, "Random");
    const int pattern = song.CurrentPattern;
    for (int i = song.ChannelCount() - 1; i >= 0; --i) {
        TChannel& c = song.Channel(i);
        if (!c.Selected) continue;
        scope.Undo().SaveBlock(c, pattern);
        for (int step = 0; step < song.NotesPerPattern; ++step) {
            if (!c.IsKestrel()) {
                // A non-Kestrel step is switched on only when Random(4) returns 0.
                c.Steps.SetStepOn(pattern, step, random.Random(4) == 0);
                continue;
            }
            const uint32_t on = random.Random(2);
            const uint32_t slide = random.Random(3) == 0 ? kStepSlideBit : 0;
            // The flags row combines on (0 or 1) with the slide bit, and the key row receives 48 +
            // Random(24).
            c.Steps.SetStep(pattern, step, RowFlags, static_cast<uint8_t>(on + slide));
            c.Steps.SetStep(pattern, step, RowKey, static_cast<uint8_t>(48 + random.Random(24)));
        }
    }
}

void HumanizeSteps(TSong& song, TRandom& random, const THumanize& options) {
    TCommandScope scope(song, "Humanize");
    const int a = std::clamp(options.Amount, 0, 100);
    // The spread for pan and mix is a fixed share of their 0..128 scale: Amount 25 gives r = 32,
    // so pan 64 moves to 32 + Random(64) before clamping.
    const int r = a * 128 / 100;
    const int pattern = song.CurrentPattern;
    // value - spread + Random(2 * spread), bounded.
    auto vary = [&](int value, int spread, int lo, int hi) {
        return std::clamp(value - spread + static_cast<int>(random.Random(static_cast<uint32_t>(2 * spread))), lo, hi);
    };
    for (int i = song.ChannelCount() - 1; i >= 0; --i) {
        TChannel& c = song.Channel(i);
        if (!c.Selected || !std::as_const(c.Steps).Block(pattern)) continue;  // without a block no step is on
        scope.Undo().SaveBlock(c, pattern);
        TStepBlock* block = c.Steps.Block(pattern);  // after the undo record took its reference
        for (int step = 0; step < song.NotesPerPattern; ++step) {
            if (!c.Steps.IsStepOn(pattern, step)) continue;
            auto at = [&](int row) -> uint8_t& { return (*block)[StepIndex(step, row)]; };
            if (options.Volume) {
                const int v = at(RowVol);
                // The spread for volume is proportional to the step's own value: volume 100 at
                // Amount 25 gets a spread of 25.
                at(RowVol) = static_cast<uint8_t>(vary(v, v * a / 100, 0, 128));
            }
            if (options.Pan) at(RowPan) = static_cast<uint8_t>(vary(at(RowPan), r, 0, 128));
            if (options.Pitch) {
                const int v = at(RowPitch);
                at(RowPitch) = static_cast<uint8_t>(vary(v, v * a / 100, 0, 240));
            }
            if (options.Mix) at(RowMix) = static_cast<uint8_t>(vary(at(RowMix), r, 0, 128));
        }
    }
}

void SetNotesPerPattern(TSong& song, int notes) {
    TCommandScope scope(song, "Pattern length");
    scope.Undo().SaveSongValues(song);
    // Any request is forced into 8..kStepsPerRow.
    song.NotesPerPattern = std::clamp(notes, 8, kStepsPerRow);
}

void FillEach(TSong& song, int every) {
    // Returns before the scope opens, so a count below 1 creates no undo step.
    if (every < 1) return;
    TCommandScope scope(song, "Fill");
    TChannel& c = song.Channel(FirstTargetChannel(song));
    scope.Undo().SaveBlock(c, song.CurrentPattern);
    for (int step = 0; step < song.NotesPerPattern; ++step)
        c.Steps.SetStepOn(song.CurrentPattern, step, step % every == 0);
}

int GoToNextEmpty(TSong& song, bool autoZip) {
    // The fallback when no pattern between the current one and kMaxPattern - 1 is empty;
    // kMaxPattern itself is never tested.
    int target = kMaxPattern;
    for (int p = song.CurrentPattern + 1; p <= kMaxPattern - 1; ++p) {
        const bool empty = std::all_of(song.Channels.begin(), song.Channels.end(),
                                       [&](const auto& c) { return c->Steps.IsPatternEmpty(p, song.NotesPerPattern); });
        if (empty) {
            target = p;
            break;
        }
    }
    // Selected as any pattern is (auto-zip, the name hint).
    SelectPattern(song, target, autoZip);
    // Opens the name editor even for the fallback pattern. No command scope is opened here.
    song.UI->EditPatternName(target);
    return target;
}

void InsertBlankPattern(TSong& song) {
    TCommandScope scope(song, "Insert blank pattern");
    const int p = song.CurrentPattern;
    scope.Undo().SavePatternTable(song);
    for (auto& c : song.Channels) {
        scope.Undo().SaveAllBlocks(*c);
        // The top block is freed first and the moves run from the top down, so each block moves
        // into a slot that is already vacated.
        c->Steps.FreeBlock(kMaxPattern);
        for (int q = kMaxPattern - 1; q >= p; --q) c->Steps.MoveBlock(q, q + 1);
    }
    for (int q = kMaxPattern - 1; q >= p; --q) song.PatternNames[q + 1] = std::move(song.PatternNames[q]);
    song.PatternNames[p].clear();
    for (auto& cell : song.Playlist) {
        // Entries that named the top pattern are dropped, because it no longer exists. Every entry
        // at p or above then moves up by one, so with p = 5, entry 5 becomes 6 and entry 4 is
        // unchanged.
        std::erase(cell, static_cast<uint16_t>(kMaxPattern));
        for (auto& entry : cell)
            if (entry >= p) ++entry;
    }
}

void RemoveCurrentPattern(TSong& song) {
    TCommandScope scope(song, "Remove pattern");
    const int p = song.CurrentPattern;
    scope.Undo().SavePatternTable(song);
    for (auto& c : song.Channels) {
        scope.Undo().SaveAllBlocks(*c);
        c->Steps.FreeBlock(p);
        // The moves run upward after the current block is freed, so each block fills the slot
        // below it, and the top slot ends up empty.
        for (int q = p + 1; q <= kMaxPattern; ++q) c->Steps.MoveBlock(q, q - 1);
    }
    for (int q = p + 1; q <= kMaxPattern; ++q) song.PatternNames[q - 1] = std::move(song.PatternNames[q]);
    song.PatternNames[kMaxPattern].clear();
    for (auto& cell : song.Playlist) {
        // Entries for the removed pattern are deleted, and those above it drop by one to follow
        // their moved blocks.
        std::erase(cell, static_cast<uint16_t>(p));
        for (auto& entry : cell)
            if (entry > p) --entry;
    }
}

void SelectUnused(TSong& song) {
    TCommandScope scope(song, "Select unused", false);
    for (auto& c : song.Channels) {
        bool unused = true;
        // Pattern 0 is not tested; the scan stops at the first pattern that has a step on.
        for (int p = 1; p <= kMaxPattern && unused; ++p) unused = c->Steps.IsPatternEmpty(p, song.NotesPerPattern);
        c->Selected = unused;
    }
}

} // namespace pulsaro
