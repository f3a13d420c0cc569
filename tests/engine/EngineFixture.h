#pragma once
#include <functional>
#include <future>
#include <vector>

#include "engine/Engine.h"
#include "song/MixerLock.h"

namespace pulsaro::test {

// A sample built in code: frame i holds (left(i), right(i)), followed by the guard frame.
inline void FillSample(TWAVSample& s, int32_t frames, const std::function<int16_t(int32_t)>& left,
                       const std::function<int16_t(int32_t)>& right) {
    s.Allocate(frames);
    s.PlayLength = frames;
    s.StretchBase = frames;
    int16_t* f = s.Frames();
    for (int32_t i = 0; i < frames; ++i) {
        f[2 * i] = left(i);
        f[2 * i + 1] = right(i);
    }
    s.AddGuardFrame();
}

inline void ConstantSample(TWAVSample& s, int32_t frames, int16_t left, int16_t right) {
    FillSample(
        s, frames, [=](int32_t) { return left; }, [=](int32_t) { return right; });
}

// A track stage that leaves every track buffer as the voices wrote it.
struct TKeepTracks : TTrackStage {
    void FinishSubBlock(TEngine&, int32_t, int32_t) override {}
};

// Renders `frames` frames of track buffer `track` (block by block) and clears what it read.
inline std::vector<float> RenderTrack(TEngine& e, int32_t frames, int track = 0) {
    std::vector<float> out;
    TMixerGuard lock(MixerLock());
    while (static_cast<int32_t>(out.size() / 2) < frames) {
        const int32_t want = std::min<int32_t>(frames - static_cast<int32_t>(out.size() / 2), e.BlockSize());
        const int32_t got = e.RenderBlock(e.Clock.BlockStart + want);
        float* t = e.TrackBuffer(track);
        out.insert(out.end(), t, t + 2 * got);
        for (int k = 0; k < kTrackBuffers; ++k)
            std::fill_n(e.TrackBuffer(k), 2 * got, 0.0f);
    }
    return out;
}

// True when another thread can take MixerLock now (nobody holds it).
inline bool LockFreeElsewhere() {
    return std::async(std::launch::async, [] {
               if (!MixerLock().try_lock()) return false;
               MixerLock().unlock();
               return true;
           })
        .get();
}

} // namespace pulsaro::test
