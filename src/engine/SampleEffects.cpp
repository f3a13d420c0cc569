#include "engine/SampleEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/Reverb.h"
#include "engine/Voices.h"
#include "engine/WaveFile.h"
#include "song/MixerLock.h"

namespace pulsaro {

namespace {

// Trailing frames quieter than this in both channels are trimmed after a reverb.
constexpr int32_t kTrimLevel = 64;

using TBufferPtr = std::shared_ptr<TWAVSample::TBuffer>;

// A zeroed buffer of `frames` frames plus room for the guard frame.
TBufferPtr NewBuffer(int64_t frames) {
    return std::make_shared<TWAVSample::TBuffer>(static_cast<size_t>(frames + 1) * 4, 0);
}

inline int16_t Clamp16(int64_t x) {
    return static_cast<int16_t>(std::clamp<int64_t>(x, -32768, 32767));
}

// Rounds to nearest, ties to even. The bound keeps the later 64-bit products from overflowing;
// the stable filter never comes near it.
inline int64_t Round(double x) {
    return static_cast<int64_t>(std::nearbyint(std::clamp(x, -1e9, 1e9)));
}

bool LoopInside(const TWAVSample& w) {
    return w.LoopStart >= 0 && w.LoopStart <= w.LoopEnd && w.LoopEnd < w.Length;
}

// Step 1: a ping-pong loop is written out forward and back, so that a forward loop plays it.
void UnrollPingPong(TWAVSample& w) {
    const int32_t start = w.LoopStart, end = w.LoopEnd, len = w.LoopLength;
    const int64_t frames = int64_t{w.Length} + len - 2;
    if (frames > kMaxSampleFrames) return;
    TBufferPtr buf = NewBuffer(frames);
    const uint32_t* src = reinterpret_cast<const uint32_t*>(w.Data->data());
    uint32_t* dst = reinterpret_cast<uint32_t*>(buf->data());
    int64_t o = 0;
    for (int32_t i = 0; i <= end; ++i)
        dst[o++] = src[i];
    for (int32_t i = end - 1; i > start; --i)
        dst[o++] = src[i];
    for (int32_t i = end + 1; i < w.Length; ++i)
        dst[o++] = src[i];
    w.Data = std::move(buf);
    w.Length = static_cast<int32_t>(frames);
    w.SetLoop(start, end + len - 2);
}

// Step 3: one side starts k frames late.
void StereoDelay(TWAVSample& w, int32_t setting) {
    const int32_t k = std::abs(setting - 2048);
    const int64_t frames = int64_t{w.Length} + k;
    if (frames > kMaxSampleFrames) return;
    TBufferPtr buf = NewBuffer(frames);
    const int16_t* src = w.Frames();
    int16_t* dst = reinterpret_cast<int16_t*>(buf->data());
    const int32_t leftAt = setting < 2048 ? 0 : k, rightAt = setting < 2048 ? k : 0;
    for (int32_t i = 0; i < w.Length; ++i) {
        dst[2 * (int64_t{i} + leftAt)] = src[2 * i];
        dst[2 * (int64_t{i} + rightAt) + 1] = src[2 * i + 1];
    }
    w.Data = std::move(buf);
    w.Length = static_cast<int32_t>(frames);
}

void ReverseFrames(TWAVSample& w) {
    uint32_t* f = reinterpret_cast<uint32_t*>(w.Data->data());
    std::reverse(f, f + w.Length);
}

bool ChainIsNeutral(const TChannel& ch) {
    return ch.Cutoff >= 1024 && ch.Resonance <= 0 && ch.Effect1 == 128 && ch.Effect2Mix == 0 &&
           ch.PreAmp <= 0 && ch.Attack <= 0 && ch.Decay <= 0 && !ch.FadeLeftToRight && ch.Effect3 == 256;
}

// Value of channel c at frame e of a copy, 0 outside it.
inline float At(const int16_t* f, int64_t frames, int64_t e, int c) {
    return e >= 0 && e < frames ? static_cast<float>(f[2 * e + c]) : 0.0f;
}

// Step 6: the per-frame chain, each channel on its own, in place.
void PerFrameChain(TWAVSample& w, const TChannel& ch) {
    const int64_t n = w.Length;
    const int64_t d = n - 1;
    int16_t* f = w.Frames();
    const int64_t a1 = ((int64_t{ch.Effect1} * 192) >> 8) - 96;
    const int64_t f2 = (std::max(ch.Effect2Sine, 0) >> 2) + 2; // degrees per 4 frames
    // Cutoff and resonance inside their ranges keep 0 < g <= 1 and 0 <= h < 1: a stable filter.
    const double g = (std::pow(601.0, std::clamp(ch.Cutoff, 16, 1024) / 1024.0) - 1.0) / 600.0;
    const double h =
        1.0 - (std::pow(601.0, (1024 - std::clamp(ch.Resonance, 0, 640)) / 1024.0) - 1.0) / 600.0;
    const double m = std::abs(ch.Effect3 - 256) / 256.0;
    const bool warp = ch.Effect3 != 256 && d > 0;
    const bool ring = ch.Effect2Mix > 0;
    const bool filter = ch.Cutoff < 1024 || ch.Resonance > 0;
    // The envelopes and the fade divide by d: a one-frame sample is left as it is.
    const bool attack = ch.Attack > 0 && d > 0;
    const bool decay = ch.Decay > 0 && d > 0;
    const bool fade = ch.FadeLeftToRight && d > 0;
    const auto& sine = SineTable360();

    std::vector<int16_t> copy;
    if (warp) copy.assign(f, f + 2 * n);

    for (int c = 0; c < 2; ++c) {
        int64_t w0 = 0;      // previous output
        double y = 0, v = 0; // filter state
        for (int64_t D = 0; D < n; ++D) {
            int64_t x = f[2 * D + c];
            if (warp) {
                const double dd = static_cast<double>(d), DD = static_cast<double>(D);
                const double G = ch.Effect3 > 256
                                     ? dd * std::sin(std::numbers::pi / 2 * DD / dd)
                                     : dd + dd * std::asin(DD / dd - 1.0) * 2.0 / std::numbers::pi;
                const double p = std::max(0.0, DD * (1.0 - m) + m * G);
                const int64_t e = static_cast<int64_t>(p);
                const float t = static_cast<float>(p - static_cast<double>(e));
                const float ym1 = At(copy.data(), n, e - 1, c), y0 = At(copy.data(), n, e, c);
                const float y1 = At(copy.data(), n, e + 1, c), y2 = At(copy.data(), n, e + 2, c);
                const float a = (3.0f * (y0 - y1) - ym1 + y2) * 0.5f;
                const float b = (2.0f * y1 + ym1) - (y2 + 5.0f * y0) * 0.5f;
                const float cc = (y1 - ym1) * 0.5f;
                x = static_cast<int64_t>(y0) +
                    static_cast<int64_t>(std::nearbyint(((a * t + b) * t + cc) * t));
            }
            if (ring) {
                const int64_t r = sine[static_cast<size_t>((((D * f2) >> 2) + 90 * c) % 360)] * x / 16384;
                x = (r * ch.Effect2Mix + (256 - ch.Effect2Mix) * x) / 256;
            }
            if (filter) {
                v = (static_cast<double>(x) / 32768.0 - y) * g + v;
                y = y + v;
                v = v * h;
                x = Round(y * 32767.0);
            }
            if (attack) x = x * std::max<int64_t>(0, 256 - (d - D) * ch.Attack / d) / 256;
            if (decay) x = x * std::max<int64_t>(0, 256 - D * ch.Decay / d) / 256;
            if (ch.PreAmp > 0) x = x + x * ch.PreAmp / 16;
            x = x + w0 * a1 / 128;
            if (fade) x = c == 0 ? x * (d - D) / d : x * D / d;
            const int16_t out = Clamp16(x);
            f[2 * D + c] = out;
            w0 = out;
        }
    }
}

// Step 7's trim: drops the quiet end, never below the loop end + 1 or below 0.
void TrimQuietEnd(TWAVSample& w) {
    const int16_t* f = w.Frames();
    int32_t floor = w.HasLoopPoints() ? std::max(0, std::min(w.LoopEnd + 1, w.Length)) : 0;
    int32_t len = w.Length;
    while (len > floor && std::abs(f[2 * (len - 1)]) < kTrimLevel &&
           std::abs(f[2 * (len - 1) + 1]) < kTrimLevel)
        --len;
    w.Length = len;
    w.Data->resize((static_cast<size_t>(len) + 1) * 4);
    w.Data->shrink_to_fit();
}

void ReverseStereo(TWAVSample& w) {
    int16_t* f = w.Frames();
    for (int64_t i = 0; i < w.Length; ++i)
        std::swap(f[2 * i], f[2 * i + 1]);
}

// Step 9: trailing silent frames do not count in PlayLength; the loop (its end frame included)
// always stays in the played range.
int32_t PlayLengthOf(const TWAVSample& w) {
    const int16_t* f = w.Frames();
    const int32_t floor = w.HasLoopPoints() ? std::max(0, std::min(w.LoopEnd + 1, w.Length)) : 0;
    int32_t len = w.Length;
    while (len > floor && f[2 * (len - 1)] == 0 && f[2 * (len - 1) + 1] == 0)
        --len;
    return len;
}

} // namespace

const std::array<int32_t, 360>& SineTable360() {
    static const std::array<int32_t, 360> table = [] {
        std::array<int32_t, 360> t{};
        for (int i = 0; i < 360; ++i)
            t[i] = static_cast<int32_t>(std::nearbyint(std::sin(i * std::numbers::pi / 180.0) * 16384.0));
        return t;
    }();
    return table;
}

TSampleEffects::TSampleEffects(TVoices* voices, TSourceReader reader)
    : Voices(voices), Reader(std::move(reader)) {
    if (!Reader)
        Reader = [](const std::string& file, const TChannel&, TWAVSample& s) { return LoadWAV(file, s); };
}

void TSampleEffects::ProcessChannelSample(TChannel& channel) {
    TWAVSample& w = Working;
    if (!w.Data || w.Length <= 0) return;
    // The chain writes in place: make sure no other sample shares the buffer.
    if (w.Data.use_count() > 1 || w.Data->size() < static_cast<size_t>(w.ByteSize())) {
        TBufferPtr own = NewBuffer(w.Length);
        std::memcpy(own->data(), w.Data->data(), std::min(own->size(), w.Data->size()));
        w.Data = std::move(own);
    }

    if (channel.Sample.PingPongLoop == 1 && LoopInside(w) && w.LoopLength > 2) UnrollPingPong(w);
    const int32_t stretchBase = w.Length;
    if (channel.StereoDelay != 2048) StereoDelay(w, channel.StereoDelay);
    if (channel.Reverse) ReverseFrames(w);
    if (!ChainIsNeutral(channel)) PerFrameChain(w, channel);
    if (channel.Reverb > 0) {
        Reverb(w, channel.Reverb / 256.0, channel.ReverbType);
        TrimQuietEnd(w);
    }
    if (channel.ReverseStereo) ReverseStereo(w);
    w.PlayLength = PlayLengthOf(w);
    // Room for the guard frame now, so that the exchange below does not allocate.
    w.Data->resize((static_cast<size_t>(w.Length) + 1) * 4);

    TMixerGuard lock(MixerLock());
    TWAVSample& s = channel.Sample;
    // Voices keep playing through the exchange only when what they read stays valid: the same
    // played length and no loop.
    if (Voices && (s.PlayLength != w.PlayLength || s.UseLoopPoints)) Voices->RemoveSampleVoices(s);
    s.TakeOver(w);
    s.StretchBase = stretchBase;
    w.Clear();
    if (!s.HasLoopPoints()) s.UseLoopPoints = false;
    s.AddGuardFrame();
}

int TSampleEffects::ReprocessChannel(TChannel& channel, const std::string& file) {
    TSourceCache& cache = Cache;
    const bool hit = !cache.FileName.empty() && cache.FileName == file && cache.Sample.Data &&
                     cache.SynthoraNote == channel.SynthoraNote && cache.RiffTempo == channel.RiffTempo &&
                     cache.UseRiff == channel.UseRiff;
    if (!hit) {
        TWAVSample fresh;
        const int result = Reader(file, channel, fresh);
        {
            TMixerGuard lock(MixerLock());
            // The cache is also the preview sample: no preview voice may read it once replaced.
            if (Voices) Voices->RemoveSampleVoices(cache.Sample);
            cache.Sample.Clear();
            cache.Sample.TakeOver(fresh);
            cache.Sample.PingPongLoop = fresh.PingPongLoop;
            cache.Sample.RootNote = fresh.RootNote;
            cache.Sample.SourceName = fresh.SourceName;
            cache.Sample.FileTime = fresh.FileTime;
        }
        if (result != 0 || !cache.Sample.Data) {
            cache.Forget();
            return result != 0 ? result : static_cast<int>(LoadNotWave);
        }
        cache.FileName = file;
        cache.SynthoraNote = channel.SynthoraNote;
        cache.RiffTempo = channel.RiffTempo;
        cache.UseRiff = channel.UseRiff;
    }
    // The working sample gets its own copy of the bytes: the chain writes in place.
    const TWAVSample& src = cache.Sample;
    Working.Clear();
    Working.Allocate(src.Length);
    std::memcpy(Working.Data->data(), src.Data->data(), static_cast<size_t>(src.ByteSize()));
    Working.PlayLength = src.Length;
    Working.SetLoop(src.LoopStart, src.LoopEnd);
    // The chain runs again on the channel's own sound: a fine tune the user set stays.
    Working.FineTune = channel.Sample.Data ? channel.Sample.FineTune : src.FineTune;
    Working.RootNote = src.RootNote;
    ProcessChannelSample(channel);
    return 0;
}

} // namespace pulsaro
