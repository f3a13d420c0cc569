#include "engine/Reverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/DelayLine.h"

namespace pulsaro {

namespace {

using delayline::TDelayLine;
using delayline::TFilterLine;
using TFrame = TDelayLine::TFrame;

constexpr double kAllPassGain = 0.7;

// Rounds a product to the nearest integer, ties to even.
inline int64_t R(double x) {
    return static_cast<int64_t>(std::nearbyint(x));
}

inline int32_t Wrap32(int64_t x) {
    return static_cast<int32_t>(static_cast<uint32_t>(x));
}

inline int16_t Clamp16(int64_t x) {
    return static_cast<int16_t>(std::clamp<int64_t>(x, -32768, 32767));
}

// One all-pass step on channel c of a frame being built: u = s + 0.7 out; the caller pushes u;
// returns out - 0.7 u. `u` receives the value to push.
inline int64_t AllPass(const TDelayLine& line, int c, int64_t s, int32_t& u) {
    const int64_t out = line.Out(c);
    const int64_t v = s + R(kAllPassGain * static_cast<double>(out));
    u = Wrap32(v);
    return out - R(kAllPassGain * static_cast<double>(v));
}

// The same for a stereo signal through one stereo line.
inline void AllPassStereo(TDelayLine& line, std::array<int64_t, 2>& s) {
    TFrame u;
    for (int c = 0; c < 2; ++c)
        s[c] = AllPass(line, c, s[c], u[c]);
    line.Push(u);
}

// Comb gain for a line of `length` frames: 60 dB of decay over `seconds`.
double CombGain(int32_t length, double seconds) {
    return std::pow(10.0, -3.0 * length / (44100.0 * seconds));
}

template <size_t N>
std::array<TFilterLine, N> MakeCombs(const std::array<int32_t, N>& lengths, double seconds) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return std::array<TFilterLine, N>{TFilterLine(lengths[I], CombGain(lengths[I], seconds))...};
    }
    (std::make_index_sequence<N>{});
}

// Feeds `in` (per channel) through the combs; returns the sums of their inputs.
template <size_t N>
std::array<int64_t, 2> Combs(std::array<TFilterLine, N>& combs, const std::array<int64_t, 2>& in) {
    std::array<int64_t, 2> sum{0, 0};
    for (auto& comb : combs) {
        TFrame pushed;
        for (int c = 0; c < 2; ++c) {
            const int64_t v = in[c] + R(comb.Gain * static_cast<double>(comb.Out(c)));
            pushed[c] = Wrap32(v);
            sum[c] += v;
        }
        comb.Push(pushed);
    }
    return sum;
}

void ReverbType0(int16_t* f, int64_t frames, double seconds) {
    std::array<TDelayLine, 3> allPass{TDelayLine(389), TDelayLine(127), TDelayLine(43)};
    auto combs = MakeCombs<4>({1777, 1847, 1993, 2137}, seconds);
    std::array<int64_t, 2> s2{0, 0}, s1{0, 0}; // comb sums of the two frames before this one
    for (int64_t i = 0; i < frames; ++i) {
        const std::array<int64_t, 2> x{f[2 * i], f[2 * i + 1]};
        std::array<int64_t, 2> s = x;
        for (auto& line : allPass)
            AllPassStereo(line, s);
        const std::array<int64_t, 2> s0 = Combs(combs, s);
        for (int c = 0; c < 2; ++c) {
            // Three-tap smoothing of the comb sums, then 0.3 wet and 0.7 dry.
            const int64_t t =
                R(0.5 * static_cast<double>(s1[c])) + R(0.25 * static_cast<double>(s0[c] + s2[c]));
            f[2 * i + c] = Clamp16(R(0.3 * static_cast<double>(t)) + R(0.7 * static_cast<double>(x[c])));
        }
        s2 = s1;
        s1 = s0;
    }
}

void ReverbType1(int16_t* f, int64_t frames, double seconds) {
    auto combs = MakeCombs<6>({2467, 2767, 3217, 3533, 3877, 4127}, seconds);
    std::array<TDelayLine, 3> allPass{TDelayLine(599), TDelayLine(197), TDelayLine(67)};
    TDelayLine stereo(101), left(97), right(79);
    std::array<int64_t, 2> q{0, 0};
    for (int64_t i = 0; i < frames; ++i) {
        const std::array<int64_t, 2> x{f[2 * i], f[2 * i + 1]};
        std::array<int64_t, 2> s = Combs(combs, x);
        for (auto& line : allPass)
            AllPassStereo(line, s);
        for (int c = 0; c < 2; ++c)
            q[c] = R(0.7 * static_cast<double>(q[c])) + R(0.3 * static_cast<double>(s[c]));
        std::array<int64_t, 2> w = q;
        AllPassStereo(stereo, w);
        // One mono all-pass per side, each scaled by 0.3.
        TFrame ul{}, ur{};
        const int64_t wl = R(0.3 * static_cast<double>(AllPass(left, 0, w[0], ul[0])));
        const int64_t wr = R(0.3 * static_cast<double>(AllPass(right, 0, w[1], ur[0])));
        left.Push(ul);
        right.Push(ur);
        f[2 * i] = Clamp16(R(0.3 * static_cast<double>(wl)) + R(0.7 * static_cast<double>(x[0])));
        f[2 * i + 1] = Clamp16(R(0.3 * static_cast<double>(wr)) + R(0.7 * static_cast<double>(x[1])));
    }
}

} // namespace

void Reverb(TWAVSample& sample, double seconds, int32_t type) {
    if (!sample.Data || sample.Length <= 0 || !(seconds > 0.0)) return;
    const int64_t frames = int64_t{sample.Length} + kReverbTailFrames;
    if (frames > INT32_MAX / 4) return; // the grown sample would not fit a 2 GiB buffer
    // A buffer of its own, with room for the guard frame added later.
    auto grown = std::make_shared<TWAVSample::TBuffer>(static_cast<size_t>(frames + 1) * 4, 0);
    std::memcpy(grown->data(), sample.Data->data(), static_cast<size_t>(sample.ByteSize()));
    sample.Data = std::move(grown);
    sample.Length = static_cast<int32_t>(frames);
    int16_t* f = sample.Frames();
    if (type == 0)
        ReverbType0(f, frames, seconds);
    else
        ReverbType1(f, frames, seconds);
}

} // namespace pulsaro
