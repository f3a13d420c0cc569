// LoadWAV's chunk walk and conversions on arbitrary bytes. Besides the sanitizers, a loaded
// sample must keep its invariants: data for every frame, and loop points inside the frames.
#include <cstdint>
#include <cstdlib>

#include "engine/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pulsaro::TWAVSample sample;
    const int result = pulsaro::LoadWAVFromMemory(data, size, sample);
    if (result < 0 || result > 4) std::abort();
    if (sample.Length < 0 || sample.PlayLength != sample.Length) std::abort();
    if (sample.Length > 0 && (!sample.Data || sample.Data->size() < static_cast<size_t>(sample.ByteSize()))) std::abort();
    if (sample.LoopStart != pulsaro::TWAVSample::kNoLoopStart &&
        (sample.LoopStart < 0 || sample.LoopStart > sample.LoopEnd || sample.LoopEnd > sample.Length - 1))
        std::abort();
    if (sample.FineTune < 0 || sample.FineTune > 99) std::abort();
    return 0;
}
