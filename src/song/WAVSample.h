#pragma once
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pulsaro {

// One sound in memory: interleaved signed 16-bit stereo frames at 44100 Hz (left, then right),
// with loop points, root note and fine tune. The frame buffer is shared between samples by
// TakeOver; whoever needs its own copy copies the bytes.
class TWAVSample {
public:
    static constexpr int32_t kNoLoopStart = -1;
    static constexpr int32_t kNoLoopEnd = 2147483647;

    using TBuffer = std::vector<uint8_t>;

    std::shared_ptr<TBuffer> Data;  // null when empty; holds at least ByteSize() bytes
    int32_t FrameShift = 2;         // log2 of bytes per frame; always 2
    int32_t Length = 0;             // frames in Data
    int32_t RecordedFrames = 0;     // the sample recorder's display counters
    int32_t RecordedPeak = 0;
    int32_t PlayLength = 0;         // frames a voice plays
    int32_t StretchBase = 0;
    int32_t CutGroup = 0;
    int32_t CutByGroup = 0;
    int32_t Reserved = 0;
    int32_t LoopStart = kNoLoopStart;
    int32_t LoopEnd = kNoLoopEnd;
    int32_t LoopLength = -INT32_MAX;  // LoopEnd - LoopStart + 1, wrapped to 32 bits as SetLoop does
    bool UseLoopPoints = false;
    int32_t PingPongLoop = 0;
    int32_t RootNote = 60;
    int32_t FineTune = 0;  // cents
    std::string SourceName;
    int64_t FileTime = 0;  // last-write time of the file most recently loaded, ns since the epoch

    TWAVSample() = default;

    // Frees the data; root note, fine tune, loop switch and ping-pong flag stay.
    void Clear();
    TWAVSample& SetLoop(int32_t start, int32_t end);
    bool HasLoopPoints() const { return LoopStart != kNoLoopStart; }
    // Shares the source's buffer and takes its length, loop points and fine tune.
    void TakeOver(const TWAVSample& source);
    int64_t ByteSize() const { return static_cast<int64_t>(Length) << FrameShift; }
    // Appends one silent frame and, with the loop on, copies the loop start over LoopEnd + 1 so
    // that interpolation past the loop end reads the loop start.
    void AddGuardFrame();

    // Allocates a fresh zeroed buffer of `frames` frames (plus the guard frame's room).
    void Allocate(int32_t frames);

    const int16_t* Frames() const { return Data ? reinterpret_cast<const int16_t*>(Data->data()) : nullptr; }
    int16_t* Frames() { return Data ? reinterpret_cast<int16_t*>(Data->data()) : nullptr; }
};

} // namespace pulsaro
