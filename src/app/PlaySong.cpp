#include "app/PlaySong.h"

#include <atomic>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "midi/Midi.h"
#include "platform/AudioDevice.h"
#include "session/SongSession.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {
std::atomic<bool> Interrupted{false};
extern "C" void OnSignal(int) { Interrupted.store(true); }

// A device's "Error|text" message as one line on stderr.
void ReportDeviceError(std::string line) {
    line = FilledText(line);
    if (const auto bar = line.find('|'); bar != std::string::npos) line = line.substr(0, bar) + ": " + line.substr(bar + 1);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    std::cerr << "pulsaro: " << line << "\n";
}
// "latency: 256 frames (5.8 ms)": the output's two halves.
void PrintLatency(const TMixer& mixer) {
    const int32_t frames = mixer.OutputLatencyFrames();
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", frames * 1000.0 / TAudioDevice::kSampleRate);
    std::cout << "latency: " << frames << " frames (" << ms << " ms)" << std::endl;
}
} // namespace

int PlaySong(TSongSession& session, const TPlayOptions& options) {
    TSong& song = session.Song;
    TEngine& engine = session.Engine;
    TMixer& mixer = session.Mixer;
    mixer.Settings.Device = options.Device;

    // MIDI: notes and clock share one port of our own, connected to the chosen output. Without
    // an audio device the clock thread is the sequencer and follows the system clock.
    const bool withMidi = !options.MidiOut.empty();
    const bool midiOnly = withMidi && options.Device == "(none)"; // the audio list's last entry
    TMidi* midi = nullptr;
    if (withMidi) {
        midi = &session.OpenMidi();
        if (const std::string error = midi->MIDIOut.Open(options.MidiOut); !error.empty()) {
            ReportDeviceError(error);
            return 4;
        }
        midi->SyncOut = &midi->MIDIOut;
        if (options.MidiClock) midi->Clock.SyncMode = SyncMaster;
        midi->SetOutputsEnabled(!midiOnly, true);
    }
    if (!midiOnly) {
        const std::string error = mixer.OpenAudio();
        if (!mixer.IsOpen()) {
            ReportDeviceError(error.empty() ? std::string("no audio output device could be opened") : error);
            return 4;
        }
    }
    const bool following = options.JackTransport == TJackSyncMode::Follow;
    if (options.JackTransport != TJackSyncMode::Off) {
        if (!midi) midi = &session.OpenMidi();
        if (const std::string error = midi->JackSync.SetMode(options.JackTransport); !error.empty()) {
            ReportDeviceError("Error|" + error);
            return 4;
        }
    }
    std::cout << "device: " << mixer.DeviceName() << std::endl;
    if (options.JackTransport != TJackSyncMode::Off)
        std::cout << "jack transport: " << (following ? "follow" : "lead") << std::endl;
    if (withMidi) {
        std::cout << "midi out: " << midi->MIDIOut.Device() << (options.MidiClock ? ", with clock" : "") << std::endl;
        midi->SongLoaded();
    }
    if (mixer.IsOpen()) PrintLatency(mixer);

    Interrupted.store(false);
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);
    if (!following) engine.StartPlaybackAt(0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.Seconds);
    while (!Interrupted.load() && (options.Seconds <= 0 || std::chrono::steady_clock::now() < end)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A new period of the server: the ring follows it.
        if (mixer.FollowDevicePeriod()) PrintLatency(mixer);
        if (following) midi->JackSync.Poll();
        if (!options.PendingTempo) continue;
        if (const int32_t bpm = options.PendingTempo->exchange(0, std::memory_order_acquire); bpm != 0 && bpm != song.Tempo)
            engine.SetTempo(bpm);
    }
    // Stop sends the clock's Stop; the instruments then hear the last notes end, and the port
    // stays open until the server has taken everything (a second at most).
    engine.StopPlayback();
    uint32_t lateMidi = 0;
    if (withMidi) {
        midi->ReleaseNotes();
        midi->MIDIOut.Flush(std::chrono::seconds(1));
        lateMidi = midi->MIDIOut.LateMessages();
    }
    mixer.CloseAudio();
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    std::cout << "underruns: " << mixer.UnderrunCount() << std::endl;
    if (withMidi) std::cout << "late midi messages: " << lateMidi << std::endl;
    return 0;
}

} // namespace pulsaro
