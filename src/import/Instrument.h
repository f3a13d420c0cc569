#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "song/WAVSample.h"

namespace pulsaro {

// What an instrument file gives besides its first sample.
struct TXIInfo {
    static constexpr uint8_t kLoopBits = 0x03;     // 0 none, 1 forward, 2 ping-pong
    static constexpr uint8_t kPingPongBit = 0x02;
    static constexpr uint8_t k16BitData = 0x10;

    std::string Name;  // the first sample's name, trailing blanks removed: the channel name candidate
    uint8_t Type = 0;  // the first sample's type byte; loop bits cleared when there is no usable loop
};

// Reads the first sample of an Extended Instrument (".XI") file into `sample` as 16-bit stereo
// (the left and right values equal). 0 success; 1 the file cannot be opened; 2 wrong signature,
// no sample, or the headers end before the first sample's header does; 4 the file cannot be
// mapped. On 1, 2 and 4 the sample is left as it was. Sample data cut short by the end of the file
// loads what is there. GUI thread.
int LoadXI(const std::string& fileName, TWAVSample& sample, TXIInfo* info = nullptr);
// The same from bytes in memory; results 0 or 2.
int LoadXIFromMemory(const uint8_t* data, size_t size, TWAVSample& sample, TXIInfo* info = nullptr);

} // namespace pulsaro
