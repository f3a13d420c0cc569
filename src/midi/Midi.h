#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/EngineHooks.h"
#include "midi/JackSync.h"
#include "midi/MidiClock.h"
#include "midi/MidiInQueue.h"
#include "midi/RemoteMap.h"
#include "platform/MidiPort.h"
#include "song/Playlist.h"
#include "song/Random.h"

namespace pulsaro {

class TAutomation;
class TChannel;
class TEngine;
class TMixer;
class TSong;
class TUserInterface;

// The MIDI side of the program: the four ports, note and channel output, remote-control input
// through the controller map, and the clock (TMidiClock). One per engine; it installs itself as
// the engine's transport hook and as the automation's audible clock, passing the transport calls
// it does not handle on to the hook it replaced. It is also the engine's live input hook: notes
// of the remote input play on the render path, at their own frame.
class TMidi : public TTransportHook, public TLiveInputHook {
  public:
    TMidi(TEngine& engine, TMixer& mixer, TAutomation& automation, TUserInterface& ui);
    ~TMidi() override;
    TMidi(const TMidi&) = delete;
    TMidi& operator=(const TMidi&) = delete;

    TEngine& Engine;
    TMixer& Mixer;
    TSong& Song;
    TAutomation& Automation;
    TUserInterface& UI;

    // --- ports ---
    TMidiOutPort MIDIOut{"midi out"};
    TMidiOutPort MIDIOutSync{"sync out"};
    TMidiInPort MidiIn;
    TMidiInPort MidiInSync;
    // Where note and channel messages and the clock go: the two output ports, or a recorder.
    TMidiSink* NoteOut = &MIDIOut;
    TMidiSink* SyncOut = &MIDIOutSync;

    // Opens a port on a list entry ("(none)" closes it). On failure shows "Error|<reason>",
    // asks for the settings' "MIDI" page and returns false. GUI thread.
    bool OpenOutputPort(TMidiOutPort& port, const std::string& device);
    bool OpenInputPort(TMidiInPort& port, const std::string& device);
    void ClosePort(TMidiOutPort& port) { port.Close(); }
    void ClosePort(TMidiInPort& port) { port.Close(); }

    // --- settings (GUI thread) ---
    int32_t BankSelectMethod = 0; // 0: bank in controller 0; 1: 0 in controller 0, bank in 32
    bool AutoAcceptController = true;
    std::atomic<bool> MidiOutputEnabled{false};
    bool WaveOutputEnabled() const { return WaveOutputOn.load(); } // any thread
    // "Enable MIDI output" / "Enable wave output": at least one stays on. Asked for both off,
    // the one that was on turns the other on: switching wave output off forces MIDI output on,
    // switching MIDI output off forces wave output on. Only the flags; the caller stops
    // playback, turns sync off and reopens ports. GUI thread, takes MixerLock.
    void SetOutputsEnabled(bool wave, bool midi);

    // --- output ---
    void SendShort(TMidiSink& port, uint8_t status, uint8_t data1, uint8_t data2) {
        port.SendShort(status, data1, data2);
    }
    // Bank, program and pan of a channel (after a load, on patch or bank changes). GUI thread.
    void SendChannelSetup(const TChannel& channel);
    // Every controller start value >= 0 as a control change. GUI thread.
    void SendChannelControllers(const TChannel& channel);
    // After a song is loaded: the setup and the controllers of every channel, in channel order.
    void SendSongSetup();
    // A song became the current one (loaded, new or reverted): with MIDI output on, its setup
    // goes out (SendSongSetup). GUI thread.
    void SongLoaded();
    // A note off for every channel's last MIDI note, which then counts as released: what stays
    // sounding when playback ends for good (the headless player exits). GUI thread, takes
    // MixerLock.
    void ReleaseNotes();
    // The MIDI notes of step `step` of every pattern in `patterns` (last first), every channel in
    // order. MixerLock held; no allocation.
    void SendStepNotes(const TPatternList& patterns, int32_t step);
    // "&Panic!": all sound off on the 16 MIDI channels, then the engine's reset. GUI thread.
    void Panic();
    // Step notes on a timed port go out at this server frame (set by the clock for each step).
    bool NoteTimed = false;   // MixerLock
    uint32_t NoteFrame = 0;   // MixerLock

    // --- input ---
    // One message of the remote input, as its driver thread hands it over: note on and off go
    // straight to the render path (LiveNotes) while an output renders the engine live, no
    // recording into steps is armed or running and no controller link is being edited; every
    // message also goes to Incoming for the GUI thread, which lights the lamp and handles the
    // rest. A note off takes the path its note on took. Driver thread: no lock, no allocation.
    void RemoteInput(const uint8_t* bytes, size_t size, uint32_t frame, bool timed);
    TMidiInQueue Incoming;   // filled by MidiIn's driver thread
    TLiveNoteQueue LiveNotes; // filled by MidiIn's driver thread, drained by TakeLiveInput
    // Render path (live blocks, MixerLock held): the waiting notes start on the selected
    // channel at the mixer's InputTime of their frame; note offs release them there.
    void TakeLiveInput(TEngine& e) override;
    TRemoteMap RemoteMap;
    // The open "MIDI remote controlling" dialog, fed by incoming controllers instead of the map.
    std::unique_ptr<TRemoteLinkEdit> LinkEdit;
    // The "|MIDI input activity" light: set to 3 by input, counted down by the 50 ms display timer.
    int32_t InputLight = 0;
    // The display timer's tick: counts the light down; true while it stays lit.
    bool CountDownInputLight() {
        if (InputLight > 0) --InputLight;
        return InputLight > 0;
    }
    // Handles every waiting message of MidiIn. GUI thread.
    void HandleMidiInput();
    // One message, as HandleMidiInput does for each. GUI thread.
    void HandleMessage(const TMidiMessage& m);
    // The first selected channel, else the first one not minimized, else 0.
    int SelectedChannel() const;
    // "&Link to MIDI controller..." (range 0) and "...controllers..." for a plug-in (range 127):
    // opens the dialog model for `id`; the plug-in variant warns once per run of the program.
    TRemoteLinkEdit& EditRemoteLink(TParamId id, int32_t range = 0);
    // The dialog closes: with Ok the map takes its choice.
    void CloseRemoteLink(bool ok);
    // The map file "Config/MIDIRemote.map" of the program folder.
    bool LoadRemoteMap(const std::string& programFolder);
    bool SaveRemoteMap(const std::string& programFolder); // shows the error when it fails
    // "Delete mapping": after the confirmation, empties the map. True when emptied.
    bool DeleteRemoteMap();
    static std::string RemoteMapFile(const std::string& programFolder);

    // --- sync ---
    TMidiClock Clock;
    // The sync menu item: stops playback, sets the mode (master with wave output, slave
    // without) and opens or closes the sync ports on the given list entries. GUI thread.
    void SetSync(bool checked, const std::string& masterOutput, const std::string& slaveInput);
    // "Enable wave output" / "Enable MIDI output" changed: stops playback, turns sync off, sets
    // the flags (at least one on), opens or closes MIDIOut (on `midiOutput`) and the audio
    // output, then turns sync back on in the mode that now applies. GUI thread.
    void SetOutputs(bool wave, bool midi, const std::string& midiOutput, const std::string& masterOutput,
                    const std::string& slaveInput);
    // Carries out a Start/Continue (true) or Stop (false) from the sync master. GUI thread.
    void SlaveTransport(bool playing);
    // "Sync to JACK transport": follows or leads the transport through the hook calls below.
    TJackSync JackSync{Engine};

    // --- transport hook ---
    void StartMidiClock(TEngine&) override;
    void StopMidiClock(TEngine&) override;
    void ResetMidiClock(TEngine&) override;
    void SuspendMidiClock(TEngine& e) override;
    void ResumeMidiClock(TEngine& e) override;
    void MidiAllSoundOff(TEngine&) override;
    void ResetEffectSlots(TEngine& e) override { Previous->ResetEffectSlots(e); }
    void TempoChanged(TEngine& e, int32_t bpm, int32_t samplesPerStep) override;
    void BlockSizeChanged(TEngine& e, int32_t frames) override { Previous->BlockSizeChanged(e, frames); }

  private:
    void SendNote(uint8_t status, uint8_t data1, uint8_t data2);
    void SendShare(TChannel& receiver, int32_t share, uint8_t pan, uint8_t key, int32_t step);
    void Controller(int32_t midiChannel, int32_t controller, int32_t fraction, int32_t shown);
    void NoteOn(int32_t note, int32_t velocity);
    static void RemoteReceived(const uint8_t* bytes, size_t size, uint32_t frame, bool timed, void* user);
    static void SyncReceived(const uint8_t* bytes, size_t size, uint32_t frame, bool timed, void* user);
    bool NotesLive() const;

    TTransportHook* Previous;
    TLiveInputHook* PreviousInput;
    std::atomic<bool> LinkEditing{false}; // LinkEdit is set, for the driver thread
    std::array<bool, 128> NoteOnLive{};   // per note: its last note on went to LiveNotes (driver thread)
    TRandom Random{1}; // "Random with" dealing of the MIDI notes (clock thread, MixerLock)
    std::atomic<bool> InputNoticeReady{true};
    std::atomic<bool> WaveOutputOn; // the mixer's "Enable wave output", readable by the clock thread
};

} // namespace pulsaro
