#pragma once
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "song/UserInterface.h"

namespace pulsaro {

class TAudioDevice;

// The effect-track plug-in chains as the track stage sees them (the plug-in host plugs in here).
class TEffectTracks {
  public:
    virtual ~TEffectTracks() = default;
    // Render path: runs the slots of effect track `track` (0 = master, 1..8) over `frames`
    // interleaved stereo frames in place. False when a plug-in failed: the track is then neither
    // metered nor mixed in this sub-block.
    virtual bool ProcessEffectTrack(int track, float* buffer, int32_t frames) {
        (void)track, (void)buffer, (void)frames;
        return true;
    }
};

// Notice kinds sent to the user interface, at most one of each waiting.
enum TNoticeKind : int { NoticeScope = 0, NoticeUnderruns, NoticeBrowser, NoticeSyncLamp, NoticeRefresh,
                         NoticeTempo, NoticePeriod, kNoticeKinds };

struct TMixerSettings {
    int32_t BlockLength = -1;    // frames ("Buffer Length"); TMixer::kAutoBlock (-1): follow the device
    bool UsePolling = false;     // wait by polling the play cursor instead of half events
    bool SurroundEffect = false; // invert the left output channel
    bool WaveOutput = true;      // "Enable wave output"
    std::string Device;          // an entry of TAudioDevice::DeviceNames; "" = default, "(none)" = no output
};

// The live output around the engine: the device, the mixer thread, the final track stage of
// every sub-block and the 16-bit conversion. Installs itself as the engine's track stage.
class TMixer : public TTrackStage {
  public:
    explicit TMixer(TEngine& engine, TUserInterface& ui = NullUserInterface());
    ~TMixer() override;
    TMixer(const TMixer&) = delete;
    TMixer& operator=(const TMixer&) = delete;

    TEngine& Engine;
    TUserInterface& UI;
    // GUI thread, written under MixerLock. The device, block length and polling take effect on
    // the next OpenAudio; "Surround effect" on the next block.
    TMixerSettings Settings;
    TEffectTracks* Effects;  // never null

    // --- the track stage (render path: MixerLock held, no allocation) ---
    struct TTrackPeaks {
        float Left = 0.0f, Right = 0.0f;
    };
    // Raised by positive samples while MetersShown; the GUI reads, decays and sets them under MixerLock.
    std::array<TTrackPeaks, kEffectTracks> Peaks{};
    bool MetersShown = false;
    void FinishSubBlock(TEngine& engine, int32_t offset, int32_t frames) override;

    // The taps of a stem render, set (with the channel taps in Engine.Voices.Output) by the
    // render thread under MixerLock for the length of the render; null otherwise. Every buffer
    // holds one block of stereo frames from the block's first frame, like the track buffers.
    struct TStemTaps {
        // Per channel index: its stem buffer (null: none) and the track buffer (0..7) it feeds.
        // The track stage adds each sub-block of them into their tracks, before the effect tracks.
        float* const* Channels = nullptr;
        const int32_t* ChannelTracks = nullptr;
        int32_t ChannelCount = 0;
        // Per effect track 1..8: a copy of the track after its effects. Track 0 (the master):
        // what the master track adds itself, its bus after its effects less the tracks mixed
        // into it (the shared echo, and what master effects change). Null: not taken.
        std::array<float*, kEffectTracks> Tracks{};
        // The main filter's state per stem buffer (channels first, then tracks 0..8): the stems
        // go through the same filter as the mix, so that they still add up to it.
        std::array<double, 4>* FilterStates = nullptr;
    };
    TStemTaps* Stems = nullptr;

    // Main filter state: the ramped coefficient and the two (v, y) pairs, left then right.
    float FilterCut = 1.0f;
    std::array<double, 4> FilterState{};

    // Converts `frames` stereo frames of `source` to 16-bit with the main level (ramped from the
    // level last reached) and "Surround effect", and zeroes the source. Render path.
    void WriteOutput(float* source, int16_t* destination, int32_t frames);
    float OutputScale = 32768.0f; // the output level last reached
    // Puts the main filter (state and ramped cutoff) and the output level back where a new mixer
    // starts them, as before an offline render. MixerLock held.
    void ResetOutputStage();

    // --- block size and pausing ---
    // Sets the block length: real time at least 64 frames and at least the open device's period
    // (a shorter block cannot be rendered in time: the device would take stale halves), with a
    // new ring of two blocks when the device is open; not real time (offline render) as given.
    // Passes through Pause/ResumeOutput, so the output restarts from silence, and stops the
    // master clock thread around the change. GUI thread, takes MixerLock (the caller holds it
    // only while no clock thread runs: an offline render); allocates.
    void SetBlockSize(int32_t frames, bool realTime);
    static constexpr int32_t kMinRealTimeBlock = 64; // frames
    // The block length that follows the device: one JACK period (the ring is then two periods,
    // as every JACK client runs), or kAutoOtherBlock on the other systems, whose own buffering
    // underruns below it.
    static constexpr int32_t kAutoBlock = -1;
    static constexpr int32_t kAutoOtherBlock = 1024; // frames, 23 ms
    int32_t AutoBlockFrames() const;
    // The device's period has changed under a running output (a JACK server given a new buffer
    // size): re-sizes the ring when the block follows the device or is now shorter than a
    // period. True when it did. GUI thread (the mixer posts NoticePeriod when it sees the
    // change; the headless player polls).
    bool FollowDevicePeriod();
    // Frames from a block's rendering to its last frame leaving the device: the two halves of
    // the ring. 0 while closed.
    int32_t OutputLatencyFrames() const;
    int32_t ScopeChunk() const { return ScopeChunkFrames; } // frames between oscilloscope notices
    // Takes MixerLock and keeps it; the outermost call stops the ring. Calls nest.
    void PauseOutput();
    // The outermost call clears the ring and restarts it from the middle (half 0 then counts as
    // the last written); leaves MixerLock.
    void ResumeOutput();
    int32_t PauseDepth = 0; // MixerLock

    // --- the device ---
    // Opens the chosen device (falling back to the default one), sets the block length for it
    // and starts the mixer thread; the master clock thread stops meanwhile. Returns "" when
    // open, or why not. Does nothing when wave output is off or already open. GUI thread,
    // MixerLock not held.
    std::string OpenAudio();
    // Stops the mixer thread and closes the device; the master clock thread stops meanwhile.
    // GUI thread, MixerLock not held.
    void CloseAudio();
    bool IsOpen() const; // GUI thread
    // The device is open and the mixer thread renders into it. Any thread, lock-free (the clock
    // thread asks every millisecond and must never wait for a block to render).
    bool OutputRunning() const { return Running.load(std::memory_order_acquire); }
    std::string DeviceName() const;

    // --- clocks (any thread) ---
    // End of the last rendered block while the output is open, else system time in frames.
    // Takes MixerLock.
    int32_t EngineTime() const;
    // The engine frame now leaving the device while the output runs, else EngineTime. Lock-free
    // while the output runs: the play cursor against the block the mixer wrote last, which it
    // publishes after every block.
    int32_t AudibleSamples();
    // The engine frame at which a live input event (a MIDI note) that arrived at server frame
    // `serverFrame` sounds: the frame heard at that moment plus the output's latency, so that
    // every event keeps its place within the period it came in (a constant delay). Without the
    // device's cycle clock (no JACK output), or for an event too late for it, the start of the
    // block about to be rendered. Render path, MixerLock held, before the block renders.
    int32_t InputTime(uint32_t serverFrame) const;
    // Same arithmetic from a given play cursor (bytes), ring size and next half.
    static int32_t AudibleFrom(int32_t cursor, int32_t ringBytes, int32_t nextHalf, int32_t targetEnd);

    // --- figures ---
    // Halves the device played without a new block in them since this mixer was made (each one
    // a block of stale or torn sound). Any thread, lock-free.
    int32_t UnderrunCount() const;
    // Mixer load of the last block in percent (render time over block period), -1 when unknown.
    // GUI thread, takes MixerLock.
    int32_t ProcessorLoad();
    // A copy of the last block written to the device (16-bit stereo), for the oscilloscope.
    // Read under MixerLock.
    const std::vector<int16_t>& ScopeBlock() const { return ScopeCopy; }
    bool ScopeShown = false; // notify the oscilloscope once per block; set under MixerLock

    // --- notices ---
    // Sends notice `kind` unless one of that kind is still waiting. Any thread, lock-free.
    void PostUINotice(int kind);
    // The user interface has handled notice `kind`. GUI thread.
    void NoticeHandled(int kind) { NoticeReady[kind].store(true); }

    int32_t NextHalf = 0;   // the half the mixer writes next (0 or 1); MixerLock
    int32_t WriteOffset = 0; // bytes; MixerLock

  private:
    // Runs the main filter over `frames` stereo frames of `buf` in place, the cutoff ramping
    // from `cut` by `increment` a frame. Render path.
    static void MainFilter(float* buf, int32_t frames, double cut, float increment, double resonance,
                           std::array<double, 4>& state);
    void MixLoop();
    void StartMixThread();
    void StopMixThread();
    bool WaitForHalf(uint32_t& startCount, int32_t& next);
    // Posts NoticePeriod when the device's period has changed so that the ring no longer fits
    // it. Mixer thread, MixerLock held.
    void WatchPeriod();
    // Publishes NextHalf, the block length and TargetEnd for AudibleSamples. MixerLock held.
    void PublishAudible();

    // The main filter's target and resonance coefficients, kept for the song values they were
    // computed from (two pow calls a sub-block otherwise). MixerLock.
    int32_t CoeffCutoff = INT32_MIN, CoeffResonance = INT32_MIN;
    double CutTarget = 1.0, ResonanceCoeff = 0.0;
    TTrackStage* PreviousStage = nullptr;
    // Made with the mixer and kept until it goes, open or closed, so that lock-free readers of
    // its cursor never meet a freed device.
    std::unique_ptr<TAudioDevice> Device;
    std::atomic<bool> Running{false};
    // NextHalf (bit 63), the block length in frames (bits 32..62) and TargetEnd (bits 0..31).
    std::atomic<uint64_t> Audible{0};
    int32_t UnderrunsSeen = 0; // mixer thread
    int32_t PeriodSeen = 0;    // mixer thread
    std::thread MixThread;
    std::atomic<bool> Terminate{false};
    int32_t ScopeChunkFrames = 0;
    std::vector<int16_t> ScopeCopy;
    std::array<std::atomic<bool>, kNoticeKinds> NoticeReady;
    int64_t PreviousStart = 0, BlockStartNs = 0, BlockEndNs = 0; // MixerLock
};

} // namespace pulsaro
