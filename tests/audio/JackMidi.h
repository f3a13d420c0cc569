#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>
#include <jack/midiport.h>

#include "PortBufferReads.h"

namespace pulsaro::test {

// A JACK MIDI client of the test's own: it records every event arriving on its two inputs
// ("sync" and "notes") with its frame time, and plays scheduled events on its output ("out") at
// their exact frames. Everything the process callback touches is sized beforehand.
class TJackMidi {
  public:
    static constexpr const char* kName = "pulsaro-midi-test";
    struct TEvent {
        uint32_t Frame = 0; // server frame time
        uint8_t Size = 0;
        uint8_t Bytes[3] = {};
        int Port = 0; // 0 sync, 1 notes
    };

    TJackMidi() : Received(kMaxEvents), Scheduled(kMaxEvents) {
        jack_status_t status{};
        Client = jack_client_open(kName, static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status);
        if (!Client) return;
        In[0] = jack_port_register(Client, "sync", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        In[1] = jack_port_register(Client, "notes", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        Out = jack_port_register(Client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(Client, &TJackMidi::Process, this);
        jack_set_xrun_callback(Client, &TJackMidi::Xrun, this);
        jack_activate(Client);
    }
    ~TJackMidi() {
        if (Client) jack_client_close(Client);
    }
    bool Ok() const { return Client != nullptr; }
    uint32_t Now() const { return jack_frame_time(Client); }

    // Connects the first output port whose name matches `pattern` to input `port`.
    bool ConnectFrom(const std::string& pattern, int port) {
        const char** ports = jack_get_ports(Client, pattern.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
        if (!ports) return false;
        const bool ok = ports[0] && jack_connect(Client, ports[0], jack_port_name(In[port])) == 0;
        jack_free(ports);
        return ok;
    }

    // Adds events in frame order (after any already scheduled). Test thread.
    void Schedule(uint32_t frame, std::initializer_list<uint8_t> bytes) {
        const size_t n = ScheduledCount.load();
        if (n >= Scheduled.size()) return;
        TEvent& e = Scheduled[n];
        e.Frame = frame;
        e.Size = static_cast<uint8_t>(bytes.size());
        int i = 0;
        for (uint8_t b : bytes)
            e.Bytes[i++] = b;
        ScheduledCount.store(n + 1);
    }

    // What arrived so far.
    std::vector<TEvent> Events() const {
        return std::vector<TEvent>(Received.begin(), Received.begin() + static_cast<long>(ReceivedCount.load()));
    }
    void Clear() { ClearRequest.store(true); WaitUntil([&] { return !ClearRequest.load(); }); }

    template <class F> static bool WaitUntil(F done, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    jack_client_t* Client = nullptr;
    std::atomic<int> Xruns{0}; // cycles the server missed

    // Whether the server missed a cycle between frames `from` and `to` (or more than it can tell).
    bool MissedCycles(uint32_t from, uint32_t to) const {
        const int n = Xruns.load();
        if (n > static_cast<int>(XrunFrames.size())) return true;
        for (int i = 0; i < n; ++i)
            if (XrunFrames[static_cast<size_t>(i)].load() - from <= to - from) return true;
        return false;
    }

  private:
    // The notification thread: counts the missed cycle and notes when it was.
    static int Xrun(void* arg) {
        auto* self = static_cast<TJackMidi*>(arg);
        const int n = self->Xruns.load();
        if (n < static_cast<int>(self->XrunFrames.size()))
            self->XrunFrames[static_cast<size_t>(n)].store(jack_frame_time(self->Client));
        self->Xruns.store(n + 1);
        return 0;
    }
    std::array<std::atomic<uint32_t>, 256> XrunFrames{};
    static constexpr size_t kMaxEvents = 20000;
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<TJackMidi*>(arg);
        const uint32_t start = jack_last_frame_time(self->Client);
        if (self->ClearRequest.load()) {
            self->ReceivedCount.store(0);
            self->ClearRequest.store(false);
        }
        size_t count = self->ReceivedCount.load();
        for (int p = 0; p < 2; ++p) {
            void* buffer = jack_port_get_buffer(self->In[p], frames);
            const uint32_t n = jack_midi_get_event_count(buffer);
            for (uint32_t i = 0; i < n && count < self->Received.size(); ++i) {
                jack_midi_event_t ev;
                if (jack_midi_event_get(&ev, buffer, i) != 0 || ev.size == 0 || ev.size > 3) continue;
                TEvent& e = self->Received[count++];
                e.Frame = start + ev.time;
                e.Size = static_cast<uint8_t>(ev.size);
                [[maybe_unused]] TPortBufferReads unchecked;
                for (size_t b = 0; b < ev.size; ++b)
                    e.Bytes[b] = ev.buffer[b];
                e.Port = p;
            }
        }
        self->ReceivedCount.store(count);
        void* out = jack_port_get_buffer(self->Out, frames);
        jack_midi_clear_buffer(out);
        const size_t scheduled = self->ScheduledCount.load();
        uint32_t last = 0;
        while (self->Next < scheduled) {
            const TEvent& e = self->Scheduled[self->Next];
            const int32_t offset = static_cast<int32_t>(e.Frame - start);
            if (offset >= static_cast<int32_t>(frames)) break;
            const uint32_t at = std::max<uint32_t>(last, offset < 0 ? 0u : static_cast<uint32_t>(offset));
            jack_midi_event_write(out, at, e.Bytes, e.Size);
            last = at;
            ++self->Next;
        }
        return 0;
    }
    jack_port_t* In[2] = {};
    jack_port_t* Out = nullptr;
    std::vector<TEvent> Received, Scheduled;
    std::atomic<size_t> ReceivedCount{0}, ScheduledCount{0};
    std::atomic<bool> ClearRequest{false};
    size_t Next = 0;
};

// The statistics of event frames against the evenly spaced grid that fits them best.
struct TTiming {
    double Spacing = 0;     // mean, frames
    double MaxError = 0;    // frames from the best line
    double MedianError = 0; // frames from the best line
};
inline TTiming Timing(const std::vector<uint32_t>& frames) {
    TTiming t;
    const size_t n = frames.size();
    if (n < 3) return t;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i), y = static_cast<double>(static_cast<int32_t>(frames[i] - frames[0]));
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    t.Spacing = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double b = (sy - t.Spacing * sx) / n;
    std::vector<double> errors;
    for (size_t i = 0; i < n; ++i) {
        const double y = static_cast<double>(static_cast<int32_t>(frames[i] - frames[0]));
        errors.push_back(std::abs(y - (b + t.Spacing * static_cast<double>(i))));
    }
    std::sort(errors.begin(), errors.end());
    t.MaxError = errors.back();
    t.MedianError = errors[n / 2];
    return t;
}

} // namespace pulsaro::test
