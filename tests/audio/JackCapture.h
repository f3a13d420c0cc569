#pragma once
#include <atomic>
#include <vector>

#include <jack/jack.h>

#include "PortBufferReads.h"

namespace pulsaro::test {

// A JACK client of the test's own that records what the server receives from Pulsaro's ports.
// Its process callback writes into a buffer sized beforehand and publishes the frame count.
class TCapture {
  public:
    // With maxFrames 0 the client records nothing and stays out of the process graph: it only
    // counts the server's xruns.
    explicit TCapture(size_t maxFrames) : Left(maxFrames), Right(maxFrames) {
        jack_status_t status{};
        Client = jack_client_open("pulsaro-capture", JackNoStartServer, &status);
        if (!Client) return;
        if (maxFrames > 0) {
            In[0] = jack_port_register(Client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
            In[1] = jack_port_register(Client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        }
        if (maxFrames > 0) jack_set_process_callback(Client, &TCapture::Process, this);
        jack_set_xrun_callback(Client, &TCapture::Xrun, this);
        jack_activate(Client);
    }
    ~TCapture() {
        if (Client) jack_client_close(Client);
    }
    bool Ok() const { return Client != nullptr; }
    jack_client_t* Client = nullptr;

    // Connects Pulsaro's two output ports to this client.
    bool Connect() {
        const char** ports = jack_get_ports(Client, "^Pulsaro:", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        if (!ports) return false;
        int n = 0;
        for (; ports[n] && n < 2; ++n)
            jack_connect(Client, ports[n], jack_port_name(In[n]));
        jack_free(ports);
        return n == 2;
    }
    void Disconnect() {
        jack_port_disconnect(Client, In[0]);
        jack_port_disconnect(Client, In[1]);
    }
    void Record(bool on) { Recording.store(on); }
    size_t Frames() const { return Count.load(); }
    // The server frame of Left[0] and Right[0]; known once Frames() > 0.
    jack_nframes_t FirstFrame() const { return Base.load(); }
    std::vector<float> Left, Right;
    std::atomic<int> Xruns{0};

  private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<TCapture*>(arg);
        if (!self->Recording.load()) return 0;
        const auto* l = static_cast<const float*>(jack_port_get_buffer(self->In[0], frames));
        const auto* r = static_cast<const float*>(jack_port_get_buffer(self->In[1], frames));
        // Placed by the server's clock, so that a cycle this client missed stays a gap.
        const jack_nframes_t now = jack_last_frame_time(self->Client);
        if (!self->Started) {
            self->Base = now;
            self->Started = true;
        }
        size_t at = static_cast<jack_nframes_t>(now - self->Base.load());
        {
            const size_t size = self->Left.size();
            [[maybe_unused]] TPortBufferReads unchecked;
            for (jack_nframes_t i = 0; i < frames && at < size; ++i, ++at) {
                self->Left[at] = l[i];
                self->Right[at] = r[i];
            }
        }
        self->Count.store(at);
        return 0;
    }
    static int Xrun(void* arg) {
        ++static_cast<TCapture*>(arg)->Xruns;
        return 0;
    }
    jack_port_t* In[2] = {};
    std::atomic<bool> Recording{false};
    bool Started = false;
    std::atomic<jack_nframes_t> Base{0};
    std::atomic<size_t> Count{0};
};

} // namespace pulsaro::test
