#pragma once
#include <cstdint>

namespace pulsaro {

class TEngine;

// Hook points through which the sequencer reaches parts that plug in later. Each default does
// nothing (the track stage's default mixes the tracks into buffer 0). All calls come from the
// thread that holds MixerLock; the render-path calls (marked) must not allocate, lock or block.

// Kestrel bass channels and the Kestrel delay line.
class TKestrelHook {
  public:
    virtual ~TKestrelHook() = default;
    // Render path: prepare the next steps and render the sub-block BlockStart..BlockEnd.
    virtual void RenderSubBlock(TEngine&) {}
    virtual void ResetChannels(TEngine&) {}
    // The engine has just reset its Kestrel delay line (TEngine::KestrelDelay).
    virtual void ResetDelayLine(TEngine&) {}
    // The song position moved: set the LFO phases from it.
    virtual void SetLFOPhases(TEngine&) {}
    // The step length or the block length changed; the engine has already re-sized its Kestrel
    // delay line.
    virtual void TimingChanged(TEngine&) {}
};

// The automation player.
class TAutomationHook {
  public:
    virtual ~TAutomationHook() = default;
    // Render path: apply the recorded parameter events and notes before `tick` (song ticks, the
    // end of the sub-block about to be rendered).
    virtual void ApplyUpTo(TEngine&, int64_t tick) { (void)tick; }
    virtual void Rewind(TEngine&) {}
    // After a jump or a position set: every automated value as it stands at `tick`.
    virtual void ChaseTo(TEngine&, int64_t tick) { (void)tick; }
    // The same for a jump the sequencer makes on the render path (MixerLock held): live, it must
    // not wait for the user interface, so it may be carried out at a later sub-block.
    virtual void ChaseOnRenderPath(TEngine& engine, int64_t tick) { ChaseTo(engine, tick); }
};

// The track stage that ends every sub-block (effect tracks, Kestrel echo, master track and filter).
class TTrackStage {
  public:
    virtual ~TTrackStage() = default;
    // Render path. `offset` is the sub-block's first frame within the track buffers. The default
    // adds tracks 2..8 into buffer 0 and clears them, as the mixer does without plug-ins, then
    // adds the Kestrel echo (TEngine::ProcessKestrelDelay); a stage that replaces it calls
    // ProcessKestrelDelay itself after the effect tracks and before the master track.
    virtual void FinishSubBlock(TEngine& engine, int32_t offset, int32_t frames);
};

// MIDI clock and note output, effect plug-ins: the parts told about transport and tempo.
class TTransportHook {
  public:
    virtual ~TTransportHook() = default;
    virtual void StartMidiClock(TEngine&) {}
    virtual void StopMidiClock(TEngine&) {}
    virtual void ResetMidiClock(TEngine&) {}
    // The live output changes (device, ring, block length): the clock thread, which reads the
    // output's position without a lock, ends quietly until the matching resume, which starts it
    // again if it ran. Calls nest. Called without MixerLock held (the thread may be waiting
    // for it), or while no clock thread can run.
    virtual void SuspendMidiClock(TEngine&) {}
    virtual void ResumeMidiClock(TEngine&) {}
    // "&Panic!": all sound off on MIDI channels 1..16.
    virtual void MidiAllSoundOff(TEngine&) {}
    virtual void ResetEffectSlots(TEngine&) {}
    // Every effect plug-in learns the new tempo (bpm) and step length (frames).
    virtual void TempoChanged(TEngine&, int32_t bpm, int32_t samplesPerStep) {
        (void)bpm, (void)samplesPerStep;
    }
    virtual void BlockSizeChanged(TEngine&, int32_t frames) { (void)frames; }
};

// Live input the engine plays itself: notes from the MIDI remote input, started on their frame.
class TLiveInputHook {
  public:
    virtual ~TLiveInputHook() = default;
    // Render path, at the start of every live block (never during an offline render): plays what
    // came in since the previous block.
    virtual void TakeLiveInput(TEngine&) {}
};

} // namespace pulsaro
