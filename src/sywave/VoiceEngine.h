#pragma once
// The monophonic voice: three oscillators, an LFO, the amplitude, pitch and filter envelopes, the
// voice filter and the 128-step sequencer. One process-wide instance; one render at a time.
#include <array>
#include <cstdint>
#include <vector>

#include "sywave/Envelope.h"
#include "sywave/Oscillator.h"
#include "sywave/PresetRecord.h"
#include "sywave/Random15.h"
#include "sywave/VoiceFilter.h"

namespace sywave {

class VoiceEngine {
public:
    // Builds every part of the voice from the record (read here only) and resets it so that its
    // first action is a restart. Writes the sequence's bar count into the record's derived field.
    void Prepare(PresetRecord& r, double samplesPerMs);
    // Number of restarts the render allows and whether the last one is the release pass, in
    // which the sequencer no longer triggers.
    void SetRestarts(uint32_t restarts, bool releaseLoop) {
        m_restarts = restarts;
        m_releaseLoop = releaseLoop;
    }

    // Produces n voice samples (zeros once the last cycle has ended).
    void Render(int16_t* out, int n);

    int32_t Bars() const { return m_bars; }
    bool SequencerOn() const { return m_sequencerOn; }
    uint64_t CycleLength() const { return m_cycle; }       // output frames
    double Accent() const { return m_accentAmp; }          // amplitude factor of the current step

private:
    struct Step {
        uint64_t Start;          // output frames from the cycle start
        int32_t Pitch;           // cents
        bool Trigger;
        int32_t AccentFilter;
        double AccentAmp;
    };
    struct TrackSegment {
        double Start, End;       // voice samples from the cycle start
        double From, To;         // cents
    };

    void BuildSequence(const PresetRecord& r, double samplesPerMs);
    void Restart();
    void TriggerStep(const Step& s);
    int32_t TrackValue();
    int16_t NextSample();

    Random15 m_random;
    std::array<Oscillator, 3> m_osc;
    std::array<bool, 3> m_present{};
    std::array<bool, 3> m_modulator{};    // feeds the oscillator before it and is not heard
    std::array<bool, 3> m_fm{};           // modulated by the oscillator after it
    Lfo m_lfo;
    Envelope m_amp, m_pitchEnv, m_filterEnv;
    bool m_hasPitchEnv = false, m_hasFilterEnv = false;
    bool m_ampPerStep = false, m_filterPerStep = false;
    bool m_phaseReset = false;
    VoiceFilter m_filter;
    bool m_smooth = false;
    int32_t m_smoothPrevious = 0;

    std::vector<Step> m_steps;
    std::vector<TrackSegment> m_track;
    size_t m_nextStep = 0;
    size_t m_trackSegment = 0;
    uint64_t m_trackTime = 0;
    bool m_sequencerOn = false;   // the preset's sequencer is on for this render
    bool m_stepping = false;      // ... and has notes to step through
    int32_t m_bars = 1;

    bool m_halfSpeed = false;
    uint64_t m_cycle = 16;
    uint64_t m_position = 0;
    uint32_t m_restarts = 0;
    bool m_releaseLoop = false;
    bool m_released = false;
    bool m_silent = false;
    bool m_pendingRepeat = false;
    int16_t m_repeat = 0;

    double m_accentAmp = 1.0;
    int32_t m_accentFilter = 0;
};

} // namespace sywave
