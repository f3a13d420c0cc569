#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace pulsaro {

inline constexpr int kPatternSlots = 1000;  // patterns are 1..999; slot 0 is never used
inline constexpr int kMaxPattern = 999;
inline constexpr int kStepsPerRow = 64;
inline constexpr int kStepRows = 9;
inline constexpr int kStepBlockBytes = kStepRows * kStepsPerRow;  // 576

enum TStepRow : int {
    RowPan = 0,     // step panning around 64
    RowVol = 1,     // step velocity
    RowPitch = 2,   // steps of 10 cents, 120 = none
    RowMix = 3,     // share (of 127) sent to the MixWith channel
    RowReso = 4,    // step filter resonance
    RowCutoff = 5,  // step filter cutoff
    RowShift = 6,   // delay in 1/48 step
    RowKey = 7,     // note; 60 = the channel's root note
    RowFlags = 8,   // bit 0 on, bit 6 Kestrel slide
};

inline constexpr uint8_t kStepOnBit = 0x01;
inline constexpr uint8_t kStepSlideBit = 0x40;

// One row of the step-row table: its range, default and how the grid draws it.
struct TFXInfo {
    uint8_t Max;
    uint8_t Default;
    bool Centred;
    int32_t Color;  // 0xRRGGBB, -1 = not drawn as a row
    const char* Name;
};

extern const std::array<TFXInfo, kStepRows> FXInfo;

// Nine rows of 64 bytes: row r at byte r * 64, step s at byte r * 64 + s.
using TStepBlock = std::array<uint8_t, kStepBlockBytes>;

inline constexpr int StepIndex(int step, int row) { return row * kStepsPerRow + step; }

// A channel's steps for every pattern. A pattern that was never edited costs no block; a missing
// block reads as the row defaults. Reading a step is one index computation, so the sequencer can
// call GetStep per step on the mixer thread (MixerLock held, no allocation).
// Indices out of range (pattern not 1..999, step not 0..63, row not 0..8) read as 0 and are
// never written.
//
// Blocks are shared copy-on-write: Share hands out a reference to a block that its holder may
// read on any thread, and every write of the store first gives it a block of its own when the
// one it holds is shared. A copy of the steps (a capture to save, an undo record) thus costs
// references, not bytes; a pointer from the non-const Block is only good until the next sharing.
class TStepStore {
public:
    using TSharedBlock = std::shared_ptr<const TStepBlock>;
    using TBlockTable = std::array<TSharedBlock, kPatternSlots>;

    TStepStore() = default;
    TStepStore(TStepStore&&) noexcept = default;
    TStepStore& operator=(TStepStore&&) noexcept = default;

    static bool ValidPattern(int pattern) { return pattern >= 1 && pattern <= kMaxPattern; }
    static bool ValidCell(int pattern, int step, int row) {
        return ValidPattern(pattern) && step >= 0 && step < kStepsPerRow && row >= 0 && row < kStepRows;
    }

    uint8_t GetStep(int pattern, int step, int row) const {
        if (!ValidCell(pattern, step, row)) return 0;
        const TStepBlock* block = Blocks[pattern].get();
        return block ? (*block)[StepIndex(step, row)] : FXInfo[row].Default;
    }

    // Writes one byte; creates the block unless the value is the row default and there is none.
    // Returns true when something was written. GUI thread, under MixerLock (may allocate).
    bool SetStep(int pattern, int step, int row, uint8_t value);

    bool IsStepOn(int pattern, int step) const { return GetStep(pattern, step, RowFlags) & kStepOnBit; }
    // Writes bit 0 of the flags row and keeps the other bits. Returns true when written.
    bool SetStepOn(int pattern, int step, bool on);

    const TStepBlock* Block(int pattern) const { return ValidPattern(pattern) ? Blocks[pattern].get() : nullptr; }
    // A block to write to, the store's own (copied first when shared); null when absent.
    TStepBlock* Block(int pattern) { return ValidPattern(pattern) ? Own(pattern) : nullptr; }
    // A reference to the block as it is now (null when absent or for a bad pattern): later
    // writes to the store never reach it.
    TSharedBlock Share(int pattern) const { return ValidPattern(pattern) ? Blocks[pattern] : nullptr; }
    // Every block at once (slot 0 is always null).
    const TBlockTable& Table() const { return Blocks; }

    // Creates the block filled with the row defaults when absent; returns it, the store's own
    // (null for a bad pattern).
    TStepBlock* AllocBlock(int pattern);
    void FreeBlock(int pattern);
    void Clear();
    // Exchanges every block with the table (used to undo pattern insertion and removal). Blocks
    // put into the store are made as TStepBlock, not const: the store writes them when it holds
    // the only reference.
    void SwapTable(TBlockTable& table) { Blocks.swap(table); }
    // Moves the block of pattern `from` to `to` (freeing what `to` held).
    void MoveBlock(int from, int to) {
        if (ValidPattern(from) && ValidPattern(to) && from != to) Blocks[to] = std::move(Blocks[from]);
    }
    // Puts `block` (may be null) into the slot and returns what was there; pattern must be valid.
    TSharedBlock ExchangeBlock(int pattern, TSharedBlock block) {
        Blocks[pattern].swap(block);
        return block;
    }

    // True when the block is absent or no flags byte among the first notesPerPattern steps is set.
    bool IsPatternEmpty(int pattern, int notesPerPattern) const { return IsBlockEmpty(Block(pattern), notesPerPattern); }
    static bool IsBlockEmpty(const TStepBlock* block, int notesPerPattern);

    int BlockCount() const;

private:
    // The block of a valid pattern made the store's own (null when absent).
    TStepBlock* Own(int pattern);

    TBlockTable Blocks;
};

} // namespace pulsaro
