#pragma once
#include <cstdint>
#include <string>

#include "engine/EngineHooks.h"
#include "engine/KestrelTables.h"
#include "engine/Levels.h"
#include "song/Channel.h"

namespace pulsaro {

class TEngine;

// Block values of one KestrelRender call beyond the state itself.
struct TKestrelRenderContext {
    int32_t StepPhase = 0;       // frames since the current step began, at the block's first frame
    int32_t SamplesPerStep = 1;  // frames
    bool Rendering = false;      // offline: exact distortion after the block instead of the tables
};

// Zeroes the voice (phases, envelope, LFO phase, sustain count, filter state), makes the envelope
// idle and every step slot {0, 480, 0}. Parameters and CustomShape stay. MixerLock held.
void ResetKestrelVoice(TKestrelState& state);
// ResetKestrelVoice, a nearly silent delay send (so the next block fades it in) and the pan gains
// set without a ramp. Nothing for a channel without a Kestrel state. MixerLock held.
void ResetKestrelChannel(TChannel& channel, const TLevelTables& levels);
// Fills out[0..n) with the mono voice output and advances the voice. Rendering thread, MixerLock
// held, no allocation.
void KestrelRender(TKestrelState& state, const TKestrelRenderContext& context, float* out, int32_t n);
// The custom oscillator shape (shape 4) from the channel's sample: resampled to 11025 frames,
// each frame (left + right) / 65536. A sample without data removes it. GUI thread; allocates,
// takes MixerLock to swap the shape in.
void MakeOscShape(TChannel& channel);

// .kst state files: the 140-byte parameter block, 35 little-endian int32.
// Resets the voice, then reads up to 140 bytes over the parameter block; a shorter file changes
// only the whole values it holds. Values are clamped to their ranges. Does nothing (returns 0)
// for a sample channel. Returns 0, or 1 when the file cannot be opened or read. GUI thread,
// takes MixerLock.
int LoadKestrelState(TChannel& channel, const std::string& fileName);
// Writes the parameter block to a temporary name beside the file, then renames it over the file.
// Returns 0, or 1 on any write error (the old file is then left as it was). GUI thread.
int SaveKestrelState(const TChannel& channel, const std::string& fileName);

// The Kestrel channels of an engine: step preparation at every step boundary and rendering into
// the effect tracks and the Kestrel delay line, on the sequencer's Kestrel hook.
class TKestrelEngine : public TKestrelHook {
  public:
    // Builds the shared tables if they are not built yet. GUI thread.
    TKestrelEngine();

    // Render path: PrepareKestrelSteps, then RenderKestrelChannels.
    void RenderSubBlock(TEngine& engine) override;
    void ResetChannels(TEngine& engine) override;
    // SetKestrelLFOPosition for the engine's current position.
    void SetLFOPhases(TEngine& engine) override;

    // Fills the step slots when a new step begins with this sub-block. Rendering thread,
    // MixerLock held, no allocation.
    void PrepareKestrelSteps(TEngine& engine);
    // Renders every Kestrel channel for the sub-block. Rendering thread, MixerLock held.
    void RenderKestrelChannels(TEngine& engine);
    // Sets every Kestrel channel's LFO phase to where uninterrupted playback from step 0 would
    // have brought it at step `stepIndex`. MixerLock held.
    void SetKestrelLFOPosition(TEngine& engine, int64_t stepIndex);

    int32_t KestrelStepPhase = 0;  // frames since the current step began, at the sub-block start
};

// LFO phase units per frame for an LFOSpeed value (0..100).
int32_t KestrelLFORate(int32_t speed);

} // namespace pulsaro
