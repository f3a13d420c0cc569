#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace pulsaro::delayline {

// A ring of stereo integer frames, the building block of the reverbs. Read Last, then Push: a line
// of length L then returns at frame n the frame pushed at frame n - L. GUI thread (sample effects).
class TDelayLine {
  public:
    using TFrame = std::array<int32_t, 2>;

    explicit TDelayLine(int32_t length)
        : Slots(length - 1 > 1 ? length - 1 : 1), Ring(static_cast<size_t>(Slots)) {}

    // The frame taken out by the last Push (zero before the line has filled).
    const TFrame& Out() const { return Last; }
    int32_t Out(int c) const { return Last[c]; }

    void Push(const TFrame& frame) {
        Last = Ring[static_cast<size_t>(Position)];
        Ring[static_cast<size_t>(Position)] = frame;
        if (++Position == Slots) Position = 0;
    }

  private:
    int32_t Slots; // max(1, length - 1)
    int32_t Position = 0;
    std::vector<TFrame> Ring;
    TFrame Last{};
};

// A delay line with its own gain (the reverbs' combs).
class TFilterLine : public TDelayLine {
  public:
    TFilterLine(int32_t length, double gain) : TDelayLine(length), Gain(gain) {}
    double Gain;
};

} // namespace pulsaro::delayline
