/*
 * Implements block rendering: RenderBlock splits each block into sub-blocks at tick boundaries.
 * Each sub-block runs automation, Kestrel channels and step triggering, then the voices, then the
 * track stage, which mixes the tracks into buffer 0 and adds the Kestrel echo. SetBlockSize owns
 * every buffer and re-points the voice output at them, and the two render functions drive the
 * whole path offline under MixerLock.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/KestrelEngine.h"
#include "song/MixerLock.h"

namespace pulsaro {

namespace {
// Do-nothing defaults with static lifetime, so every hook pointer of every engine is valid from
// construction on.
TKestrelHook NoKestrel;
TAutomationHook NoAutomation;
TTrackStage MixTracks;
TTransportHook NoTransport;
TLiveInputHook NoLiveInput;
} // namespace

void TTrackStage::FinishSubBlock(TEngine& engine, int32_t offset, int32_t frames) {
    float* mix = engine.TrackBuffer(0) + 2 * offset;
    // Track 1 writes buffer 0 itself, so only tracks 2 and up are added into the mix and cleared;
    // each used flag then falls back to its keep flag for the next sub-block.
    for (int track = 1; track <= kTrackBuffers; ++track) {
        if (!engine.TrackUsed[track]) continue;
        if (track >= 2) {
            float* buf = engine.TrackBuffer(track - 1) + 2 * offset;
            for (int32_t i = 0; i < 2 * frames; ++i) {
                mix[i] += buf[i];
                buf[i] = 0.0f;
            }
        }
        engine.TrackUsed[track] = engine.TrackKeep[track];
    }
    engine.ProcessKestrelDelay(offset, frames);
}

TEngine::TEngine(TSong& song)
    : Song(song), Voices(Clock, Levels), Kestrel(&NoKestrel), Automation(&NoAutomation),
      TrackStage(&MixTracks), Transport(&NoTransport), LiveInput(&NoLiveInput) {
    Levels.Build(song.LogarithmicLevels);
    Seq.CurrentPatterns.Set(static_cast<uint16_t>(song.CurrentPattern));
    OwnKestrel = std::make_unique<TKestrelEngine>();
    Kestrel = OwnKestrel.get();
    // Allocates and zeroes every buffer and sizes the delay line, so the engine can render right
    // after construction.
    SetBlockSize(128);
    // Only the first engine on a song registers as its channel reader; the destructor unregisters
    // only itself.
    if (!Song.Readers) Song.Readers = this;
}

TEngine::~TEngine() {
    if (Song.Readers == this) Song.Readers = nullptr;
}

void TEngine::ForgetChannel(const TChannel& channel) { Voices.RemoveChannelVoices(channel); }

void TEngine::ForgetAllChannels() { Voices.KillAllVoices(); }

void TEngine::SetBlockSize(int32_t frames) {
    TMixerGuard lock(MixerLock());
    BlockFrames = std::max(frames, 1);
    const size_t n = static_cast<size_t>(BlockFrames);
    for (auto& t : Tracks)
        t.assign(2 * n, 0.0f);
    ResampleBuffer.assign(2 * n, 0);
    ReleaseBuffer.assign(2 * n, 0.0f);
    MonoScratch.assign(n, 0.0f);
    for (auto& p : PlanarBuffers)
        p.assign(n, 0.0f);
    // assign may move the storage, so every raw pointer the voices hold is refreshed after it.
    Voices.Output.Resample = ResampleBuffer.data();
    Voices.Output.Release = ReleaseBuffer.data();
    Voices.Output.Capacity = BlockFrames;
    Voices.Output.Used = &TrackUsed;
    for (int k = 0; k < kTrackBuffers; ++k)
        Voices.Output.Tracks[k] = Tracks[k].data();
    SetKestrelDelayLength();
    Kestrel->TimingChanged(*this);
    Transport->BlockSizeChanged(*this, BlockFrames);
}

void TEngine::SetKestrelDelayLength() {
    TMixerGuard lock(MixerLock());
    const auto& k = Song.KestrelDelay;
    KestrelDelay.Feedback = k[0];
    KestrelDelay.Panning = k[1];
    KestrelDelay.Volume = k[2];
    KestrelDelay.DelayTime = std::clamp(k[3], 0, 768);
    // The int64 product stays exact: with 6000 frames per step and a time of 24, the line delays
    // 6000 x 24 / 48 = 3000 frames.
    KestrelDelay.SetLength(BlockFrames,
                           static_cast<int32_t>(int64_t{SamplesPerStep()} * KestrelDelay.DelayTime / 48));
}

void TEngine::ResetKestrelDelay() {
    TMixerGuard lock(MixerLock());
    KestrelDelay.Feedback = Song.KestrelDelay[0];
    KestrelDelay.Panning = Song.KestrelDelay[1];
    KestrelDelay.Volume = Song.KestrelDelay[2];
    KestrelDelay.Reset();
}

void TEngine::ProcessKestrelDelay(int32_t offset, int32_t frames) {
    // Gains are reread from the song every sub-block, so edits take effect without resizing the
    // line.
    KestrelDelay.Feedback = Song.KestrelDelay[0];
    KestrelDelay.Panning = Song.KestrelDelay[1];
    KestrelDelay.Volume = Song.KestrelDelay[2];
    KestrelDelay.Process(Tracks[0].data() + 2 * static_cast<size_t>(offset), frames);
}

void TEngine::TakeMix(float* dst, int32_t frames) {
    frames = std::clamp(frames, 0, BlockFrames);
    float* mix = Tracks[0].data();
    std::copy_n(mix, 2 * frames, dst);
    // Cleared after the copy so the next block accumulates into silence.
    std::fill_n(mix, 2 * frames, 0.0f);
}

int32_t TEngine::RenderBlock(int32_t targetEnd) {
    MixerLock().AssertHeld();
    if (!Rendering) LiveInput->TakeLiveInput(*this);
    Levels.Update(Song.LogarithmicLevels);
    const int32_t first = Clock.BlockStart;
    // Never more than one block: the buffers hold no more.
    const int64_t end = std::min<int64_t>(targetEnd, int64_t{first} + BlockFrames);
    if (end <= first) return 0;
    Clock.TargetEnd = static_cast<int32_t>(end);
    while (Clock.BlockStart < Clock.TargetEnd) {
        if (Playing) {
            // d turns engine frames into song frames (step k of bar b at (b * steps + k) * SamplesPerStep).
            const int64_t sps = SamplesPerStep();
            // Example: 16 steps per pattern, bar 2, step 3, 6000 frames per step and the next step
            // due at engine frame 12000 give d = 36 x 6000 - 12000 = 204000.
            const int64_t d =
                (int64_t{Song.NotesPerPattern} * Seq.SongPosition + Seq.CurrentStep + 1) * sps - Seq.NextStepTime;
            Seq.TickPosition = TimeToTicks(Clock.BlockStart + d) + 1;
            // The sub-block ends at the next tick, converted back to engine frames; it is at least
            // one frame on, so the loop always advances, and never past TargetEnd.
            Clock.BlockEnd = static_cast<int32_t>(std::clamp<int64_t>(
                TicksToTime(Seq.TickPosition) - d, int64_t{Clock.BlockStart} + 1, Clock.TargetEnd));
        } else {
            Clock.BlockEnd = Clock.TargetEnd;
        }
        SubBlockOffset = Clock.BlockStart - first;
        RenderSubBlock();
        Clock.BlockStart = Clock.BlockEnd;
    }
    SubBlockOffset = 0;
    // RenderSubBlock left the voice outputs at the last sub-block's offset, so they go back to the
    // block start.
    for (int k = 0; k < kTrackBuffers; ++k)
        Voices.Output.Tracks[k] = Tracks[k].data();
    return Clock.TargetEnd - first;
}

void TEngine::RenderSubBlock() {
    const int32_t frames = BlockLength();
    for (int k = 0; k < kTrackBuffers; ++k)
        Voices.Output.Tracks[k] = Tracks[k].data() + 2 * SubBlockOffset;
    Voices.Output.Offset = SubBlockOffset;
    if (Playing && Song.PlaylistMode) Automation->ApplyUpTo(*this, Seq.TickPosition);
    if (Playing) {
        Kestrel->RenderSubBlock(*this);
        AdvanceSteps();
    }
    Voices.RenderVoices();
    TrackStage->FinishSubBlock(*this, SubBlockOffset, frames);
}

std::vector<float> RenderToBuffer(TEngine& engine, int32_t frames) {
    std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)));
    TMixerGuard lock(MixerLock());
    for (int32_t done = 0; done < frames;) {
        // Each request is at most one block, the most RenderBlock renders per call; the lock is
        // held across the whole loop.
        const int32_t want = std::min(frames - done, engine.BlockSize());
        const int32_t got = engine.RenderBlock(engine.Clock.BlockStart + want);
        engine.TakeMix(out.data() + 2 * static_cast<size_t>(done), got);
        done += got;
    }
    return out;
}

std::vector<float> RenderSongToBuffer(TSong& song, int32_t frames, int32_t blockSize,
                                      int32_t interpolationMode) {
    TEngine engine(song);
    engine.SetBlockSize(blockSize);
    engine.Voices.InterpolationMode = interpolationMode;
    // Marks the render offline, so RenderBlock skips the live input hook.
    engine.Rendering = true;
    engine.StartPlaybackAt(0);
    return RenderToBuffer(engine, frames);
}

} // namespace pulsaro
