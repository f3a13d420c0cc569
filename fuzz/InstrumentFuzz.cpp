// The instrument reader on arbitrary bytes: no read past the end, and a usable loop or none.
#include <cstdint>
#include <cstdlib>

#include "import/Instrument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pulsaro::TWAVSample sample;
    pulsaro::TXIInfo info;
    const int result = pulsaro::LoadXIFromMemory(data, size, sample, &info);
    if (result != 0 && result != 2) std::abort();
    if (result != 0) return 0;
    if (sample.Length < 0 || (sample.Length > 0 && sample.Data->size() < static_cast<size_t>(sample.ByteSize())))
        std::abort();
    const bool looped = sample.LoopStart != pulsaro::TWAVSample::kNoLoopStart;
    if (looped && (sample.LoopStart < 0 || sample.LoopStart >= sample.LoopEnd || sample.LoopEnd >= sample.Length))
        std::abort();
    if (!looped && (info.Type & pulsaro::TXIInfo::kLoopBits) != 0) std::abort();
    return 0;
}
