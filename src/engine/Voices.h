#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "engine/Levels.h"
#include "song/Channel.h"
#include "song/ParamId.h"
#include "song/WAVSample.h"

namespace pulsaro {

inline constexpr int kVoiceCount = 512;
inline constexpr int kTrackBuffers = 8; // buffer k belongs to effect track k + 1

// The engine clock, 32-bit frame counts at 44100 Hz. Owned by the engine, read by the voices.
struct TEngineClock {
    int32_t BlockStart = 0; // first frame of the sub-block being rendered (or not yet rendered)
    int32_t BlockEnd = 0;   // end (exclusive) of the sub-block being rendered
    int32_t TargetEnd = 0;  // end (exclusive) of the block the caller asked for
};

// One voice: a sample played at a stretched length into one track buffer.
struct TMixChan {
    const TWAVSample* Sample = nullptr;
    int32_t StartTime = 0;       // engine frame of the current segment's first frame
    int32_t SegmentOffset = 0;   // stretched position played at StartTime; 0 in the first segment
    int32_t SegmentEnd = 0;      // stretched position at which the segment ends
    int32_t StretchedLength = 0; // output frames over which PlayLength source frames play
    int32_t CutTag = 0;          // 0 = never cut
    int32_t Looping = 0;
    int32_t Releasing = 0;
    int32_t Track = 0;         // 0..7
    int32_t ReleaseLength = 0; // frames of the release fade; 0 = none
    float GainLeft = 0.0f;     // -1 with a channel: not rendered yet
    float GainRight = 0.0f;
    float VoiceLevel = 0.0f; // own level (with 1/32768) when following a channel
    int32_t PanOffset = 0;
    const TChannel* Channel = nullptr; // whose Volume and Pan the voice follows; null = fixed gains
    int32_t Owner = -1;                // index of the channel it sounds for (echoes too); -1 = none
    float FilterCut = 1.0f;
    float FilterRes = 0.0f;
    std::array<double, 4> FilterState{}; // left y, right y, left v, right v
};

// Where RenderVoices writes: set by the engine for every sub-block.
struct TVoiceOutput {
    std::array<float*, kTrackBuffers> Tracks{};      // interleaved stereo, frame 0 = sub-block start
    int16_t* Resample = nullptr;                     // Capacity stereo 16-bit frames
    float* Release = nullptr;                        // Capacity stereo frames, zero between uses
    int32_t Capacity = 0;                            // frames
    std::array<bool, kEffectTracks>* Used = nullptr; // effect track records 0..8
    // A stem render's per-channel buffers (null otherwise): a voice whose Owner is below
    // ChannelStemCount and has a buffer there mixes into ChannelStems[Owner] (stereo, frame 0 =
    // block start, Capacity frames) instead of its track; the track stage adds them into the
    // tracks. The render thread sets them under MixerLock.
    float* const* ChannelStems = nullptr;
    int32_t ChannelStemCount = 0;
    int32_t Offset = 0; // the sub-block's first frame within the block
};

// (res coefficient, cut coefficient) of the voice filter.
struct TStepFilterCoeffs {
    float Res;
    float Cut;
};

// length / e^(cents * ln2 / 1200), ties to even; length itself at 0 cents. Clamped to 0..2^31-1.
int32_t PitchToLength(int32_t length, int32_t cents);
// Maps a step's "Reso" and "Cutoff" values (0..255) to the voice filter's coefficients.
TStepFilterCoeffs StepFilter(int32_t reso, int32_t cutoff);

// The three resamplers: `count` output frames from stretched position `first` of a sample of
// `playLength` frames played over `stretched` frames. They read at most one frame past the
// played range (the guard frame). Exposed for tests.
void ResampleNone(const int16_t* src, int16_t* dst, int32_t playLength, int32_t count, int32_t first,
                  int32_t stretched);
void ResampleLinear(const int16_t* src, int16_t* dst, int32_t playLength, int32_t count, int32_t first,
                    int32_t stretched);
void ResampleHermite(const int16_t* src, int16_t* dst, int32_t playLength, int32_t count, int32_t first,
                     int32_t stretched);

// True when a voice can read the sample: data, 0 < PlayLength <= Length and room for the guard
// frame. Anything else (an empty or inconsistent sample) starts no voice.
bool PlayableSample(const TWAVSample& s);
// True when the loop points lie inside the played range: 0 <= LoopStart <= LoopEnd < PlayLength.
bool ValidLoop(const TWAVSample& s);

// The pool of 512 voices. Every call needs MixerLock held except those marked "takes MixerLock"
// (StartVoice and RenderVoices check it in checked builds).
class TVoices {
  public:
    TVoices(const TEngineClock& clock, const TLevelTables& levels);
    TVoices(const TVoices&) = delete;
    TVoices& operator=(const TVoices&) = delete;

    int32_t InterpolationMode = 1; // 0 none, 1 linear, 2 Hermite
    bool ClickRemoval = true;
    // Previews play only while an output renders the engine (set on the GUI thread, read by the
    // threads that start previews).
    std::atomic<bool> OutputOpen{false};
    TVoiceOutput Output;

    // Starts a voice (after cutting the voices tagged `cutKey`); returns it, or null when the
    // sample is unplayable, the sound lies wholly in the past, or all 512 voices are busy.
    TMixChan* StartVoice(const TWAVSample* sample, int32_t startTime, int32_t pan, const TChannel* channel,
                         int32_t releaseLength, int32_t track, float filterCut, float filterRes,
                         int32_t stretched, int32_t cutTag, int32_t cutKey, float level);
    // Ends at `time` every voice tagged `key` that started before it; key 0 cuts nothing.
    void CutVoices(int32_t time, int32_t key);
    // Ends the voice at BlockStart; it fades out at the next render.
    void ReleaseVoice(TMixChan& voice);
    // Ends the voice at engine frame `time`, from where it fades out.
    void ReleaseVoiceAt(TMixChan& voice, int32_t time);
    void ReleaseLoopingVoices();            // takes MixerLock
    void ReleaseHeldPreviews();             // takes MixerLock
    void ReleaseVoicesWithTag(int32_t tag); // takes MixerLock
    void ReleaseAllVoices();                // takes MixerLock
    void KillAllVoices();                   // takes MixerLock; no fades
    // Removes every voice of the sample at once; call before freeing or replacing its data.
    void RemoveSampleVoices(const TWAVSample& sample); // takes MixerLock
    // Removes every voice that follows the channel or plays its sample (echoes included); call
    // before the channel is freed or leaves the song.
    void RemoveChannelVoices(const TChannel& channel); // takes MixerLock

    // Previews and keyboard notes (any thread; take MixerLock). Nothing while no output is open.
    void PreviewSample(const TWAVSample* sample, int32_t startTime, int32_t pan, int32_t releaseLength,
                       int32_t stretched, int32_t cutTag, int32_t cutKey, float level);
    // A keyboard note of the channel's sample (none for a Kestrel channel) from the next block's
    // start, or from engine frame `startTime`: a time before the block about to render starts at
    // the block's start, so that the attack is never skipped. The same note cuts the one before.
    void PlayChannelNote(const TChannel& channel, int32_t note, int32_t levelIndex);
    void PlayChannelNote(const TChannel& channel, int32_t note, int32_t levelIndex, int32_t startTime);
    // Releases the note's voices at the next block's start, or at engine frame `time` (not before
    // the block's start).
    void StopChannelNote(int32_t note);
    void StopChannelNote(int32_t note, int32_t time);

    // Renders every active voice into the track buffers for the sub-block BlockStart..BlockEnd.
    // Rendering thread, MixerLock held; no allocation.
    void RenderVoices();

    int VoiceCount() const { return Count; }
    TMixChan& Voice(int slot) { return *Slots[slot]; }

  private:
    // Renders one voice; returns true when it is to be removed.
    bool RenderOne(TMixChan& v, int32_t frames);
    void Mix(TMixChan& v, int64_t pos, int32_t n, float* dst);
    void RemoveAt(int slot);

    const TEngineClock& Clock;
    const TLevelTables& Levels;
    std::array<TMixChan, kVoiceCount> Pool{};
    std::array<TMixChan*, kVoiceCount> Slots{};
    int Count = 0;
};

} // namespace pulsaro
