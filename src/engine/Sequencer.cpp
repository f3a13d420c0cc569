/*
 * Drives playback of sample channels. AdvanceSteps walks the steps that fall before the end of the
 * current render block. In playlist mode it moves to the next bar at each pattern end, and
 * TriggerStep turns each active step into voices. Those voices get swing, the mix-with split, a
 * random channel pick, shift, pitch and echo copies. A start frame is the frame at which bar 0
 * would have begun. When a bar change moves that start frame, the new start is queued in
 * TJumpQueue, a small ring under its own mutex, and the audible clock drains it later. The
 * transport functions take MixerLock and reset the sequencer state, voices, automation, MIDI clock
 * and that start frame.
 */
#include <algorithm>
#include <climits>

#include "engine/Engine.h"
#include "song/MixerLock.h"

namespace pulsaro {

namespace {

// Saturates instead of wrapping, so frame arithmetic done in 64 bits can be narrowed without
// overflow.
int32_t Clamp32(int64_t x) {
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

// The start that keeps the audible position counting whole steps after a step-length change.
int32_t RescaleStart(int32_t nextStepTime, int32_t start, int32_t oldStep, int32_t newStep) {
    // Whole steps between `start` and `nextStepTime` (a partial step is truncated) are remeasured
    // at the new length. Example: next 10000, start 4000, old 1000, new 500 gives 6 steps, 3000
    // frames, start 7000. `oldStep` must not be 0.
    return Clamp32(int64_t{nextStepTime} - (int64_t{nextStepTime} - start) / oldStep * newStep);
}

// One echo's accumulated filter value: `scale` 128 keeps it, below pulls it towards 0, above
// towards `top`.
int32_t EchoFilterValue(int32_t value, int32_t scale, int32_t top) {
    // Example with top 128: value 100 at scale 64 gives 50; at scale 192 it gives 128 -
    // ((28*64)>>7) = 114; scale 256 reaches `top`.
    if (scale == 128) return value;
    if (scale < 128) return (value * scale) >> 7;
    return top - (((top - value) * (256 - scale)) >> 7);
}

} // namespace

// --- jump queue ---

void TJumpQueue::Reset(int32_t start) {
    std::lock_guard lock(Lock);
    First = Count = 0;
    LatestStart = start;
}

bool TJumpQueue::PushIfMoved(int32_t time, int32_t start) {
    std::lock_guard lock(Lock);
    // An unchanged start queues nothing and leaves the queue as it was.
    if (start == LatestStart) return false;
    LatestStart = start;
    // Full: the last queued jump is overwritten and Count stays the same, so that earlier jump is
    // lost but the newest start still arrives.
    if (Count == kCapacity) {
        Items[(First + Count - 1) % kCapacity] = {time, start};
        return true;
    }
    Items[(First + Count) % kCapacity] = {time, start};
    ++Count;
    return true;
}

bool TJumpQueue::TakeDue(int32_t audible, TJump& out) {
    std::lock_guard lock(Lock);
    // Only the oldest jump is checked; a caller drains every due jump by calling until this
    // returns false.
    if (Count == 0 || Items[First].Time > audible) return false;
    out = Items[First];
    First = (First + 1) % kCapacity;
    --Count;
    return true;
}

void TJumpQueue::Rescale(int32_t nextStepTime, int32_t oldStep, int32_t newStep) {
    std::lock_guard lock(Lock);
    for (int i = 0; i < Count; ++i) {
        TJump& j = Items[(First + i) % kCapacity];
        j.NewStart = RescaleStart(nextStepTime, j.NewStart, oldStep, newStep);
    }
    // The render-position start is rescaled with the same step boundary so later PushIfMoved
    // comparisons stay consistent.
    LatestStart = RescaleStart(nextStepTime, LatestStart, oldStep, newStep);
}

int32_t TJumpQueue::Latest() const {
    std::lock_guard lock(Lock);
    return LatestStart;
}

std::vector<TJump> TJumpQueue::Snapshot() const {
    std::lock_guard lock(Lock);
    std::vector<TJump> out;
    // Oldest first.
    for (int i = 0; i < Count; ++i) out.push_back(Items[(First + i) % kCapacity]);
    return out;
}

// --- step advance ---

void TEngine::AdvanceSteps() {
    const int32_t sps = SamplesPerStep();
    // Every step due before the block end is triggered in this call; stopping playback ends the
    // loop at once.
    while (Playing && Seq.NextStepTime < Clock.BlockEnd) {
        // The bar logic runs on the last step of a pattern, before the step wraps to 0.
        if (Seq.CurrentStep >= Song.NotesPerPattern - 1) {
            // Compared before advancing, so the stop bar plays to its end.
            if (Seq.SongPosition == Seq.StopAtBar) {
                Playing = false;
                break;
            }
            if (Song.PlaylistMode) {
                Seq.SongPosition = WrapBar(Song, Seq.SongPosition + 1);
                // Offline renders keep no audible clock, so no jump is queued for them.
                if (!Rendering) QueueBarJump();
                Seq.TriggerPattern = PatternsAtBar(Song, Seq.SongPosition, Seq.CurrentPatterns);
            }
        }
        // CurrentStep -1 (before the first step) becomes 0 here.
        if (++Seq.CurrentStep >= Song.NotesPerPattern) Seq.CurrentStep = 0;
        TriggerStep();
        Seq.NextStepTime += sps;
    }
}

void TEngine::QueueBarJump() {
    // Start frame of bar 0 as if playback had run straight to this bar. Example: 16 steps, bar 3,
    // 1000 frames a step, next step at 100000 gives 52000.
    const int32_t start =
        Clamp32(int64_t{Seq.NextStepTime} - int64_t{Song.NotesPerPattern} * Seq.SongPosition * SamplesPerStep());
    if (!Jumps.PushIfMoved(Seq.NextStepTime, start)) return;
    // The automation chase happens only when the jump was queued, and it chases to the first tick
    // of the new bar.
    if (Song.PlaylistMode) Automation->ChaseOnRenderPath(*this, int64_t{Song.TicksPerPattern()} * Seq.SongPosition);
}

void TEngine::TriggerStep() {
    MixerLock().AssertHeld();
    // In pattern mode the list follows the song's current pattern.
    if (!Song.PlaylistMode && (Seq.CurrentPatterns.Count != 1 || Seq.CurrentPatterns.Items[0] != Song.CurrentPattern))
        Seq.CurrentPatterns.Set(static_cast<uint16_t>(Song.CurrentPattern));
    const int32_t sps = SamplesPerStep();
    TStepContext step;
    // Swing is MainShuffle/256 of a step. Example: shuffle 64 and 1000-frame steps give 250
    // frames, added to odd steps only.
    step.Swing =
        static_cast<int32_t>((static_cast<uint32_t>(Song.MainShuffle) * static_cast<uint32_t>(sps)) >> 8);
    step.Time = Seq.NextStepTime + ((Seq.CurrentStep & 1) ? step.Swing : 0);
    // Patterns are visited from last to first, which leaves TriggerPattern at the first pattern in
    // the list.
    for (int32_t e = Seq.CurrentPatterns.Count - 1; e >= 0; --e) {
        Seq.TriggerPattern = Seq.CurrentPatterns.Items[e];
        for (TChannel* ch : Song.SampleChannels) {
            if (!ch->On || !ch->Steps.IsStepOn(Seq.TriggerPattern, Seq.CurrentStep)) continue;
            for (int row = 0; row < kStepRows; ++row)
                step.Rows[row] = ch->Steps.GetStep(Seq.TriggerPattern, Seq.CurrentStep, row);
            const int32_t volume = step.Rows[RowVol], mix = step.Rows[RowMix];
            TChannel* other = Song.FindChannel(ch->MixWith);
            // A missing or self mix target, or a mix of 0, plays the step on this channel alone.
            if (mix == 0 || !other || other == ch) {
                TriggerChannelStep(*ch, volume, step);
            } else {
                // Example: volume 100 and mix 64 give 50 to the other channel and 50 here; at mix
                // 128 this channel plays nothing.
                const int32_t share = volume * mix / 128;
                TriggerChannelStep(*other, share, step);
                if (share < volume) TriggerChannelStep(*ch, volume - share, step);
            }
        }
    }
}

int32_t TEngine::StretchedLengthFor(const TChannel& ch, int32_t cents) const {
    const TWAVSample& s = ch.Sample;
    if (ch.Stretch != 0) {
        // A sample without a stretch base stretches its played length.
        const int64_t base = s.StretchBase > 0 ? s.StretchBase : s.PlayLength;
        // A sample with no length and no stretch base yields length 0.
        if (base <= 0) return 0;
        // With base equal to PlayLength the sound lasts Stretch steps, for example 4 steps of 1000
        // frames gives 4000.
        return Clamp32(int64_t{ch.Stretch} * SamplesPerStep() * s.PlayLength / base);
    }
    return PitchToLength(s.PlayLength, cents);
}

void TEngine::TriggerChannelStep(TChannel& channel, int32_t volume, const TStepContext& step) {
    TChannel* ch = &channel;
    if (channel.RandomWith.size() > 1) {
        const uint32_t r = Random.Random(static_cast<uint32_t>(channel.RandomWith.size()));
        // An unknown channel in the random list falls back to the step's own channel.
        if (TChannel* chosen = Song.FindChannel(channel.RandomWith[r])) ch = chosen;
    }
    const TWAVSample& s = ch->Sample;
    if (!PlayableSample(s)) {
        // An unplayable sample still cuts the voices of its cut group at the step time.
        Voices.CutVoices(step.Time, s.CutGroup * 512);
        return;
    }
    const int32_t sps = SamplesPerStep();
    const auto& rows = step.Rows;
    int64_t t = step.Time;
    // Shifts are in 48ths of a step and only positive ones apply. Example: 24 with 1000-frame
    // steps delays 500 frames.
    if (rows[RowShift] > 0) t += int64_t{rows[RowShift]} * sps / 48;
    if (ch->Shift > 0) t += int64_t{ch->Shift} * sps / 48;
    const float level = Levels.Velocity(volume) * kSampleScale;
    int32_t cents = 0;
    if (ch->Stretch == 0) {
        // Pitch row 120 is unchanged and each unit is 10 cents; key rows are semitones. Example:
        // pitch 130 and key 2 give 300 cents before the root.
        cents = (rows[RowPitch] - 120) * 10 + rows[RowKey] * 100 - ch->RootCents;
        if (ch->Pitchable) cents += Song.MainPitch;
    }
    const int32_t stretched = StretchedLengthFor(*ch, cents);
    const TStepFilterCoeffs f = StepFilter(rows[RowReso], rows[RowCutoff]);
    // Groups are spaced 512 apart so that StartEchoes can give each echo its own tag by adding 1.
    const int32_t tag = s.CutByGroup * 512, key = s.CutGroup * 512;
    Voices.StartVoice(&s, Clamp32(t), rows[RowPan], ch, ch->FadeOut, ch->FXTrack, f.Cut, f.Res, stretched,
                      tag, key, level);
    StartEchoes(*ch, {&s, Clamp32(t), rows[RowPan] + ch->Pan - 64, cents, stretched, rows[RowReso],
                      rows[RowCutoff], tag, key, level, true, step.Swing});
    // Meter index is CurrentStep + 1, so step -1 maps to slot 0; out-of-range steps leave the
    // meters alone.
    if (Seq.CurrentStep >= -1 && Seq.CurrentStep < kStepsPerRow) ch->StepMeters[Seq.CurrentStep + 1] = 256;
    ch->ChannelMeter = 256;
}

void TEngine::PlayRecordedNote(TChannel& ch, int32_t time, int32_t note, int32_t velocity, int32_t pan) {
    const TWAVSample& s = ch.Sample;
    const int32_t sps = SamplesPerStep();
    int64_t t = time;
    if (ch.Shift > 0) t += int64_t{ch.Shift} * sps / 48;
    const float level = Levels.Velocity(velocity) * kSampleScale;
    int32_t cents = 0;
    if (ch.Stretch == 0) {
        cents = note * 100 - ch.RootCents;
        if (ch.Pitchable) cents += Song.MainPitch;
    }
    const int32_t stretched = StretchedLengthFor(ch, cents);
    const int32_t tag = s.CutByGroup * 512, key = s.CutGroup * 512;
    // Recorded notes use no step filter (cut 1, resonance 0) and no step shift.
    Voices.StartVoice(&s, Clamp32(t), pan, &ch, ch.FadeOut, ch.FXTrack, 1.0f, 0.0f, stretched, tag, key,
                      level);
    // FromStep false keeps these echoes off the shuffled timing.
    StartEchoes(ch, {&s, Clamp32(t), pan + ch.Pan - 64, cents, stretched, 0, 128, tag, key, level, false, 0});
    if (Seq.CurrentStep >= -1 && Seq.CurrentStep < kStepsPerRow) ch.StepMeters[Seq.CurrentStep + 1] = 256;
    ch.ChannelMeter = 256;
}

// Echo copies: fixed gains, each one feedback step quieter, panned on, pitched and filtered on.
void TEngine::StartEchoes(TChannel& ch, const TEcho& e) {
    // Without positive feedback no echo is started.
    if (ch.DelayFeedback <= 0) return;
    const int32_t sps = SamplesPerStep();
    float level = e.Level * Levels.Volume(ch.Volume);
    int32_t pan = e.Pan, panStep = ch.DelayPan - 128;
    int32_t cents = e.Cents, stretched = e.Stretched, reso = e.Reso, cutoff = e.Cutoff, tag = e.Tag,
            key = e.Key;
    const bool shuffled = e.FromStep && (ch.DelayFlags & kDelayShuffled);
    for (int32_t k = 1; k <= ch.DelayEchoes; ++k) {
        // Each echo is DelayFeedback/128 of the previous one, so 64 halves the level every echo.
        level = static_cast<float>(ch.DelayFeedback) * level / 128.0f;
        pan = std::clamp(pan + panStep, 0, 128);
        // Ping-pong reverses the pan direction once the pan hits an edge.
        if ((ch.DelayFlags & kDelayPingPong) && (pan == 0 || pan == 128)) panStep = -panStep;
        // Pitch adds up echo by echo, and the length is recomputed from the sample's play length;
        // stretched channels keep both.
        if (ch.DelayPitch != 120 && ch.Stretch == 0) {
            cents += (ch.DelayPitch - 120) * 10;
            stretched = PitchToLength(e.Sample->PlayLength, cents);
        }
        // Filter values also compound per echo, with resonance topping out at 160 and cutoff at
        // 128.
        reso = EchoFilterValue(reso, ch.DelayResonance, 160);
        cutoff = EchoFilterValue(cutoff, ch.DelayCutoff, 128);
        const TStepFilterCoeffs f = StepFilter(reso, cutoff);
        // Tags of 0 (no group) stay 0.
        if (tag != 0) ++tag;
        if (key != 0) ++key;
        int64_t base = e.Time;
        if (shuffled) {
            // Shuffled echoes count from the next step and take the swing when the parity below is
            // odd.
            base = Seq.NextStepTime;
            if ((((k * ch.DelayTime) >> 4) + Seq.CurrentStep) & 1) base += e.Swing;
        }
        // Echo k lands k * DelayTime 48ths of a step after its base. Example: 24 with 1000-frame
        // steps gives 500 frames apart.
        const int64_t time = base + int64_t{k} * sps * ch.DelayTime / 48;
        // Echo voices start without a channel pointer; the owner index is set only when StartVoice
        // returned a voice.
        if (TMixChan* v = Voices.StartVoice(e.Sample, Clamp32(time), pan, nullptr, ch.FadeOut, ch.FXTrack, f.Cut,
                                            f.Res, stretched, tag, key, level))
            v->Owner = ch.Index;
    }
}

// --- tempo and transport ---

void TEngine::SetTempo(int32_t bpm) {
    TMixerGuard lock(MixerLock());
    // Both step lengths are read around the tempo change so queued jumps can be remeasured.
    const int32_t oldStep = SamplesPerStep();
    Song.Tempo = std::clamp(bpm, 60, 999); // 0 would make the step length infinite
    const int32_t newStep = SamplesPerStep();
    Jumps.Rescale(Seq.NextStepTime, oldStep, newStep);
    SetKestrelDelayLength();
    Kestrel->TimingChanged(*this);
    Transport->TempoChanged(*this, Song.Tempo, newStep);
}

void TEngine::EngineReset() {
    TMixerGuard lock(MixerLock());
    Voices.ReleaseAllVoices();
    Kestrel->ResetChannels(*this);
    ResetKestrelDelay();
    Kestrel->ResetDelayLine(*this);
    Transport->ResetEffectSlots(*this);
}

void TEngine::Panic() {
    TMixerGuard lock(MixerLock());
    Transport->MidiAllSoundOff(*this);
    EngineReset();
}

void TEngine::StartPlayback() {
    {
        TMixerGuard lock(MixerLock());
        if (Playing) return;
        // With -1 the first AdvanceSteps triggers step 0, due at the current block start.
        Seq.CurrentStep = -1;
        Seq.NextStepTime = Clock.BlockStart;
        Automation->Rewind(*this);
        // Step 0 leaves CurrentStep at -1 and silences everything through Panic.
        SetSongPosition(Seq.SongPosition, 0);
        // The clock restarts at the step about to play; without an open output it also sets the
        // render position (NextStepTime).
        Transport->ResetMidiClock(*this);
        ResetSongStart();
        EngineReset();
        Playing = true;
    }
    // The MIDI clock starts after the guard's scope ends.
    Transport->StartMidiClock(*this);
}

void TEngine::StartPlaybackAt(int32_t bar) {
    TMixerGuard lock(MixerLock());
    if (Playing) return;
    Seq.SongPosition = bar;
    StartPlayback();
}

std::optional<TSequencerState> TEngine::TrySequencerSnapshot() const {
    // Never blocks: while a render holds MixerLock, no snapshot is returned.
    std::unique_lock<TMixerLock> lock(MixerLock(), std::try_to_lock);
    if (!lock.owns_lock()) return std::nullopt;
    return Seq;
}

void TEngine::StopPlayback() {
    // The MIDI clock stops before MixerLock is taken.
    Transport->StopMidiClock(*this);
    TMixerGuard lock(MixerLock());
    Playing = false;
    // Only looping voices are released; the others ring out.
    Voices.ReleaseLoopingVoices();
}

void TEngine::SetSongPosition(int32_t bar, int32_t step) {
    TMixerGuard lock(MixerLock());
    Panic();
    const int32_t wrapped = WrapBar(Song, bar);
    step = std::clamp(step, 0, Song.NotesPerPattern);
    Seq.SongPosition = wrapped;
    if (Song.PlaylistMode) {
        // A bar that wrapped restarts at its first step; otherwise the next advance plays `step`.
        Seq.CurrentStep = wrapped == bar ? step - 1 : -1;
        Seq.TriggerPattern = PatternsAtBar(Song, wrapped, Seq.CurrentPatterns);
    } else {
        Seq.CurrentStep = step - 1;
        Seq.CurrentPatterns.Set(static_cast<uint16_t>(Song.CurrentPattern));
        Seq.TriggerPattern = Song.CurrentPattern;
    }
    Kestrel->SetLFOPhases(*this);
    // Chases to the tick of the step about to play. Example: bar 2, 16 steps, step 4 gives (32 +
    // 4) ticks per step.
    Automation->ChaseTo(*this, (int64_t{Seq.SongPosition} * Song.NotesPerPattern + Seq.CurrentStep + 1) *
                                   Song.TicksPerStep());
    // When stopped, StartPlayback resets the clock and start later.
    if (Playing) {
        Transport->ResetMidiClock(*this);
        ResetSongStart();
    }
}

int32_t TEngine::ResetSongStart() {
    TMixerGuard lock(MixerLock());
    // Elapsed steps since bar 0. Example: playlist, bar 2, 16 steps and CurrentStep 3 give 36, so
    // with 1000-frame steps and next step 50000 the start is 14000.
    const int64_t steps =
        Seq.CurrentStep + 1 + (Song.PlaylistMode ? int64_t{Seq.SongPosition} * Song.NotesPerPattern : 0);
    const int32_t start = Clamp32(int64_t{Seq.NextStepTime} - steps * SamplesPerStep());
    Jumps.Reset(start);
    return start;
}

void TEngine::SetPlaylistMode(bool on) {
    TMixerGuard lock(MixerLock());
    EngineReset();
    Seq.CurrentStep = -1;
    Song.PlaylistMode = on;
    if (on) {
        // A selection with [2] >= 0 and [1] == -1 makes playback begin at bar [0].
        const bool timeSelection = Song.PlaylistSelection[2] >= 0 && Song.PlaylistSelection[1] == -1;
        Seq.SongPosition = WrapBar(Song, timeSelection ? Song.PlaylistSelection[0] : 0);
        Seq.TriggerPattern = PatternsAtBar(Song, Seq.SongPosition, Seq.CurrentPatterns);
        Automation->Rewind(*this);
    } else {
        Seq.CurrentPatterns.Set(static_cast<uint16_t>(Song.CurrentPattern));
        Seq.TriggerPattern = Song.CurrentPattern;
        Seq.SongPosition = -1;
    }
    // The mode switch changed what the start counts, so the clock and start are recomputed.
    Transport->ResetMidiClock(*this);
    ResetSongStart();
}

} // namespace pulsaro
