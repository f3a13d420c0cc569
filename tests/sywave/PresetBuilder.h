#pragma once
// Writes Synthora preset files (format version 2) for tests and for the demo presets. Starts from
// a plain, predictable patch: oscillator 1 a saw at full level, the others off, an amplitude
// envelope that opens at once, holds 500 ms and falls in 100 ms, voice filter off, the effects
// stage bypassed at unity gain, no sequence, one loop and no tail.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sywave/PresetRecord.h"

namespace sywave::test {

class PresetBuilder {
public:
    PresetBuilder() {
        R.SetDefaults();
        R.SetWord(rec::FilterMode, FilterModeOff);
        R.SetWord(rec::OutputGain, 100);
        R.SetWord(rec::Effects + fx::Bypass, 1);
        R.SetWord(rec::Sequencer + seq::Off, 1);
        for (int i = 0; i < seq::Steps; ++i) R.SetWord(rec::Sequencer + seq::Notes + 2 * i, -1);
        R.SetWord(rec::Loops, 1);
        R.SetWord(rec::BaseNote, 57);   // A4, 440 Hz
        Envelope(0, {{0, 255}, {500, 255}, {100, 0}});
    }

    PresetBuilder& Word(size_t at, int32_t v) { R.SetWord(at, v); return *this; }
    PresetBuilder& Osc(int i, size_t off, int32_t v) { return Word(PresetRecord::OscBlock(i) + off, v); }
    PresetBuilder& Filter(size_t off, int32_t v) { return Word(rec::Filter + off, v); }
    PresetBuilder& Fx(size_t off, int32_t v) { return Word(rec::Effects + off, v); }
    PresetBuilder& Seq(size_t off, int32_t v) { return Word(rec::Sequencer + off, v); }

    // Envelope `e` (0 amplitude, 1 pitch, 2 filter) from (ms, level) points; the rest are zero.
    // Pitch and filter envelopes are switched on.
    PresetBuilder& Envelope(int e, const std::vector<std::pair<int, int>>& points) {
        const size_t block = PresetRecord::EnvBlock(e);
        for (int k = 0; k < EnvelopePoints; ++k) {
            const bool set = k < static_cast<int>(points.size());
            R.SetWord(block + env::Times + 2 * k, set ? points[k].first : 0);
            R.SetWord(block + env::Levels + 2 * k, set ? points[k].second : 0);
        }
        R.SetWord(block + env::Off, 0);
        return *this;
    }

    // Switches the sequencer on and sets a note step (tie 2 slides to the next note).
    PresetBuilder& Step(int step, int note, int tie = 0, bool accent = false) {
        R.SetWord(rec::Sequencer + seq::Off, 0);
        R.SetWord(rec::Sequencer + seq::Notes + 2 * step, note);
        R.SetWord(rec::Sequencer + seq::Ties + 2 * step, tie);
        R.SetWord(rec::Sequencer + seq::Accents + 2 * step, accent ? 1 : 0);
        return *this;
    }

    PresetBuilder& Description(const std::string& text) {
        std::memset(&R.Bytes[rec::Description], 0, 512);
        std::memcpy(&R.Bytes[rec::Description], text.data(), std::min<size_t>(text.size(), 511));
        return *this;
    }

    // The file image, in the order the format stores the record's fields.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b(Signature, Signature + 5);
        put16(b, Major);
        put16(b, Revision);
        copy(b, rec::Oscillators, 4 * OscillatorBlockSize);
        copy(b, rec::Envelopes, 3 * EnvelopeBlockSize);
        copy(b, rec::Filter, 90);
        copy(b, rec::Effects, 94);
        copy(b, rec::Sequencer, 1040);
        for (size_t at : {rec::BaseNote, rec::FilterMode, rec::Stored1A5C, rec::HalfSpeed, rec::OutputSlew,
                          rec::OutputGain, rec::Tempo, rec::FreeRunning, rec::Loops, rec::TailMs, rec::Options})
            copy(b, at, 2);
        copy(b, rec::Editor1, 8);
        copy(b, rec::Editor2, 8);
        copy(b, rec::Editor3, 2);
        copy(b, rec::Editor4, 8);
        copy(b, rec::Editor5, 28);
        if (Revision >= 1) copy(b, rec::Description, 512);
        return b;
    }

    void Write(const std::string& path) const {
        const std::vector<uint8_t> b = Bytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }

    PresetRecord R;
    uint16_t Major = 2;
    uint16_t Revision = 15;
    const char* Signature = "SYNTH";

private:
    static void put16(std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    void copy(std::vector<uint8_t>& b, size_t at, size_t n) const {
        b.insert(b.end(), R.Bytes.begin() + at, R.Bytes.begin() + at + n);
    }
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

} // namespace sywave::test
