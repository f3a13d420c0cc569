/*
 * Runs the monophonic voice: Prepare reads a preset record into oscillators, envelopes, LFO,
 * filter, a list of steps and a pitch track, and Render then pulls samples one at a time through
 * NextSample. Render counts output frames in m_position against the cycle length. Each time the
 * position passes the cycle end, Render spends one allowed restart, and once none are left it
 * outputs zeros. While the sequencer steps, due steps retrigger envelopes and follower
 * oscillators, and the pitch track sets their pitch every sample.
 */
#include "sywave/VoiceEngine.h"

#include <algorithm>
#include <cmath>

namespace sywave {

namespace {
constexpr double StepMs = 125.0;     // a sixteenth note at 120 BPM
constexpr double BarMs = 2000.0;
constexpr int32_t FullAmplitude = 45056;
constexpr int32_t ModulatorAmplitude = 65535;
constexpr int32_t DetuneCents = 4;   // oscillator 2 sits 4 cents low, oscillator 3 4 cents high
constexpr uint32_t RandomSeed = 0x5EED1234u;

// Note 0 maps to 2400 cents, C0 in the pitch tables; note 57 maps to 8100.
int32_t NotePitch(int32_t note) { return 100 * note + 2400; }
} // namespace

void VoiceEngine::Prepare(PresetRecord& r, double samplesPerMs) {
    // Seeding first makes the oscillator and LFO setups below draw the same random sequence on
    // every Prepare.
    m_random.Seed(RandomSeed);
    m_phaseReset = r.Word(rec::FreeRunning) == 0;
    m_halfSpeed = r.Word(rec::HalfSpeed) != 0;
    m_sequencerOn = r.Word(rec::SequencerOn) != 0;

    m_amp.Setup(r, 0, samplesPerMs);
    m_hasPitchEnv = r.EnvWord(1, env::Off) == 0;
    m_hasFilterEnv = r.EnvWord(2, env::Off) == 0;
    m_pitchEnv.Setup(r, 1, samplesPerMs);
    m_filterEnv.Setup(r, 2, samplesPerMs);
    m_ampPerStep = r.SeqWord(seq::AmpEnvPerStep) != 0;
    m_filterPerStep = r.SeqWord(seq::FilterEnvPerStep) != 0;
    m_lfo.Setup(r, samplesPerMs, &m_random);

    // Must run before the oscillator loop, which reads m_stepping to decide which oscillators
    // follow the sequence.
    BuildSequence(r, samplesPerMs);

    const int32_t baseNote = r.Word(rec::BaseNote);
    for (int i = 0; i < 3; ++i) {
        m_present[i] = m_osc[i].Setup(r, i, &m_random);
        Oscillator& o = m_osc[i];
        o.Follows = m_stepping && r.SeqWord(seq::Follow + 2 * i) != 0;
        // Followers carry only their offset, since NextSample adds the absolute track pitch to
        // BasePitch.
        const int32_t base = o.Follows ? 0 : NotePitch(baseNote);
        o.OwnPitch = static_cast<uint16_t>(base + r.OscWord(i, osc::PitchOffset));
        o.BasePitch = static_cast<uint16_t>(o.OwnPitch + (i == 1 ? -DetuneCents : i == 2 ? DetuneCents : 0));
        o.Pitch = o.BasePitch;
    }
    // An oscillator with an FM amount is modulated by the next one, which is then not heard; an
    // absent oscillator modulates nothing.
    m_fm = {};
    m_modulator = {};
    // Pairs are 0-1 and 1-2, so oscillator 1 can be both modulated and a modulator.
    for (int i = 0; i < 2; ++i)
        if (m_present[i] && m_present[i + 1] && m_osc[i].FmAmount != 0) {
            m_fm[i] = true;
            m_modulator[i + 1] = true;
        }
    // Only audible oscillators share FullAmplitude in proportion to level: levels 255 and 85 give
    // 33792 and 11264.
    int32_t levelSum = 0;
    for (int i = 0; i < 3; ++i)
        if (m_present[i] && !m_modulator[i]) levelSum += std::clamp<int32_t>(r.OscWord(i, osc::Level), 0, 255);
    for (int i = 0; i < 3; ++i) {
        if (!m_present[i]) continue;
        if (m_modulator[i]) {
            m_osc[i].Amplitude = ModulatorAmplitude;
        } else {
            const int32_t level = std::clamp<int32_t>(r.OscWord(i, osc::Level), 0, 255);
            m_osc[i].Amplitude = levelSum == 0 ? 0 : static_cast<int32_t>(static_cast<double>(level) / levelSum * FullAmplitude);
        }
    }

    m_filter.Setup(r);
    m_smooth = r.Word(rec::FilterMode) == FilterModeSmooth;
    m_smoothPrevious = 0;

    // Measured in output frames: 2 bars at 44.1 samples per ms give 176400. Half speed doubles it
    // because Render advances the position by 2 per voice sample.
    m_cycle = m_sequencerOn ? static_cast<uint64_t>(m_bars) * static_cast<uint64_t>(BarMs * samplesPerMs) : m_amp.Length();
    if (m_halfSpeed) m_cycle *= 2;
    r.SetLong(rec::Bars, m_bars);

    // The voice starts at the end of a cycle, so its first action is a restart.
    m_position = m_cycle;
    m_restarts = 0;
    m_releaseLoop = false;
    m_released = false;
    m_silent = false;
    m_pendingRepeat = false;
    m_accentAmp = 1.0;
    m_accentFilter = 0;
}

void VoiceEngine::BuildSequence(const PresetRecord& r, double samplesPerMs) {
    m_steps.clear();
    m_track.clear();
    m_bars = 1;
    m_stepping = false;
    if (!m_sequencerOn) return;

    std::vector<int> notes;
    for (int i = 0; i < seq::Steps; ++i)
        if (r.SeqWord(seq::Notes + 2 * i) >= 0) notes.push_back(i);
    if (notes.empty()) return;   // one bar, restarting like a voice without sequencer
    m_stepping = true;
    // Bars cover the last note's step: a last note at step 37 gives 3 bars.
    m_bars = notes.back() / 16 + 1;

    const int32_t accentFilter = r.SeqWord(seq::AccentFilter) / 2;
    const double accentAmp = 1.0 + r.SeqWord(seq::AccentAmp) / 64.0;
    auto pitchOf = [&](int step) { return NotePitch(r.SeqWord(seq::Notes + 2 * step)); };
    auto tieOf = [&](int step) { return r.SeqWord(seq::Ties + 2 * step); };
    const uint64_t speed = m_halfSpeed ? 2 : 1;

    // A sequence whose first note is not on step 0 gets a leading segment that holds the last
    // note's pitch until the first note.
    if (notes.front() > 0)
        m_track.push_back({0.0, notes.front() * StepMs * samplesPerMs, double(pitchOf(notes.back())),
                           double(pitchOf(notes.back()))});
    for (size_t j = 0; j < notes.size(); ++j) {
        const int step = notes[j];
        const bool accent = r.SeqWord(seq::Accents + 2 * step) != 0;
        const double startMs = step * StepMs;
        // Start is scaled to output frames by speed; a note triggers unless the previous note's
        // tie word is nonzero.
        m_steps.push_back({static_cast<uint64_t>(startMs * samplesPerMs) * speed, pitchOf(step),
                           j == 0 || tieOf(notes[j - 1]) == 0, accent ? accentFilter : 0, accent ? accentAmp : 1.0});
        const bool last = j + 1 == notes.size();
        // The last note's segment runs to the end of its bar; tie word 2 on a step makes its
        // segment glide to the next note's pitch.
        const double endMs = last ? (step / 16 + 1) * BarMs : notes[j + 1] * StepMs;
        const double from = pitchOf(step);
        const double to = !last && tieOf(step) == 2 ? pitchOf(notes[j + 1]) : from;
        m_track.push_back({startMs * samplesPerMs, endMs * samplesPerMs, from, to});
    }
}

void VoiceEngine::Restart() {
    m_position = 0;
    // In sequencer mode the pitch envelope, pitches and phases are left to TriggerStep when a step
    // fires; only the per-cycle envelopes restart here.
    if (m_stepping) {
        m_trackSegment = 0;
        m_trackTime = 0;
        m_nextStep = 0;
        if (!m_ampPerStep) m_amp.Restart();
        if (m_hasFilterEnv && !m_filterPerStep) m_filterEnv.Restart();
        return;
    }
    m_amp.Restart();
    if (m_hasPitchEnv) m_pitchEnv.Restart();
    if (m_hasFilterEnv) m_filterEnv.Restart();
    for (int i = 0; i < 3; ++i) {
        Oscillator& o = m_osc[i];
        o.BasePitch = static_cast<uint16_t>(o.OwnPitch + (i == 1 ? -DetuneCents : i == 2 ? DetuneCents : 0));
        o.Pitch = o.BasePitch;
        if (m_phaseReset) o.ResetPhase();
    }
}

void VoiceEngine::TriggerStep(const Step& s) {
    // Tied steps, and steps after release, only update the accent; oscillators that do not follow
    // keep their phase and pitch.
    if (s.Trigger && !m_released) {
        if (m_ampPerStep) m_amp.Restart();
        if (m_hasPitchEnv) m_pitchEnv.Restart();
        if (m_hasFilterEnv && m_filterPerStep) m_filterEnv.Restart();
        for (int i = 0; i < 3; ++i) {
            Oscillator& o = m_osc[i];
            if (!o.Follows) continue;
            if (m_phaseReset) o.ResetPhase();
            o.BasePitch = static_cast<uint16_t>(o.OwnPitch + (i == 1 ? -DetuneCents : i == 2 ? DetuneCents : 0));
        }
    }
    m_accentAmp = s.AccentAmp;
    m_accentFilter = s.AccentFilter;
}

int32_t VoiceEngine::TrackValue() {
    const double t = static_cast<double>(m_trackTime++);
    while (m_trackSegment + 1 < m_track.size() && t >= m_track[m_trackSegment].End) ++m_trackSegment;
    const TrackSegment& s = m_track[m_trackSegment];
    if (t >= s.End || s.To == s.From || s.End <= s.Start) return static_cast<int32_t>(t >= s.End ? s.To : s.From);
    // Linear glide: a segment 0..5512.5 from 6000 to 6700 gives 6349 at t = 2756.
    return static_cast<int32_t>(s.From + (s.To - s.From) * (t - s.Start) / (s.End - s.Start));
}

int16_t VoiceEngine::NextSample() {
    if (m_stepping) {
        while (m_nextStep < m_steps.size() && m_position >= m_steps[m_nextStep].Start) TriggerStep(m_steps[m_nextStep++]);
        const int32_t track = TrackValue();
        for (Oscillator& o : m_osc)
            if (o.Follows) o.Pitch = static_cast<uint16_t>(o.BasePitch + track);
    }
    m_amp.Advance();
    if (m_hasPitchEnv) m_pitchEnv.Advance();
    if (m_hasFilterEnv) m_filterEnv.Advance();
    const uint16_t lfo = m_lfo.Read();
    // Without its own pitch envelope, the amplitude envelope drives the pitch modulation.
    const uint16_t pitchEnv = m_hasPitchEnv ? m_pitchEnv.Value() : m_amp.Value();

    int16_t mix = 0;
    for (int i = 0; i < 3; ++i) {
        if (!m_present[i]) continue;
        Oscillator& o = m_osc[i];
        // Each amount times 12 scales a 16-bit source, summed in 16.16: LfoAmount 10 with lfo
        // 32768 adds 60.
        uint32_t modulation = static_cast<uint32_t>(o.LfoAmount * 12) * lfo +
                              static_cast<uint32_t>(o.EnvAmount * 12) * pitchEnv;
        if (m_fm[i])
            modulation += static_cast<uint32_t>(o.FmAmount * 12) * static_cast<uint16_t>(m_osc[i + 1].Last + 32768);
        o.SetPitch(static_cast<uint16_t>(modulation >> 16));
        const int32_t v = o.Read();
        if (!m_modulator[i]) mix = static_cast<int16_t>(mix + v);
    }

    int32_t out = mix;
    if (m_filter.On()) {
        const uint16_t filterEnv = m_hasFilterEnv ? m_filterEnv.Value() : m_amp.Value();
        out = m_filter.Process(out, m_filter.Modulation(filterEnv, m_accentFilter, lfo));
        if (m_smooth) {
            // Averages with the previous smoothed output, each term halved by a shift first.
            out = (out >> 1) + (m_smoothPrevious >> 1);
            m_smoothPrevious = out;
        }
    }
    // The amplitude envelope scales the result, divided by 65536.
    return static_cast<int16_t>(static_cast<int32_t>(m_amp.Value()) * out / 65536);
}

void VoiceEngine::Render(int16_t* out, int n) {
    const uint64_t advance = m_halfSpeed ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        // Second copy of the previous voice sample in half-speed mode; the position does not move
        // for it.
        if (m_pendingRepeat) {
            out[i] = m_repeat;
            m_pendingRepeat = false;
            continue;
        }
        if (!m_silent && m_position >= m_cycle) {
            if (m_restarts == 0) {
                m_silent = true;
            } else {
                --m_restarts;
                // When a release loop spends its last restart, m_released stops TriggerStep from
                // retriggering during that final pass.
                if (m_releaseLoop && m_restarts == 0) m_released = true;
                Restart();
            }
        }
        if (m_silent) {
            out[i] = 0;
            continue;
        }
        const int16_t v = NextSample();
        out[i] = v;
        m_position += advance;
        if (m_halfSpeed) {
            m_repeat = v;
            m_pendingRepeat = true;
        }
    }
}

} // namespace sywave
