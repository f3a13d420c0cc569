/*
 * Runs the delay ring. Kestrel channels add their sends at the write position with AddInput, and
 * TDelayLine::Process reads each sample Delay frames later, mixes it into the stereo buffer with
 * ramped gains, and writes it back scaled by feedback on top of the next sends. QuietSamples lets
 * Process skip whole blocks once the ring has drained. SetLength sizes the ring before either is
 * used.
 */
#include "engine/KestrelDelay.h"

#include <algorithm>

namespace pulsaro::kestrel {

void TBaseDelayLine::Reset() {
    std::fill(Ring.begin(), Ring.end(), 0.0f);
    // Setting the count to the ring size makes a cleared ring report Silent until AddInput stores
    // something.
    QuietSamples = RingSize();
}

void TBaseDelayLine::Resize(int32_t samples) {
    Ring = std::vector<float>(static_cast<size_t>(std::max(samples, 1)));
    Reset();
}

void TBaseDelayLine::SetLength(int32_t blockFrames, int32_t delayFrames) {
    Delay = std::max(delayFrames, 0);
    // One block beyond the delay keeps a block's writes from overlapping its reads; block 256 and
    // delay 1000 give 1256 samples.
    Resize(std::max(blockFrames, 1) + Delay);
    ReadPos = 0;
    WritePos = Delay;
}

void TBaseDelayLine::AddInput(const float* source, int32_t count, float level, float increment) {
    const int32_t size = RingSize();
    if (size == 0) return;
    float* ring = Ring.data();
    int32_t pos = WritePos;
    bool stored = false;
    for (int32_t i = 0; i < count; ++i) {
        ring[pos] += source[i] * level;
        // Only a non-zero sum resets the quiet count, so adding silence leaves a drained ring
        // silent.
        stored = stored || ring[pos] != 0.0f;
        level += increment;
        if (++pos == size) pos = 0;
    }
    if (stored) QuietSamples = 0;
}

void TDelayLine::Reset() {
    TBaseDelayLine::Reset();
    // Gains jump to the target, so the next Process starts without a ramp.
    const TGains g = PanGains(Panning, Levels.Volume(Volume));
    GainLeft = g.Left;
    GainRight = g.Right;
}

void TDelayLine::Process(float* buffer, int32_t frames) {
    const int32_t size = RingSize();
    if (size == 0 || frames <= 0) return;
    const TGains target = PanGains(Panning, Levels.Volume(Volume));
    float gl = GainLeft, gr = GainRight;
    const TRamp rl = GainRamp(gl, target.Left, frames), rr = GainRamp(gr, target.Right, frames);
    GainLeft = rl.Remember;
    GainRight = rr.Remember;
    // The gains above are stored even here, so a ring that wakes up ramps from current values.
    if (Silent()) {
        // Nothing to add or feed back: only the positions move on, as the loop would move them.
        ReadPos = static_cast<int32_t>((int64_t{ReadPos} + frames) % size);
        WritePos = static_cast<int32_t>((int64_t{WritePos} + frames) % size);
        return;
    }
    // Feedback 64 gives 0.5, halving each repeat.
    const float fb = static_cast<float>(Feedback) / 128.0f;
    float* ring = Ring.data();
    int32_t read = ReadPos, write = WritePos;
    int32_t quiet = QuietSamples;
    for (int32_t i = 0; i < frames; ++i) {
        const float s = ring[read];
        if (s != 0.0f) { // silence leaves the mix bit for bit as it was
            ring[read] = 0.0f;
            buffer[2 * i] += s * gl;
            buffer[2 * i + 1] += s * gr;
        }
        // ring[write] already holds this frame's sends from the Kestrel channels.
        const float u = s * fb + ring[write];
        // Flushing near-zero values lets a decaying echo reach exact zero, so the quiet count can
        // reach the ring size.
        ring[write] = (u <= kTinyLevel && u >= -kTinyLevel) ? 0.0f : u;
        quiet = ring[write] != 0.0f ? 0 : quiet + 1;
        if (++read == size) read = 0;
        if (++write == size) write = 0;
        gl += rl.Increment;
        gr += rr.Increment;
    }
    ReadPos = read;
    WritePos = write;
    QuietSamples = std::min(quiet, size);
}

} // namespace pulsaro::kestrel
