#pragma once
#include <cstdint>
#include <string>

#include "platform/JackTransport.h"

namespace pulsaro {

class TEngine;

// "Sync to JACK transport": the engine's side of the transport client. Following, Poll carries
// out what the transport did (start, stop, a new position or tempo); leading, the engine's play,
// stop, position and tempo move the transport. TMidi owns it and passes its transport hook's
// calls on to it.
class TJackSync {
  public:
    explicit TJackSync(TEngine& engine) : Engine(engine) {}

    // Opens the transport client for `mode` (Off closes it). "" or the reason it failed. GUI
    // thread; playback stops first.
    std::string SetMode(TJackSyncMode mode, const std::string& clientName = "Pulsaro transport");
    TJackSyncMode Mode() const { return Transport.Mode(); }

    // Following: carries out every change the transport made since the last call, the newest
    // position advanced by the time since the transport got there. True when there was one.
    // GUI thread (the display timer); takes MixerLock.
    bool Poll();

    // --- the transport hook's calls, leading only; nothing in the other modes ---
    // Playback started: the transport goes to the song's position and rolls. MixerLock not held.
    void Started();
    // Playback stopped. Any lock.
    void Stopped();
    // The position was set while playing. MixerLock held.
    void PositionSet();
    // The tempo changed: bar, beat and tick follow, the transport keeps its place in the song.
    // MixerLock held.
    void TempoChanged();

  private:
    void Apply(const TJackTransportState& state);
    // The song's step length and bar into the client, the transport to the step about to play.
    // MixerLock held.
    void LocateHere();

    TEngine& Engine;
    TJackTransport Transport;
};

} // namespace pulsaro
