/*
 * Holds a recorded take and its trimmed copy. Begin sets the take's size in bytes, Finish copies
 * the recorded frames into Raw and selects all of them, and Press, Drag or SetBounds move a bound
 * through ApplyBounds, which rebuilds Trim from Raw. FrameAt, StartX and EndX map between a view
 * `width` pixels wide and frames.
 */
#include "engine/RecordTake.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/WaveWriter.h"
#include "song/MixerLock.h"

namespace pulsaro {

void TRecordTake::Reset() {
    // The trimmed buffer is moved out under the lock, so it is freed when this function returns,
    // after the guard is gone.
    std::shared_ptr<TWAVSample::TBuffer> old;
    {
        TMixerGuard lock(MixerLock());
        old = std::move(Trim.Data);
        Trim.Clear();
        Trim.PlayLength = 0;
    }
    Raw.Clear();
    Bytes = 0;
    Start = Length = 0;
    Taken = TBound::None;
}

void TRecordTake::Begin(int seconds) {
    Secs = std::clamp(seconds, kMinSeconds, kMaxSeconds);
    Bytes = Secs * kBytesPerSecond;
}

void TRecordTake::Finish(const int16_t* frames, int32_t count) {
    Raw.Clear();
    Raw.Allocate(Bytes / kFrameBytes);
    // A recording longer than the size set in Begin is cut to it.
    const int32_t copy = frames ? std::clamp(count, 0, Raw.Length) : 0;
    if (copy > 0) std::memcpy(Raw.Frames(), frames, static_cast<size_t>(copy) * kFrameBytes);
    Taken = TBound::None;
    // Selects the whole take.
    ApplyBounds(0, static_cast<int64_t>(Secs) * kRate);
}

int64_t TRecordTake::FrameAt(int x, int width) const {
    if (width <= 0) return 0;
    return static_cast<int64_t>(x) * Bytes / width / kFrameBytes;
}

TRecordTake::TBound TRecordTake::Press(int x, int width) {
    const int64_t a = FrameAt(x, width) - Start;
    // Picks the bound nearer x, and Start on a tie. E.g. Start 100, Length 400, x at frame 400: a
    // is 300, 100 from the end and 300 from the start, so End.
    Taken = std::abs(a - Length) < std::abs(a) ? TBound::End : TBound::Start;
    Drag(x, width);
    return Taken;
}

bool TRecordTake::Drag(int x, int width) {
    if (Taken == TBound::None || !HasTake()) return false;
    const int64_t b = std::max<int64_t>(0, FrameAt(x, width));
    int64_t start = Start, length = Length;
    if (Taken == TBound::End) {
        if (b < start) start = b;
        length = b - start;
    } else {
        // The end frame, start + length, stays put while the start moves to b.
        length = length + start - b;
        start = b;
    }
    ApplyBounds(start, length);
    return true;
}

void TRecordTake::SetBounds(int64_t start, int64_t length) { ApplyBounds(start, length); }

void TRecordTake::ApplyBounds(int64_t start, int64_t length) {
    const int64_t total = Bytes / kFrameBytes;
    start = std::min(std::max<int64_t>(0, start), total);
    // Length is at least one frame, then fits the chosen seconds and the frames in Raw. It is zero
    // when start is at or past Raw's end.
    length = std::min(std::max<int64_t>(1, length), static_cast<int64_t>(Secs) * kRate - start);
    length = std::max<int64_t>(0, std::min(length, Raw.Length - start));
    // The copy is made before the lock; the old buffer is freed after it.
    std::shared_ptr<TWAVSample::TBuffer> data;
    if (length > 0 && Raw.Data) {
        data = std::make_shared<TWAVSample::TBuffer>(static_cast<size_t>(length) * kFrameBytes + 4, 0);
        std::memcpy(data->data(), Raw.Data->data() + start * kFrameBytes, static_cast<size_t>(length) * kFrameBytes);
    }
    {
        TMixerGuard lock(MixerLock());
        Start = static_cast<int32_t>(start);
        Length = static_cast<int32_t>(length);
        // After the swap, data holds the old buffer, which is freed when it goes out of scope
        // after the guard.
        data.swap(Trim.Data);
        Trim.Length = Length;
        Trim.PlayLength = Length;
    }
}

int TRecordTake::StartX(int width) const {
    return Bytes > 0 ? static_cast<int>(static_cast<int64_t>(width) * Start * kFrameBytes / Bytes) : 0;
}

int TRecordTake::EndX(int width) const {
    // Uses the last selected frame, not the one after it.
    return Bytes > 0 ? static_cast<int>(static_cast<int64_t>(width) * (Start + Length - 1) * kFrameBytes / Bytes) : 0;
}

std::string NextRecordedName(const std::string& folder) {
    // Returns the first Recorded_n.wav, counting n from 1, that does not exist yet.
    for (int n = 1;; ++n) {
        std::filesystem::path p = std::filesystem::path(folder) / ("Recorded_" + std::to_string(n) + ".wav");
        std::error_code ec;
        // An unreadable folder proposes the name; the save then reports why it failed.
        if (!std::filesystem::exists(p, ec) || ec) return p.string();
    }
}

int SaveRecordedTake(const TRecordTake& take, const std::string& fileName, std::string* error) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    // An error here is ignored; SaveSampleAsWAV then reports the failure.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return SaveSampleAsWAV(&take.Trimmed(), fileName, error);
}

} // namespace pulsaro
