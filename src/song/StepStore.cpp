/*
 * Keeps each channel's per-pattern step bytes in copy-on-write blocks. FXInfo gives each row's
 * maximum, default and drawing, and AllocBlock fills a new block with those defaults. Every write
 * goes through Own, which first copies a block still shared with a Share holder or an undo record,
 * then hands out a writable pointer. SetStep makes no block for a default value, so untouched
 * patterns cost nothing.
 */
#include "song/StepStore.h"

#include <algorithm>
#include <atomic>

#include "platform/Texts.h"

namespace pulsaro {

// Rows in TStepRow order; Default is what a missing block reads as, e.g. 120 for Pitch and 100 for
// Vol.
const std::array<TFXInfo, kStepRows> FXInfo = {{
    {128, 64, true, 0x997959, QT_TRANSLATE_NOOP("Pulsaro", "Pan")},
    {128, 100, false, 0x795999, QT_TRANSLATE_NOOP("Pulsaro", "Vol")},
    {240, 120, true, 0x799959, QT_TRANSLATE_NOOP("Pulsaro", "Pitch")},
    {128, 0, false, 0x498999, QT_TRANSLATE_NOOP("Pulsaro", "Mix")},
    {160, 0, false, 0x599979, QT_TRANSLATE_NOOP("Pulsaro", "Reso")},
    {128, 128, false, 0x597999, QT_TRANSLATE_NOOP("Pulsaro", "Cutoff")},
    {48, 0, false, 0x995979, QT_TRANSLATE_NOOP("Pulsaro", "Shift")},
    {127, 60, false, -1, QT_TRANSLATE_NOOP("Pulsaro", "Key")},
    {1, 0, false, -1, QT_TRANSLATE_NOOP("Pulsaro", "Flags")},
}};

TStepBlock* TStepStore::Own(int pattern) {
    TSharedBlock& slot = Blocks[pattern];
    if (!slot) return nullptr;
    // A use_count above 1 means a Share holder or an undo record still sees this block; copying it
    // keeps their view unchanged.
    if (slot.use_count() > 1) {
        slot = std::make_shared<TStepBlock>(*slot);
    } else {
        // The only reference: another thread that held one (the autosave's writer) dropped it
        // after its last read, and its release must come before these writes.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    // Every block is made as a TStepBlock; the store hands out const references only.
    return const_cast<TStepBlock*>(slot.get());
}

TStepBlock* TStepStore::AllocBlock(int pattern) {
    if (!ValidPattern(pattern)) return nullptr;
    if (!Blocks[pattern]) {
        auto block = std::make_shared<TStepBlock>();
        for (int row = 0; row < kStepRows; ++row)
            std::fill_n(block->begin() + row * kStepsPerRow, kStepsPerRow, FXInfo[row].Default);
        Blocks[pattern] = std::move(block);
    }
    return Own(pattern);
}

void TStepStore::FreeBlock(int pattern) {
    if (ValidPattern(pattern)) Blocks[pattern].reset();
}

void TStepStore::Clear() {
    for (auto& block : Blocks) block.reset();
}

bool TStepStore::SetStep(int pattern, int step, int row, uint8_t value) {
    if (!ValidCell(pattern, step, row)) return false;
    // Writing a default into an absent block changes nothing readable, so no block is made and
    // false is returned.
    if (!Blocks[pattern] && value == FXInfo[row].Default) return false;
    (*AllocBlock(pattern))[StepIndex(step, row)] = value;
    return true;
}

bool TStepStore::SetStepOn(int pattern, int step, bool on) {
    if (!ValidCell(pattern, step, RowFlags)) return false;
    const uint8_t flags = GetStep(pattern, step, RowFlags);
    return SetStep(pattern, step, RowFlags,
                   static_cast<uint8_t>(on ? (flags | kStepOnBit) : (flags & ~kStepOnBit)));
}

bool TStepStore::IsBlockEmpty(const TStepBlock* block, int notesPerPattern) {
    if (!block) return true;
    // With 16 notes per pattern, flags bytes 0..15 are checked; counts above 64 are cut to 64, and
    // negative ones to 0, which reads as empty.
    const int steps = std::clamp(notesPerPattern, 0, kStepsPerRow);
    const auto flags = block->begin() + RowFlags * kStepsPerRow;
    return std::all_of(flags, flags + steps, [](uint8_t b) { return b == 0; });
}

int TStepStore::BlockCount() const {
    return static_cast<int>(std::count_if(Blocks.begin(), Blocks.end(), [](const auto& b) { return b != nullptr; }));
}

} // namespace pulsaro
