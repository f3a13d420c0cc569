/*
 * Writes little-endian values and builds a RIFF file by appending chunks to Body in call order.
 * Build then adds the "RIFF" tag, a length and the "WAVE" tag in front of them. Chunk and Build
 * can declare a length other than the true one, and Chunk can leave out the pad byte, so tests can
 * make files whose lengths disagree with their contents. WriteFile and ReadFile move the bytes to
 * and from disk.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace pulsaro::test {

using TBytes = std::vector<uint8_t>;

inline void PutU16(TBytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(TBytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutText(TBytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
inline uint32_t GetU32(const TBytes& b, size_t at) {
    // The top byte is widened to unsigned before the 24-bit shift, so a byte of 0x80 or more sets
    // bit 31 without overflowing a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint16_t GetU16(const TBytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Little-endian 16-bit samples as bytes.
inline TBytes Pcm16(const std::vector<int16_t>& samples) {
    TBytes b;
    for (int16_t s : samples) PutU16(b, static_cast<uint16_t>(s));
    return b;
}

// Builds a RIFF WAVE file chunk by chunk, including malformed ones.
class TRiffBuilder {
public:
    // A chunk with its true length (or `declared` instead), its body and, for odd lengths, a pad.
    TRiffBuilder& Chunk(const std::string& id, const TBytes& body, std::optional<uint32_t> declared = {},
                        bool pad = true) {
        PutText(Body, id.substr(0, 4));
        PutU32(Body, declared ? *declared : static_cast<uint32_t>(body.size()));
        Body.insert(Body.end(), body.begin(), body.end());
        // Chunks stay on even offsets: a 3-byte body is followed by one zero, yet its declared
        // length stays 3.
        if (pad && (body.size() & 1)) Body.push_back(0);
        return *this;
    }
    TRiffBuilder& Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
        TBytes b;
        // Block align is channels times whole bytes per sample, rounded up. For example, 2
        // channels at 12 bits give 2 * 2 = 4, and at 44100 that makes a byte rate of 176400.
        const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
        PutU16(b, tag);
        PutU16(b, channels);
        PutU32(b, rate);
        PutU32(b, rate * align);
        PutU16(b, align);
        PutU16(b, bits);
        return Chunk("fmt ", b);
    }
    TRiffBuilder& Data(const TBytes& body) { return Chunk("data", body); }
    TRiffBuilder& Data16(const std::vector<int16_t>& samples) { return Data(Pcm16(samples)); }
    // A sampler chunk with one loop record (or `loops` records announced).
    TRiffBuilder& Smpl(int32_t loopStart, int32_t loopEnd, uint32_t loopType, uint32_t pitchFraction,
                       uint32_t loops = 1) {
        TBytes b;
        // Writes nine header words, the eighth being the announced loop count, then exactly one
        // six-word loop record whatever `loops` says.
        for (uint32_t v : {0u, 0u, 22675u, 60u, pitchFraction, 0u, 0u, loops, 0u}) PutU32(b, v);
        for (uint32_t v : {0u, loopType, static_cast<uint32_t>(loopStart), static_cast<uint32_t>(loopEnd), 0u, 0u})
            PutU32(b, v);
        return Chunk("smpl", b);
    }
    TRiffBuilder& Raw(const TBytes& bytes) {
        Body.insert(Body.end(), bytes.begin(), bytes.end());
        return *this;
    }

    // "RIFF", the length (true unless given), "WAVE" and the chunks.
    TBytes Build(std::optional<uint32_t> riffLength = {}) const {
        TBytes b;
        PutText(b, "RIFF");
        // The default length covers the "WAVE" tag plus every chunk, because RIFF counts
        // everything after the length field.
        PutU32(b, riffLength ? *riffLength : static_cast<uint32_t>(Body.size() + 4));
        PutText(b, "WAVE");
        b.insert(b.end(), Body.begin(), Body.end());
        return b;
    }

    TBytes Body;
};

inline void WriteFile(const std::string& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
inline TBytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace pulsaro::test
