// Writes the demo Synthora presets shipped in data/Samples/Synthora, and optionally renders each
// to raw 16-bit stereo PCM for listening and level checks:
//   sywave_demo_presets <preset folder> [<render folder>]
#include <cstdio>
#include <fstream>
#include <string>

#include "PresetBuilder.h"
#include "sywave/SywavePublic.h"

using namespace sywave;
using namespace sywave::test;

namespace {

// A one-bar bass line at tempo 125 using the first two oscillators, the filter envelope and a
// delay. Each call writes one field of the preset, and a later write to the same field wins.
PresetBuilder BassRiff() {
    PresetBuilder b;
    b.Description("Acid bass riff, one bar");
    b.Word(rec::BaseNote, 24).Word(rec::Tempo, 125).Word(rec::Options, OptionNormalise | OptionFade).Word(rec::TailMs, 300);
    b.Word(rec::FilterMode, FilterModeOn);
    b.Osc(0, osc::Waveform, 1).Osc(0, osc::Level, 255);
    b.Osc(1, osc::Off, 0).Osc(1, osc::Waveform, 0).Osc(1, osc::Shape, 50).Osc(1, osc::Level, 150).Osc(1, osc::PitchOffset, -1200);
    b.Seq(seq::Follow, 1).Seq(seq::Follow + 2, 1).Seq(seq::AmpEnvPerStep, 1).Seq(seq::FilterEnvPerStep, 1);
    b.Seq(seq::AccentAmp, 20).Seq(seq::AccentFilter, 80);
    b.Envelope(0, {{0, 255}, {90, 210}, {30, 0}});
    b.Envelope(2, {{0, 255}, {180, 30}, {100, 0}});
    b.Filter(flt::Cutoff, 30).Filter(flt::EnvAmount, 110).Filter(flt::Resonance, 170).Filter(flt::Drive, 30);
    b.Fx(fx::Bypass, 0).Fx(fx::Mix, 20).Fx(fx::DelayMs, 375).Fx(fx::Feedback, 25).Fx(fx::Spread, 20)
        .Fx(fx::FilterAmount, 0);
    // Steps holding -1 get no note, so twelve of the sixteen steps sound. Only step 5 passes 2 as
    // the third argument, and the last argument is true on steps 0, 4, 8 and 12.
    const int notes[16] = {24, 24, 36, -1, 24, 27, -1, 24, 31, -1, 24, 34, 36, -1, 24, 22};
    const int ties[16] = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int s = 0; s < 16; ++s)
        if (notes[s] >= 0) b.Step(s, notes[s], ties[s], s % 4 == 0);
    return b;
}

// A sustained pad with no sequencer steps and the longest tail of the four presets, 1200 ms.
PresetBuilder Pad() {
    PresetBuilder b;
    b.Description("Slow string pad");
    b.Word(rec::BaseNote, 48).Word(rec::Options, OptionNormalise | OptionFade).Word(rec::TailMs, 1200);
    b.Word(rec::FilterMode, FilterModeOn);
    b.Osc(0, osc::Waveform, 1).Osc(0, osc::Detune, 1).Osc(0, osc::Level, 220);
    b.Osc(1, osc::Off, 0).Osc(1, osc::Waveform, 1).Osc(1, osc::Shape, 20).Osc(1, osc::PitchOffset, 9).Osc(1, osc::Level, 200);
    b.Osc(2, osc::Off, 0).Osc(2, osc::Waveform, 2).Osc(2, osc::Shape, 99).Osc(2, osc::PitchOffset, -1200).Osc(2, osc::Level, 160);
    b.Osc(3, osc::Waveform, 2).Osc(3, osc::PitchOffset, 3000);
    b.Osc(0, osc::LfoAmount, 1);
    b.Envelope(0, {{700, 255}, {1800, 230}, {1400, 0}});
    b.Envelope(2, {{1500, 200}, {2000, 120}, {1400, 60}});
    b.Filter(flt::Cutoff, 80).Filter(flt::EnvAmount, 60).Filter(flt::Resonance, 40);
    b.Fx(fx::Bypass, 0).Fx(fx::Mix, 40).Fx(fx::DelayMs, 30).Fx(fx::ChorusDepth, 45).Fx(fx::ModPeriodMs, 2400)
        .Fx(fx::Spread, 50).Fx(fx::FilterAmount, 0).Fx(fx::Feedback, 20);
    return b;
}

// A two-bar lead, the only preset here that adds OptionAddDelay and uses FilterModeSmooth.
PresetBuilder Lead() {
    PresetBuilder b;
    b.Description("Echoing lead line, two bars");
    b.Word(rec::BaseNote, 60).Word(rec::Options, OptionNormalise | OptionFade | OptionAddDelay).Word(rec::TailMs, 600);
    b.Word(rec::FilterMode, FilterModeSmooth);
    b.Osc(0, osc::Waveform, 0).Osc(0, osc::Shape, 35).Osc(0, osc::Level, 230).Osc(0, osc::Glide, 60).Osc(0, osc::LfoAmount, 1);
    b.Osc(1, osc::Off, 0).Osc(1, osc::Waveform, 1).Osc(1, osc::Detune, 1).Osc(1, osc::Level, 200).Osc(1, osc::Glide, 60)
        .Osc(1, osc::LfoAmount, 1);
    b.Osc(3, osc::Waveform, 2).Osc(3, osc::PitchOffset, 90);
    b.Seq(seq::Follow, 1).Seq(seq::Follow + 2, 1).Seq(seq::AmpEnvPerStep, 1);
    b.Envelope(0, {{5, 255}, {200, 200}, {60, 0}});
    b.Filter(flt::Cutoff, 140).Filter(flt::EnvAmount, 0).Filter(flt::Resonance, 60);
    b.Fx(fx::Bypass, 0).Fx(fx::Mix, 30).Fx(fx::DelayMs, 375).Fx(fx::Feedback, 40).Fx(fx::Spread, 80)
        .Fx(fx::PanMode2, 1).Fx(fx::FilterAmount, 0);
    // The 32 entries fill two bars of sixteen steps, and the last five are rests. Step 6 alone
    // passes 2 as the third argument.
    const int notes[32] = {60, -1, 63, -1, 67, -1, 70, 67, -1, -1, 65, -1, 63, -1, 62, -1,
                           60, -1, 63, -1, 67, -1, 72, -1, 70, -1, 67, -1, -1, -1, -1, -1};
    for (int s = 0; s < 32; ++s)
        if (notes[s] >= 0) b.Step(s, notes[s], s == 6 ? 2 : 0);
    return b;
}

// A single hit with no sequencer steps and a 100 ms tail, and the only one of the four with its
// effects bypassed.
PresetBuilder Hit() {
    PresetBuilder b;
    b.Description("Percussive tom hit");
    b.Word(rec::BaseNote, 31).Word(rec::Options, OptionNormalise | OptionFade).Word(rec::TailMs, 100);
    b.Word(rec::FilterMode, FilterModeOn);
    b.Osc(0, osc::Waveform, 2).Osc(0, osc::Shape, 99).Osc(0, osc::Level, 255).Osc(0, osc::EnvAmount, 40);
    b.Osc(1, osc::Off, 0).Osc(1, osc::Waveform, 3).Osc(1, osc::Level, 90).Osc(1, osc::PitchOffset, 6000);
    b.Envelope(0, {{0, 255}, {40, 150}, {260, 0}});
    b.Envelope(1, {{0, 255}, {35, 0}});
    b.Envelope(2, {{0, 255}, {60, 0}});
    b.Filter(flt::Cutoff, 60).Filter(flt::EnvAmount, 180).Filter(flt::Resonance, 30).Filter(flt::Drive, 60);
    b.Fx(fx::Bypass, 1);
    return b;
}

// Loads the written file back through the public API and renders it. Each stage runs only if the
// one before it succeeded, and the handle is deleted on every path.
bool Render(const std::string& preset, const std::string& pcm) {
    SynthoraHandle h = createPreset();
    bool ok = loadPreset(h, preset.c_str()) != 0;
    TSynthoraPresetInfo info{};
    info.Size = 40;
    info.Note = info.Tempo = -1;
    info.Bars = 1;
    ok = ok && genPreset(h, &info) == 1;
    if (ok) {
        // Writes 2 * SampleCount bytes of 16-bit values. The printed frame count is half of
        // SampleCount, two values per stereo frame.
        std::ofstream(pcm, std::ios::binary).write(reinterpret_cast<const char*>(info.Data), 2 * info.SampleCount);
        std::printf("%s: %d frames, bars %d\n", preset.c_str(), info.SampleCount / 2, info.Bars);
    }
    deletePreset(h);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Exits with 2 for missing arguments, 1 when a preset fails to render, and 0 otherwise.
    if (argc < 2) {
        std::fprintf(stderr, "usage: sywave_demo_presets <preset folder> [<render folder>]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, PresetBuilder> presets[] = {
        {"BassRiff", BassRiff()}, {"Pad", Pad()}, {"Lead", Lead()}, {"TomHit", Hit()}};
    for (const auto& [name, preset] : presets) {
        // Each preset is written before its render is tried. A failed render ends the program at
        // once, so the presets after it are neither written nor rendered.
        const std::string path = folder + "/" + name + ".SYN";
        preset.Write(path);
        // Rendering happens only when a render folder is given as the second argument.
        if (argc > 2 && !Render(path, std::string(argv[2]) + "/" + name + ".pcm")) {
            std::fprintf(stderr, "%s did not render\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
