#pragma once
#include <cstdint>
#include <vector>

#include "engine/Levels.h"

namespace pulsaro::kestrel {

// A ring of mono single-precision samples with a read and a write position `delay` samples
// apart. Inputs are added ahead of the write position; the reader takes them out `delay`
// samples later. Resize and SetLength allocate (GUI thread, MixerLock held); AddInput and the
// descendants' processing run on the rendering thread with MixerLock held and never allocate.
class TBaseDelayLine {
  public:
    virtual ~TBaseDelayLine() = default;

    // Clears the ring.
    virtual void Reset();
    // A new ring of `samples` samples (at least 1), cleared by Reset.
    void Resize(int32_t samples);
    // Room for one block beyond the delay; read position at the ring start, write position
    // `delayFrames` samples after it. Clears the ring.
    void SetLength(int32_t blockFrames, int32_t delayFrames);
    // Adds source[i] * (level + i * increment) into the ring from the write position on,
    // wrapping at the ring end, without moving the write position.
    void AddInput(const float* source, int32_t count, float level, float increment);

    int32_t RingSize() const { return static_cast<int32_t>(Ring.size()); } // samples
    int32_t DelaySamples() const { return Delay; }
    // True when every sample of the ring is zero, so processing it would change nothing.
    bool Silent() const { return QuietSamples >= RingSize(); }

  protected:
    std::vector<float> Ring;
    int32_t ReadPos = 0;  // samples from the ring start
    int32_t WritePos = 0; // samples from the ring start
    int32_t Delay = 0;    // samples
    // Samples processed since a non-zero value last went into the ring. Each processed sample
    // clears the one it reads, so once a whole ring's worth has passed with nothing non-zero
    // stored, the ring is empty.
    int32_t QuietSamples = 0;
};

// The Kestrel delay line: a tempo-synchronised mono echo shared by every Kestrel channel and
// added, panned, into track buffer 0. Its four settings mirror the song's KestrelDelay.
class TDelayLine : public TBaseDelayLine {
  public:
    explicit TDelayLine(const TLevelTables& levels) : Levels(levels) {}

    int32_t Feedback = 64;   // 0..127, repeat level feedback / 128
    int32_t Panning = 64;    // 0..128, 64 = centre
    int32_t Volume = 128;    // 0..128, index into the volume table
    int32_t DelayTime = 144; // 0..768, 1/48 step
    float GainLeft = 0.0f;   // output gains reached at the end of the last Process
    float GainRight = 0.0f;

    // Clears the ring and sets the output gains from panning and volume without a ramp.
    void Reset() override;
    // Adds the echo of `frames` frames into interleaved stereo `buffer`, feeding each repeat back
    // at feedback / 128; gain changes ramp by the GainRamp rule. Rendering thread, MixerLock
    // held, no allocation; about one read, one write and three multiplications per frame, and
    // nothing per frame while the ring is silent (a song without Kestrel channels, or whose echo
    // has died away).
    void Process(float* buffer, int32_t frames);

  private:
    const TLevelTables& Levels;
};

} // namespace pulsaro::kestrel
