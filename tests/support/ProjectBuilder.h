/*
 * Assembles a project file in memory. Each record call appends an identifier byte and its payload
 * to Records, in call order, since calls chain. Bytes wraps the stream in a fixed header that
 * carries Channels and PPQ, and WriteTo writes the result to disk.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace pulsaro::test {

// Builds project files byte by byte: a header and a record stream, for fixtures that a current
// writer would never produce (old versions, odd lengths, corrupt data).
struct TProjectBuilder {
    uint16_t PPQ = 96;
    uint16_t Channels = 4;
    std::vector<uint8_t> Records;

    TProjectBuilder& Byte(uint8_t id, uint8_t v) { return Put(id).Raw({v}); }
    // Multi-byte values go low byte first, so a Dword of 0x01020304 appends 04 03 02 01.
    TProjectBuilder& Word(uint8_t id, uint16_t v) { return Put(id).Raw({uint8_t(v), uint8_t(v >> 8)}); }
    TProjectBuilder& Dword(uint8_t id, uint32_t v) {
        return Put(id).Raw({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
    // The length goes before the bytes in 7-bit groups, low group first, with the top bit set on
    // every group except the last. For example, 300 bytes give 0xAC 0x02. An empty payload still
    // gives one 0x00 byte.
    TProjectBuilder& Data(uint8_t id, const std::vector<uint8_t>& bytes) {
        Put(id);
        size_t n = bytes.size();
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            Records.push_back(b | (n ? 0x80 : 0));
        } while (n);
        return Raw(bytes);
    }
    TProjectBuilder& Text(uint8_t id, const std::string& s) {
        std::vector<uint8_t> bytes(s.begin(), s.end());
        // The terminating zero counts in the stored length, so "ab" is stored as three bytes.
        bytes.push_back(0);
        return Data(id, bytes);
    }
    TProjectBuilder& Ints(uint8_t id, const std::vector<int32_t>& values) {
        std::vector<uint8_t> bytes;
        for (int32_t v : values)
            for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        return Data(id, bytes);
    }
    TProjectBuilder& Version(const std::string& v) { return Text(199, v); }
    // A step record: row's identifier, value * 256 + step.
    TProjectBuilder& Step(uint8_t id, int step, int value) { return Word(id, uint16_t(value << 8 | step)); }
    TProjectBuilder& Raw(const std::vector<uint8_t>& bytes) {
        Records.insert(Records.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<uint8_t> Bytes() const {
        // The 6 after the first tag is the four-byte length of the six header bytes that follow.
        // The record chunk's length is Records.size() at the moment Bytes is called.
        std::vector<uint8_t> f = {'Q', 'X', 'h', 'd', 6, 0, 0, 0, 0, 0, uint8_t(Channels), uint8_t(Channels >> 8),
                                  uint8_t(PPQ), uint8_t(PPQ >> 8), 'Q', 'X', 'd', 't'};
        const uint32_t n = static_cast<uint32_t>(Records.size());
        for (int k = 0; k < 4; ++k) f.push_back(uint8_t(n >> (8 * k)));
        f.insert(f.end(), Records.begin(), Records.end());
        return f;
    }
    void WriteTo(const std::string& path) const {
        const auto b = Bytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }

private:
    TProjectBuilder& Put(uint8_t id) {
        Records.push_back(id);
        return *this;
    }
};

} // namespace pulsaro::test
