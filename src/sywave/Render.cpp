/*
 * Renders a version-2 preset. RenderPreset snapshots the record and applies the caller's note,
 * tempo and bars requests. It then prepares the single static Engine's effects and voice. Frames
 * are produced in blocks of RenderBlockFrames: voice samples go through the effects into an
 * interleaved stereo buffer while the extremes are tracked. Normalisation and fading are optional,
 * after which the buffer moves into the loader. RecordRestore writes the snapshot back on every
 * return, so overrides and transposition never persist between renders.
 */
#include "sywave/Render.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "sywave/EffectsStage.h"
#include "sywave/VoiceEngine.h"

namespace sywave {

namespace {

constexpr int32_t NormalisePeak = 32512;
constexpr int FadeOutFrames = 220;
constexpr int FadeInFrames = 24;
constexpr double ReleaseTailMs = 2000.0;

struct Engine {
    VoiceEngine Voice;
    EffectsStage Effects;
};

// Constructed on first use and shared by all renders; each render calls Prepare on both parts
// before using them.
Engine& TheEngine() {
    static Engine engine;
    return engine;
}

// Puts the preset back however the render ends.
class RecordRestore {
public:
    // Copies the whole 6774-byte record; the destructor copies it back.
    explicit RecordRestore(PresetRecord& r) : m_record(r), m_saved(r) {}
    ~RecordRestore() { m_record = m_saved; }
    const PresetRecord& Saved() const { return m_saved; }

private:
    PresetRecord& m_record;
    PresetRecord m_saved;
};

// Fits an int32 request into a 16-bit word, e.g. 40000 becomes 32767.
int16_t ClampWord(int32_t v) { return static_cast<int16_t>(std::clamp(v, 0, 32767)); }

void Normalise(std::vector<int16_t>& data, int32_t smallest, int32_t largest) {
    // g = min(32512 / -smallest, 32512 / largest); extremes of 0 set no limit. Applied as the
    // exact ratio 32512 / peak so that the peak lands on 32512.
    const int64_t peak = std::max<int64_t>(-static_cast<int64_t>(smallest), largest);
    // Only boosts: silence, or a peak already at or above 32512, is left as it is. Example:
    // extremes -16000 and 12000 give peak 16000, so -16000 becomes -32512.
    if (peak == 0 || peak >= NormalisePeak) return;
    for (int16_t& v : data) v = static_cast<int16_t>(static_cast<int64_t>(v) * NormalisePeak / peak);
}

void Fade(std::vector<int16_t>& data, uint64_t frames) {
    // Renders shorter than 220 frames are not faded at all.
    if (frames < FadeOutFrames) return;
    for (int i = 0; i < FadeOutFrames; ++i) {
        // The factor runs from 1 down to 1/220, so the last frame is scaled by 1/220 rather than
        // silenced.
        const double factor = static_cast<double>(FadeOutFrames - i) / FadeOutFrames;
        const size_t at = 2 * (frames - FadeOutFrames + i);
        data[at] = static_cast<int16_t>(std::trunc(data[at] * factor));
        data[at + 1] = static_cast<int16_t>(std::trunc(data[at + 1] * factor));
    }
    for (int i = 0; i < FadeInFrames; ++i) {
        // Frame 0 becomes silent and frame 23 is scaled by 23/24.
        const double factor = static_cast<double>(i) / FadeInFrames;
        data[2 * i] = static_cast<int16_t>(std::trunc(data[2 * i] * factor));
        data[2 * i + 1] = static_cast<int16_t>(std::trunc(data[2 * i + 1] * factor));
    }
}

} // namespace

int32_t TransposeStepNote(int32_t note, int32_t semitones) {
    int32_t n = note + semitones;
    // Example: -5 is raised by one octave to 7. 80 folds to 61 + 19 % 12 = 68.
    if (n < 0) n += ((-n + 11) / 12) * 12;
    if (n > 72) n = 61 + (n - 61) % 12;
    return n;
}

int32_t RenderPreset(PresetLoader& loader, TSynthoraPresetInfo& info, uint64_t maxFrames) {
    if (loader.Loaded != LoadedNative || !loader.Preset) return 0;
    PresetRecord& r = *loader.Preset;
    RecordRestore restore(r);
    const int32_t storedBase = r.Word(rec::BaseNote);

    // A negative request gets the stored base note written back.
    if (info.Note >= 0) r.SetWord(rec::BaseNote, ClampWord(info.Note));
    else info.Note = storedBase;
    if (info.Tempo >= 0) r.SetWord(rec::Tempo, ClampWord(info.Tempo));
    else info.Tempo = r.Word(rec::Tempo);
    const uint16_t options = r.UWord(rec::Options);
    const bool sequencer = r.Word(rec::SequencerOn) != 0;
    // Only these three output bits are rewritten; the legacy bit is always cleared here.
    info.Flags &= ~(SynthoraFlagLegacy | SynthoraFlagReleaseLoop | SynthoraFlagSequencer);
    if (options & OptionReleaseLoop) info.Flags |= SynthoraFlagReleaseLoop;
    if (sequencer) info.Flags |= SynthoraFlagSequencer;

    const bool useSequencer = info.Bars != 0;
    // Bars 0 switches the sequencer off in the record; the restore undoes this afterwards.
    if (!useSequencer) {
        r.SetWord(rec::Sequencer + seq::Off, 1);
    } else if (sequencer && info.Note > 0) {
        const int32_t shift = info.Note - storedBase;
        for (int i = 0; i < seq::Steps; ++i) {
            const size_t at = rec::Sequencer + seq::Notes + 2 * i;
            const int32_t n = r.Word(at);
            if (n >= 0) r.SetWord(at, TransposeStepNote(n, shift));
        }
    }
    // Recomputed because the Off word may have just changed.
    r.SetWord(rec::SequencerOn, r.SeqWord(seq::Off) == 0 ? 1 : 0);
    // A tempo of 0 or below (never valid) renders at 120 BPM.
    const int32_t tempo = r.Word(rec::Tempo) > 0 ? r.Word(rec::Tempo) : 120;
    // Times are in ms at 120 BPM: 44.1 samples per ms at 120 BPM and 88.2 at 60 BPM.
    const double samplesPerMs = 44.1 / (tempo * (1.0 / 120.0));

    Engine& engine = TheEngine();
    engine.Effects.Prepare(r, samplesPerMs);
    engine.Voice.Prepare(r, samplesPerMs);
    // Reports -1 when the voice says its sequencer is off.
    if (useSequencer) info.Bars = engine.Voice.SequencerOn() ? engine.Voice.Bars() : -1;

    const uint32_t loops = std::max<uint16_t>(r.UWord(rec::Loops), 1);
    double tailMs = r.UWord(rec::TailMs);
    if (options & OptionAddDelay) tailMs += r.UWord(rec::Effects + fx::DelayMs);
    if (options & OptionReleaseLoop) tailMs += ReleaseTailMs;
    // Example: a 500 ms tail at 120 BPM gives 22050 frames, plus the cycle length once per loop.
    const uint64_t total = static_cast<uint64_t>(tailMs * samplesPerMs) + loops * engine.Voice.CycleLength();
    // A release loop adds one restart beyond the loop count.
    engine.Voice.SetRestarts(loops + ((options & OptionReleaseLoop) ? 1 : 0), (options & OptionReleaseLoop) != 0);

    std::vector<int16_t> data;
    // Too long a render is rejected before any allocation and reported as error 3, the same as a
    // failed allocation.
    if (total > maxFrames) {
        loader.Error = SynthoraErrorTruncated;
        return 0;
    }
    try {
        data.resize(2 * total);
    } catch (const std::bad_alloc&) {
        loader.Error = SynthoraErrorTruncated;
        return 0;
    }

    int16_t voice[RenderBlockFrames];
    int32_t smallest = 0, largest = 0;
    uint64_t done = 0;
    while (done < total) {
        const int n = static_cast<int>(std::min<uint64_t>(RenderBlockFrames, total - done));
        engine.Voice.Render(voice, n);
        // Read once per block, after the block has been rendered.
        const double accent = engine.Voice.Accent();
        for (int i = 0; i < n; ++i) {
            int16_t& left = data[2 * (done + i)];
            int16_t& right = data[2 * (done + i) + 1];
            engine.Effects.Process(voice[i], accent, left, right);
            // The extremes start at 0, so smallest stays <= 0 and largest stays >= 0.
            smallest = std::min<int32_t>({smallest, left, right});
            largest = std::max<int32_t>({largest, left, right});
        }
        done += n;
        if (info.Progress != nullptr)
            info.Progress(info.ProgressData, static_cast<int32_t>(done), static_cast<int32_t>(total));
    }
    // Normalised before fading, so the fade acts on the scaled samples.
    if (options & OptionNormalise) Normalise(data, smallest, largest);
    if (options & OptionFade) Fade(data, total);

    loader.Data = std::move(data);
    loader.Frames = static_cast<uint32_t>(total);
    loader.Error = SynthoraErrorNone;
    // The pointer stays owned by the loader and is valid until the next render or deletePreset.
    info.Data = loader.Data.empty() ? nullptr : loader.Data.data();
    info.SampleCount = static_cast<int32_t>(2 * total);
    return 1;
}

} // namespace sywave
