#include "platform/AudioDevice.h"

#include "platform/AlsaQuiet.h"
#include "platform/JackClientName.h"
#include "platform/RtAudioApis.h"
#include "platform/Texts.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <RtAudio.h>

namespace pulsaro {

namespace {

// Frames per device callback asked of ALSA and PulseAudio; JACK uses its own period.
constexpr unsigned int kCallbackFrames = 256;

struct TFound {
    RtAudio::Api Api;
    unsigned int Index;
    std::string Name;
};

// Every output device of `api`; quiet when its server is missing.
std::vector<TFound> OutputsOf(RtAudio::Api api) {
    std::vector<TFound> found;
    try {
        RtAudio audio(api);
        audio.showWarnings(false);
        const unsigned int count = audio.getDeviceCount();
        for (unsigned int i = 0; i < count; ++i) {
            const RtAudio::DeviceInfo info = audio.getDeviceInfo(i);
            if (info.probed && info.outputChannels >= 2)
                found.push_back({api, i, ApiLabel(api) + ": " + info.name});
        }
    } catch (const std::exception&) {
    }
    return found;
}

// The APIs in the order they are tried; JACK goes through our own client, in RtAudio's place for
// it (first when this RtAudio was built without it).
std::vector<RtAudio::Api> OutputApis() {
    std::vector<RtAudio::Api> apis = AudioApis();
    if (std::find(apis.begin(), apis.end(), RtAudio::UNIX_JACK) == apis.end()) apis.insert(apis.begin(), RtAudio::UNIX_JACK);
    return apis;
}

const std::string kJackPrefix = "JACK: ";

} // namespace

TAudioDevice::TAudioDevice() = default;

TAudioDevice::~TAudioDevice() {
    Close();
}

std::vector<TAudioDeviceInfo> TAudioDevice::Devices() {
    QuietAlsaErrors();
    std::vector<TAudioDeviceInfo> devices;
    for (RtAudio::Api api : OutputApis()) {
        if (api == RtAudio::UNIX_JACK) {
            const TJackServerInfo server = TJackAudioOut::Probe();
            for (const std::string& client : server.Clients)
                devices.push_back({kJackPrefix + client, server.Period});
            continue;
        }
        for (const TFound& f : OutputsOf(api))
            devices.push_back({f.Name, static_cast<int32_t>(kCallbackFrames)});
    }
    devices.push_back({"(none)", 0});
    return devices;
}

std::vector<std::string> TAudioDevice::DeviceNames() {
    std::vector<std::string> names;
    for (TAudioDeviceInfo& d : Devices())
        names.push_back(std::move(d.Name));
    return names;
}

std::string TAudioDevice::OpenJack(const std::string& client) {
    Playing.store(false);
    Cursor.store(0);
    Played.store(0);
    Cycle.store(kNoCycle, std::memory_order_release);
    std::string error = Jack.Open(client, kSampleRate, *this);
    if (error.empty()) OpenName = kJackPrefix + Jack.DestinationClient();
    return error;
}

std::string TAudioDevice::Open(const std::string& name) {
    QuietAlsaErrors();
    Close();
    std::string error;
    // API by API, so that a server that answers spares the probing of the others.
    for (RtAudio::Api api : OutputApis()) {
        if (!name.empty() && name.rfind(ApiLabel(api) + ": ", 0) != 0) continue;
        if (api == RtAudio::UNIX_JACK) {
            // Our own client finds the destination itself: no second client comes and goes
            // while the server starts running us.
            error = OpenJack(name.empty() ? name : name.substr(kJackPrefix.size()));
            if (error.empty()) return "";
            // No server: quietly on to the next system, as RtAudio's probing did.
            if (name.empty() && !TJackAudioOut::Probe().Running) error.clear();
            continue;
        }
        std::vector<TFound> candidates = OutputsOf(api);
        if (name.empty()) {
            // The API's default output first, then its other devices.
            try {
                RtAudio audio(api);
                audio.showWarnings(false);
                const unsigned int def = audio.getDefaultOutputDevice();
                std::stable_partition(candidates.begin(), candidates.end(),
                                      [def](const TFound& f) { return f.Index == def; });
            } catch (const std::exception&) {
            }
        } else {
            std::erase_if(candidates, [&](const TFound& f) { return f.Name != name; });
        }
        for (const TFound& f : candidates) {
            try {
                auto audio = std::make_unique<RtAudio>(f.Api);
                audio->showWarnings(false);
                RtAudio::StreamParameters out;
                out.deviceId = f.Index;
                out.nChannels = 2;
                RtAudio::StreamOptions options;
                options.streamName = JackClientName();
                unsigned int frames = kCallbackFrames;
                Playing.store(false);
                Cursor.store(0);
                Played.store(0);
                audio->openStream(&out, nullptr, RTAUDIO_SINT16, kSampleRate, &frames,
                                  &TAudioDevice::Callback, this, &options);
                if (audio->getStreamSampleRate() != static_cast<unsigned int>(kSampleRate)) {
                    audio->closeStream();
                    error = TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|The audio device \"%1\" does not run at 44100 Hz."), {f.Name});
                    continue;
                }
                audio->startStream();
                Stream = std::move(audio);
                OpenName = f.Name;
                // openStream hands back the frames per callback it settled on.
                Period.store(static_cast<int32_t>(frames), std::memory_order_release);
                return "";
            } catch (const std::exception& e) {
                error = TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|Error while opening the audio device \"%1\"\r%2"),
                                     {f.Name, e.what()});
            }
        }
    }
    if (!error.empty()) return error;
    return name.empty() ? std::string(QT_TRANSLATE_NOOP("Pulsaro", "Error|No audio output device is available."))
                        : TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|The audio device \"%1\" is not available."), {name});
}

void TAudioDevice::Close() {
    if (!IsOpen()) return;
    Stop();
    Jack.Close();
    Cycle.store(kNoCycle, std::memory_order_release);
    try {
        if (Stream && Stream->isStreamRunning()) Stream->abortStream();
        if (Stream && Stream->isStreamOpen()) Stream->closeStream();
    } catch (const std::exception&) {
    }
    Stream.reset();
    OpenName.clear();
    Period.store(0, std::memory_order_release);
}

void TAudioDevice::CreateRing(int32_t frames) {
    Stop();
    RingData.assign(2 * static_cast<size_t>(std::max(frames, 2)), 0);
    Bytes.store(static_cast<int32_t>(RingData.size()) * 2, std::memory_order_release);
    Cursor.store(0);
}

void TAudioDevice::Clear() { std::fill(RingData.begin(), RingData.end(), int16_t{0}); }

void TAudioDevice::Start() {
    const int32_t bytes = Bytes.load(std::memory_order_relaxed);
    if (bytes == 0) return;
    while (HalfEvent.try_acquire()) {
    }
    LastHalf.store(-1);
    for (auto& w : Written)
        w.store(true, std::memory_order_release);
    Cursor.store((bytes - bytes / 2) % bytes, std::memory_order_release);
    Starts.fetch_add(1);
    Playing.store(true);
}

void TAudioDevice::Stop() {
    Playing.store(false);
    // The callback checks Playing after raising InCallback, so once this sees it low the
    // callback either finished or will see the ring switched off.
    while (InCallback.load())
        std::this_thread::yield();
}

int TAudioDevice::WaitHalf(uint32_t& startCount) {
    if (!HalfEvent.try_acquire_for(std::chrono::milliseconds(500))) return -1;
    const int64_t event = LastHalf.exchange(-1);
    if (event < 0) return -1;
    startCount = static_cast<uint32_t>(event >> 1);
    return static_cast<int>(event & 1);
}

void TAudioDevice::Wake() { HalfEvent.release(); }

bool TAudioDevice::CycleClock(uint32_t& frame, int32_t& cursor) const {
    const uint64_t cycle = Cycle.load(std::memory_order_acquire);
    if (cycle == kNoCycle) return false;
    frame = static_cast<uint32_t>(cycle >> 32);
    cursor = static_cast<int32_t>(static_cast<uint32_t>(cycle));
    return true;
}

int TAudioDevice::Callback(void* out, void*, unsigned int frames, double, unsigned int, void* self) {
    const auto n = static_cast<int32_t>(frames);
    static_cast<TAudioDevice*>(self)->Fill(static_cast<int16_t*>(out), n, n);
    return 0;
}

// JACK's process thread, realtime.
void TAudioDevice::CycleBegins(uint32_t firstFrame, int32_t frames) {
    CycleFrames = frames;
    const auto cursor = static_cast<uint32_t>(Cursor.load(std::memory_order_acquire));
    Cycle.store((uint64_t{firstFrame} << 32) | cursor, std::memory_order_release);
}

// JACK's thread for the server's notices, or the GUI thread while opening; lock-free.
void TAudioDevice::PeriodChanged(int32_t frames) {
    if (Period.exchange(frames, std::memory_order_acq_rel) != frames) Changes.fetch_add(1, std::memory_order_acq_rel);
}

// Realtime: no lock, no allocation.
void TAudioDevice::Fill(int16_t* out, int32_t frames, int32_t callbackFrames) {
    InCallback.store(true);
    // The ring's size only once it is known to play (it changes only while stopped). A callback
    // longer than a half (the server's period grew past the ring's) would run through halves the
    // writer could not fill: silence until the writer re-sizes the ring, and no stale halves, as
    // the writer was not late.
    const int32_t bytes = Playing.load() ? Bytes.load(std::memory_order_relaxed) : 0;
    if (static_cast<int64_t>(callbackFrames) * kFrameBytes > bytes / 2) {
        std::memset(out, 0, static_cast<size_t>(frames) * kFrameBytes);
        InCallback.store(false);
        Played.fetch_add(frames, std::memory_order_release);
        return;
    }
    const int32_t halfBytes = bytes / 2;
    int32_t cursor = Cursor.load(std::memory_order_relaxed);
    int32_t left = frames * kFrameBytes;
    const int16_t* ring = RingData.data();
    while (left > 0) {
        const int half = cursor < halfBytes ? 0 : 1;
        const int32_t boundary = (half + 1) * halfBytes;
        // A half starts playing: it must hold a block written since it last played (acquire: the
        // block's samples are visible from here on).
        if (cursor == boundary - halfBytes && !Written[half].load(std::memory_order_acquire))
            Stale.fetch_add(1, std::memory_order_relaxed);
        const int32_t chunk = std::min(left, boundary - cursor);
        std::memcpy(out, ring + cursor / 2, static_cast<size_t>(chunk));
        out += chunk / 2;
        left -= chunk;
        cursor += chunk;
        if (cursor == boundary) {
            // Played to its end: its block is used up, and the writer may fill it again.
            Written[half].store(false, std::memory_order_relaxed);
            if (cursor == bytes) cursor = 0;
            Cursor.store(cursor, std::memory_order_release);
            // Tagged with the run (Start sets Starts before the callback sees Playing).
            LastHalf.store(int64_t{Starts.load(std::memory_order_relaxed)} * 2 + half);
            HalfEvent.release();
        }
    }
    Cursor.store(cursor, std::memory_order_release);
    InCallback.store(false);
    Played.fetch_add(frames, std::memory_order_release);
}

} // namespace pulsaro
