/*
 * Renders the Kestrel synthesizer channels. At each step boundary PrepareKestrelSteps reads every
 * channel's current and next step from the pattern list into the voice's step slots.
 * RenderKestrelChannels then calls KestrelRender per channel to make mono output, pans it with
 * ramped gains into a stem or effect track, and sends it into the shared Kestrel delay line.
 * KestrelRender runs two table oscillators with sync, FM and ring modulation, an LFO, a table
 * filter, an envelope and optional distortion, all driven by parameters clamped through Param.
 * Loading and saving move that parameter block as little-endian int32 under MixerLock.
 */
#include "engine/KestrelEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "engine/WaveFile.h"
#include "platform/AtomicFile.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "platform/LittleEndian.h"

namespace pulsaro {

namespace {

// Parameter sub-identifiers.
enum : int {
    // Param indexes KestrelParamInfo by sub minus kKestrelFirstSubId, so these values must follow
    // that table's order; 281 to 284 have no name here.
    SubOsc1Coarse = 259, SubOsc2Coarse, SubOsc1Fine, SubOsc2Fine, SubOsc1PulseWidth, SubOsc2PulseWidth,
    SubOscSync, SubReserved266, SubOsc1Shape, SubOsc2Shape, SubFilterType, SubOscMix, SubDistType,
    SubDistAmount, SubDistThreshold, SubFilterCutoff, SubFilterResonance, SubFilterEnvAmount, SubLFOAmount,
    SubLFOSpeed, SubLFOTarget, SubLFOShape,
    SubFMAmount = 285, SubRingMod, SubEnvAttack, SubEnvDecay, SubEnvRelease, SubEnvSustain, SubEnvSustainLevel,
    SubStepGate, SubDelayGain,
};

constexpr int32_t kStageAttack = 0, kStageDecay = 1, kStageSustain = 2, kStageRelease = 3, kStageIdle = 4;
constexpr int32_t kNoteIndex60 = 480;  // pitch-table index of note 60
constexpr int64_t kCycle = kKestrelCycle;

// Every parameter read goes through this clamp, so stored values outside their range never reach
// the tables.
int32_t Param(const TKestrelState& s, int sub) {
    const auto& info = KestrelParamInfo[sub - kKestrelFirstSubId];
    return std::clamp(s.Param(sub), info.Min, info.Max);
}

// Out-of-range indices saturate at the table ends, so large coarse or LFO offsets pin the pitch
// instead of reading outside the table.
int32_t Pitch(const TKestrelTables& t, int64_t index) {
    return t.PitchTable[static_cast<size_t>(std::clamp<int64_t>(index, 0, kKestrelPitchEntries - 1))];
}

const float* ShapeOf(const TKestrelTables& t, const TKestrelState& s, int32_t shape) {
    switch (shape) {
    case 1: return t.ShapeRise.data();
    case 2: return t.ShapeSine.data();
    case 3: return t.ShapeSquare.data();
    // Shape 4 falls back to the saw until MakeOscShape has built a custom shape; unknown shape
    // numbers also give the saw.
    case 4: return s.CustomShape ? s.CustomShape->data() : t.ShapeSaw.data();
    default: return t.ShapeSaw.data();
    }
}

int32_t Round(float x) { return static_cast<int32_t>(std::lrint(x)); }

} // namespace

int32_t KestrelLFORate(int32_t speed) {
    // Exponential in speed: 50 gives 4096 units per frame, every 10 steps multiply the rate by
    // about 2.01, 0 gives about 124 and 100 about 135 600.
    return static_cast<int32_t>(std::lrint(std::exp((speed - 50) * 0.07) * 4096.0));
}

void ResetKestrelVoice(TKestrelState& s) {
    s.Osc1Phase = s.Osc2Phase = 0;
    s.EnvLevel = 0.0f;
    s.EnvStage = kStageIdle;
    s.LFOPhase = 0;
    s.SustainCount = 0;
    s.KestrelFilterState.fill(0.0f);
    s.SlotPrevious = s.SlotCurrent = s.SlotNext = TKestrelStepSlot{0, kNoteIndex60, 0};
}

void ResetKestrelChannel(TChannel& channel, const TLevelTables& levels) {
    TKestrelState* s = channel.KestrelState.get();
    if (!s) return;
    ResetKestrelVoice(*s);
    // Scaled by 2^-28: gain 64 and volume 128 give about 3e-5, a near-zero start that the next
    // block ramps toward the real send.
    s->DelaySend = static_cast<float>(Param(*s, SubDelayGain) * channel.Volume * std::ldexp(1.0, -28));
    // Doubled volume matches the target RenderKestrelChannels computes, so the first block after a
    // reset has no gain ramp.
    const TGains g = PanGains(channel.Pan, levels.Volume(channel.Volume) * 2.0f);
    s->GainLeft = g.Left;
    s->GainRight = g.Right;
}

void KestrelRender(TKestrelState& s, const TKestrelRenderContext& ctx, float* out, int32_t n) {
    const TKestrelTables& t = KestrelTables();
    // At least 1 because it divides the glide and cutoff progress below.
    const int64_t sps = std::max(ctx.SamplesPerStep, 1);
    // Block constants.
    const int32_t g1 = Param(s, SubOsc1Coarse) * 8, g2 = Param(s, SubOsc2Coarse) * 8;
    const int64_t fine1 = Param(s, SubOsc1Fine), fine2 = Param(s, SubOsc2Fine);
    const float ring = static_cast<float>(Param(s, SubRingMod)) / 512.0f;
    // Ring modulation takes its share from a total of 0.5, and OscMix splits the rest; ring 0 and
    // mix 128 give gain1 = gain2 = 0.25.
    const float base = 0.5f - ring;
    const float gain2 = static_cast<float>(Param(s, SubOscMix)) * base / 256.0f;
    const float gain1 = base - gain2;
    const float res = static_cast<float>(Param(s, SubFilterResonance)) / 16.0f;
    const float envDepth = static_cast<float>(Param(s, SubFilterEnvAmount) * 128);
    const float fm = static_cast<float>(Param(s, SubFMAmount)) / 256.0f;
    const float lfoDepth = static_cast<float>(Param(s, SubLFOAmount)) / 256.0f;
    // Phases at or past pw1 read the shape pw1 earlier; a width of 0 gives pw1 = kCycle, which a
    // wrapped phase never reaches, so the shape is unchanged.
    const int64_t pw1 = kCycle - int64_t{Param(s, SubOsc1PulseWidth)} * 352800;
    const int64_t pw2 = kCycle - int64_t{Param(s, SubOsc2PulseWidth)} * 352800;
    // Attack 0 adds about 0.041 per frame and reaches the 0.5 peak in 13 frames; larger values
    // climb more slowly.
    const float attackStep = static_cast<float>(0.5 * std::exp((-25 - Param(s, SubEnvAttack)) * 0.1));
    // Decay 0 multiplies by 0.9997 per frame; larger values move the factor toward 1, reaching it
    // at 100, so the decay slows.
    const float decayFactor = static_cast<float>(0.9997 + (1 - 0.9997) * Param(s, SubEnvDecay) * 0.01);
    const int32_t sustainFrames = static_cast<int32_t>(std::nearbyint(Param(s, SubEnvSustain) * 4410.0));
    const float sustainLevel = static_cast<float>(Param(s, SubEnvSustainLevel) * 0.005);
    // Release 100 gives a factor of 1; release 0 gives about 0.993 per frame.
    const float releaseFactor = static_cast<float>(std::exp((Param(s, SubEnvRelease) - 100) * 0.00007));
    const int32_t lfoRate = KestrelLFORate(Param(s, SubLFOSpeed));
    const int32_t lfoTarget = Param(s, SubLFOTarget);
    const float* lfoShape = Param(s, SubLFOShape) == 0 ? t.ShapeSine.data() : t.ShapeSquare.data();
    const float* shape1 = ShapeOf(t, s, Param(s, SubOsc1Shape));
    const float* shape2 = ShapeOf(t, s, Param(s, SubOsc2Shape));
    const int32_t filterType = Param(s, SubFilterType);
    const bool sync = Param(s, SubOscSync) > 0;
    const int32_t distType = Param(s, SubDistType), distThreshold = Param(s, SubDistThreshold),
                  distAmount = Param(s, SubDistAmount);
    // Live playback distorts through the table per sample; offline rendering applies DistortExact
    // to the finished block instead.
    const bool realTimeDist = distThreshold != 0 && distAmount != 0 && !ctx.Rendering;
    const float distA = static_cast<float>(distAmount) / 128.0f;
    // Threshold 0 still selects entry 0, so the pointer stays inside the table; it is read only
    // when realTimeDist holds.
    const int16_t* distTable = t.DistortionTable[distType][std::max(distThreshold, 1) - 1].data();

    int64_t phase = ctx.StepPhase;
    const int32_t note = s.SlotCurrent.SlotNote;
    // The attack restarts only at a step's first frame, when the step is on and the previous step
    // did not slide, and it rises from the present level rather than from zero.
    if (phase == 0 && !(s.SlotPrevious.SlotFlags & kStepSlideBit) && (s.SlotCurrent.SlotFlags & kStepOnBit))
        s.EnvStage = kStageAttack;  // from the present level
    const bool hasGlide = (s.SlotCurrent.SlotFlags & kStepSlideBit) != 0;
    const int32_t glideTarget = s.SlotNext.SlotNote;
    const bool glides = hasGlide && glideTarget != note;
    // A sliding step never reaches its gate, so the note holds into the next step.
    const int64_t gateEnd = hasGlide ? INT64_MAX : s.GateLength;
    // The step's cutoff plus the FilterCutoff parameter times 128, moved toward the next step's
    // cutoff across the step.
    const int64_t cutStart = int64_t{s.SlotCurrent.SlotCutoff} + int64_t{Param(s, SubFilterCutoff)} * 128 + 1;
    const int64_t cutDelta = int64_t{s.SlotNext.SlotCutoff} - s.SlotCurrent.SlotCutoff;
    const int64_t glide1 = Pitch(t, int64_t{glideTarget} + g1), glide2 = Pitch(t, int64_t{glideTarget} + g2);

    // Voice state in locals for the loop.
    int64_t osc1 = s.Osc1Phase, osc2 = s.Osc2Phase, lfoPhase = s.LFOPhase;
    float env = s.EnvLevel;
    int32_t stage = s.EnvStage, sustainCount = s.SustainCount;
    float x1 = s.KestrelFilterState[0], x2 = s.KestrelFilterState[1], y1 = s.KestrelFilterState[2],
          y2 = s.KestrelFilterState[3], u1 = s.KestrelFilterState[4], u2 = s.KestrelFilterState[5],
          z1 = s.KestrelFilterState[6], z2 = s.KestrelFilterState[7];

    for (int32_t i = 0; i < n; ++i, ++phase) {
        lfoPhase += lfoRate;
        if (lfoPhase >= kCycle) lfoPhase -= kCycle;
        // Shifting the phase right by 14 bits gives the index into the shape table.
        const float lfo = lfoShape[lfoPhase >> 14];

        int64_t f1, f2;
        // Target 0 modulates pitch: an LFO value of 1 at amount 256 shifts by 48 table units, six
        // semitones.
        if (lfoTarget == 0 && lfo != 0.0f) {
            const int32_t d = Round(lfo * lfoDepth * 48.0f);
            f1 = Pitch(t, int64_t{note} + g1 + d);
            f2 = Pitch(t, int64_t{note} + g2 + d);
        } else {
            f1 = Pitch(t, int64_t{note} + g1);
            f2 = Pitch(t, int64_t{note} + g2);
        }
        // The step phase never passes the step length inside the sequencer; holding it there
        // keeps a glide or cutoff slide from overshooting its target (a negative frequency).
        const int64_t along = std::min(phase, sps);
        if (glides) {
            // Linear glide: halfway through the step each frequency lies halfway between the
            // current note and the next.
            f1 += (glide1 - f1) * along / sps;
            f2 += (glide2 - f2) * along / sps;
        }
        // Fine tune adds fine/8192 of the base increment; fine 82 raises it by about 1%.
        const int64_t inc1 = f1 * 2048 + ((f1 * 2048 * fine1) >> 13);
        const int64_t inc2 = f2 * 2048 + ((f2 * 2048 * fine2) >> 13);

        int64_t r1 = pw1;
        // Target 3 moves only oscillator 1's pulse width, and never below 0.
        if (lfoTarget == 3)
            r1 = std::max<int64_t>(0, std::llrint(lfo * lfoDepth * static_cast<float>(kCycle)) + pw1);

        osc1 += inc1;
        if (osc1 >= kCycle) osc1 -= kCycle;
        const float s1 = shape1[(osc1 >= r1 ? osc1 - r1 : osc1) >> 14];

        // The FM offset may be negative; with the increment it can fall below zero only by the
        // float rounding of inc2 (a few units), which wraps back into the cycle.
        if (fm != 0.0f) osc2 += std::llrint(static_cast<float>(inc2) * fm * s1);
        osc2 += inc2;
        if (osc2 < 0) osc2 += kCycle;
        if (osc2 >= kCycle) {
            osc2 -= kCycle;
            // Hard sync: each wrap of oscillator 2 restarts oscillator 1.
            if (sync) osc1 = 0;
        }
        const float s2 = shape2[(osc2 >= pw2 ? osc2 - pw2 : osc2) >> 14];

        float r = res;
        // Target 1 modulates resonance, capped at 8, below the constants it is subtracted from in
        // the low- and high-pass coefficients.
        if (lfoTarget == 1) r = std::min(8.0f, res + res * lfo * lfoDepth);

        const float x = s1 * s2 * ring + s1 * gain1 + s2 * gain2;

        // Under target 2 the LFO changes the cutoff in proportion to it; the envelope adds
        // envDepth times its level in every case.
        int64_t c = cutStart + cutDelta * along / sps;
        if (lfoTarget == 2)
            c += Round(lfo * lfoDepth * static_cast<float>(c) + envDepth * env);
        else
            c += Round(envDepth * env);
        // Dropping seven bits gives the filter-table index, clamped to the table.
        const auto k = static_cast<size_t>(std::clamp<int64_t>(c >> 7, 0, kKestrelFilterEntries - 1));
        const float C = t.FilterCosTable[k], S = t.FilterSinTable[k];

        float y;
        switch (filterType) {
        case 0: {  // low-pass, 2-pole
            const float a = S / (8.544921875f - r);
            const float b1 = 0.25f - C, b0 = b1 / 2.0f;
            // Direct-form biquad divided by 0.25 + a; x1 and x2 hold past inputs, y1 and y2 past
            // outputs.
            y = (b0 * x + b1 * x1 + b0 * x2 + 2.0f * C * y1 - (0.25f - a) * y2) / (0.25f + a);
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            break;
        }
        case 1: {  // low-pass, 4-pole: two stages
            const float a = S / (9.033203125f - r);
            const float b1 = 0.25f - C, b0 = b1 / 2.0f, a2 = 0.25f - a;
            const float m = 1.0f / (0.25f + a);
            y = (b0 * x + b1 * x1 + b0 * x2 + 2.0f * C * y1 - a2 * y2) * m;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            // The second stage reuses the coefficients on 0.75 of the first stage's output and
            // keeps its own history in u and z.
            const float u = 0.75f * y;
            y = (b0 * u + b1 * u1 + b0 * u2 + 2.0f * C * z1 - a2 * z2) * m;
            u2 = u1, u1 = u, z2 = z1, z1 = y;
            break;
        }
        case 2: {  // high-pass
            const float a = S / (8.544921875f - r);
            const float b0 = (0.25f + C) / 2.0f, b1 = -(0.25f + C);
            y = (b0 * x + b1 * x1 + b0 * x2 + 2.0f * C * y1 - (0.25f - a) * y2) / (0.25f + a);
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            break;
        }
        case 3: {  // band-pass, constant peak
            const float a = S / 2.0f;
            y = (a * x - a * x2 + 2.0f * C * y1 - (0.25f - a) * y2) / (0.25f + a);
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            break;
        }
        default:
            // Unknown filter types pass the mix through unfiltered.
            y = x;
            break;
        }

        // An idle voice outputs silence, but the oscillators, LFO and filter above still advance,
        // so their phases stay continuous when the next note starts.
        if (stage == kStageIdle) {
            out[i] = 0.0f;
            continue;
        }
        // The sample takes the envelope level from before this frame's update.
        y *= env;
        // Past the gate, any stage, attack included, moves to release.
        if (phase > gateEnd) stage = kStageRelease;
        switch (stage) {
        case kStageAttack:
            env += attackStep;
            if (env >= 0.5f) {
                env = 0.5f;
                stage = kStageDecay;
            }
            break;
        case kStageDecay:
            env *= decayFactor;
            if (env <= sustainLevel) {
                stage = kStageSustain;
                sustainCount = 0;
            }
            break;
        case kStageSustain:
            // Sustain ends on its own after sustainFrames frames, even while the gate is still
            // open.
            if (++sustainCount > sustainFrames) stage = kStageRelease;
            break;
        default:
            if (env < kTinyLevel) {
                env = 0.0f;
                stage = kStageIdle;
            } else {
                env *= releaseFactor;
            }
            break;
        }

        if (realTimeDist) {
            // Indexes the table by the sample's magnitude, so 0.5 gives 4096; a negative sample
            // takes the mirrored value, and distA blends the dry and shaped signals.
            const int32_t j = Round(y * 8191.75f);
            if (j >= 0)
                y = y * (1.0f - distA) + static_cast<float>(distTable[std::min(j, 8191)]) * distA / 32768.0f;
            else
                y = y * (1.0f - distA) - static_cast<float>(distTable[std::min(-j, 8191)]) * distA / 32768.0f;
        }
        out[i] = y;
    }

    if (ctx.Rendering && distThreshold != 0 && distAmount > 0)
        for (int32_t i = 0; i < n; ++i)
            out[i] = DistortExact(out[i], distType, distThreshold, distA);

    // Locals are written back once, after the loop, so the state holds the block's final values.
    s.Osc1Phase = static_cast<uint32_t>(osc1);
    s.Osc2Phase = static_cast<uint32_t>(osc2);
    s.LFOPhase = static_cast<int32_t>(lfoPhase);
    s.EnvLevel = env;
    s.EnvStage = stage;
    s.SustainCount = sustainCount;
    s.KestrelFilterState = {x1, x2, y1, y2, u1, u2, z1, z2};
}

// --- the engine hook ---

TKestrelEngine::TKestrelEngine() { (void)KestrelTables(); }

void TKestrelEngine::RenderSubBlock(TEngine& engine) {
    // Songs without Kestrel channels skip step preparation too, leaving KestrelStepPhase
    // unchanged.
    if (engine.Song.KestrelChannels.empty()) return;
    PrepareKestrelSteps(engine);
    RenderKestrelChannels(engine);
}

void TKestrelEngine::ResetChannels(TEngine& engine) {
    for (TChannel* c : engine.Song.KestrelChannels)
        ResetKestrelChannel(*c, engine.Levels);
}

void TKestrelEngine::SetLFOPhases(TEngine& engine) {
    const TSequencerState& seq = engine.Sequencer();
    // Index of the next step: bar times steps per bar, plus the current step, plus one.
    SetKestrelLFOPosition(engine, int64_t{seq.SongPosition} * engine.Song.NotesPerPattern + seq.CurrentStep + 1);
}

void TKestrelEngine::SetKestrelLFOPosition(TEngine& engine, int64_t stepIndex) {
    const int64_t sps = engine.SamplesPerStep();
    for (TChannel* c : engine.Song.KestrelChannels) {
        TKestrelState* s = c->KestrelState.get();
        if (!s) continue;
        // The phase after stepIndex steps of sps frames at this rate, reduced modulo kCycle before
        // and after multiplying to keep the product small, with a negative remainder folded back.
        const int64_t p = stepIndex * sps % kCycle * KestrelLFORate(Param(*s, SubLFOSpeed)) % kCycle;
        s->LFOPhase = static_cast<int32_t>(p < 0 ? p + kCycle : p);
    }
}

void TKestrelEngine::PrepareKestrelSteps(TEngine& engine) {
    TSong& song = engine.Song;
    const TSequencerState& seq = engine.Sequencer();
    const int32_t sps = engine.SamplesPerStep();
    // Frames already spent in the step at the sub-block start, clamped to 1..sps. With sps 5000
    // and the next step at 12000, block start 11000 gives 4000, and 12000 gives 5000, a new step:
    // the phase becomes 0 and the slots are refilled.
    KestrelStepPhase = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{sps} - seq.NextStepTime + engine.Clock.BlockStart, 1, sps));
    if (KestrelStepPhase != sps) return;
    KestrelStepPhase = 0;
    // The outgoing step's flags become the previous flags, which KestrelRender checks before
    // retriggering the attack.
    for (TChannel* c : song.KestrelChannels)
        if (c->KestrelState) c->KestrelState->SlotPrevious.SlotFlags = c->KestrelState->SlotCurrent.SlotFlags;

    // Look ahead on copies of the position. In pattern mode the list is the song's current
    // pattern, which the step trigger of this sub-block is about to switch to.
    TPatternList list = seq.CurrentPatterns;
    if (!song.PlaylistMode) list.Set(static_cast<uint16_t>(song.CurrentPattern));
    int32_t p = seq.SongPosition, step = seq.CurrentStep;
    const int32_t notes = song.NotesPerPattern;
    // Pass 0 fills SlotCurrent with the step that is starting, and pass 1 fills SlotNext with the
    // one after it, which glides and cutoff slides aim at. At a bar's last step in playlist mode,
    // the next bar's patterns replace the list.
    for (int slot = 0; slot < 2; ++slot) {
        if (step >= notes - 1 && song.PlaylistMode) {
            p = WrapBar(song, p + 1);
            PatternsAtBar(song, p, list);
        }
        if (++step >= notes) step = 0;
        // Cleared for each pass, so both passes search the whole list.
        for (TChannel* c : song.KestrelChannels)
            if (c->KestrelState) c->KestrelState->Found = false;
        for (int32_t e = 0; e < list.Count; ++e) {
            const int pattern = list.Items[e];
            for (auto it = song.KestrelChannels.rbegin(); it != song.KestrelChannels.rend(); ++it) {
                TChannel& ch = **it;
                TKestrelState* s = ch.KestrelState.get();
                if (!s || s->Found) continue;
                TKestrelStepSlot& target = slot == 0 ? s->SlotCurrent : s->SlotNext;
                if (std::as_const(ch.Steps).Block(pattern)) {
                    const int32_t cut = ch.Steps.GetStep(pattern, step, RowCutoff);
                    const int32_t key = ch.Steps.GetStep(pattern, step, RowKey);
                    const int32_t pitch = ch.Steps.GetStep(pattern, step, RowPitch);
                    const int32_t flags = ch.Steps.GetStep(pattern, step, RowFlags);
                    // Key 0, pitch 120 and root 0 give 6000 cents: note 60, table index 480.
                    int32_t cents = (key + 60) * 100 - ch.RootCents + (pitch - 120) * 10;
                    if (ch.Pitchable) cents += song.MainPitch;
                    // Cutoff is inverted, so row value 0 gives 16384 and 128 gives 0; notes clamp
                    // to 12..107 at 8 units each.
                    target = {(128 - cut) * 128, std::clamp(cents / 100, 12, 107) * 8, flags};
                    // A step holding the row defaults lets a later pattern of the list decide.
                    const bool untouched = flags == 0 && key == FXInfo[RowKey].Default &&
                                           pitch == FXInfo[RowPitch].Default && cut == FXInfo[RowCutoff].Default;
                    if (!untouched) s->Found = true;
                } else if (e == 0) {
                    target = {0, s->SlotCurrent.SlotNote, 0};
                }
            }
        }
    }
}

void TKestrelEngine::RenderKestrelChannels(TEngine& engine) {
    const int32_t n = engine.BlockLength();
    if (n <= 0) return;
    const int32_t sps = engine.SamplesPerStep();
    float* scratch = engine.Scratch();
    const TKestrelRenderContext ctx{KestrelStepPhase, sps, engine.Rendering};
    auto& channels = engine.Song.KestrelChannels;
    for (auto it = channels.rbegin(); it != channels.rend(); ++it) {
        TChannel& ch = **it;
        TKestrelState* s = ch.KestrelState.get();
        if (!s) continue;
        const float volume = engine.Levels.Volume(ch.Volume);
        const TGains target = PanGains(ch.Pan, volume * 2.0f);
        float left = s->GainLeft, right = s->GainRight;
        // Ramps are worked out for every channel, on or off, so the gains keep following pan and
        // volume.
        const TRamp rampL = GainRamp(left, target.Left, n), rampR = GainRamp(right, target.Right, n);
        s->GainLeft = rampL.Remember;
        s->GainRight = rampR.Remember;
        if (ch.On) {
            // Gate in frames: StepGate 256 gives sps - 1, and 128 about half a step.
            s->GateLength = static_cast<int32_t>(int64_t{sps - 1} * Param(*s, SubStepGate) / 256);
            KestrelRender(*s, ctx, scratch, n);
            const int track = std::clamp(ch.FXTrack, 0, kTrackBuffers - 1);
            const TVoiceOutput& o = engine.Voices.Output;
            // The channel's stem buffer, offset to this block, is used when one exists for its
            // index; otherwise the effect track from FXTrack, clamped to the valid range.
            float* out = o.ChannelStems && ch.Index >= 0 && ch.Index < o.ChannelStemCount && o.ChannelStems[ch.Index]
                             ? o.ChannelStems[ch.Index] + 2 * static_cast<int64_t>(o.Offset)
                             : o.Tracks[track];
            // Constant gains skip the per-frame increments, and zero gains skip the mix.
            if (rampL.Increment != 0.0f || rampR.Increment != 0.0f) {
                for (int32_t i = 0; i < n; ++i) {
                    out[2 * i] += scratch[i] * left;
                    out[2 * i + 1] += scratch[i] * right;
                    left += rampL.Increment;
                    right += rampR.Increment;
                }
            } else if (left != 0.0f || right != 0.0f) {
                for (int32_t i = 0; i < n; ++i) {
                    out[2 * i] += scratch[i] * left;
                    out[2 * i + 1] += scratch[i] * right;
                }
            }
            engine.TrackUsed[track + 1] = true;
        } else {
            // A channel that is off keeps its LFO in time by advancing the phase by n frames; the
            // voice itself does not move.
            const int64_t rate = KestrelLFORate(Param(*s, SubLFOSpeed));
            s->LFOPhase = static_cast<int32_t>((s->LFOPhase + (n * rate % kCycle)) % kCycle);
        }
        const int32_t delayGain = Param(*s, SubDelayGain);
        // The send runs while it is set or still fading; its target is the delay gain times the
        // doubled volume over 128, and only a channel that is on adds its output.
        if (delayGain > 0 || s->DelaySend > 0.0f) {
            const float old = s->DelaySend;
            const TRamp ramp = GainRamp(old, static_cast<float>(delayGain) * volume * 2.0f / 128.0f, n);
            s->DelaySend = ramp.Remember;
            if (ch.On) engine.KestrelDelay.AddInput(scratch, n, old, ramp.Increment);
        }
    }
}

// --- custom shape and state files ---

void MakeOscShape(TChannel& channel) {
    if (!channel.KestrelState) return;
    const TWAVSample& sample = channel.Sample;
    std::shared_ptr<TKestrelShape> shape;
    // The sample is read as interleaved stereo 16-bit, and other lengths are stretched to
    // kKestrelShapeFrames first.
    if (sample.Frames() && sample.Length > 0) {
        std::vector<int16_t> resampled;
        const int16_t* frames = sample.Frames();
        if (sample.Length != kKestrelShapeFrames) {
            resampled.resize(2 * static_cast<size_t>(kKestrelShapeFrames));
            StretchStereo16(frames, resampled.data(), sample.Length, kKestrelShapeFrames, 0, kKestrelShapeFrames);
            frames = resampled.data();
        }
        shape = std::make_shared<TKestrelShape>();
        for (int i = 0; i < kKestrelShapeFrames; ++i)
            (*shape)[i] = static_cast<float>(int32_t{frames[2 * i]} + frames[2 * i + 1]) / 65536.0f;
    }
    // The guard is declared after shape, so it is released first and the old shape is freed
    // outside MixerLock.
    TMixerGuard lock(MixerLock());
    channel.KestrelState->CustomShape.swap(shape);
}

int LoadKestrelState(TChannel& channel, const std::string& fileName) {
    if (!channel.IsKestrel() || !channel.KestrelState) return 0;
    {
        TMixerGuard lock(MixerLock());
        // The voice is reset even when the file then fails to open.
        ResetKestrelVoice(*channel.KestrelState);
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!f) return 1;
    uint8_t bytes[4 * kKestrelParamCount];
    const size_t got = std::fread(bytes, 1, sizeof bytes, f.get());
    if (std::ferror(f.get())) return 1;
    TMixerGuard lock(MixerLock());
    TKestrelState& s = *channel.KestrelState;
    // A short read is not an error; only whole 4-byte values that arrived are applied.
    for (size_t i = 0; i < kKestrelParamCount && (i + 1) * 4 <= got; ++i) {
        const uint8_t* b = bytes + 4 * i;
        const int32_t v = ReadI32LE(b);
        s.Params[i] = std::clamp(v, KestrelParamInfo[i].Min, KestrelParamInfo[i].Max);
    }
    return 0;
}

int SaveKestrelState(const TChannel& channel, const std::string& fileName) {
    if (!channel.KestrelState) return 1;
    uint8_t bytes[4 * kKestrelParamCount];
    {
        // The block is copied under the lock and written after it is released, so file output
        // never holds MixerLock.
        TMixerGuard lock(MixerLock());
        for (int i = 0; i < kKestrelParamCount; ++i) {
            const auto v = static_cast<uint32_t>(channel.KestrelState->Params[i]);
            for (int b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
    return WriteFileAtomically(fileName, bytes, sizeof bytes) ? 0 : 1;
}

} // namespace pulsaro
