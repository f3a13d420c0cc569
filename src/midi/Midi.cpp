/*
 * Connects the engine to MIDI ports: step notes and channel setup go out through NoteOut, and
 * remote-control input is split between a render-path queue for live notes and a GUI-thread queue
 * for everything else. The constructor installs TMidi as the engine's transport and live-input
 * hook and remembers the hooks it replaced. Each hook call handles its MIDI part and then passes
 * the call on to that earlier hook. The clock thread calls SendStepNotes under MixerLock, and the
 * driver threads reach RemoteInput through static trampolines. The destructor stops those threads
 * before restoring the earlier hooks.
 */
#include "midi/Midi.h"

#include <algorithm>
#include <climits>

#include "automation/Automation.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "midi/MidiMessages.h"
#include "song/MixerLock.h"
#include "song/ParamAccess.h"
#include "song/Song.h"
#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {
// Set, hint, move, value as fraction, record, modified, touched and initial event: a controller
// moves a value exactly like a mouse does, recording included.
constexpr uint32_t kRemoteFlags = 0x3F5;
// Shown by EditRemoteLink only for a plug-in link (range > 0), and once per run of the program.
constexpr const char* kPluginLinkWarning = QT_TRANSLATE_NOOP(
    "Pulsaro", "Warning|Not every VST plugin has been designed to be freely remote controlled.\rSome of them might crash! "
               "Use this feature at your own risks...\r\rNote that this only applies to plugins which have their own editor.");
// The note-off velocity of a receiver that does not sense release velocity.
constexpr uint8_t kReleaseVelocity = 64;
// DeleteRemoteMap empties the map only when this question is answered with Ok.
constexpr const char* kDeleteMapQuestion =
    QT_TRANSLATE_NOOP("Pulsaro", "Confirm|The current MIDI remote control mapping\r\nis about to be deleted...");
} // namespace

// The hooks are swapped under MixerLock, so the render path sees either the old chain or the new
// one and never a half-installed one.
TMidi::TMidi(TEngine& engine, TMixer& mixer, TAutomation& automation, TUserInterface& ui)
    : Engine(engine), Mixer(mixer), Song(engine.Song), Automation(automation), UI(ui),
      MidiIn("remote in", &TMidi::RemoteReceived, this, false),
      MidiInSync("sync in", &TMidi::SyncReceived, this, true), Clock(*this) {
    TMixerGuard lock(MixerLock());
    WaveOutputOn = Mixer.Settings.WaveOutput;
    Previous = Engine.Transport;
    Engine.Transport = this;
    PreviousInput = Engine.LiveInput;
    Engine.LiveInput = this;
    Automation.Clock = &Clock;
}

// The clock thread and both input ports stop first, so no thread is still calling into this object
// while the hooks are taken back.
TMidi::~TMidi() {
    Clock.StopClock();
    MidiInSync.Close();
    MidiIn.Close();
    TMixerGuard lock(MixerLock());
    // A hook is restored only if this object is still the installed one; otherwise the current
    // hook is left in place.
    if (Engine.Transport == this) Engine.Transport = Previous;
    if (Engine.LiveInput == this) Engine.LiveInput = PreviousInput;
    if (Automation.Clock == &Clock) Automation.Clock = nullptr;
}

// --- ports ---

bool TMidi::OpenOutputPort(TMidiOutPort& port, const std::string& device) {
    // Open returns an empty string on success, otherwise the reason shown to the user.
    const std::string error = port.Open(device);
    if (error.empty()) return true;
    UI.Message(error, TUserInterface::Ok);
    UI.ShowMidiSettings();
    return false;
}

bool TMidi::OpenInputPort(TMidiInPort& port, const std::string& device) {
    const std::string error = port.Open(device);
    if (error.empty()) return true;
    UI.Message(error, TUserInterface::Ok);
    UI.ShowMidiSettings();
    return false;
}

void TMidi::SetOutputsEnabled(bool wave, bool midi) {
    TMixerGuard lock(MixerLock());
    // Both off would leave nothing to hear: the output that was on before keeps the other on.
    // Switching wave output off forces MIDI output on; switching MIDI output off (wave output
    // already off) forces wave output on.
    if (!wave && !midi) {
        // WaveOutputOn still holds the old state here. For example, with wave output on and
        // (false, false) asked, MIDI is forced on.
        if (WaveOutputOn.load())
            midi = true;
        else
            wave = true;
    }
    Mixer.Settings.WaveOutput = wave;
    WaveOutputOn = wave;
    MidiOutputEnabled = midi;
}

// --- output ---

void TMidi::SendChannelSetup(const TChannel& ch) {
    TMidiSink& out = *NoteOut;
    const int32_t c = ch.MidiChannel;
    // A negative bank means that no bank select is sent.
    if (ch.MidiBank >= 0) {
        if (BankSelectMethod == 0) {
            out.SendShort(ChannelStatus(MidiControlChange, c), kCcBankSelect, static_cast<uint8_t>(ch.MidiBank));
        } else {
            out.SendShort(ChannelStatus(MidiControlChange, c), kCcBankSelect, 0);
            out.SendShort(ChannelStatus(MidiControlChange, c), kCcBankSelectLsb, static_cast<uint8_t>(ch.MidiBank));
        }
    }
    // A program change carries one data byte, so 0 fills the unused second byte. A negative patch
    // sends nothing.
    if (ch.MidiPatch >= 0) out.SendShort(ChannelStatus(MidiProgramChange, c), static_cast<uint8_t>(ch.MidiPatch), 0);
    // 64 is centre pan, which is not sent; other values are clamped into 0..127.
    if (ch.Pan != 64)
        out.SendShort(ChannelStatus(MidiControlChange, c), kCcPan, static_cast<uint8_t>(std::clamp(ch.Pan, 0, 127)));
}

void TMidi::SendChannelControllers(const TChannel& ch) {
    for (int n = 0; n < 128; ++n) {
        // The values are int8_t, so only 0..127 count as set and any negative value is skipped.
        const int8_t v = ch.MidiControllers[static_cast<size_t>(n)];
        if (v >= 0) NoteOut->SendShort(ChannelStatus(MidiControlChange, ch.MidiChannel), static_cast<uint8_t>(n), static_cast<uint8_t>(v));
    }
}

void TMidi::SendSongSetup() {
    // Every channel's bank, program and pan go out before any channel's controllers.
    for (const auto& c : Song.Channels)
        SendChannelSetup(*c);
    for (const auto& c : Song.Channels)
        SendChannelControllers(*c);
}

void TMidi::SongLoaded() {
    if (MidiOutputEnabled.load()) SendSongSetup();
}

void TMidi::ReleaseNotes() {
    TMixerGuard lock(MixerLock());
    for (const auto& c : Song.Channels) {
        // 255 marks a channel with no MIDI note sounding.
        if (c->LastMidiNote == 255) continue;
        NoteOut->SendShort(ChannelStatus(MidiNoteOff, c->MidiChannel), c->LastMidiNote, kReleaseVelocity);
        c->LastMidiNote = 255;
    }
}

void TMidi::SendStepNotes(const TPatternList& patterns, int32_t step) {
    // Steps outside the pattern length or the row width are ignored, including the -1 used before
    // playback starts.
    if (step < 0 || step >= Song.NotesPerPattern || step >= kStepsPerRow) return;
    // Count is capped by the vector size so that a stale count cannot index past it.
    for (int32_t e = std::min(patterns.Count, static_cast<int32_t>(patterns.Items.size())) - 1; e >= 0; --e) {
        const int pattern = patterns.Items[static_cast<size_t>(e)];
        for (const auto& owner : Song.Channels) {
            TChannel& ch = *owner;
            if (!ch.On || ch.MidiNote < 0 || !ch.Steps.IsStepOn(pattern, step)) continue;
            const int32_t v = ch.Steps.GetStep(pattern, step, RowVol);
            const int32_t m = ch.Steps.GetStep(pattern, step, RowMix);
            const uint8_t pan = ch.Steps.GetStep(pattern, step, RowPan);
            const uint8_t key = ch.Steps.GetStep(pattern, step, RowKey);
            TChannel* mix = Song.FindChannel(ch.MixWith);
            // The step's volume is split with the mix partner. For example, m=64 and v=100 give
            // d=6400/127=50, so the partner plays 50 and the channel plays the remaining 50. With
            // m=127, d equals v and the channel itself sends nothing.
            if (mix && mix != &ch && m != 0) {
                const int32_t d = m * v / 127;
                SendShare(*mix, d, pan, key, step);
                if (d < v) SendShare(ch, v - d, pan, key, step);
            } else {
                SendShare(ch, v, pan, key, step);
            }
        }
    }
}

void TMidi::SendNote(uint8_t status, uint8_t data1, uint8_t data2) {
    // NoteTimed and NoteFrame are set by MidiStep just before it calls SendStepNotes, under the
    // same lock.
    if (NoteTimed)
        NoteOut->SendShortAt(status, data1, data2, NoteFrame);
    else
        NoteOut->SendShort(status, data1, data2);
}

void TMidi::SendShare(TChannel& receiver, int32_t share, uint8_t pan, uint8_t key, int32_t step) {
    TChannel* r = &receiver;
    // With more than one "random with" entry, one is drawn. If its channel is not found, the
    // receiver itself plays.
    if (receiver.RandomWith.size() > 1) {
        const uint32_t i = Random.Random(static_cast<uint32_t>(receiver.RandomWith.size()));
        if (TChannel* chosen = Song.FindChannel(receiver.RandomWith[i])) r = chosen;
    }
    // The drawn channel may have no MIDI note, and then nothing is sent.
    if (r->MidiNote < 0) return;
    const int32_t velocity = StepVelocity(Song.MainVolume, share, r->Volume);
    const int32_t c = r->MidiChannel;
    // The previous note of this receiver is ended first, with the new velocity as its release
    // velocity.
    if (r->LastMidiNote != 255)
        SendNote(ChannelStatus(MidiNoteOff, c), r->LastMidiNote, static_cast<uint8_t>(velocity));
    // The key is relative to 60. For example, key 62 on a channel whose MidiNote is 48 gives note
    // 50. The pitch shift adds whole semitones only: a MainPitch of 250 adds 2.
    int32_t note = key + r->MidiNote - 60;
    if (r->Pitchable) note += Song.MainPitch / 100;
    // A note outside the MIDI range is not sent (its number would not fit in a data byte).
    if (note < 0 || note > 127) {
        r->LastMidiNote = 255;
        return;
    }
    r->LastMidiNote = static_cast<uint8_t>(note);
    // Pan goes out before the note on, so the note starts at its step's pan: step pan plus channel
    // pan minus the 64 centre.
    SendNote(ChannelStatus(MidiControlChange, c), kCcPan,
                       static_cast<uint8_t>(std::clamp(pan + r->Pan - 64, 0, 127)));
    SendNote(ChannelStatus(MidiNoteOn, c), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity));
    r->StepMeters[static_cast<size_t>(step + 1)] = 256;
}

void TMidi::Panic() { Engine.Panic(); }

void TMidi::MidiAllSoundOff(TEngine& e) {
    // Skipped during an offline render; the call is always passed on to the earlier hook.
    for (int c = 0; c < 16 && !e.Rendering; ++c)
        NoteOut->SendShort(ChannelStatus(MidiControlChange, c), kCcAllSoundOff, 0);
    Previous->MidiAllSoundOff(e);
}

// --- input ---

void TMidi::RemoteReceived(const uint8_t* bytes, size_t size, uint32_t frame, bool timed, void* user) {
    // user is the TMidi that was given to the port in the constructor.
    static_cast<TMidi*>(user)->RemoteInput(bytes, size, frame, timed);
}

// Every listed condition must hold for note ons to skip the GUI thread and play on the render
// path.
bool TMidi::NotesLive() const {
    const int32_t state = Automation.RecordState();
    return Engine.Voices.OutputOpen.load() && !Engine.Rendering.load() && !LinkEditing.load() &&
           state != TAutomation::ArmedInPatternMode && state != TAutomation::Recording;
}

void TMidi::RemoteInput(const uint8_t* bytes, size_t size, uint32_t frame, bool timed) {
    // Running-status data bytes (below 0x80) and longer messages such as SysEx are dropped.
    if (size == 0 || size > 3 || bytes[0] < 0x80) return; // only short messages
    // Missing data bytes read as 0.
    TMidiMessage m{bytes[0], size > 1 ? bytes[1] : uint8_t{0}, size > 2 ? bytes[2] : uint8_t{0}};
    const uint8_t kind = m.Status & 0xF0;
    if ((kind == MidiNoteOn || kind == MidiNoteOff) && size == 3) {
        const uint8_t note = m.Data1 & 0x7F;
        // A note off always counts as velocity 0, so it takes the release branch below.
        const uint8_t velocity = kind == MidiNoteOn ? (m.Data2 & 0x7F) : 0;
        // NoteOnLive records where the last note on for this key went, so its note off follows the
        // same path.
        bool& live = NoteOnLive[note];
        if (velocity > 0) {
            live = NotesLive();
            m.Played = live;
        } else {
            // Where its note on went, unless the engine no longer renders live: the GUI thread
            // releases the note then.
            m.Played = live && Engine.Voices.OutputOpen.load() && !Engine.Rendering.load();
            live = false;
        }
        // A full queue (256 notes the engine has not taken yet) drops the note.
        if (m.Played) LiveNotes.Push(TLiveNote{frame, note, velocity, timed});
    }
    // A full queue (1024 messages the GUI thread has not taken yet) drops the new message; the
    // notice below is then already waiting.
    Incoming.Push(m);
    // Only the first message after a drain raises the notice; HandleMidiInput re-arms it.
    if (InputNoticeReady.exchange(false)) UI.MidiInputWaiting();
}

void TMidi::TakeLiveInput(TEngine& e) {
    TChannel* channel = nullptr;
    bool found = false;
    TLiveNote n;
    while (LiveNotes.Pop(n)) {
        // A timed note plays at its own frame, mapped to engine time; an untimed note plays at the
        // start of the block.
        const int32_t time = n.Timed ? Mixer.InputTime(n.Frame) : e.Clock.BlockStart;
        if (n.Velocity == 0) {
            e.Voices.StopChannelNote(n.Note, time);
            continue;
        }
        // The selected channel is looked up at most once per call, and only when a note on is
        // waiting.
        if (!found) {
            channel = Song.FindChannel(SelectedChannel());
            found = true;
        }
        // A Kestrel channel plays no keyboard notes (PlayChannelNote leaves it alone).
        if (channel) e.Voices.PlayChannelNote(*channel, n.Note, n.Velocity, time);
    }
    // The previous live-input hook always gets its turn after this one.
    PreviousInput->TakeLiveInput(e);
}

void TMidi::HandleMidiInput() {
    // Re-armed before draining, so a message that arrives during the loop raises a new notice.
    InputNoticeReady.store(true);
    TMidiMessage m;
    bool any = false;
    while (Incoming.Pop(m)) {
        HandleMessage(m);
        any = true;
    }
    if (any) InputLight = 3;
}

int TMidi::SelectedChannel() const {
    for (const auto& c : Song.Channels)
        if (c->Selected) return c->Index;
    for (const auto& c : Song.Channels)
        if (!c->Zipped) return c->Index;
    return 0;
}

void TMidi::HandleMessage(const TMidiMessage& m) {
    // A note already queued to LiveNotes would otherwise sound twice.
    if (m.Played) return; // the engine has played it already
    const int32_t channel = m.Status & 0x0F;
    const int32_t d1 = m.Data1 & 0x7F, d2 = m.Data2 & 0x7F;
    switch (m.Status & 0xF0) {
    case MidiNoteOff:
        Engine.Voices.StopChannelNote(d1);
        break;
    case MidiNoteOn:
        if (d2 == 0)
            Engine.Voices.StopChannelNote(d1);
        else
            NoteOn(d1, d2);
        break;
    case MidiProgramChange:
        // Program numbers wrap over the channels. For example, program 10 with 4 channels selects
        // channel 2.
        if (Song.ChannelCount() > 0) Song.Select(d1 % Song.ChannelCount());
        break;
    case MidiControlChange:
        Controller(channel, d1, ControllerFraction(d2), d2);
        break;
    case MidiPitchBend: {
        // 14-bit pitch bend: d1 is the low 7 bits and d2 the high 7 bits. d1=0, d2=64 gives 8192,
        // which is shown as 0.
        const int32_t n = d1 + d2 * 128;
        Controller(channel, kPitchBendController, PitchBendFraction(n), n - 8192);
        break;
    }
    default:
        break;
    }
}

void TMidi::NoteOn(int32_t note, int32_t velocity) {
    TChannel* ch = Song.FindChannel(SelectedChannel());
    if (!ch) return;
    bool heldBack = false;
    const int32_t state = Automation.RecordState();
    if (state == TAutomation::ArmedInPatternMode || state == TAutomation::Recording) {
        const int32_t sps = Song.SamplesPerStep(), n = Song.NotesPerPattern;
        // The nearest step (floor, so that a note just before the song start lands on the last step).
        const int64_t half = int64_t{Clock.SongSamples()} + sps / 2;
        const int64_t nearest = half / sps - (half % sps < 0 ? 1 : 0);
        const int32_t step = static_cast<int32_t>(((nearest % n) + n) % n);
        {
            TMixerGuard lock(MixerLock());
            Song.SetStepOn(*ch, Song.CurrentPattern, step, true);
            Song.SetStep(*ch, Song.CurrentPattern, step, RowVol, static_cast<uint8_t>(velocity));
            Song.SetStep(*ch, Song.CurrentPattern, step, RowKey, static_cast<uint8_t>(note));
            Song.History.Close();
            // The sequencer plays a step that still lies ahead in the pattern.
            heldBack = Mixer.IsOpen() && Engine.Playing && !Song.PlaylistMode && ch->On && step > Engine.Sequencer().CurrentStep;
        }
        UI.StepsChanged();
    }
    if (!heldBack) Engine.Voices.PlayChannelNote(*ch, note, velocity);
}

void TMidi::Controller(int32_t midiChannel, int32_t controller, int32_t fraction, int32_t shown) {
    // While the link dialog is open, controllers feed it and the map is not applied.
    if (LinkEdit) {
        if (LinkEdit->Incoming(midiChannel, controller, shown)) {
            const bool accept = AutoAcceptController;
            // With auto-accept, the first matching controller closes the dialog and commits it to
            // the map.
            if (accept) CloseRemoteLink(true);
            UI.RemoteLinkInput(accept);
        }
        return;
    }
    const int32_t key = RemoteKey(midiChannel, controller);
    const int32_t selected = SelectedChannel();
    // By index: a parameter change may not change the map, but the list is not ours to trust.
    for (size_t i = 0; i < RemoteMap.Entries.size(); ++i) {
        TParamId target;
        if (TRemoteMap::TargetFor(RemoteMap.Entries[i], key, selected, target))
            ParamAccess(Song, target, fraction, kRemoteFlags);
    }
}

TRemoteLinkEdit& TMidi::EditRemoteLink(TParamId id, int32_t range) {
    // Function-static, so the warning is shown once per process, not once per TMidi.
    static std::atomic<bool> warned{false};
    if (range > 0 && !warned.exchange(true)) UI.Message(kPluginLinkWarning, TUserInterface::Ok);
    // Any dialog model that is already open is replaced without being accepted.
    LinkEdit = std::make_unique<TRemoteLinkEdit>(RemoteMap, id, range);
    // LinkEditing mirrors LinkEdit for the driver thread, which must not touch the unique_ptr.
    LinkEditing = true;
    return *LinkEdit;
}

void TMidi::CloseRemoteLink(bool ok) {
    // The map takes the dialog's choice only with Ok; in every case the dialog model is then
    // dropped.
    if (LinkEdit && ok) LinkEdit->Accept(RemoteMap);
    LinkEdit.reset();
    LinkEditing = false;
}

std::string TMidi::RemoteMapFile(const std::string& programFolder) {
    return programFolder + "/Config/MIDIRemote.map";
}

bool TMidi::LoadRemoteMap(const std::string& programFolder) { return RemoteMap.Load(RemoteMapFile(programFolder)); }

bool TMidi::SaveRemoteMap(const std::string& programFolder) {
    const std::string error = RemoteMap.Save(RemoteMapFile(programFolder));
    if (error.empty()) return true;
    UI.Message(TextWithArgs("Error|%1", {error}), TUserInterface::Ok);  // the system's reason, as it is
    return false;
}

bool TMidi::DeleteRemoteMap() {
    if (UI.Message(kDeleteMapQuestion, TUserInterface::OkCancel) != TUserInterface::AnswerOk) return false;
    // Only the entries in memory are cleared; the file changes only on a later SaveRemoteMap.
    RemoteMap.Entries.clear();
    return true;
}

// --- sync ---

void TMidi::SyncReceived(const uint8_t* bytes, size_t size, uint32_t, bool, void* user) {
    // Only the status byte is handed on; the messages the clock handles here are single-byte
    // real-time messages.
    if (size > 0) static_cast<TMidi*>(user)->Clock.SlaveMessage(bytes[0]);
}

void TMidi::SetSync(bool checked, const std::string& masterOutput, const std::string& slaveInput) {
    if (Engine.Playing) Engine.StopPlayback();
    // The mode follows wave output: with audio running this side leads, and without it the song
    // follows an external clock.
    const int32_t mode = checked ? (WaveOutputEnabled() ? SyncMaster : SyncSlave) : SyncNone;
    Clock.SyncMode = mode;
    if (mode == SyncSlave) {
        // A port that is already open is left as it is; a failed open reports its error and leaves
        // the port closed.
        if (!MidiInSync.IsOpen()) OpenInputPort(MidiInSync, slaveInput);
    } else {
        MidiInSync.Close();
    }
    if (mode == SyncMaster) {
        if (!MIDIOutSync.IsOpen()) OpenOutputPort(MIDIOutSync, masterOutput);
    } else {
        MIDIOutSync.Close();
    }
    // The lamp always starts dark in the new mode.
    Clock.SetSyncLight(0);
}

void TMidi::SetOutputs(bool wave, bool midi, const std::string& midiOutput, const std::string& masterOutput,
                       const std::string& slaveInput) {
    if (Engine.Playing) Engine.StopPlayback();
    // Sync is turned off first because its mode depends on the wave flag; it comes back afterwards
    // in the mode that then applies.
    const bool sync = Clock.SyncMode.load() != SyncNone;
    if (sync) SetSync(false, masterOutput, slaveInput);
    // Read before SetOutputsEnabled, which may force wave output on.
    const bool waveWasOn = WaveOutputEnabled();
    SetOutputsEnabled(wave, midi);
    if (MidiOutputEnabled) {
        if (!MIDIOut.IsOpen()) OpenOutputPort(MIDIOut, midiOutput);
    } else {
        MIDIOut.Close();
    }
    if (WaveOutputEnabled()) {
        // Only a switch that turns wave output on opens the device (and reports why it cannot);
        // the MIDI switch leaves the audio as it is.
        if (!waveWasOn) {
            const std::string error = Mixer.OpenAudio();
            if (!error.empty()) UI.Message(error, TUserInterface::Ok);
        }
    } else {
        Mixer.CloseAudio();
    }
    if (sync) SetSync(true, masterOutput, slaveInput);
}

void TMidi::SlaveTransport(bool playing) {
    // Start and Continue restart playback, while Stop stops it and rewinds.
    if (playing)
        Clock.SlaveStart();
    else
        Clock.SlaveStop();
}

// --- transport hook ---

void TMidi::StartMidiClock(TEngine& e) {
    // An offline render runs the engine by itself: no clock, no MIDI.
    if (!e.Rendering && (MidiOutputEnabled || Clock.SyncMode == SyncMaster)) Clock.StartClock();
    // The transport may lead from here only outside an offline render.
    if (!e.Rendering) JackSync.Started();
    Previous->StartMidiClock(e);
}

void TMidi::StopMidiClock(TEngine& e) {
    // When this side is master and the clock was running, StopClock also sends a MIDI Stop.
    Clock.StopClock();
    // Stopping by hand in slave mode acts like a Stop from the master: clocks no longer move the song.
    if (Clock.SyncMode.load() == SyncSlave) Clock.SlavePlaying = false;
    if (!e.Rendering) JackSync.Stopped();
    Previous->StopMidiClock(e);
}

void TMidi::SuspendMidiClock(TEngine& e) {
    Clock.SuspendClock();
    Previous->SuspendMidiClock(e);
}

void TMidi::ResumeMidiClock(TEngine& e) {
    Clock.ResumeClock();
    Previous->ResumeMidiClock(e);
}

void TMidi::ResetMidiClock(TEngine& e) {
    // An offline render never moves the clocks or the transport; only the earlier hook runs.
    if (e.Rendering) { // the render sets its own positions
        Previous->ResetMidiClock(e);
        return;
    }
    Clock.ResetClock();
    // A position set while playing tells the slave where the song goes on.
    if (e.Playing && Clock.ClockRunning()) Clock.SendSongPosition();
    if (e.Playing) JackSync.PositionSet();
    Previous->ResetMidiClock(e);
}

void TMidi::TempoChanged(TEngine& e, int32_t bpm, int32_t samplesPerStep) {
    // The clock rescales the song start around the next step's time, so the step count reached so
    // far is kept at the new length.
    Clock.TempoChanged(e.Sequencer().NextStepTime, samplesPerStep);
    if (!e.Rendering) JackSync.TempoChanged();
    Previous->TempoChanged(e, bpm, samplesPerStep);
}

} // namespace pulsaro
