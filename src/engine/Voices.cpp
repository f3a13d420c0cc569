/*
 * Mixes up to 512 sample voices into stereo float track buffers, with pitch expressed as a
 * stretched length: a voice plays PlayLength source frames over StretchedLength output frames.
 * StartVoice fills the first free record, and Slots[0..Count) always point at the live voices.
 * RenderVoices walks the live slots once per sub-block, and RenderOne moves each voice through its
 * segments: the main segment, then an optional release segment that is mixed through the Release
 * scratch buffer and faded out. Mix reads source frames directly when the sample is unstretched,
 * and otherwise through one of three resamplers into the Resample buffer, then applies gains and
 * an optional filter in one of four kernels. Every public call either takes MixerLock or expects
 * it to be held.
 */
#include "engine/Voices.h"

#include <algorithm>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif
#include <climits>
#include <cmath>
#include <cstring>

#include "song/MixerLock.h"

namespace pulsaro {

namespace {

constexpr double kCentsToLog = 0.0005776227; // ln 2 / 1200

// Saturates a 64-bit frame count to int32, for sums such as StartTime plus a looping voice's
// segment end that can pass INT32_MAX.
int32_t ClampToInt32(int64_t x) {
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

// 32.32 fixed-point position of stretched frame p: p * length / stretched.
uint64_t FixedPosition(int64_t p, int64_t length, int64_t stretched) {
    // p * length needs 64 bits. Example: p 3, length 10, stretched 4 gives t 30, whole 7,
    // remainder 2, frac 2<<32/4 = 0x40000000, that is 7.5.
    const int64_t t = p * length;
    const uint64_t whole = static_cast<uint64_t>(t / stretched);
    const uint64_t frac = (static_cast<uint64_t>(t % stretched) << 32) / static_cast<uint64_t>(stretched);
    return (whole << 32) | frac;
}

// The four mixing kernels: plain or filtered, constant or ramped gains.
template <bool Ramped>
void MixPlain(const int16_t* src, float* dst, int32_t n, float gl, float gr, float il, float ir) {
    // Adds interleaved 16-bit stereo into float stereo. With Ramped, frame i uses gl + i*il and gr
    // + i*ir.
    for (int32_t i = 0; i < n; ++i) {
        dst[2 * i] += static_cast<float>(src[2 * i]) * gl;
        dst[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * gr;
        if constexpr (Ramped) {
            gl += il;
            gr += ir;
        }
    }
}

// Two-pole resonant low-pass in velocity form, in double precision, state per side.
template <bool Ramped>
void MixFiltered(const int16_t* src, float* dst, int32_t n, float gl, float gr, float il, float ir, float cut,
                 float res, std::array<double, 4>& st) {
    // On each side, the velocity v moves towards the input by cut times the error, y integrates v,
    // and v is damped by res after y is output. With cut 1 and res 0, v becomes 0 after each
    // frame, so y equals the input exactly; this is why Mix skips the filter in that case.
    double yl = st[0], yr = st[1], vl = st[2], vr = st[3];
    const double c = cut, r = res;
    for (int32_t i = 0; i < n; ++i) {
        vl += c * (src[2 * i] - yl);
        yl += vl;
        dst[2 * i] += static_cast<float>(yl * gl);
        vl *= r;
        vr += c * (src[2 * i + 1] - yr);
        yr += vr;
        dst[2 * i + 1] += static_cast<float>(yr * gr);
        vr *= r;
        if constexpr (Ramped) {
            gl += il;
            gr += ir;
        }
    }
    // The state is written back, so the next call continues the filter where this one stopped.
    st = {ZeroTiny(yl), ZeroTiny(yr), ZeroTiny(vl), ZeroTiny(vr)};
}

} // namespace

// A higher pitch gives a shorter length: length 1000 gives 500 at 1200 cents and 2000 at -1200
// cents.
int32_t PitchToLength(int32_t length, int32_t cents) {
    if (cents == 0) return length;
    const double l = std::nearbyint(length / std::exp(cents * kCentsToLog));
    // The negated comparison also sends NaN and +infinity to INT32_MAX.
    if (!(l < 2147483647.0)) return INT32_MAX;
    return l < 0.0 ? 0 : static_cast<int32_t>(l);
}

// Both maps use the curve (601^t - 1)/600, which runs from 0 at t = 0 to 1 at t = 1. For cut, t =
// cutoff/128, so cutoff 0 gives 0 and 128 or more gives 1. For res, the curve at t = (256 -
// reso)/256 is subtracted from 1, so reso 256 gives 1 and reso 0 or less gives 0.
TStepFilterCoeffs StepFilter(int32_t reso, int32_t cutoff) {
    const float res =
        reso <= 0 ? 0.0f : static_cast<float>(1.0 - (std::pow(601.0, (256 - reso) / 256.0) - 1.0) / 600.0);
    const float cut =
        cutoff >= 128 ? 1.0f : static_cast<float>((std::pow(601.0, cutoff / 128.0) - 1.0) / 600.0);
    return {res, cut};
}

// Nearest-lower frame: output frame first + i reads source frame floor((first + i) * playLength /
// stretched). The 32.32 position is advanced by a fixed step instead of dividing for every frame.
void ResampleNone(const int16_t* src, int16_t* dst, int32_t playLength, int32_t count, int32_t first,
                  int32_t stretched) {
    uint64_t pos = FixedPosition(first, playLength, stretched);
    const uint64_t step = FixedPosition(1, playLength, stretched);
    for (int32_t i = 0; i < count; ++i, pos += step) {
        const int64_t e = static_cast<int64_t>(pos >> 32);
        dst[2 * i] = src[2 * e];
        dst[2 * i + 1] = src[2 * e + 1];
    }
}

void ResampleLinear(const int16_t* src, int16_t* dst, int32_t playLength, int32_t count, int32_t first,
                    int32_t stretched) {
    // Positions span playLength - 1 frames, so for positions below stretched, e stays at most
    // playLength - 2 and the neighbour read at e + 1 stays within the played range. With
    // playLength 1, that neighbour is the guard frame, weighted by f = 0.
    const int64_t length = playLength - 1;
    uint64_t pos = FixedPosition(first, length, stretched);
    const uint64_t step = FixedPosition(1, length, stretched);
    for (int32_t i = 0; i < count; ++i, pos += step) {
        const int64_t e = static_cast<int64_t>(pos >> 32);
        // Only the top 16 bits of the fraction are used, so f is 0..65535 and the blend is a + (b
        // - a)*f/65536, done with a shift.
        const int64_t f = static_cast<int64_t>((pos >> 16) & 0xFFFF);
        for (int ch = 0; ch < 2; ++ch) {
            const int64_t a = src[2 * e + ch], b = src[2 * e + 2 + ch];
            dst[2 * i + ch] = static_cast<int16_t>(a + (((b - a) * f) >> 16));
        }
    }
}

namespace {

// Rounds to the nearest whole number, ties to even, like std::lrint in the default rounding mode,
// without the library call.
inline long RoundToLong(float v) {
#if defined(__x86_64__)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return std::lrint(v);
#endif
}

// Cubic through y0 at x = 0 and y1 at x = 1, using the neighbours ym1 and y2 and evaluated in
// Horner form. The rounded offset is added to y0 and the sum is clamped to 16 bits.
inline int16_t HermitePoint(float ym1, float y0, float y1, float y2, float x) {
    const float a = (3.0f * (y0 - y1) - ym1 + y2) / 2.0f;
    const float b = (2.0f * y1 + ym1) - (y2 + 5.0f * y0) / 2.0f;
    const float c = (y1 - ym1) / 2.0f;
    const long out = static_cast<long>(y0) + RoundToLong(((a * x + b) * x + c) * x);
    return static_cast<int16_t>(std::clamp<long>(out, -32768, 32767));
}

} // namespace

void ResampleHermite(const int16_t* src, int16_t* dst, int32_t playLength, int32_t count, int32_t first,
                     int32_t stretched) {
    // Source frame e and the fraction rem / stretched of output frame first + i, stepped without
    // a division per frame: each output frame advances the source by playLength / stretched.
    const int64_t t0 = static_cast<int64_t>(first) * playLength;
    // e and rem are the quotient and remainder of first*playLength/stretched. Each frame adds
    // whole and part and carries rem into e, so no error builds up. Example: playLength 3,
    // stretched 2, first 1 gives e 1, rem 1 (x = 0.5); the next frame has rem 2 ≥ 2, so rem
    // becomes 0 and e becomes 3.
    int64_t e = t0 / stretched, rem = t0 % stretched;
    const int64_t whole = playLength / stretched, part = playLength % stretched;
    const float scale = static_cast<float>(stretched);
    for (int32_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(rem) / scale;
        // The vector path needs all four frames e-1..e+2 inside the played range, and the 16-byte
        // load reads exactly those four stereo frames.
        if (e > 0 && e + 2 < playLength) {
            const int16_t* p = src + 2 * (e - 1);
#if defined(__x86_64__)
            // Both channels at once, in the same order of operations as HermitePoint.
            const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16);  // ym1 L R, y0 L R
            const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(raw, raw), 16);  // y1 L R, y2 L R
            const __m128 flo = _mm_cvtepi32_ps(lo), fhi = _mm_cvtepi32_ps(hi);
            const __m128 ym1 = flo, y0 = _mm_movehl_ps(flo, flo), y1 = fhi, y2 = _mm_movehl_ps(fhi, fhi);
            const __m128 half = _mm_set1_ps(0.5f), vx = _mm_set1_ps(x);
            const __m128 a = _mm_mul_ps(
                _mm_add_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(3.0f), _mm_sub_ps(y0, y1)), ym1), y2), half);
            const __m128 b = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(2.0f), y1), ym1),
                                        _mm_mul_ps(_mm_add_ps(y2, _mm_mul_ps(_mm_set1_ps(5.0f), y0)), half));
            const __m128 c = _mm_mul_ps(_mm_sub_ps(y1, ym1), half);
            const __m128 v = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(a, vx), b), vx), c), vx);
            // Shifting lo right by 8 bytes brings y0 L and R to the low lanes, and adding them as
            // integers matches y0 + RoundToLong(...) in HermitePoint.
            const __m128i sum = _mm_add_epi32(_mm_cvtps_epi32(v), _mm_srli_si128(lo, 8));
            const int32_t packed = _mm_cvtsi128_si32(_mm_packs_epi32(sum, sum));  // saturates to 16 bits
            std::memcpy(dst + 2 * i, &packed, 4);
#else
            dst[2 * i] = HermitePoint(p[0], p[2], p[4], p[6], x);
            dst[2 * i + 1] = HermitePoint(p[1], p[3], p[5], p[7], x);
#endif
        } else {
            // At the ends the missing neighbours repeat the nearest frame.
            for (int ch = 0; ch < 2; ++ch) {
                const float y0 = src[2 * e + ch];
                const float ym1 = e > 0 ? src[2 * (e - 1) + ch] : y0;
                const float y1 = e + 1 < playLength ? src[2 * (e + 1) + ch] : y0;
                const float y2 = e + 2 < playLength ? src[2 * (e + 2) + ch] : y1;
                dst[2 * i + ch] = HermitePoint(ym1, y0, y1, y2, x);
            }
        }
        e += whole;
        rem += part;
        if (rem >= stretched) {
            rem -= stretched;
            ++e;
        }
    }
}

// Data must hold PlayLength + 1 frames of 4 bytes (16-bit stereo), the extra frame being the guard
// that the resamplers may read. Example: PlayLength 100 needs 404 bytes.
bool PlayableSample(const TWAVSample& s) {
    if (!s.Data || s.PlayLength <= 0 || s.PlayLength > s.Length || s.FrameShift != 2) return false;
    return s.Data->size() >= (static_cast<size_t>(s.PlayLength) + 1) * 4;
}

bool ValidLoop(const TWAVSample& s) {
    return s.LoopStart >= 0 && s.LoopStart <= s.LoopEnd && s.LoopEnd < s.PlayLength;
}

// Slots starts as the identity mapping onto Pool. RemoveAt only swaps pointers, so Slots stays a
// permutation and the records past Count are free for StartVoice to reuse.
TVoices::TVoices(const TEngineClock& clock, const TLevelTables& levels) : Clock(clock), Levels(levels) {
    for (int i = 0; i < kVoiceCount; ++i)
        Slots[i] = &Pool[i];
}

TMixChan* TVoices::StartVoice(const TWAVSample* sample, int32_t startTime, int32_t pan,
                              const TChannel* channel, int32_t releaseLength, int32_t track, float filterCut,
                              float filterRes, int32_t stretched, int32_t cutTag, int32_t cutKey,
                              float level) {
    MixerLock().AssertHeld();
    // Cutting happens before any check, so cutKey still ends older voices even when this voice is
    // refused.
    CutVoices(startTime, cutKey);
    // A stretched length below 1 would divide by zero in the resamplers: no voice.
    if (!sample || !PlayableSample(*sample) || stretched < 1) return nullptr;
    // A sound that ends at or before the current block start would produce nothing. Example:
    // BlockStart 1000, startTime 900, stretched 100 gives 1000 ≤ 1000, so it is refused.
    if (static_cast<int64_t>(startTime) + stretched <= Clock.BlockStart) return nullptr;
    if (Count == kVoiceCount) return nullptr;
    TMixChan& v = *Slots[Count];
    v.Sample = sample;
    v.StartTime = startTime;
    v.SegmentOffset = 0;
    // A loop whose points lie outside the played range would read past the data: play unlooped.
    v.Looping = sample->UseLoopPoints && ValidLoop(*sample) ? 1 : 0;
    // A looping voice has no natural end. Its segment runs to INT32_MAX in engine time until a
    // release or cut shortens it, clamped so that StartTime + SegmentEnd fits in int32.
    v.SegmentEnd = v.Looping ? ClampToInt32(int64_t{INT32_MAX} - startTime) : stretched;
    v.Releasing = 0;
    // With click removal off, a release length of 255 means no release. Negative lengths become 0.
    v.ReleaseLength = (!ClickRemoval && releaseLength == 255) ? 0 : std::max(releaseLength, 0);
    v.StretchedLength = stretched;
    v.Track = std::clamp(track, 0, kTrackBuffers - 1);
    v.Channel = channel;
    v.Owner = channel ? channel->Index : -1;
    // With a channel, Mix derives the gains each block from the channel's current Pan and Volume.
    // GainLeft -1 tells Mix to start at the target instead of ramping from 0.
    if (channel) {
        v.VoiceLevel = level;
        v.PanOffset = pan - 64;
        v.GainLeft = -1.0f;
        v.GainRight = 0.0f;
    } else {
        const TGains g = PanGains(pan, level);
        v.GainLeft = g.Left;
        v.GainRight = g.Right;
    }
    v.FilterCut = filterCut;
    v.FilterRes = filterRes;
    v.FilterState = {};
    v.CutTag = cutTag;
    ++Count;
    return &v;
}

// Only voices that started strictly before time and are still sounding at time are shortened, to
// end exactly at time. Voices starting at or after time keep playing.
void TVoices::CutVoices(int32_t time, int32_t key) {
    if (key == 0) return;
    for (int i = 0; i < Count; ++i) {
        TMixChan& v = *Slots[i];
        if (v.CutTag == key && v.StartTime < time && time < int64_t{v.StartTime} + v.SegmentEnd)
            v.SegmentEnd = time - v.StartTime;
    }
}

void TVoices::ReleaseVoice(TMixChan& v) { ReleaseVoiceAt(v, Clock.BlockStart); }

void TVoices::ReleaseVoiceAt(TMixChan& v, int32_t time) {
    // The minimum only ever shortens, so an earlier end such as a cut stays in place. An end that
    // becomes 0 or less makes RenderOne remove the voice without a release.
    v.SegmentEnd = ClampToInt32(std::min<int64_t>(v.SegmentEnd, int64_t{time} - v.StartTime));
}

void TVoices::ReleaseLoopingVoices() {
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Count; ++i)
        if (Slots[i]->Looping == 1) ReleaseVoice(*Slots[i]);
}

void TVoices::ReleaseHeldPreviews() {
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Count; ++i)
        if (Slots[i]->Looping == 1 && Slots[i]->CutTag == -1) ReleaseVoice(*Slots[i]);
}

void TVoices::ReleaseVoicesWithTag(int32_t tag) {
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Count; ++i)
        if (Slots[i]->CutTag == tag) ReleaseVoice(*Slots[i]);
}

void TVoices::ReleaseAllVoices() {
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Count; ++i)
        ReleaseVoice(*Slots[i]);
}

// Setting Count to 0 frees every record at once, and no release segments are rendered.
void TVoices::KillAllVoices() {
    TMixerGuard lock(MixerLock());
    Count = 0;
}

void TVoices::RemoveSampleVoices(const TWAVSample& sample) {
    TMixerGuard lock(MixerLock());
    // RemoveAt moves the last live voice into slot i, so i is not advanced after a removal and
    // that voice is tested next.
    for (int i = 0; i < Count;) {
        if (Slots[i]->Sample == &sample)
            RemoveAt(i);
        else
            ++i;
    }
}

void TVoices::RemoveChannelVoices(const TChannel& channel) {
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Count;) {
        // Voices playing the channel's sample are removed even when Channel is null, as for
        // keyboard notes started through PreviewSample.
        if (Slots[i]->Channel == &channel || Slots[i]->Sample == &channel.Sample)
            RemoveAt(i);
        else
            ++i;
    }
}

// The order of the live voices is not kept. The removed record's pointer moves past Count, where
// it waits to be reused.
void TVoices::RemoveAt(int slot) {
    std::swap(Slots[slot], Slots[Count - 1]);
    --Count;
}

void TVoices::PreviewSample(const TWAVSample* sample, int32_t startTime, int32_t pan, int32_t releaseLength,
                            int32_t stretched, int32_t cutTag, int32_t cutKey, float level) {
    // Checked before locking, so no lock is taken while no output is open.
    if (!OutputOpen) return;
    TMixerGuard lock(MixerLock());
    // Previews go to track 0 with no channel, so their gains stay fixed, and with cut 1 and res 0,
    // so they are not filtered.
    StartVoice(sample, startTime, pan, nullptr, releaseLength, 0, 1.0f, 0.0f, stretched, cutTag, cutKey,
               level);
}

void TVoices::PlayChannelNote(const TChannel& channel, int32_t note, int32_t levelIndex) {
    TMixerGuard lock(MixerLock());
    PlayChannelNote(channel, note, levelIndex, Clock.BlockStart);
}

void TVoices::PlayChannelNote(const TChannel& channel, int32_t note, int32_t levelIndex, int32_t startTime) {
    TMixerGuard lock(MixerLock());
    if (channel.IsKestrel() || !PlayableSample(channel.Sample)) return;
    // note - 256 is both the voice's tag and the cut key, so a repeated note cuts the one before,
    // and StopChannelNote finds the voice with the same offset. Example: note 60 gives tag -196.
    const int32_t tag = note - 256;
    // The cents are note*100 - RootCents. Example: note 12 with RootCents 0 is 1200 cents, which
    // turns PlayLength 1000 into a stretched length of 500.
    PreviewSample(&channel.Sample, std::max(startTime, Clock.BlockStart), channel.Pan, channel.FadeOut,
                  PitchToLength(channel.Sample.PlayLength, note * 100 - channel.RootCents), tag, tag,
                  Levels.Volume(levelIndex) * kSampleScale);
}

void TVoices::StopChannelNote(int32_t note) {
    ReleaseVoicesWithTag(note - 256);
}

void TVoices::StopChannelNote(int32_t note, int32_t time) {
    TMixerGuard lock(MixerLock());
    // A time in the past becomes BlockStart, so the release never lands on frames that are already
    // rendered.
    const int32_t at = std::max(time, Clock.BlockStart);
    for (int i = 0; i < Count; ++i)
        if (Slots[i]->CutTag == note - 256) ReleaseVoiceAt(*Slots[i], at);
}

void TVoices::RenderVoices() {
    MixerLock().AssertHeld();
    // Limited to Output.Capacity, because the Resample and Release scratch buffers hold only that
    // many frames.
    const int32_t frames = std::min(Clock.BlockEnd - Clock.BlockStart, Output.Capacity);
    if (frames <= 0) return;
    for (int i = 0; i < Count;) {
        if (RenderOne(*Slots[i], frames))
            RemoveAt(i); // the voice moved into this slot is processed next
        else
            ++i;
    }
}

// Loops over segments within the block. Each pass mixes the part of the current segment that lies
// in [blockStart, blockEnd), then keeps the voice, removes it, or turns it into a release segment
// and passes again, so a release can start in the same block.
bool TVoices::RenderOne(TMixChan& v, int32_t frames) {
    const int32_t blockStart = Clock.BlockStart;
    const int64_t blockEnd = int64_t{blockStart} + frames;
    for (;;) {
        // Record Track + 1 is the effect track of buffer Track. It is marked even when nothing is
        // mixed this block.
        if (Output.Used) (*Output.Used)[v.Track + 1] = true;
        if (v.StartTime >= blockEnd) return false;
        // Data swapped or shortened under a playing voice: drop it rather than read past the end.
        if (!PlayableSample(*v.Sample)) return true;
        // origin is the engine frame at which stretched position 0 would have played, so origin +
        // SegmentEnd is the engine frame where the segment ends.
        const int64_t origin = int64_t{v.StartTime} - v.SegmentOffset;
        int64_t elapsed = int64_t{blockStart} - v.StartTime;
        if (v.SegmentEnd > elapsed && v.SegmentEnd > 0) {
            int32_t skip = 0;
            // A voice that starts inside the block skips the block's first frames. Example:
            // blockStart 1000, StartTime 1010 gives skip 10.
            if (elapsed < 0) {
                skip = static_cast<int32_t>(-elapsed);
                elapsed = 0;
            }
            const int64_t pos = elapsed + v.SegmentOffset;
            const int64_t n = std::min<int64_t>(v.SegmentEnd - pos, frames - skip);
            if (n > 0) {
                float* track = Output.Tracks[v.Track] + 2 * skip;
                // Stem buffers are indexed from the block start, so the sub-block's Offset is
                // added. Track buffers already start at the sub-block.
                if (Output.ChannelStems && v.Owner >= 0 && v.Owner < Output.ChannelStemCount &&
                    Output.ChannelStems[v.Owner])
                    track = Output.ChannelStems[v.Owner] + 2 * (static_cast<int64_t>(Output.Offset) + skip);
                // A releasing voice first mixes into the zeroed Release buffer from its frame 0,
                // and the loop below then adds it, faded, into the track.
                Mix(v, pos, static_cast<int32_t>(n), v.Releasing ? Output.Release : track);
                if (v.Releasing) {
                    // Linear fade from R/(R+1) towards 0 over the R frames of the release.
                    const double d = 1.0 / (static_cast<double>(v.ReleaseLength) + 1.0);
                    // Here elapsed counts frames into the release segment, so release frame k gets
                    // (R - k)/(R + 1). With R = 3 the gains are 0.75, 0.5 and 0.25.
                    double g = d * (static_cast<double>(v.ReleaseLength) - static_cast<double>(elapsed));
                    float* rel = Output.Release;
                    for (int64_t i = 0; i < n; ++i, g -= d) {
                        track[2 * i] += static_cast<float>(rel[2 * i] * g);
                        track[2 * i + 1] += static_cast<float>(rel[2 * i + 1] * g);
                        // Each Release frame is cleared as it is read, which keeps the buffer zero
                        // between uses.
                        rel[2 * i] = 0.0f;
                        rel[2 * i + 1] = 0.0f;
                    }
                }
            }
        }
        // End of the segment.
        if (origin + v.SegmentEnd > blockEnd) return false;
        const int32_t playLength = v.Sample->PlayLength;
        // The voice is removed when its end is not positive, when it has no release, when a
        // release segment has ended, or when an unlooped voice has already reached the last source
        // frame. Example: SegmentEnd equal to StretchedLength maps to playLength, so the voice is
        // removed.
        if (v.SegmentEnd <= 0 || v.ReleaseLength <= 0 || v.Releasing == 1 ||
            (!v.Looping && int64_t{v.SegmentEnd} * playLength / v.StretchedLength >= playLength))
            return true;
        // The release continues from the same stretched position: SegmentOffset takes the old end
        // and SegmentEnd grows by ReleaseLength, capped at the stretched length when the voice
        // does not loop. Example: end 500, R 200, stretched 600 gives offset 500 and end 600.
        v.StartTime = ClampToInt32(origin + v.SegmentEnd);
        v.SegmentOffset = v.SegmentEnd;
        v.SegmentEnd =
            v.Looping
                ? ClampToInt32(int64_t{v.SegmentEnd} + v.ReleaseLength)
                : ClampToInt32(std::min<int64_t>(v.StretchedLength, int64_t{v.SegmentEnd} + v.ReleaseLength));
        // A release that is already over at block start is dropped.
        if (origin + v.SegmentEnd <= blockStart) return true;
        v.CutTag = 0; // a fading voice cannot be cut
        v.Releasing = 1;
    }
}

// Mixes n frames of the voice from stretched position pos into dst.
void TVoices::Mix(TMixChan& v, int64_t pos, int32_t n, float* dst) {
    const TWAVSample& s = *v.Sample;
    const int32_t playLength = s.PlayLength;
    const int32_t stretched = v.StretchedLength;
    const int16_t* data = s.Frames();
    // The loop points are validated again at every mix, not only when the voice starts.
    const bool looping = v.Looping && ValidLoop(s);

    // Gains: a voice with a channel ramps towards the channel's current level and pan.
    float gl = v.GainLeft, gr = v.GainRight, il = 0.0f, ir = 0.0f;
    // Each block ramps over n frames from the gains the previous block left to the channel's
    // current target. The remembered values become the next block's starting gains.
    if (v.Channel) {
        const TGains target = PanGains(std::clamp(v.Channel->Pan + v.PanOffset, 0, 128),
                                       v.VoiceLevel * Levels.Volume(v.Channel->Volume));
        const float pl = v.GainLeft == -1.0f ? target.Left : v.GainLeft;
        const float pr = v.GainLeft == -1.0f ? target.Right : v.GainRight;
        const TRamp rl = GainRamp(pl, target.Left, n), rr = GainRamp(pr, target.Right, n);
        gl = pl;
        gr = pr;
        il = rl.Increment;
        ir = rr.Increment;
        v.GainLeft = rl.Remember;
        v.GainRight = rr.Remember;
    }
    // The filter is skipped at cut 1 and res 0, where it would pass the input unchanged.
    const bool filtered = v.FilterCut != 1.0f || v.FilterRes != 0.0f;
    const bool ramped = il != 0.0f || ir != 0.0f;
    auto kernel = [&](const int16_t* src, float* out, int32_t count) {
        if (count <= 0) return;
        if (filtered) {
            if (ramped)
                MixFiltered<true>(src, out, count, gl, gr, il, ir, v.FilterCut, v.FilterRes, v.FilterState);
            else
                MixFiltered<false>(src, out, count, gl, gr, il, ir, v.FilterCut, v.FilterRes, v.FilterState);
        } else if (ramped) {
            MixPlain<true>(src, out, count, gl, gr, il, ir);
        } else {
            MixPlain<false>(src, out, count, gl, gr, il, ir);
        }
        // The gains advance after each piece, so the calls of a looped read continue one ramp.
        gl += static_cast<float>(count) * il;
        gr += static_cast<float>(count) * ir;
    };

    if (playLength == stretched) {
        if (!looping) {
            // Unstretched and unlooped: read directly from pos, stopping at playLength.
            kernel(data + 2 * pos, dst, static_cast<int32_t>(std::min<int64_t>(n, playLength - pos)));
            return;
        }
        // Direct looped read in pieces that end at LoopEnd.
        const int64_t ls = s.LoopStart, le = s.LoopEnd, ll = le - ls + 1;
        // Maps pos into the loop: below LoopStart it stays as it is, beyond it wraps into
        // LoopStart..LoopEnd. Example: LoopStart 100, LoopEnd 199, pos 350 gives q 150, so the
        // first piece is 50 frames and later pieces start at 100.
        int64_t q = ls > pos ? pos : (pos - ls) % ll + ls;
        for (int32_t done = 0; done < n;) {
            const int32_t piece = static_cast<int32_t>(std::min<int64_t>(n - done, le - q + 1));
            kernel(data + 2 * q, dst + 2 * done, piece);
            done += piece;
            q = ls;
        }
        return;
    }

    auto resample = [&](int16_t* out, int32_t count, int32_t first) {
        // Mode 0 is nearest frame, mode 2 is Hermite, and any other value is linear.
        switch (InterpolationMode) {
        case 0:
            ResampleNone(data, out, playLength, count, first, stretched);
            break;
        case 2:
            ResampleHermite(data, out, playLength, count, first, stretched);
            break;
        default:
            ResampleLinear(data, out, playLength, count, first, stretched);
            break;
        }
    };
    int16_t* buf = Output.Resample;
    if (!looping) {
        // An unlooped stretched voice stops at its stretched length.
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(n, stretched - pos));
        if (count <= 0) return;
        resample(buf, count, static_cast<int32_t>(pos));
        kernel(buf, dst, count);
        return;
    }
    // Stretched loop; its length is kept at least 1 so that very short loops played high stay defined.
    const int64_t loopLength = int64_t{s.LoopEnd} - s.LoopStart + 1;
    // Loop start and length are scaled down with truncation. Example: LoopStart 100, loop length
    // 50, playLength 1000, stretched 500 gives ss 50 and sl 25.
    const int64_t sl = std::max<int64_t>(1, loopLength * stretched / playLength);
    const int64_t ss = int64_t{s.LoopStart} * stretched / playLength;
    // The same wrap as the direct loop, in stretched frames.
    int64_t q = pos < ss ? pos : (pos - ss) % sl + ss;
    for (int32_t done = 0; done < n;) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(n - done, ss + sl - q));
        resample(buf + 2 * done, count, static_cast<int32_t>(q));
        done += count;
        q = ss;
    }
    // The resampled frames are collected in buf first, then mixed in one kernel call.
    kernel(buf, dst, n);
}

} // namespace pulsaro
