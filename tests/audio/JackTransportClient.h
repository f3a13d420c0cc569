#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <jack/jack.h>
#include <jack/transport.h>

namespace pulsaro::test {

// The test's own transport client: it moves the transport, reads it, logs what each period saw,
// and may act as a timebase master with a meter and tempo of its own (bar, beat and tick counted
// from the frame).
class TJackTransportClient {
  public:
    // What one period saw.
    struct TCycle {
        uint32_t CycleStart = 0; // server frame time
        uint32_t Frame = 0;
        bool Rolling = false;
        bool HasBBT = false;
        int32_t Bar = 0;
    };
    static constexpr size_t kLogSize = 1 << 14; // periods, a minute at 128 frames
    struct TMeter {
        float BeatsPerBar = 4, BeatType = 4;
        double BeatsPerMinute = 120;
    };

    TJackTransportClient() {
        jack_status_t status{};
        Client = jack_client_open("pulsaro-transport-test", JackNoStartServer, &status);
        if (!Client) return;
        jack_set_process_callback(Client, &TJackTransportClient::Process, this);
        jack_activate(Client);
    }
    ~TJackTransportClient() {
        if (!Client) return;
        jack_deactivate(Client);
        jack_client_close(Client);
    }

    // The server frame time of the first period logged from `from` on whose transport satisfies
    // `wanted`, waiting for it up to three seconds; false when none did.
    template <class F>
    bool FirstCycleWhere(F wanted, uint32_t& cycleStart, size_t from = 0) {
        size_t i = from;
        return WaitUntil([&] {
            for (const size_t n = std::min(Logged.load(), kLogSize); i < n; ++i)
                if (wanted(Log[i])) {
                    cycleStart = Log[i].CycleStart;
                    return true;
                }
            return false;
        });
    }
    size_t LoggedCycles() const { return Logged.load(); }
    bool Ok() const { return Client != nullptr; }
    jack_client_t* Handle() const { return Client; }
    uint32_t Now() const { return jack_frame_time(Client); }
    uint32_t Period() const { return jack_get_buffer_size(Client); }
    uint32_t Rate() const { return jack_get_sample_rate(Client); }

    // Becomes the timebase master, publishing `meter`.
    bool Master(const TMeter& meter) {
        Meter = meter;
        return jack_set_timebase_callback(Client, 0, &TJackTransportClient::Timebase, this) == 0;
    }
    // The frame at which bar `bar` (from 1) of the master's meter starts.
    uint32_t FrameOfBar(int bar) const {
        const double beats = (bar - 1) * static_cast<double>(Meter.BeatsPerBar);
        return static_cast<uint32_t>(std::ceil(beats * 60.0 / Meter.BeatsPerMinute * Rate()));
    }

    jack_transport_state_t Query(jack_position_t& pos) const { return jack_transport_query(Client, &pos); }

    template <class F>
    static bool WaitUntil(F done, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

  private:
    static int Process(jack_nframes_t, void* arg) {
        auto* self = static_cast<TJackTransportClient*>(arg);
        const size_t n = self->Logged.load(std::memory_order_relaxed);
        if (n >= kLogSize) return 0;
        jack_position_t pos;
        TCycle& c = self->Log[n];
        c.Rolling = jack_transport_query(self->Client, &pos) == JackTransportRolling;
        c.CycleStart = jack_last_frame_time(self->Client);
        c.Frame = pos.frame;
        c.HasBBT = pos.valid & JackPositionBBT;
        c.Bar = c.HasBBT ? pos.bar : 0;
        self->Logged.store(n + 1, std::memory_order_release);
        return 0;
    }
    static void Timebase(jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* arg) {
        const TMeter& m = static_cast<TJackTransportClient*>(arg)->Meter;
        const double beats = pos->frame / static_cast<double>(pos->frame_rate) * m.BeatsPerMinute / 60.0;
        const double bars = std::floor(beats / m.BeatsPerBar);
        const double inBar = beats - bars * m.BeatsPerBar;
        pos->valid = static_cast<jack_position_bits_t>(pos->valid | JackPositionBBT);
        pos->bar = static_cast<int32_t>(bars) + 1;
        pos->beat = static_cast<int32_t>(inBar) + 1;
        pos->tick = static_cast<int32_t>((inBar - std::floor(inBar)) * 1920);
        pos->bar_start_tick = bars * m.BeatsPerBar * 1920;
        pos->beats_per_bar = m.BeatsPerBar;
        pos->beat_type = m.BeatType;
        pos->ticks_per_beat = 1920;
        pos->beats_per_minute = m.BeatsPerMinute;
    }

    jack_client_t* Client = nullptr;
    TMeter Meter;
    std::vector<TCycle> Log = std::vector<TCycle>(kLogSize);
    std::atomic<size_t> Logged{0};
};

} // namespace pulsaro::test
