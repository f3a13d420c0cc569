#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "song/ParamId.h"
#include "song/RecEvent.h"

namespace pulsaro {

// Everything the core asks of the user interface. The GUI implements it; the headless program
// and the tests use this default, which does nothing, or a recorder. Calls come from the GUI
// thread unless a method says otherwise.
class TUserInterface {
public:
    virtual ~TUserInterface() = default;

    // A message in the "Caption|Text" form; returns the button pressed (the first one by default).
    enum TButtons { Ok, OkCancel, YesNoCancel };
    enum TAnswer { AnswerOk, AnswerCancel, AnswerYes, AnswerNo };
    virtual TAnswer Message(const std::string& message, TButtons buttons) {
        (void)message;
        return buttons == YesNoCancel ? AnswerYes : AnswerOk;
    }
    // The long part of a hint, shown in the hint bar.
    virtual void ShowHint(const std::string& text) { (void)text; }
    // What an import from another program's files could not carry over, one line each: the hint
    // bar in the window, stderr on the command line.
    virtual void ImportReport(const std::vector<std::string>& lines) { (void)lines; }
    // Moves the control that shows this value.
    virtual void MoveControl(TParamId id, int32_t value) { (void)id, (void)value; }
    // Refreshes a plug-in parameter's control on its panel.
    virtual void RefreshPluginPanel(TParamId id) { (void)id; }
    // A tempo that remote control or automation asks for; the GUI applies it. May be called on
    // the mixer thread (automation playback): store it and apply it on the GUI thread.
    virtual void RequestTempo(int32_t bpm) { (void)bpm; }
    // A Kestrel envelope parameter of this channel changed.
    virtual void RedrawKestrelEnvelope(int channel) { (void)channel; }
    // The channel list or the song changed as a whole: refresh the main window.
    virtual void RefreshMainWindow() {}
    // Polled by long searches (missing samples): true once the user pressed Escape.
    virtual bool SearchCancelled() { return false; }
    // The song's tempo changed: move the tempo control and re-apply the timing.
    virtual void TempoChanged() {}
    // A channel setting that shapes its processed sound changed (the sample must be reprocessed).
    virtual void ChannelSoundChanged(int channel) { (void)channel; }
    // Open the pattern name box for this pattern.
    virtual void EditPatternName(int pattern) { (void)pattern; }
    // A playlist cell changed: repaint it and its two neighbours in that row.
    virtual void RepaintPlaylistCells(int bar, int pattern) { (void)bar, (void)pattern; }
    // The playlist's last used bar changed: the bar scroller and the event editors follow it.
    virtual void SongEndChanged(int lastUsedBar) { (void)lastUsedBar; }
    // A notice of one kind (0 oscilloscope, 1 underrun count, 2 browser preview, 3 sync lamp,
    // 4 main-window refresh, 5 outside tempo). Called on the mixer or clock thread: queue a call
    // to the GUI thread, which handles it and then calls TMixer::NoticeHandled(kind).
    virtual void Notice(int kind) { (void)kind; }
    // Long work on the GUI thread starts (true) or ends (false): show the busy cursor.
    virtual void SetBusy(bool busy) { (void)busy; }
    // A channel's sample or settings changed: refresh the channel settings window when it shows
    // this channel.
    virtual void RefreshChannelSettings(int channel) { (void)channel; }
    // "&Collect samples..." and "&Click marked samples..." are usable exactly when some channel
    // has a sample file.
    virtual void EnableSampleMenus(bool enabled) { (void)enabled; }
    // Places a Standard MIDI File on the system clipboard (type audio/midi); false when that
    // failed.
    virtual bool PutMidiOnClipboard(const std::vector<uint8_t>& bytes) {
        (void)bytes;
        return false;
    }
    // MIDI: messages are waiting on the remote-control input. Called on the MIDI driver's thread
    // (at most one call waiting): queue a call of TMidi::HandleMidiInput on the GUI thread.
    virtual void MidiInputWaiting() {}
    // MIDI: the sync master sent Start or Continue (true) or Stop (false). Called on the MIDI
    // driver's thread: queue a call of TMidi::SlaveTransport on the GUI thread, in order.
    virtual void SlaveTransport(bool playing) { (void)playing; }
    // MIDI: a port failed to open (the message was shown); show the settings' "MIDI" page.
    virtual void ShowMidiSettings() {}
    // MIDI: the open "MIDI remote controlling" dialog got a controller; `accepted` when it closed
    // by "Auto accept controller" (the map is already updated).
    virtual void RemoteLinkInput(bool accepted) { (void)accepted; }
    // Steps changed outside the grid (MIDI note recording): repaint the grid and the piano roll.
    virtual void StepsChanged() {}
    // The recorded events changed outside the event editors (a merged take, "Init events"):
    // repaint the open editors. GUI thread.
    virtual void RefreshEventEditors() {}
    // Events were renumbered or deleted (channels moved or removed, a plug-in removed): the
    // open editors' targets go through `visit` as stand-in events; -1 closes an editor, another
    // target retargets it. GUI thread, no lock held.
    virtual void RetargetEventEditors(const std::function<void(TRecEvent&)>& visit) { (void)visit; }
    // The plug-ins of effect slots changed outside the rack (undo, redo, a song opened or
    // cleared): the rack refreshes its captions and closes the windows of slots that changed.
    // GUI thread.
    virtual void PluginSlotsChanged() {}
    // Offline render progress: `done` of `total` frames, playing bar `bar` (1-based) of `bars`.
    // Called on the render thread while it holds MixerLock: queue the update, never wait for it.
    virtual void RenderProgress(int64_t done, int64_t total, int32_t bar, int32_t bars) {
        (void)done, (void)total, (void)bar, (void)bars;
    }
};

// The shared do-nothing instance.
TUserInterface& NullUserInterface();

} // namespace pulsaro
