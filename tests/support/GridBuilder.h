/*
 * Assembles a grid file in memory from the public fields and writes it to disk. Bytes lays out a
 * length-prefixed header, then a tagged count and list of positions, then a tagged count and list
 * of names. Set the fields, call Unnamed after Positions if names are not wanted, then call Write
 * or Bytes.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace pulsaro::test {

// Builds beat-slicer grid files: a 51-byte header (sample rate, tempo, bars), the positions and
// the names, each name written with its terminating zero.
struct TGridBuilder {
    int32_t SampleRate = 44100;
    double Tempo = 120;
    int32_t Bars = 1;
    std::vector<int32_t> Positions;
    std::vector<std::string> Names;

    static void Int32(std::vector<uint8_t>& out, int32_t v) {
        // Writes little-endian on any host by shifting the unsigned value one byte at a time.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    static void Text(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        Int32(out, 51);
        std::vector<uint8_t> header(51, 0);
        std::memcpy(header.data(), "TestGrid...", 11);
        // These fields are copied in host byte order, unlike the Int32 counts; offsets 23, 27 and
        // 39 place them inside the 51-byte header.
        std::memcpy(header.data() + 23, &SampleRate, 4);
        std::memcpy(header.data() + 27, &Tempo, 8);
        std::memcpy(header.data() + 39, &Bars, 4);
        out.insert(out.end(), header.begin(), header.end());
        Text(out, "Positions");
        Int32(out, static_cast<int32_t>(Positions.size()));
        for (const int32_t p : Positions) Int32(out, p);
        Text(out, "Names");
        Int32(out, static_cast<int32_t>(Names.size()));
        for (const std::string& n : Names) {
            // The length counts the terminating zero, so "ab" is written as 3, then a, b and 0.
            Int32(out, static_cast<int32_t>(n.size() + 1));
            Text(out, n);
            out.push_back(0);
        }
        return out;
    }

    // One empty name per slice.
    TGridBuilder& Unnamed() {
        // N positions bound N - 1 slices, so three positions give two names, and no positions give
        // none instead of wrapping around.
        Names.assign(Positions.empty() ? 0 : Positions.size() - 1, "");
        return *this;
    }

    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& path) const { Write(path, Bytes()); }
};

} // namespace pulsaro::test
