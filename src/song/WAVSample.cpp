/*
 * Manages a sample's shared frame buffer. Clear drops the buffer, TakeOver points at another
 * sample's buffer, and Allocate makes a fresh zeroed one. AddGuardFrame pads the end so that a
 * reader may step one frame past the last frame or loop end.
 */
#include "song/WAVSample.h"

#include <cstring>

namespace pulsaro {

void TWAVSample::Clear() {
    Data.reset();
    Length = 0;
    PlayLength = 0;
    SetLoop(kNoLoopStart, kNoLoopEnd);
}

TWAVSample& TWAVSample::SetLoop(int32_t start, int32_t end) {
    LoopStart = start;
    LoopEnd = end;
    // Unsigned arithmetic lets the default points wrap instead of overflowing: 2147483647 - (-1) +
    // 1 is 2^31 + 1, which reads back as -2147483647, the same value as the field's initial value.
    LoopLength = static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(start) + 1u);
    return *this;
}

void TWAVSample::TakeOver(const TWAVSample& source) {
    Clear();
    Data = source.Data;
    Length = source.Length;
    PlayLength = source.PlayLength;
    FrameShift = source.FrameShift;
    SetLoop(source.LoopStart, source.LoopEnd);
    FineTune = source.FineTune;
}

void TWAVSample::AddGuardFrame() {
    if (!Data) return;
    const size_t bytes = static_cast<size_t>(ByteSize());
    // Sets the size to exactly the frames plus one frame of four bytes, whether or not Allocate
    // already left that room.
    Data->resize(bytes + 4);
    std::memset(Data->data() + bytes, 0, 4);
    // Both loop points must lie inside the frames, so the destination is at most ByteSize(). It
    // always falls inside the four bytes just added.
    if (UseLoopPoints && LoopStart >= 0 && LoopStart < Length && LoopEnd >= 0 && LoopEnd < Length) {
        const size_t from = static_cast<size_t>(LoopStart) << FrameShift;
        const size_t to = (static_cast<size_t>(LoopEnd) + 1) << FrameShift;
        // For example, Length 100 with LoopEnd 99 gives `to` = 400: the first frame of the loop is
        // written into bytes 400 to 403, the guard frame.
        std::memcpy(Data->data() + to, Data->data() + from, 4);
    }
}

void TWAVSample::Allocate(int32_t frames) {
    Length = frames < 0 ? 0 : frames;
    // A negative count gives an empty but non-null buffer of four zero bytes.
    Data = std::make_shared<TBuffer>((static_cast<size_t>(Length) << FrameShift) + 4, 0);
}

} // namespace pulsaro
