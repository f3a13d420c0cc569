/*
 * Plays audio through a JACK client of its own and reports what a running server offers for
 * output. Probe opens a short-lived client and InfoOf groups the server's audio input ports by
 * owning client, picking the owner of the first physical port as the default. Open goes step by
 * step (client, destination, sample rate, ports, callbacks, activation, connections), and every
 * failure after the client exists goes through Close, so the output ends closed. Once active,
 * Process pulls 16-bit frames from the source in pieces into Scratch and converts them to float
 * per channel. BufferSize passes period changes on, and Shutdown only raises Gone.
 */
#include "platform/JackAudioOut.h"

#include "platform/JackClientName.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <jack/jack.h>

namespace pulsaro {

namespace {

constexpr const char* kPortNames[2] = {"outport 0", "outport 1"};

// The text before the first ':', so "system:playback_1" gives "system"; a name without ':' comes
// back whole, as find yields npos.
std::string ClientOf(const char* port) {
    const std::string name(port);
    return name.substr(0, name.find(':'));
}

// Full names of the audio input ports matching `flags` (plus JackPortIsInput), in server order.
std::vector<std::string> AudioInputs(jack_client_t* client, unsigned long flags) {
    std::vector<std::string> names;
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput | flags);
    // A null list means no port matched; otherwise the list ends with a null entry and must be
    // given back with jack_free.
    if (!ports) return names;
    for (size_t i = 0; ports[i]; ++i)
        names.emplace_back(ports[i]);
    jack_free(ports);
    return names;
}

// The audio input ports of client `owner`, in server order.
std::vector<std::string> InputsOf(jack_client_t* client, const std::string& owner) {
    std::vector<std::string> ports = AudioInputs(client, 0);
    std::erase_if(ports, [&](const std::string& p) { return ClientOf(p.c_str()) != owner; });
    return ports;
}

TJackServerInfo InfoOf(jack_client_t* client) {
    TJackServerInfo info;
    info.Running = true;
    info.Period = static_cast<int32_t>(jack_get_buffer_size(client));
    info.SampleRate = static_cast<int32_t>(jack_get_sample_rate(client));
    // A vector rather than a map keeps the clients in the order of their first input port, which
    // Clients promises.
    std::vector<std::pair<std::string, int>> counts; // client, audio inputs
    for (const std::string& port : AudioInputs(client, 0)) {
        const std::string owner = ClientOf(port.c_str());
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == owner; });
        if (it == counts.end())
            counts.emplace_back(owner, 1);
        else
            ++it->second;
    }
    // A client with a single input cannot take both stereo channels, so it is left out.
    for (const auto& [owner, inputs] : counts)
        if (inputs >= 2) info.Clients.push_back(owner);
    const std::vector<std::string> physical = AudioInputs(client, JackPortIsPhysical);
    if (!physical.empty()) {
        const auto it = std::find(info.Clients.begin(), info.Clients.end(), ClientOf(physical[0].c_str()));
        // When the sound card's client has fewer than two inputs it is not in Clients and Default
        // stays 0.
        if (it != info.Clients.end()) info.Default = static_cast<size_t>(it - info.Clients.begin());
    }
    return info;
}

} // namespace

TJackAudioOut::~TJackAudioOut() { Close(); }

TJackServerInfo TJackAudioOut::Probe() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Pulsaro probe", JackNoStartServer, &status);
    // No server, or none that accepts a client: the default info, with Running false and no
    // clients.
    if (!client) return {};
    TJackServerInfo info = InfoOf(client);
    jack_client_close(client);
    return info;
}

std::string TJackAudioOut::Open(const std::string& destination, int32_t sampleRate, TJackAudioSource& source) {
    Close();
    std::string label = "JACK: " + (destination.empty() ? std::string("system") : destination);
    auto notAvailable = [&] {
        return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|The audio device \"%1\" is not available."), {label});
    };
    auto fail = [&](const std::string& error) {
        Close();
        return error;
    };
    auto refused = [&] {
        return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|The JACK server refused the audio output to \"%1\"."), {label});
    };
    jack_status_t status{};
    Client = jack_client_open(JackClientName().c_str(), JackNoStartServer, &status);
    if (!Client) return notAvailable();
    // Clears a shutdown flag left by an earlier server.
    Gone.store(false, std::memory_order_relaxed);
    Destination = destination;
    if (Destination.empty()) {
        // The sound card's client (our own client has no inputs: it never lists itself).
        const TJackServerInfo info = InfoOf(Client);
        if (info.Clients.empty()) return fail(notAvailable());
        // Default is always below the size here, since InfoOf sets it only from a found position
        // and Clients is not empty.
        Destination = info.Clients[info.Default];
        label = "JACK: " + Destination;
    }
    if (static_cast<int32_t>(jack_get_sample_rate(Client)) != sampleRate)
        return fail(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|The audio device \"%1\" does not run at 44100 Hz."), {label}));
    const std::vector<std::string> targets = InputsOf(Client, Destination);
    // The first two inputs in server order take the left and right channel.
    if (targets.size() < 2) return fail(notAvailable());
    for (int i = 0; i < 2; ++i) {
        Ports[i] = jack_port_register(Client, kPortNames[i], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!Ports[i]) return fail(refused());
    }
    // Made before activation, as Process uses it and must not allocate: up to kPieceFrames frames
    // of two samples each.
    Scratch.assign(2 * static_cast<size_t>(kPieceFrames), 0);
    Source = &source;
    // The source learns the period before the first cycle; TAudioDevice counts this as a change
    // from 0.
    source.PeriodChanged(static_cast<int32_t>(jack_get_buffer_size(Client)));
    if (jack_set_process_callback(Client, &TJackAudioOut::Process, this) != 0 ||
        jack_set_buffer_size_callback(Client, &TJackAudioOut::BufferSize, this) != 0)
        return fail(refused());
    jack_on_shutdown(Client, &TJackAudioOut::Shutdown, this);
    // From here Process and BufferSize may run on JACK's threads, so Source and Scratch must
    // already be set.
    if (jack_activate(Client) != 0) return fail(refused());
    for (int i = 0; i < 2; ++i) {
        const int result = jack_connect(Client, jack_port_name(Ports[i]), targets[i].c_str());
        // EEXIST means the connection is already there, which serves as well.
        if (result != 0 && result != EEXIST) return fail(refused());
    }
    return "";
}

void TJackAudioOut::Close() {
    if (Client) {
        // Deactivating first stops the callbacks before Source is cleared below.
        jack_deactivate(Client);
        jack_client_close(Client);
    }
    Client = nullptr;
    Ports[0] = Ports[1] = nullptr;
    Source = nullptr;
    Destination.clear();
}

// Realtime: no lock, no allocation.
int TJackAudioOut::Process(uint32_t frames, void* arg) {
    auto* self = static_cast<TJackAudioOut*>(arg);
    auto* left = static_cast<float*>(jack_port_get_buffer(self->Ports[0], frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(self->Ports[1], frames));
    // Comes before any FillPiece, so the source knows the cycle's length and start before the
    // first piece.
    self->Source->CycleBegins(jack_last_frame_time(self->Client), static_cast<int32_t>(frames));
    int16_t* scratch = self->Scratch.data();
    for (uint32_t done = 0; done < frames;) {
        // kPieceFrames is JACK's longest period, so a cycle normally fits in one piece; a
        // 1024-frame cycle is one call of 1024.
        const uint32_t n = std::min<uint32_t>(frames - done, kPieceFrames);
        self->Source->FillPiece(scratch, static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; ++i) {
            // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
            left[done + i] = static_cast<float>(scratch[2 * i]) / 32768.0f;
            right[done + i] = static_cast<float>(scratch[2 * i + 1]) / 32768.0f;
        }
        done += n;
    }
    return 0;
}

int TJackAudioOut::BufferSize(uint32_t frames, void* arg) {
    static_cast<TJackAudioOut*>(arg)->Source->PeriodChanged(static_cast<int32_t>(frames));
    return 0;
}

// Only a flag for ServerGone to read; nothing else is done on the server's thread.
void TJackAudioOut::Shutdown(void* arg) { static_cast<TJackAudioOut*>(arg)->Gone.store(true, std::memory_order_relaxed); }

} // namespace pulsaro
