#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/LittleEndian.h"

namespace pulsaro {

// The 18-byte format body of a wave file's "fmt " chunk.
struct WaveFormatRecord {
    static constexpr uint16_t kTagPCM = 1;
    static constexpr uint16_t kTagFloat = 3;
    static constexpr size_t kBytes = 18;  // with the extra-size field
    static constexpr size_t kBaseBytes = 16;  // without it: what a plain PCM "fmt " chunk holds

    uint16_t FormatTag = 0;
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;   // Hz
    uint32_t AvgBytesPerSec = 0;
    uint16_t BlockAlign = 0;      // bytes per frame
    uint16_t BitsPerSample = 0;
    uint16_t ExtraSize = 0;       // bytes of codec data after these 18

    WaveFormatRecord& SetPCMFormat(uint32_t rate, uint16_t bits, uint16_t channels) {
        return SetFloatFormat(kTagPCM, rate, channels, bits);
    }
    WaveFormatRecord& SetFloatFormat(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits) {
        FormatTag = tag;
        Channels = channels;
        SamplesPerSec = rate;
        BitsPerSample = bits;
        BlockAlign = static_cast<uint16_t>(channels * bits / 8);
        AvgBytesPerSec = rate * BlockAlign;
        ExtraSize = 0;
        return *this;
    }

    // Reads a format body of `length` bytes; fields the body does not reach stay 0.
    static WaveFormatRecord Read(const uint8_t* body, size_t length) {
        WaveFormatRecord f;
        if (length >= 2) f.FormatTag = ReadU16LE(body);
        if (length >= 4) f.Channels = ReadU16LE(body + 2);
        if (length >= 8) f.SamplesPerSec = ReadU32LE(body + 4);
        if (length >= 12) f.AvgBytesPerSec = ReadU32LE(body + 8);
        if (length >= 14) f.BlockAlign = ReadU16LE(body + 12);
        if (length >= 16) f.BitsPerSample = ReadU16LE(body + 14);
        if (length >= 18) f.ExtraSize = ReadU16LE(body + 16);
        return f;
    }

    // Writes all 18 bytes.
    void Write(uint8_t* out) const {
        WriteU16LE(out, FormatTag);
        WriteU16LE(out + 2, Channels);
        WriteU32LE(out + 4, SamplesPerSec);
        WriteU32LE(out + 8, AvgBytesPerSec);
        WriteU16LE(out + 12, BlockAlign);
        WriteU16LE(out + 14, BitsPerSample);
        WriteU16LE(out + 16, ExtraSize);
    }
};

} // namespace pulsaro
