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

} // namespace

TAudioDevice::TAudioDevice() = default;

TAudioDevice::~TAudioDevice() {
    Close();
}

std::vector<std::string> TAudioDevice::DeviceNames() {
    QuietAlsaErrors();
    std::vector<std::string> names;
    for (RtAudio::Api api : AudioApis())
        for (const TFound& f : OutputsOf(api))
            names.push_back(f.Name);
    names.push_back("(none)");
    return names;
}

std::string TAudioDevice::Open(const std::string& name) {
    QuietAlsaErrors();
    Close();
    std::string error;
    // API by API, so that a server that answers spares the probing of the others.
    for (RtAudio::Api api : AudioApis()) {
        if (!name.empty() && name.rfind(ApiLabel(api) + ": ", 0) != 0) continue;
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
                // openStream hands back the frames per callback it settled on (JACK: the period).
                Period = static_cast<int32_t>(frames);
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
    if (!Stream) return;
    Stop();
    try {
        if (Stream->isStreamRunning()) Stream->abortStream();
        if (Stream->isStreamOpen()) Stream->closeStream();
    } catch (const std::exception&) {
    }
    Stream.reset();
    OpenName.clear();
    Period = 0;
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

int TAudioDevice::Callback(void* out, void*, unsigned int frames, double, unsigned int, void* self) {
    static_cast<TAudioDevice*>(self)->Fill(static_cast<int16_t*>(out), static_cast<int32_t>(frames));
    return 0;
}

// Realtime: no lock, no allocation.
void TAudioDevice::Fill(int16_t* out, int32_t frames) {
    InCallback.store(true);
    if (!Playing.load()) {
        std::memset(out, 0, static_cast<size_t>(frames) * kFrameBytes);
        InCallback.store(false);
        Played.fetch_add(frames, std::memory_order_release);
        return;
    }
    const int32_t bytes = Bytes.load(std::memory_order_relaxed);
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
