#pragma once
#include <cstdint>
#include <string>

#include "song/WAVSample.h"

namespace pulsaro {

// One take of the quick recording box: the raw captured frames (44100 Hz, 16-bit stereo) and the
// trimmed part between the two bounds, which is what is heard and saved. The trimmed sample holds
// a copy of the frames between the bounds, swapped in under MixerLock since preview voices may
// play it while a bound is dragged. GUI thread.
class TRecordTake {
  public:
    static constexpr int32_t kFrameBytes = 4;
    static constexpr int32_t kRate = 44100;
    static constexpr int32_t kBytesPerSecond = kRate * kFrameBytes; // 176400
    static constexpr int kMinSeconds = 1, kMaxSeconds = 10, kDefaultSeconds = 3;

    enum class TBound { None, Start, End };

    // Forgets the take (the box is shown): no frames, CaptureBytes 0.
    void Reset();
    // A new take of `seconds` (clamped to 1..10) is about to be captured: sets CaptureBytes.
    void Begin(int seconds);
    // The capture ended with `count` frames at `frames`: the raw take becomes CaptureBytes / 4
    // frames long (frames not captured stay silent), the bounds span the whole take.
    void Finish(const int16_t* frames, int32_t count);

    bool HasTake() const { return Raw.Length > 0; }
    int32_t CaptureBytes() const { return Bytes; }
    int Seconds() const { return Secs; }
    int32_t TrimStart() const { return Start; }
    int32_t TrimLength() const { return Length; }
    const TWAVSample& RawTake() const { return Raw; }
    const TWAVSample& Trimmed() const { return Trim; }

    // The frame under display position x of a display `width` pixels wide.
    int64_t FrameAt(int x, int width) const;
    // Button down at x: takes the nearer bound (a tie takes the start bound) and
    // moves it there once. Returns the bound taken.
    TBound Press(int x, int width);
    // Pointer moved to x with the button down: moves the bound taken. False when nothing moved.
    bool Drag(int x, int width);
    void ReleaseBound() { Taken = TBound::None; }
    TBound Bound() const { return Taken; }

    // Sets the bounds and applies them (for the window's own use and tests).
    void SetBounds(int64_t start, int64_t length);
    // Display positions of the start bound and of the last trimmed frame.
    int StartX(int width) const;
    int EndX(int width) const;

  private:
    // Clamps the bounds and rebuilds the trimmed sample under MixerLock.
    void ApplyBounds(int64_t start, int64_t length);

    TWAVSample Raw, Trim;
    int32_t Bytes = 0;
    int Secs = kDefaultSeconds;
    int32_t Start = 0, Length = 0;
    TBound Taken = TBound::None;
};

// `folder`/Recorded_N.wav with N the first number from 1 whose file does not exist.
std::string NextRecordedName(const std::string& folder);

// Writes the trimmed take as a wave file (creating its folder when missing). 0 or errno, with a
// message for the user in `error`.
int SaveRecordedTake(const TRecordTake& take, const std::string& fileName, std::string* error = nullptr);

} // namespace pulsaro
