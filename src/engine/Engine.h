#pragma once
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/EngineHooks.h"
#include "engine/KestrelDelay.h"
#include "engine/Levels.h"
#include "engine/Sequencer.h"
#include "engine/Voices.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "song/Random.h"
#include "song/Song.h"

namespace pulsaro {

// What one step hands to TriggerChannelStep: its time after swing, the swing offset and the rows
// of the channel whose step fired.
struct TStepContext {
    int32_t Time = 0;  // engine frames
    int32_t Swing = 0; // frames added to odd steps
    std::array<uint8_t, kStepRows> Rows{};
};

// The playback engine: block storage, the voice pool and the sequencer. One per song; the mixer
// thread (live) or the render thread (offline) drives it through RenderBlock with MixerLock held
// (RenderBlock and TriggerStep check it in checked builds: MixerLock().AssertHeld()).
class TEngine : private TChannelReaders {
  public:
    // The first engine made on a song is the one the song tells about channels that go.
    explicit TEngine(TSong& song);
    ~TEngine();
    TEngine(const TEngine&) = delete;
    TEngine& operator=(const TEngine&) = delete;

    TSong& Song;
    TEngineClock Clock;
    TLevelTables Levels;
    TVoices Voices;
    TRandom Random{1}; // "Random with" dealing on the mixer thread (never the shared generator)
    // The echo shared by all Kestrel channels: they AddInput into it, the track stage adds its
    // output into buffer 0. Its settings follow the song's KestrelDelay.
    kestrel::TDelayLine KestrelDelay{Levels};

    // Hooks for the parts that plug in later; never null.
    TKestrelHook* Kestrel;
    TAutomationHook* Automation;
    TTrackStage* TrackStage;
    TTransportHook* Transport;
    TLiveInputHook* LiveInput;
    // The engine's own Kestrel channels, on the Kestrel hook by default.
    std::unique_ptr<TKestrelHook> OwnKestrel;

    // --- block storage ---
    // (Re)allocates the eight track buffers, the scratch, resampling and release buffers for
    // blocks of `frames` frames (at least 1), all zeroed. Takes MixerLock; allocates; never call
    // from RenderBlock. Real-time callers pass at least 64.
    void SetBlockSize(int32_t frames);
    int32_t BlockSize() const { return BlockFrames; }
    // Track buffer k (0..7, effect track k + 1) from the block's first frame, interleaved stereo.
    float* TrackBuffer(int k) { return Tracks[k].data(); }
    float* Scratch() { return MonoScratch.data(); }          // BlockSize mono floats (Kestrel)
    float* Planar(int i) { return PlanarBuffers[i].data(); } // 4 planar buffers of BlockSize
    std::array<bool, kEffectTracks> TrackUsed{};             // per effect track record 0..8, for this block
    std::array<bool, kEffectTracks> TrackKeep{}; // tracks processed every block (enabled plug-ins)
    int32_t SubBlockOffset = 0;                  // write position of the current sub-block within the block
    // Copies the first `frames` frames of buffer 0 (the mix) to dst and clears them, as the
    // output conversion does. Rendering thread, MixerLock held.
    void TakeMix(float* dst, int32_t frames);

    // --- sequencer state ---
    // The step position, held by the thread with MixerLock: the mixer or render thread while it
    // renders, a transport command while it holds the lock. Checked builds abort on a caller
    // without the lock.
    TSequencerState& Sequencer() {
        MixerLock().AssertHeld();
        return Seq;
    }
    const TSequencerState& Sequencer() const {
        MixerLock().AssertHeld();
        return Seq;
    }
    // A copy of the sequencer state for threads that must not wait (the display timer): taken
    // under try_lock, empty while another thread holds the lock (a render holds it throughout).
    std::optional<TSequencerState> TrySequencerSnapshot() const;
    // The transport as every thread may read it without the lock (the play button, the display
    // timer, MIDI input): atomics.
    std::atomic<bool> Playing{false};
    std::atomic<bool> Rendering{false};
    TJumpQueue Jumps; // its own lock

    int32_t BlockLength() const { return Clock.BlockEnd - Clock.BlockStart; }
    int32_t SamplesPerStep() const { return Song.SamplesPerStep(); }
    int64_t TimeToTicks(int64_t frames) const {
        return pulsaro::TimeToTicks(frames, Song.TicksPerStep(), SamplesPerStep());
    }
    int64_t TicksToTime(int64_t ticks) const {
        return pulsaro::TicksToTime(ticks, Song.TicksPerStep(), SamplesPerStep());
    }

    // Renders from BlockStart up to `targetEnd` (at most one block) into the track buffers,
    // cutting sub-blocks at tick boundaries and triggering steps; a live render (not Rendering)
    // first lets the live input hook start its notes. Returns the frames rendered.
    // Mixer or render thread, MixerLock held; no allocation (but the rare jump-queue growth).
    int32_t RenderBlock(int32_t targetEnd);
    // Triggers the current step of every pattern in CurrentPatterns. MixerLock held.
    void TriggerStep();
    // One note of one channel from a step. MixerLock held.
    void TriggerChannelStep(TChannel& channel, int32_t volume, const TStepContext& step);
    // A note of recorded note automation at `time` (engine frames). MixerLock held.
    void PlayRecordedNote(TChannel& channel, int32_t time, int32_t note, int32_t velocity, int32_t pan);

    // Sizes the Kestrel delay line for the block length and a delay of SamplesPerStep x time / 48
    // frames (the song's KestrelDelay), which clears it and so cuts any echo tail. Called at
    // start-up, on tempo and block-size changes and when the delay time changes. GUI thread,
    // takes MixerLock; allocates.
    void SetKestrelDelayLength();
    // Clears the Kestrel delay line and sets its gains without a ramp. Takes MixerLock.
    void ResetKestrelDelay();
    // Adds the Kestrel echo into buffer 0 from sub-block frame `offset` for `frames` frames.
    // Track stage, render path: MixerLock held, no allocation.
    void ProcessKestrelDelay(int32_t offset, int32_t frames);

    // Transport and tempo. GUI (or clock) thread; each takes MixerLock.
    void SetTempo(int32_t bpm);
    void StartPlayback();
    // Starts playback at bar `bar` (the song's mode decides what plays there); nothing when
    // already playing.
    void StartPlaybackAt(int32_t bar);
    void StopPlayback();
    void SetSongPosition(int32_t bar, int32_t step);
    // The song start at the render position: the engine frame at which bar 0, step 0 of this run
    // is heard once every queued jump has been heard. MixerLock held or not (the queue's lock).
    int32_t SongStartSample() const { return Jumps.Latest(); }
    // Restarts the song start at the step about to play (every start, position set and mode
    // switch) and drops the jumps not yet heard; returns the start. Takes MixerLock.
    int32_t ResetSongStart();
    // The engine side of the playlist / pattern mode switch.
    void SetPlaylistMode(bool on);
    // Releases every voice and resets the Kestrel channels, delay line and effect slots.
    void EngineReset();
    // "&Panic!": MIDI all sound off, then EngineReset.
    void Panic();

  private:
    TSequencerState Seq;

    void ForgetChannel(const TChannel& channel) override;
    void ForgetAllChannels() override;

    struct TEcho {
        const TWAVSample* Sample;
        int32_t Time, Pan, Cents, Stretched, Reso, Cutoff, Tag, Key;
        float Level;
        bool FromStep; // shuffled echoes follow the step grid
        int32_t Swing;
    };
    void RenderSubBlock();
    void AdvanceSteps();
    void QueueBarJump();
    void StartEchoes(TChannel& channel, const TEcho& echo);
    int32_t StretchedLengthFor(const TChannel& channel, int32_t cents) const;

    int32_t BlockFrames = 0;
    std::array<std::vector<float>, kTrackBuffers> Tracks;
    std::vector<int16_t> ResampleBuffer;
    std::vector<float> ReleaseBuffer;
    std::vector<float> MonoScratch;
    std::array<std::vector<float>, 4> PlanarBuffers;
};

// Renders `frames` frames of whatever the engine plays, block by block, as interleaved stereo
// floats (buffer 0 after the track stage). Allocates the result before rendering.
std::vector<float> RenderToBuffer(TEngine& engine, int32_t frames);

// Headless driver for tests and benchmarks: a fresh engine on the song with blocks of
// `blockSize` frames, playback started at bar 0 in the song's mode (offline, no jump queue),
// `frames` frames of mix returned. The caller holds no lock; this takes MixerLock.
std::vector<float> RenderSongToBuffer(TSong& song, int32_t frames, int32_t blockSize = 128,
                                      int32_t interpolationMode = 1);

} // namespace pulsaro
