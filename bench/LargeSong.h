#pragma once
#include <memory>

#include "song/Song.h"

namespace pulsaro::bench {

// The largest song there can be: 64 channels x 999 patterns of 64 steps, every step on and
// every other row away from its default.
inline std::unique_ptr<TSong> MakeLargeSong() {
    auto s = std::make_unique<TSong>();
    s->NotesPerPattern = 64;
    while (s->ChannelCount() < 64) s->AddChannel();
    for (auto& c : s->Channels)
        for (int p = 1; p <= kMaxPattern; ++p) {
            TStepBlock& block = *c->Steps.AllocBlock(p);
            for (int row = 0; row < kStepRows; ++row)
                for (int step = 0; step < kStepsPerRow; ++step) {
                    const int v = row == RowFlags ? 1 : (FXInfo[row].Default + 1 + (p + step) % 7) % (FXInfo[row].Max + 1);
                    block[StepIndex(step, row)] = static_cast<uint8_t>(v == FXInfo[row].Default ? v ^ 1 : v);
                }
        }
    return s;
}

} // namespace pulsaro::bench
