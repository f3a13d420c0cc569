#include "platform/MidiPort.h"

#include "platform/AlsaQuiet.h"
#include "platform/JackClientName.h"

#include "platform/JackMidiIn.h"
#include "platform/JackMidiOut.h"
#include "platform/Texts.h"

#include <cstring>
#include <exception>
#include <utility>

#include <unistd.h>

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

namespace pulsaro {

// Driver errors land here instead of being thrown or printed. Fixed storage: a send error on
// the clock thread must not allocate.
struct TMidiDriverError {
    char Text[256] = {};
    bool Set = false;
    bool Warned = false; // a warning, such as no JACK server to connect to
    static void Callback(RtMidiError::Type type, const std::string& text, void* user) {
        auto* self = static_cast<TMidiDriverError*>(user);
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) {
            self->Warned = true;
            return;
        }
        std::strncpy(self->Text, text.c_str(), sizeof self->Text - 1);
        self->Text[sizeof self->Text - 1] = '\0';
        self->Set = true;
    }
    void Clear() {
        Text[0] = '\0';
        Set = Warned = false;
    }
};

namespace {

constexpr const char* kAlsaPrefix = "ALSA: ";
constexpr const char* kJackPrefix = "JACK: ";

// The ALSA sequencer is only tried when its device node can be opened; otherwise the library
// would report (and the ALSA library print) a failure for every list.
bool AlsaPresent() { return access("/dev/snd/seq", R_OK | W_OK) == 0; }

// Whether a JACK server answers. The MIDI library is only given JACK when one does: without a
// server its JACK objects leak their buffers.
bool JackRunning() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Pulsaro probe", JackNoStartServer, &status);
    if (!client) return false;
    jack_client_close(client);
    return true;
}

struct TApi {
    RtMidi::Api Api;
    const char* Prefix;
};

std::vector<TApi> Apis() {
    std::vector<TApi> apis;
    if (AlsaPresent()) apis.push_back({RtMidi::LINUX_ALSA, kAlsaPrefix});
    if (JackRunning()) apis.push_back({RtMidi::UNIX_JACK, kJackPrefix});
    return apis;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Creates a driver object; null when the API cannot work on this machine.
template <class T> std::unique_ptr<T> Make(RtMidi::Api api, TMidiDriverError& error) {
    try {
        auto port = std::make_unique<T>(api, JackClientName());
        port->setErrorCallback(&TMidiDriverError::Callback, &error);
        return port;
    } catch (const std::exception& e) {
        TMidiDriverError::Callback(RtMidiError::DRIVER_ERROR, e.what(), &error);
        return nullptr;
    }
}

template <class T> std::vector<std::string> Devices() {
    std::vector<std::string> names;
    for (const TApi& api : Apis()) {
        TMidiDriverError error;
        auto port = Make<T>(api.Api, error);
        if (!port) continue;
        const unsigned n = port->getPortCount();
        for (unsigned i = 0; i < n; ++i) {
            std::string name = port->getPortName(i);
            if (!name.empty()) names.push_back(api.Prefix + name);
        }
    }
    return names;
}

// Whether a MIDI system can host a port of our own: the ALSA sequencer, or a JACK server.
bool OwnPortPossible() { return AlsaPresent() || JackRunning(); }

} // namespace

std::vector<std::string> MidiOutputDevices() { return Devices<RtMidiOut>(); }
std::vector<std::string> MidiInputDevices() { return Devices<RtMidiIn>(); }

std::vector<std::string> MidiOutputList() {
    QuietAlsaErrors();
    std::vector<std::string> list;
    std::vector<std::string> devices = MidiOutputDevices();
    if (OwnPortPossible()) list.push_back(kMidiOwnPort);
    list.insert(list.end(), devices.begin(), devices.end());
    list.push_back(kMidiNone);
    return list;
}

std::vector<std::string> MidiInputList() {
    QuietAlsaErrors();
    std::vector<std::string> list = MidiInputDevices();
    list.push_back(kMidiNone);
    return list;
}

namespace {

// Opens `device` on a fresh driver object of the right API. Returns "" or the error text.
template <class T>
std::string OpenOnDriver(std::unique_ptr<T>& out, TMidiDriverError& error, const std::string& device,
                       const std::string& portName) {
    error.Clear();
    out.reset();
    if (device == kMidiOwnPort) {
        if (!OwnPortPossible()) return QT_TRANSLATE_NOOP("Pulsaro", "There is no MIDI system (ALSA sequencer or JACK server) to open a port on.");
        out = Make<T>(AlsaPresent() ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK, error);
        if (out) out->openVirtualPort(portName);
    } else {
        RtMidi::Api api;
        std::string name;
        if (StartsWith(device, kAlsaPrefix) && AlsaPresent()) {
            api = RtMidi::LINUX_ALSA;
            name = device.substr(std::strlen(kAlsaPrefix));
        } else if (StartsWith(device, kJackPrefix)) {
            if (!JackRunning()) return QT_TRANSLATE_NOOP("Pulsaro", "The JACK server is not running.");
            api = RtMidi::UNIX_JACK;
            name = device.substr(std::strlen(kJackPrefix));
        } else {
            return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "The MIDI device \"%1\" is not available."), {device});
        }
        out = Make<T>(api, error);
        if (out) {
            const unsigned n = out->getPortCount();
            unsigned i = 0;
            while (i < n && out->getPortName(i) != name)
                ++i;
            if (i == n) {
                out.reset();
                return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "The MIDI device \"%1\" is not available."), {device});
            }
            out->openPort(i, portName);
        }
    }
    // A port of our own is not "connected" in the library's sense: no error is its success.
    if (out && (out->isPortOpen() || device == kMidiOwnPort) && !error.Set) return "";
    std::string text = error.Text[0] ? error.Text : "The MIDI device could not be opened.";
    out.reset();
    return text;
}

} // namespace

// --- output ---

TMidiOutPort::TMidiOutPort(std::string portName)
    : PortName(std::move(portName)), Error(std::make_unique<TMidiDriverError>()) {}

TMidiOutPort::~TMidiOutPort() { Close(); }

std::string TMidiOutPort::Open(const std::string& device) {
    std::lock_guard lock(Lock);
    Out.reset();
    Jack.reset();
    OpenDevice.clear();
    if (device == kMidiNone) return "";
    std::string error;
    const bool ownOnJack = device == kMidiOwnPort && !AlsaPresent();
    if (StartsWith(device, kJackPrefix) || ownOnJack) {
        if (!JackRunning())
            return ownOnJack ? QT_TRANSLATE_NOOP("Pulsaro", "Error|There is no MIDI system (ALSA sequencer or JACK server) to open a port on.")
                             : QT_TRANSLATE_NOOP("Pulsaro", "Error|The JACK server is not running.");
        Jack = std::make_unique<TJackMidiOut>();
        error = Jack->Open(PortName, ownOnJack ? std::string() : device.substr(std::strlen(kJackPrefix)));
        if (!error.empty()) Jack.reset();
    } else {
        error = OpenOnDriver(Out, *Error, device, PortName);
    }
    if (!error.empty()) return "Error|" + error;  // a TextWithArgs text stays one: the caption goes before its format
    OpenDevice = device;
    return "";
}

void TMidiOutPort::Close() {
    std::lock_guard lock(Lock);
    Out.reset();
    Jack.reset();
    OpenDevice.clear();
}

bool TMidiOutPort::IsOpen() const {
    std::lock_guard lock(Lock);
    return Out != nullptr || Jack != nullptr;
}

std::string TMidiOutPort::Device() const {
    std::lock_guard lock(Lock);
    return OpenDevice;
}

void TMidiOutPort::Send(const uint8_t* bytes, size_t size) {
    std::lock_guard lock(Lock);
    if (Jack)
        Jack->Send(bytes, size, 0, true);
    else if (Out)
        Out->sendMessage(bytes, size);
}

bool TMidiOutPort::Timed() const {
    std::lock_guard lock(Lock);
    return Jack != nullptr;
}

bool TMidiOutPort::FrameTimes(TFrameClock& clock) const {
    std::lock_guard lock(Lock);
    if (!Jack) return TMidiSink::FrameTimes(clock);
    Jack->FrameTimes(clock);
    return true;
}

void TMidiOutPort::SendAt(const uint8_t* bytes, size_t size, uint32_t frame) {
    std::lock_guard lock(Lock);
    if (Jack)
        Jack->Send(bytes, size, frame, false);
    else if (Out)
        Out->sendMessage(bytes, size);
}

bool TMidiOutPort::Flush(std::chrono::milliseconds timeout) {
    TJackMidiOut* jack;
    {
        std::lock_guard lock(Lock);
        jack = Jack.get();
    }
    // Without the lock while it waits: only this thread closes the port.
    return jack ? jack->Flush(timeout) : true;
}

uint32_t TMidiOutPort::LateMessages() const {
    std::lock_guard lock(Lock);
    return Jack ? Jack->LateMessages() : 0;
}

// --- input ---

TMidiInPort::TMidiInPort(std::string portName, THandler handler, void* user, bool withTiming)
    : PortName(std::move(portName)), Handler(handler), User(user), WithTiming(withTiming),
      Error(std::make_unique<TMidiDriverError>()) {}

TMidiInPort::~TMidiInPort() { Close(); }

std::string TMidiInPort::Open(const std::string& device) {
    Close();
    if (device == kMidiNone) return "";
    std::string error;
    if (StartsWith(device, kJackPrefix)) {
        Jack = std::make_unique<TJackMidiIn>();
        error = Jack->Open(PortName, device.substr(std::strlen(kJackPrefix)), &JackReceived, this);
        if (!error.empty()) Jack.reset();
    } else {
        error = OpenOnDriver(In, *Error, device, PortName);
    }
    if (!error.empty()) return "Error|" + error;
    if (In) {
        In->ignoreTypes(true, !WithTiming, true);
        In->setCallback(&Received, this);
    }
    OpenDevice = device;
    return "";
}

void TMidiInPort::Close() {
    if (In) {
        In->cancelCallback();
        In->closePort();
    }
    In.reset();
    Jack.reset(); // its destructor waits for a running process cycle
    OpenDevice.clear();
}

bool TMidiInPort::IsOpen() const { return In != nullptr || Jack != nullptr; }
std::string TMidiInPort::Device() const { return OpenDevice; }

void TMidiInPort::Received(double, std::vector<unsigned char>* message, void* user) {
    auto* port = static_cast<TMidiInPort*>(user);
    if (message && !message->empty()) port->Handler(message->data(), message->size(), 0, false, port->User);
}

void TMidiInPort::JackReceived(const uint8_t* bytes, size_t size, uint32_t frame, void* user) {
    auto* port = static_cast<TMidiInPort*>(user);
    // What the MIDI library filters on ALSA: system exclusive (and its end), active sensing, and
    // unless asked for, clock, tick and time code quarter frames.
    const uint8_t status = bytes[0];
    if (status == 0xF0 || status == 0xF7 || status == 0xFE) return;
    if (!port->WithTiming && (status == 0xF8 || status == 0xF9 || status == 0xF1)) return;
    port->Handler(bytes, size, frame, true, port->User);
}

} // namespace pulsaro
