#include "platform/JackTransport.h"

#include "platform/Texts.h"

#include <algorithm>
#include <cmath>

#include <jack/jack.h>
#include <jack/transport.h>

namespace pulsaro {

namespace {

constexpr double kTicksPerBeat = 1920;
constexpr int64_t kMaxSteps = INT32_MAX; // keeps bar and step in range for any frame

// `value` when it is a finite number above 0, else `fallback`.
double Positive(double value, double fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }

int32_t StepsPerBarOf(int32_t stepsPerBar) { return std::max(stepsPerBar, 1); }

} // namespace

TSongPoint SongPointFromTransport(const TJackTransportState& state, int32_t stepsPerBar, int32_t samplesPerStep) {
    stepsPerBar = StepsPerBarOf(stepsPerBar);
    int64_t steps = 0;
    int32_t tempo = 0;
    if (state.HasBBT) {
        const double beatType = Positive(state.BeatType, 4);
        const double beatsPerBar = Positive(state.BeatsPerBar, 4);
        const double ticksPerBeat = Positive(state.TicksPerBeat, kTicksPerBeat);
        const double tick = std::clamp(static_cast<double>(state.Tick), 0.0, ticksPerBeat);
        const double bars = static_cast<double>(std::max<int64_t>(int64_t{state.Bar} - 1, 0));
        const double beats = bars * beatsPerBar + static_cast<double>(std::max<int64_t>(int64_t{state.Beat} - 1, 0)) +
                             tick / ticksPerBeat;
        // A hair of slack so that a beat that lands on a step is not taken for the step before.
        const double exact = beats * 16.0 / beatType + 1e-9;
        steps = static_cast<int64_t>(std::min(std::floor(exact), static_cast<double>(kMaxSteps)));
        const double bpm = Positive(state.BeatsPerMinute, 0) * 4.0 / beatType;
        if (bpm > 0) tempo = static_cast<int32_t>(std::lround(std::clamp(bpm, 60.0, 999.0)));
    } else {
        const int64_t rate = std::max<uint32_t>(state.Rate, 1);
        const int64_t frames44 = int64_t{state.Frame} * 44100 / rate;
        steps = std::min(frames44 / std::max(samplesPerStep, 1), kMaxSteps);
    }
    return {static_cast<int32_t>(steps / stepsPerBar), static_cast<int32_t>(steps % stepsPerBar), tempo};
}

uint32_t TransportFrameOf(int32_t bar, int32_t step, int32_t stepsPerBar, int32_t samplesPerStep, uint32_t rate) {
    const int64_t steps = std::min(int64_t{std::max(bar, 0)} * StepsPerBarOf(stepsPerBar) + std::max(step, 0), kMaxSteps);
    // Past 2^32 frames nothing is a transport frame any more: the bounds keep the products in range.
    const int64_t frames44 = std::min<int64_t>(steps * std::max(samplesPerStep, 1), int64_t{1} << 32);
    // Rounded up: the frame found plays that step, not the end of the one before.
    const int64_t frames = (frames44 * std::min<uint32_t>(rate, 1u << 24) + 44099) / 44100;
    return static_cast<uint32_t>(std::min<int64_t>(frames, UINT32_MAX));
}

void FillBBT(TJackTransportState& state, uint32_t frame, uint32_t rate, int32_t stepsPerBar, int32_t samplesPerStep) {
    samplesPerStep = std::max(samplesPerStep, 1);
    const int64_t frames44 = int64_t{frame} * 44100 / std::max<uint32_t>(rate, 1);
    const int64_t steps = frames44 / samplesPerStep;
    const double stepFraction = static_cast<double>(frames44 % samplesPerStep) / samplesPerStep;
    const int64_t perBar = StepsPerBarOf(stepsPerBar);
    const int64_t inBar = steps % perBar; // steps into the bar; 4 steps a beat
    state.HasBBT = true;
    state.Bar = static_cast<int32_t>(std::min<int64_t>(steps / perBar, INT32_MAX - 1) + 1);
    state.Beat = static_cast<int32_t>(inBar / 4 + 1);
    const double tick = ((inBar % 4) + stepFraction) / 4.0 * kTicksPerBeat;
    state.Tick = std::clamp(static_cast<int32_t>(tick), 0, static_cast<int32_t>(kTicksPerBeat) - 1);
    state.BeatsPerBar = static_cast<float>(perBar) / 4.0f;
    state.BeatType = 4;
    state.TicksPerBeat = kTicksPerBeat;
    state.BeatsPerMinute = 661500.0 / samplesPerStep; // a step is a sixteenth: 4 to a beat
}

// JACK's threads. Both run in the process thread: no lock, no allocation.
struct TJackTransport::TCallbacks {
    // Following: queues what changed since the previous period. A rolling transport whose frame
    // moved by anything but the time passed has been relocated.
    static int Process(jack_nframes_t, void* arg) {
        auto* self = static_cast<TJackTransport*>(arg);
        if (self->CurrentMode != TJackSyncMode::Follow) return 0;
        jack_position_t pos;
        const jack_transport_state_t transport = jack_transport_query(self->Client, &pos);
        TJackTransportState s;
        // Starting (after a start, or a relocation while rolling, until every slow-sync client
        // is ready) keeps the state it comes from: a relocation is no stop.
        s.Rolling = transport == JackTransportStarting ? self->Last.Rolling : transport == JackTransportRolling;
        s.Frame = pos.frame;
        s.Rate = pos.frame_rate;
        s.CycleStart = jack_last_frame_time(self->Client);
        if (pos.valid & JackPositionBBT) {
            s.HasBBT = true;
            s.Bar = pos.bar;
            s.Beat = pos.beat;
            s.Tick = pos.tick;
            s.BeatsPerBar = pos.beats_per_bar;
            s.BeatType = pos.beat_type;
            s.TicksPerBeat = pos.ticks_per_beat;
            s.BeatsPerMinute = pos.beats_per_minute;
        }
        const TJackTransportState& last = self->Last;
        // Right after a relocation the position comes without bar and beat for a period, until
        // the timebase master has filled them in: that period is passed over (only that one,
        // so that a master that leaves is noticed).
        if (!s.HasBBT && self->HaveLast && last.HasBBT && !self->Held) {
            self->Held = true;
            return 0;
        }
        self->Held = false;
        const uint32_t expected = last.Frame + (last.Rolling ? s.CycleStart - last.CycleStart : 0);
        const bool changed = !self->HaveLast || s.Rolling != last.Rolling || s.Frame != expected ||
                             s.HasBBT != last.HasBBT || (s.HasBBT && s.BeatsPerMinute != last.BeatsPerMinute);
        // The period after a change goes out too: a timebase master may give the bar of a new
        // position one period after the frame.
        // A full queue (nobody has read it for seconds) keeps the change for the next period.
        if ((changed || self->Settling) && !self->Changes.Push(s)) return 0;
        self->Settling = changed;
        self->Last = s;
        self->HaveLast = true;
        return 0;
    }

    // Leading: bar, beat, tick and tempo of the period's frame from the song.
    static void Timebase(jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* arg) {
        auto* self = static_cast<TJackTransport*>(arg);
        TJackTransportState s;
        const int32_t stepsPerBar = self->StepsPerBar.load(std::memory_order_relaxed);
        FillBBT(s, pos->frame, pos->frame_rate, stepsPerBar, self->SamplesPerStep.load(std::memory_order_relaxed));
        pos->valid = static_cast<jack_position_bits_t>(pos->valid | JackPositionBBT);
        pos->bar = s.Bar;
        pos->beat = s.Beat;
        pos->tick = s.Tick;
        pos->bar_start_tick = (s.Bar - 1) * static_cast<double>(s.BeatsPerBar) * s.TicksPerBeat;
        pos->beats_per_bar = s.BeatsPerBar;
        pos->beat_type = s.BeatType;
        pos->ticks_per_beat = s.TicksPerBeat;
        pos->beats_per_minute = s.BeatsPerMinute;
    }
};

TJackTransport::~TJackTransport() { Close(); }

std::string TJackTransport::Open(const std::string& clientName, TJackSyncMode mode) {
    Close();
    if (mode == TJackSyncMode::Off) return "";
    jack_status_t status{};
    Client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (!Client) return QT_TRANSLATE_NOOP("Pulsaro", "The JACK server is not running.");
    CurrentMode = mode;
    HaveLast = Settling = Held = false;
    Changes.Clear();
    bool ok = jack_set_process_callback(Client, &TCallbacks::Process, this) == 0;
    if (ok && mode == TJackSyncMode::Lead) ok = jack_set_timebase_callback(Client, 0, &TCallbacks::Timebase, this) == 0;
    if (!ok || jack_activate(Client) != 0) {
        Close();
        return QT_TRANSLATE_NOOP("Pulsaro", "The JACK transport client could not be started.");
    }
    return "";
}

void TJackTransport::Close() {
    if (Client) {
        if (CurrentMode == TJackSyncMode::Lead) jack_release_timebase(Client);
        jack_deactivate(Client);
        jack_client_close(Client);
    }
    Client = nullptr;
    CurrentMode = TJackSyncMode::Off;
    Changes.Clear(); // the process thread is gone: this thread may take the consumer's side
}

uint32_t TJackTransport::FrameTime() const { return Client ? jack_frame_time(Client) : 0; }

void TJackTransport::Start() {
    if (Client && CurrentMode == TJackSyncMode::Lead) jack_transport_start(Client);
}

void TJackTransport::Stop() {
    if (Client && CurrentMode == TJackSyncMode::Lead) jack_transport_stop(Client);
}

void TJackTransport::Locate(int32_t bar, int32_t step) {
    if (!Client || CurrentMode != TJackSyncMode::Lead) return;
    jack_transport_locate(Client, TransportFrameOf(bar, step, StepsPerBar.load(), SamplesPerStep.load(),
                                                   jack_get_sample_rate(Client)));
}

void TJackTransport::SetSong(int32_t samplesPerStep, int32_t stepsPerBar) {
    SamplesPerStep.store(std::max(samplesPerStep, 1));
    StepsPerBar.store(StepsPerBarOf(stepsPerBar));
}

} // namespace pulsaro
