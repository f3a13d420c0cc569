#include "app/PlaySong.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "automation/Automation.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "plugins/PluginHost.h"

namespace pulsaro {

namespace {
std::atomic<bool> Interrupted{false};
extern "C" void OnSignal(int) { Interrupted.store(true); }
} // namespace

int PlaySong(TSong& song, int seconds, const std::string& device, TPluginHost* plugins,
             std::atomic<int32_t>* pendingTempo) {
    TEngine engine(song);
    // Recorded parameter movements and notes play back as they do in the window.
    TAutomation automation(song);
    engine.Automation = &automation;
    TMixer mixer(engine);
    // The host leaves the mixer before it goes.
    struct TAttach {
        TPluginHost* Host;
        ~TAttach() {
            if (Host) Host->Detach();
        }
    } attach{plugins};
    if (plugins) plugins->Attach(mixer);
    mixer.Settings.Device = device;
    const std::string error = mixer.OpenAudio();
    if (!mixer.IsOpen()) {
        std::string line = error.empty() ? std::string("no audio output device could be opened") : error;
        if (const auto bar = line.find('|'); bar != std::string::npos)
            line = line.substr(0, bar) + ": " + line.substr(bar + 1);
        for (char& c : line)
            if (c == '\r' || c == '\n') c = ' ';
        std::cerr << "pulsaro: " << line << "\n";
        return 4;
    }
    std::cout << "device: " << mixer.DeviceName() << std::endl;

    Interrupted.store(false);
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);
    engine.StartPlaybackAt(0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!Interrupted.load() && (seconds <= 0 || std::chrono::steady_clock::now() < end)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!pendingTempo) continue;
        if (const int32_t bpm = pendingTempo->exchange(0, std::memory_order_acquire); bpm != 0 && bpm != song.Tempo)
            engine.SetTempo(bpm);
    }
    engine.StopPlayback();
    mixer.CloseAudio();
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    std::cout << "underruns: " << mixer.UnderrunCount() << std::endl;
    return 0;
}

} // namespace pulsaro
