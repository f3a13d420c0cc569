#pragma once
#include <array>
#include <cstdint>

namespace pulsaro {

// Smallest single-precision value above 2^-24; levels and filter states at or below it are zero.
inline constexpr float kTinyLevel = 5.960465e-8f;

// Level of a 16-bit full-scale frame: voices carry this factor so that full scale arrives at 1.0.
inline constexpr float kSampleScale = 3.0517578125e-05f; // 1/32768

// Constant-power pan law: entry i = cos(i * pi / 256), i = 0..128. Built once, any thread.
const std::array<float, 129>& PanTable();

struct TGains {
    float Left;
    float Right;
};

// Pan 0 = hard left, 64 = centre (0.7071 * level each side), 128 = hard right. Pan is clamped.
TGains PanGains(int32_t pan, float level);

// x, or 0 when |x| <= kTinyLevel (keeps decaying filter states out of denormals).
inline double ZeroTiny(double x) {
    return (x <= kTinyLevel && x >= -kTinyLevel) ? 0.0 : x;
}

// One step of the gain-ramp rule: every change is spread over at least 128 frames.
struct TRamp {
    float Increment; // per frame
    float Remember;  // the value to start from in the next call
};
TRamp GainRamp(float previous, float target, int32_t frames);

// The volume (0..160) and velocity (0..128) tables, linear or logarithmic. The engine owns one
// set and rebuilds it when the song's "Logarithmic levels" switch changes.
class TLevelTables {
  public:
    TLevelTables() { Build(false); }
    // Rebuilds both tables when the mode differs from the current one. No allocation.
    void Update(bool logarithmic) {
        if (logarithmic != Logarithmic) Build(logarithmic);
    }
    void Build(bool logarithmic);
    bool IsLogarithmic() const { return Logarithmic; }

    // Indexes are clamped to the table, so a stray value never reads outside it.
    float Volume(int32_t i) const { return VolumeTable[i < 0 ? 0 : i > 160 ? 160 : i]; }
    float Velocity(int32_t i) const { return VelocityTable[i < 0 ? 0 : i > 128 ? 128 : i]; }

    std::array<float, 161> VolumeTable{};
    std::array<float, 129> VelocityTable{};

  private:
    bool Logarithmic = false;
};

} // namespace pulsaro
