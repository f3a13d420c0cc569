#include "engine/SamplePreview.h"

#include "engine/Engine.h"
#include "engine/Levels.h"
#include "song/MixerLock.h"

namespace pulsaro {

namespace {
// The editors' preview voice: centred, the longest release, its own cut tag and key (each preview
// cuts the one before), level 0.78125.
constexpr int32_t kPreviewPan = 64, kPreviewRelease = 255, kPreviewTag = -1;
constexpr float kPreviewLevel = 0.78125f * kSampleScale;
} // namespace

bool PlaySampleOnce(TEngine& engine, TChannel& channel) {
    if (channel.IsKestrel() || !PlayableSample(channel.Sample) || !engine.Voices.OutputOpen) return false;
    TMixerGuard lock(MixerLock());
    // A voice takes the loop switch when it starts: cleared for this start only.
    TWAVSample& sample = channel.Sample;
    const bool loops = sample.UseLoopPoints;
    sample.UseLoopPoints = false;
    engine.Voices.PreviewSample(&sample, engine.Clock.BlockStart, kPreviewPan, kPreviewRelease, sample.PlayLength,
                                kPreviewTag, kPreviewTag, kPreviewLevel);
    sample.UseLoopPoints = loops;
    return true;
}

bool PreviewStepNote(TEngine& engine, const TChannel& channel, int note, int velocity) {
    if (channel.IsKestrel() || !PlayableSample(channel.Sample) || !engine.Voices.OutputOpen) return false;
    TMixerGuard lock(MixerLock());
    const float level = engine.Levels.Velocity(velocity) * engine.Levels.Volume(channel.Volume) * kSampleScale;
    engine.Voices.PreviewSample(&channel.Sample, engine.Clock.BlockStart, channel.Pan, channel.FadeOut,
                                PitchToLength(channel.Sample.PlayLength, note * 100 - channel.RootCents),
                                kPreviewTag, kPreviewTag, level);
    return true;
}

} // namespace pulsaro
