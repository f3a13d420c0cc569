#pragma once
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>

#include <jack/jack.h>

namespace pulsaro::test {

inline constexpr double kToneHz = 1000.0;
// Left at this fraction of full scale, right the same inverted.
inline constexpr double kToneAmplitude = 0.5;

// A JACK client of the test's own playing a sine tone on two output ports.
class TTone {
  public:
    TTone() {
        jack_status_t status{};
        Client = jack_client_open("pulsaro-tone", JackNoStartServer, &status);
        if (!Client) return;
        Out[0] = jack_port_register(Client, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        Out[1] = jack_port_register(Client, "out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(Client, &TTone::Process, this);
        jack_activate(Client);
    }
    ~TTone() {
        if (Client) jack_client_close(Client);
    }
    bool Ok() const { return Client != nullptr; }
    // Connects the tone to the recorder's input ports; true when both were connected.
    bool ConnectTo(const std::string& client) {
        const char** ports = jack_get_ports(Client, ("^" + client + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                            JackPortIsInput);
        if (!ports) return false;
        int n = 0;
        for (; ports[n] && n < 2; ++n)
            {
            const int r = jack_connect(Client, jack_port_name(Out[n]), ports[n]);
            if (r != 0 && r != EEXIST) break;
        }
        jack_free(ports);
        return n == 2;
    }

  private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<TTone*>(arg);
        auto* l = static_cast<float*>(jack_port_get_buffer(self->Out[0], frames));
        auto* r = static_cast<float*>(jack_port_get_buffer(self->Out[1], frames));
        for (jack_nframes_t i = 0; i < frames; ++i, ++self->Frame) {
            const float v = static_cast<float>(kToneAmplitude * std::sin(2 * 3.14159265358979323846 * kToneHz * self->Frame / 44100.0));
            l[i] = v;
            r[i] = -v;
        }
        return 0;
    }
    jack_client_t* Client = nullptr;
    jack_port_t* Out[2] = {};
    uint64_t Frame = 0;
};

} // namespace pulsaro::test
