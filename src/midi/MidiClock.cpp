#include "midi/MidiClock.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include <pthread.h>
#include <sched.h>

#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "midi/Midi.h"
#include "midi/MidiMessages.h"
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

namespace {

int32_t Clamp32(int64_t x) { return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)); }

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void SendByte(TMidiSink& out, uint8_t status) { out.Send(&status, 1); }

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Output samples since the first call, from the system's monotonic clock: the audible position
// while no output runs. Microseconds rather than milliseconds, so that a timed port can place
// notes without a millisecond's rounding.
int32_t SystemSamples() {
    static const auto start = std::chrono::steady_clock::now();
    const int64_t us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    return Clamp32(us * 441 / 10000);
}

} // namespace

int32_t DueClock(int32_t songSamples, int32_t syncDelaySamples, int32_t samplesPerStep) {
    const int64_t sps = std::max(samplesPerStep, 1);
    return Clamp32((int64_t{songSamples} + syncDelaySamples + 256 * sps) * 6 / sps - 1536);
}

int32_t MasterSyncLight(int32_t due) {
    const int32_t h = static_cast<int32_t>(FloorDiv(due, 12));
    if (h % 2 != 0) return 0;
    return h % 8 == 0 ? 2 : 1;
}

int32_t SlaveSyncLight(uint32_t count) {
    const uint32_t h = count / 12;
    if (h % 2 == 0) return 0;
    return h % 8 == 1 ? 2 : 1;
}

TMidiClock::TMidiClock(TMidi& midi) : Midi(midi), StepLength(midi.Song.SamplesPerStep()) {}

TMidiClock::~TMidiClock() { StopClock(); }

// --- the audible clock ---

bool TMidiClock::OutputRunning() const { return Midi.Mixer.OutputRunning(); }

int32_t TMidiClock::AudibleSamples() {
    if (OutputRunning()) return Midi.Mixer.AudibleSamples();
    if (Midi.WaveOutputEnabled()) return 0;
    if (SyncMode.load() == SyncSlave) return SlaveLimit.load();
    return SystemSamples();
}

int32_t TMidiClock::SongSamplesAt(int32_t audible) {
    std::lock_guard lock(ClockLock);
    TJump jump;
    while (Midi.Engine.Jumps.TakeDue(audible, jump)) {
        const int32_t sps = SamplesPerStep();
        const int64_t back = (int64_t{jump.NewStart} - SongStartSample) / sps;
        ClockCount = Clamp32(int64_t{ClockCount} - 6 * back);
        SongStartSample = jump.NewStart;
        StartTick = 0;
        Midi.Automation.PositionJumped();
    }
    return Clamp32(int64_t{audible} - SongStartSample);
}

int32_t TMidiClock::AudibleTick() {
    const int64_t samples = SongSamples();
    return Clamp32(FloorDiv(samples * Midi.Song.TicksPerStep(), SamplesPerStep()));
}

void TMidiClock::ResetClock() {
    TEngine& e = Midi.Engine;
    TSequencerState& seq = e.Sequencer();
    TSong& song = Midi.Song;
    const int32_t sps = song.SamplesPerStep();
    StepLength.store(sps);
    // Without a running output the clock thread is the sequencer: the render position is the
    // slave's limit or the system clock.
    if (!OutputRunning()) {
        const int32_t now = SyncMode.load() == SyncSlave ? SlaveStartLimit.load() : SystemSamples();
        e.Clock.BlockStart = e.Clock.BlockEnd = e.Clock.TargetEnd = now;
        seq.NextStepTime = now;
    }
    const int64_t a = seq.CurrentStep + 1 + (song.PlaylistMode ? int64_t{seq.SongPosition} * song.NotesPerPattern : 0);
    const int32_t start = e.ResetSongStart();
    std::lock_guard lock(ClockLock);
    StartTick = Clamp32(a * song.TicksPerStep());
    StartStep = Clamp32(a);
    SongStartSample = start;
    // The delay starts a slave early; a slave itself must not run ahead of its master's clocks.
    SyncDelaySamples = SyncMode.load() == SyncSlave ? 0 : SyncDelayFromMs(std::clamp(SyncDelayMs, 0, 500));
    ClockCount = Clamp32(a * 6 - 1);
    MidiBar = -1;
}

void TMidiClock::TempoChanged(int32_t nextStepTime, int32_t newStep) {
    const int32_t oldStep = StepLength.exchange(newStep);
    if (oldStep <= 0 || oldStep == newStep) return;
    std::lock_guard lock(ClockLock);
    SongStartSample = Clamp32(int64_t{nextStepTime} - (int64_t{nextStepTime} - SongStartSample) / oldStep * newStep);
}

// --- the clock thread ---

TMasterClockThread::TMasterClockThread(TMidiClock& clock) : Clock(clock), Thread([this] { Execute(); }) {
    // Above normal: real-time just below the mixer thread where the system allows it.
    sched_param param{};
    param.sched_priority = std::max(1, sched_get_priority_max(SCHED_FIFO) / 2 - 1);
    pthread_setschedparam(Thread.native_handle(), SCHED_FIFO, &param);
}

TMasterClockThread::~TMasterClockThread() {
    Terminate.store(true);
    Thread.join();
}

void TMidiClock::StartClock() {
    std::lock_guard lock(ThreadLock);
    if (RunWanted.exchange(true)) return;
    RunPhase.store(PhaseFresh);
    if (SuspendDepth == 0) Thread = std::make_unique<TMasterClockThread>(*this);
}

void TMidiClock::StopClock() {
    {
        std::lock_guard lock(ThreadLock);
        Thread.reset();
        if (RunWanted.exchange(false) && SyncMode.load() == SyncMaster) SendByte(*Midi.SyncOut, MidiStop);
    }
    SetSyncLight(0);
}

void TMidiClock::SuspendClock() {
    std::lock_guard lock(ThreadLock);
    if (SuspendDepth++ == 0) Thread.reset();
}

void TMidiClock::ResumeClock() {
    std::lock_guard lock(ThreadLock);
    if (SuspendDepth == 0 || --SuspendDepth > 0) return;
    if (RunWanted.load() && !Thread) Thread = std::make_unique<TMasterClockThread>(*this);
}

void TMidiClock::SendSongPosition() {
    if (SyncMode.load() != SyncMaster) return;
    // Where the song started, not where the sequencer has got to by now: with short blocks it
    // may have rendered a step or more before this thread runs.
    int32_t d;
    {
        std::lock_guard lock(ClockLock);
        d = std::clamp(StartStep, 0, 16383);
    }
    Midi.SyncOut->SendShort(MidiSongPosition, static_cast<uint8_t>(d & 0x7F), static_cast<uint8_t>(d >> 7));
}

TMidiClock::TTimeBase TMidiClock::TimeBase() {
    TTimeBase base;
    const bool master = SyncMode.load() == SyncMaster;
    const bool notes = Midi.MidiOutputEnabled.load();
    TMidiSink* clock = master ? Midi.SyncOut : nullptr;
    TMidiSink* note = notes ? Midi.NoteOut : nullptr;
    TMidiSink* timer = clock ? clock : note;
    if (SyncMode.load() == SyncSlave || !timer || (clock && !clock->Timed()) || (note && !note->Timed())) {
        base.Audible = AudibleSamples();
        return base;
    }
    const bool output = OutputRunning();
    TFrameClock before, after;
    for (int tries = 0;; ++tries) {
        timer->FrameTimes(before);
        base.Audible = AudibleSamples();
        timer->FrameTimes(after);
        if (!output) {
            base.Frame = after.Now; // the system clock runs continuously, like the server's frame time
            break;
        }
        // The output's position moves once per cycle: pair it with the first frame of the cycle,
        // read well inside one cycle so that the audio callback has run.
        if ((before.CycleStart == after.CycleStart && after.Now - after.CycleStart >= 16) || tries >= 20) {
            base.Frame = after.CycleStart;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    base.Rate = after.Rate > 0 ? after.Rate : 44100;
    // Two cycles and 10 ms ahead: a message is queued before the cycle that plays it even when
    // this thread wakes late on a busy machine. (The messages keep their frames: the lead only
    // delays how soon a change of the song reaches them.)
    base.Lead = static_cast<int32_t>(std::min<uint32_t>(2 * after.Period, 8192)) + 441;
    base.Timed = true;
    return base;
}

void TMasterClockThread::Execute() {
    TMidiClock& c = Clock;
    using namespace std::chrono_literals;
    const bool master = c.SyncMode.load() == SyncMaster;
    // A thread resumed after a suspension skips what its run has already sent.
    if (c.RunPhase.load() == TMidiClock::PhaseFresh) {
        if (master) c.SendSongPosition();
        c.RunPhase.store(TMidiClock::PhasePositionSent);
    }
    if (c.RunPhase.load() == TMidiClock::PhasePositionSent) {
        TMidiClock::TTimeBase base;
        int32_t start, delay;
        for (;;) {
            if (Terminate.load()) return; // ended before the start became audible: no Start
            base = c.TimeBase();
            const int32_t song = c.SongSamplesAt(Clamp32(int64_t{base.Audible} + base.Lead));
            {
                std::lock_guard lock(c.ClockLock);
                delay = c.SyncDelaySamples;
                start = c.SongStartSample;
            }
            if (int64_t{song} + delay >= 0) break;
            std::this_thread::sleep_for(1ms);
        }
        if (master) {
            const uint8_t status = MidiStart;
            if (base.Timed)
                c.Midi.SyncOut->SendAt(&status, 1, TMidiClock::FrameOf(base, start, -int64_t{delay}));
            else
                SendByte(*c.Midi.SyncOut, MidiStart);
        }
        c.RunPhase.store(TMidiClock::PhaseStarted);
    }
    while (!Terminate.load()) {
        c.SendDueClocks();
        std::this_thread::sleep_for(1ms);
    }
}

void TMidiClock::SendDueClocks() {
    const TTimeBase base = TimeBase();
    const int32_t song = SongSamplesAt(Clamp32(int64_t{base.Audible} + base.Lead));
    const int32_t sps = SamplesPerStep();
    int32_t due, last, start, delay;
    {
        std::lock_guard lock(ClockLock);
        due = DueClock(song, SyncDelaySamples, sps);
        last = ClockCount;
        if (last < due) ClockCount = due;
        start = SongStartSample;
        delay = SyncDelaySamples;
    }
    const bool master = SyncMode.load() == SyncMaster;
    const bool notes = Midi.MidiOutputEnabled.load();
    for (int64_t g = int64_t{last} + 1; g <= due; ++g) {
        // Clock g falls on the first song sample at which DueClock reaches g.
        const uint32_t frame = base.Timed ? FrameOf(base, start, CeilDiv(g * sps, 6) - delay) : 0;
        if (master) {
            const uint8_t status = MidiTimingClock;
            if (base.Timed)
                Midi.SyncOut->SendAt(&status, 1, frame);
            else
                SendByte(*Midi.SyncOut, MidiTimingClock);
        }
        if (notes && g % 6 == 0) MidiStep(static_cast<int32_t>(g / 6), base.Timed, frame);
    }
    if (last < 0 || FloorDiv(due, 12) != FloorDiv(last, 12)) SetSyncLight(MasterSyncLight(due));
}

void TMidiClock::MidiStep(int32_t clockStep, bool timed, uint32_t frame) {
    TMixerGuard lock(MixerLock());
    Midi.NoteTimed = timed;
    Midi.NoteFrame = frame;
    TEngine& e = Midi.Engine;
    TSong& song = Midi.Song;
    const int32_t n = song.NotesPerPattern;
    if (!e.Playing || n <= 0) return;
    if (OutputRunning()) {
        // The audio sequencer owns the position; MIDI follows the audible clock.
        if (song.PlaylistMode) {
            const int32_t bar = static_cast<int32_t>(FloorDiv(clockStep, n));
            if (bar != MidiBar) {
                MidiBar = bar;
                PatternsAtBar(song, bar, MidiPatterns);
            }
        } else {
            MidiPatterns.Set(static_cast<uint16_t>(song.CurrentPattern));
        }
        const int32_t step = static_cast<int32_t>(clockStep - FloorDiv(clockStep, n) * n);
        Midi.SendStepNotes(MidiPatterns, step);
        return;
    }
    // No wave output: this thread is the sequencer.
    TSequencerState& seq = e.Sequencer();
    const int32_t sps = song.SamplesPerStep();
    if (seq.CurrentStep >= n - 1 && song.PlaylistMode) {
        const int32_t old = seq.SongPosition;
        seq.SongPosition = WrapBar(song, old + 1);
        seq.TriggerPattern = PatternsAtBar(song, seq.SongPosition, seq.CurrentPatterns);
        if (seq.SongPosition <= old) {
            const int64_t skipped = int64_t{old + 1 - seq.SongPosition} * n;
            std::lock_guard clock(ClockLock);
            SongStartSample = Clamp32(SongStartSample + skipped * sps);
            ClockCount = Clamp32(ClockCount - skipped * 6);
            StartTick = 0;
        }
    }
    if (!song.PlaylistMode &&
        (seq.CurrentPatterns.Count != 1 || seq.CurrentPatterns.Items[0] != song.CurrentPattern))
        seq.CurrentPatterns.Set(static_cast<uint16_t>(song.CurrentPattern));
    if (++seq.CurrentStep >= n) seq.CurrentStep = 0;
    seq.NextStepTime = Clamp32(int64_t{seq.NextStepTime} + sps);
    e.Clock.BlockStart = e.Clock.BlockEnd = e.Clock.TargetEnd = seq.NextStepTime;
    Midi.SendStepNotes(seq.CurrentPatterns, seq.CurrentStep);
}

// --- slave mode ---

void TMidiClock::SlaveMessage(uint8_t status) {
    switch (status) {
    case MidiTimingClock: {
        const uint32_t count = SlaveClockCount.fetch_add(1) + 1;
        if (count % 12 == 0) SetSyncLight(SlaveSyncLight(count));
        if (SlavePlaying.load() && count % 6 == 0) SlaveLimit.fetch_add(SamplesPerStep());
        break;
    }
    case MidiStart:
    case MidiContinue: {
        const int32_t limit = SlaveLimit.load();
        SlaveStartLimit.store(limit);
        SlaveLimit.store(limit - SamplesPerStep());
        SlaveClockCount.store(11);
        SlavePlaying.store(true);
        Midi.UI.SlaveTransport(true);
        break;
    }
    case MidiStop:
        SlavePlaying.store(false);
        Midi.UI.SlaveTransport(false);
        break;
    default:
        break;
    }
}

void TMidiClock::SlaveStart() {
    TEngine& e = Midi.Engine;
    if (e.Playing) {
        StopClock();
        TMixerGuard lock(MixerLock());
        e.Playing = false;
    }
    e.StartPlayback();
}

void TMidiClock::SlaveStop() {
    StopClock();
    TEngine& e = Midi.Engine;
    TMixerGuard lock(MixerLock());
    e.Playing = false;
    TSequencerState& seq = e.Sequencer();
    seq.CurrentStep = -1;
    e.Voices.ReleaseLoopingVoices();
    // Back to the start of the time selection, or bar 0.
    TSong& song = Midi.Song;
    if (song.PlaylistMode) {
        const bool timeSelection = song.PlaylistSelection[2] >= 0 && song.PlaylistSelection[1] == -1;
        seq.SongPosition = WrapBar(song, timeSelection ? song.PlaylistSelection[0] : 0);
        seq.TriggerPattern = PatternsAtBar(song, seq.SongPosition, seq.CurrentPatterns);
    }
}

void TMidiClock::SetSyncLight(int32_t state) {
    if (SyncLight.exchange(state) != state) Midi.Mixer.PostUINotice(NoticeSyncLamp);
}

} // namespace pulsaro
