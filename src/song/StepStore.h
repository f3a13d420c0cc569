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
class TStepStore {
public:
    TStepStore() = default;
    TStepStore(TStepStore&& other) noexcept : Blocks(std::move(other.Blocks)) { other.Touch(); }
    TStepStore& operator=(TStepStore&& other) noexcept {
        Blocks = std::move(other.Blocks);
        Touch();
        other.Touch();
        return *this;
    }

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
    // A block to write to: counts as a change.
    TStepBlock* Block(int pattern) {
        Touch();
        return ValidPattern(pattern) ? Blocks[pattern].get() : nullptr;
    }

    // Creates the block filled with the row defaults when absent; returns it (null for a bad pattern).
    TStepBlock* AllocBlock(int pattern);
    void FreeBlock(int pattern);
    void Clear();
    using TBlockTable = std::array<std::unique_ptr<TStepBlock>, kPatternSlots>;
    // Exchanges every block with the table (used to undo pattern insertion and removal).
    void SwapTable(TBlockTable& table) {
        Touch();
        Blocks.swap(table);
    }
    // Moves the block of pattern `from` to `to` (freeing what `to` held).
    void MoveBlock(int from, int to) {
        Touch();
        if (ValidPattern(from) && ValidPattern(to) && from != to) Blocks[to] = std::move(Blocks[from]);
    }
    // Puts `block` (may be null) into the slot and returns what was there; pattern must be valid.
    std::unique_ptr<TStepBlock> ExchangeBlock(int pattern, std::unique_ptr<TStepBlock> block) {
        Touch();
        Blocks[pattern].swap(block);
        return block;
    }

    // True when the block is absent or no flags byte among the first notesPerPattern steps is set.
    bool IsPatternEmpty(int pattern, int notesPerPattern) const;

    int BlockCount() const;

    // Changes with every call that may change a step (a mutable block handed out included), to
    // a value no store of the process has had before: equal versions of the same store mean
    // equal steps, so a copy of them can be kept. Read with the steps (under MixerLock where
    // they may change).
    uint64_t Version() const { return Changes; }

private:
    void Touch() { Changes = NextStepVersion(); }
    static uint64_t NextStepVersion();

    TBlockTable Blocks;
    uint64_t Changes = NextStepVersion();
};

} // namespace pulsaro
