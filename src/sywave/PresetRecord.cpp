/*
 * Gives a fresh preset its defaults: all bytes are zeroed, then fixed values are written.
 * Oscillator 1 is on and oscillators 2 and 3 are off. The fourth oscillator block, the LFO, gets
 * its own period and waveform. The amplitude envelope is on and the other two are off. Filter,
 * effects and global words get fixed starting values. ParsePreset calls this first, so any field
 * that a file does not supply keeps these values.
 */
#include "sywave/PresetRecord.h"

#include <cstring>

namespace sywave {

void PresetRecord::SetDefaults() {
    Bytes.fill(0);
    for (int i = 0; i < 4; ++i) {
        // Block 3 is the LFO. Its PitchOffset, 12, is read as a period in ms, and its waveform is
        // 2.
        const bool lfo = i == 3;
        SetWord(OscBlock(i) + osc::Shape, 50);
        SetWord(OscBlock(i) + osc::PitchOffset, lfo ? 12 : 0);
        SetWord(OscBlock(i) + osc::Level, 255);
        SetWord(OscBlock(i) + osc::Off, (i == 1 || i == 2) ? 1 : 0);
        SetWord(OscBlock(i) + osc::Waveform, lfo ? 2 : 1);
        // Three bytes, so the terminating zero is copied as well.
        std::memcpy(&Bytes[OscBlock(i) + osc::Name], "NA", 3);
    }
    for (int i = 0; i < 3; ++i) {
        // Times + 2 is the second time of the envelope, set to 400 ms.
        SetWord(EnvBlock(i) + env::Times + 2, 400);
        SetWord(EnvBlock(i) + env::Levels, 255);
        SetWord(EnvBlock(i) + env::Off, i == 0 ? 0 : 1);
    }
    SetWord(rec::Filter + flt::Cutoff, 64);
    SetWord(rec::Filter + flt::EnvAmount, 64);
    SetWord(rec::Filter + flt::LowPass, 255);
    SetWord(rec::Filter + flt::Gain, 100);
    SetWord(rec::Effects + fx::Mix, 50);
    SetWord(rec::Effects + fx::DelayMs, 40);
    SetWord(rec::Effects + fx::Spread, 100);
    SetWord(rec::Effects + fx::FilterAmount, 100);
    SetWord(rec::Effects + fx::FilterResonance, 100);
    // Step notes: bytes 2-25 of the block hold 0xFF (the first twelve steps are rests).
    std::memset(&Bytes[rec::Sequencer + seq::Notes], 0xFF, 24);
    SetWord(rec::BaseNote, 12);
    SetWord(rec::Unread1A56, 3097);
    SetWord(rec::FilterMode, FilterModeOn);
    SetWord(rec::Stored1A5C, 1);
    SetWord(rec::Unread1A62, 1);
    SetWord(rec::OutputGain, 1638);
    SetWord(rec::Tempo, 120);
    SetWord(rec::SequencerOn, 1);
    // -1 is written as four 0xFF bytes.
    SetLong(rec::Derived1A72, -1);
}

} // namespace sywave
