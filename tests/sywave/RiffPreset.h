/*
 * Builds a one-bar, sixteen-step riff with every oscillator, envelope, filter and effect setting
 * changed from the plain defaults. It also enables sequencing, slides and accents, normalising and
 * fading. The result is returned as a PresetBuilder, so callers can change further words before
 * rendering.
 */
#pragma once
// A one-bar riff preset with every block of the engine in use, for the benchmark and the
// every-block render test.
#include "PresetBuilder.h"

namespace sywave::test {

inline PresetBuilder EveryBlockRiff() {
    PresetBuilder b;
    // Base note 36 is the reference from which the sequencer's step notes are transposed.
    b.Word(rec::BaseNote, 36).Word(rec::FilterMode, FilterModeSmooth).Word(rec::OutputSlew, 20);
    b.Word(rec::OutputGain, 100).Word(rec::FreeRunning, 0).Word(rec::Options, OptionNormalise | OptionFade);
    // Oscillator 1: detuned saw with the pitch envelope and LFO; 2: pulse, FM-modulated by 3.
    b.Osc(0, osc::Waveform, 1).Osc(0, osc::Detune, 1).Osc(0, osc::LfoAmount, 2).Osc(0, osc::EnvAmount, 1)
        .Osc(0, osc::Glide, 4);
    b.Osc(1, osc::Off, 0).Osc(1, osc::Waveform, 0).Osc(1, osc::Shape, 30).Osc(1, osc::Level, 180)
        .Osc(1, osc::FmAmount, 3).Osc(1, osc::AddOctave, 1);
    b.Osc(2, osc::Off, 0).Osc(2, osc::Waveform, 2).Osc(2, osc::Shape, 70).Osc(2, osc::AddThird, 1);
    b.Osc(3, osc::Waveform, 2).Osc(3, osc::PitchOffset, 500);
    // Besides seq::Follow, this also sets the two words that follow it at 2-byte spacing.
    b.Seq(seq::Follow, 1).Seq(seq::Follow + 2, 1).Seq(seq::Follow + 4, 1);
    b.Envelope(0, {{0, 255}, {60, 200}, {80, 120}, {40, 0}});
    b.Envelope(1, {{0, 255}, {30, 0}});
    // The three envelopes have separate shapes, so the filter sweep lasts longer than the
    // amplitude envelope.
    b.Envelope(2, {{0, 255}, {150, 40}, {200, 0}});
    b.Filter(flt::Cutoff, 70).Filter(flt::EnvAmount, 120).Filter(flt::LfoAmount, 30).Filter(flt::Resonance, 150)
        .Filter(flt::BandPass, 60).Filter(flt::Drive, 40).Filter(flt::TwoStages, 1).Filter(flt::Slew, 10);
    b.Fx(fx::Bypass, 0).Fx(fx::Mix, 35).Fx(fx::DelayMs, 375).Fx(fx::Feedback, 45).Fx(fx::ChorusDepth, 30)
        .Fx(fx::ModPeriodMs, 900).Fx(fx::SweepDepth, 40).Fx(fx::Spread, 70).Fx(fx::FilterAmount, 40)
        .Fx(fx::FilterResonance, 60).Fx(fx::FilterCutoff, 30).Fx(fx::PanMode1, 1);
    b.Seq(seq::AccentAmp, 16).Seq(seq::AccentFilter, 60).Seq(seq::AmpEnvPerStep, 1).Seq(seq::FilterEnvPerStep, 1);
    // Rests are -1 and are left as the builder set them, without calling Step.
    const int notes[16] = {24, -1, 36, 24, -1, 31, 34, -1, 24, 36, -1, 29, 24, -1, 38, 36};
    for (int s = 0; s < 16; ++s)
        if (notes[s] >= 0) b.Step(s, notes[s], s == 5 ? 2 : 0, s % 4 == 0);
    return b;
}

} // namespace sywave::test
