#include "midi/JackSync.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "song/MixerLock.h"

namespace pulsaro {

std::string TJackSync::SetMode(TJackSyncMode mode, const std::string& clientName) {
    if (Engine.Playing) Engine.StopPlayback();
    if (mode == Transport.Mode() && Transport.IsOpen()) return "";
    const std::string error = Transport.Open(clientName, mode);
    if (error.empty() && mode == TJackSyncMode::Lead) {
        TMixerGuard lock(MixerLock());
        LocateHere();
    }
    return error;
}

bool TJackSync::Poll() {
    if (Transport.Mode() != TJackSyncMode::Follow) return false;
    // Only the newest state counts: a start and a stop in between have both passed.
    TJackTransportState state, next;
    bool any = false;
    while (Transport.NextChange(next)) {
        state = next;
        any = true;
    }
    if (any) Apply(state);
    return any;
}

void TJackSync::Apply(const TJackTransportState& state) {
    TSong& song = Engine.Song;
    const int32_t perBar = std::max(song.NotesPerPattern, 1);
    const TSongPoint point = SongPointFromTransport(state, perBar, song.SamplesPerStep());
    if (point.Tempo > 0 && point.Tempo != song.Tempo) Engine.SetTempo(point.Tempo);
    int64_t steps = int64_t{point.Bar} * perBar + point.Step;
    if (state.Rolling) {
        // The transport has rolled on since that period: start where it is now. The frame time
        // outside the process thread is an estimate that may lag the period's start; a state
        // older than a second is a stale one and moves nothing.
        const uint32_t rate = std::max<uint32_t>(state.Rate, 1);
        int64_t elapsed = static_cast<int32_t>(Transport.FrameTime() - state.CycleStart);
        if (elapsed < 0 || elapsed > rate) elapsed = 0;
        const int64_t frames44 = elapsed * 44100 / rate;
        steps += frames44 / std::max(song.SamplesPerStep(), 1);
    }
    const auto bar = static_cast<int32_t>(std::min<int64_t>(steps / perBar, INT32_MAX));
    const auto step = static_cast<int32_t>(steps % perBar);
    if (state.Rolling && !Engine.Playing) {
        Engine.StartPlaybackAt(bar);
        if (step > 0) Engine.SetSongPosition(bar, step);
        return;
    }
    if (state.Rolling) {
        // Still in step (a new tempo, or the transport's frame counted again): no jump, which
        // would cut the notes that sound.
        TMixerGuard lock(MixerLock());
        const TSequencerState& seq = Engine.Sequencer();
        int64_t apart;
        if (song.PlaylistMode) {
            apart = std::abs(steps - (int64_t{std::max(seq.SongPosition, 0)} * perBar + seq.CurrentStep + 1));
        } else { // one pattern over and over: steps apart around the loop
            apart = std::abs(step - (seq.CurrentStep + 1) % perBar);
            apart = std::min<int64_t>(apart, perBar - apart);
        }
        if (apart <= 1) return;
    }
    if (!state.Rolling && Engine.Playing) Engine.StopPlayback();
    Engine.SetSongPosition(bar, step);
}

void TJackSync::LocateHere() {
    const TSequencerState& seq = Engine.Sequencer();
    const TSong& song = Engine.Song;
    Transport.SetSong(song.SamplesPerStep(), song.NotesPerPattern);
    // Pattern mode loops one pattern: the transport counts on from bar 1.
    const int32_t bar = song.PlaylistMode ? std::max(seq.SongPosition, 0) : 0;
    Transport.Locate(bar, std::max(seq.CurrentStep + 1, 0));
}

void TJackSync::Started() {
    if (Transport.Mode() != TJackSyncMode::Lead) return;
    {
        TMixerGuard lock(MixerLock());
        LocateHere();
    }
    Transport.Start();
}

void TJackSync::Stopped() {
    if (Transport.Mode() == TJackSyncMode::Lead) Transport.Stop();
}

void TJackSync::PositionSet() {
    if (Transport.Mode() == TJackSyncMode::Lead) LocateHere();
}

void TJackSync::TempoChanged() {
    if (Transport.Mode() == TJackSyncMode::Lead) LocateHere();
}

} // namespace pulsaro
