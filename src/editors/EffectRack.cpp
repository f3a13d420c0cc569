/*
 * Edits the effect plug-in slots of every effect track and keeps one editor window per slot in
 * step with them. A slot is addressed by track and slot and stored in the flat arrays Windows,
 * WindowInstances and Programs at index track * kSlotsPerTrack + slot. Choosing, switching,
 * selecting a preset and moving each open a History step, mark the song modified and close the
 * step. All but preset selection also emit slotChanged and call the PluginsChanged hook.
 * BeforeUnload hooks installed in the constructor close a slot's window before its plug-in goes,
 * and SlotsChanged closes any window whose plug-in instance has changed.
 */
#include "editors/EffectRack.h"

#include <QMenu>
#include <QMessageBox>

#include "editors/PluginForm.h"
#include "editors/PluginMenu.h"
#include "plugins/PluginError.h"
#include "plugins/PluginHost.h"
#include "session/SongSession.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {
constexpr int kSlots = kEffectTracks * kSlotsPerTrack;

bool ValidSlot(int track, int slot) {
    return track >= 0 && track < kEffectTracks && slot >= 0 && slot < kSlotsPerTrack;
}

// "mono" and "stereo" name one and two channels; other counts have no name.
QString CountName(int channels) {
    return channels == 1 ? ui::Lang::tr("mono") : channels == 2 ? ui::Lang::tr("stereo") : QString();
}

// A "Caption|Text" message split for a dialog; "\r" separates lines.
std::pair<QString, QString> SplitMessage(QString all) {
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const qsizetype bar = all.indexOf(QLatin1Char('|'));
    // Without a bar, indexOf gives -1, and left(-1) and mid(0) both return the whole text, so
    // "Failed" becomes ("Failed", "Failed").
    return {all.left(bar), all.mid(bar + 1)};
}

} // namespace

TEffectRack::TEffectRack(TSongSession& session, TRackHooks hooks, QWidget* mainWindow)
    : QObject(mainWindow), Session(session), HookSet(std::move(hooks)), Main(mainWindow) {
    // -1 marks a slot whose program was not chosen through the rack, and ChosenProgram reports it
    // as it is.
    Programs.fill(-1);
    // Whatever unloads a slot's plug-in (a choice, undo, a song cleared or opened) closes the
    // slot's window first, while the plug-in can still close its editor.
    if (Session.Plugins)
        for (int t = 0; t < kEffectTracks; ++t)
            for (int s = 0; s < kSlotsPerTrack; ++s)
                Session.Plugins->Slot(t, s).BeforeUnload = [this, t, s] { CloseWindow(t, s); };
}

TEffectRack::~TEffectRack() {
    // The hooks are removed first, so the plug-in host never calls into a destroyed rack; after
    // that the open windows are deleted.
    if (Session.Plugins)
        for (int t = 0; t < kEffectTracks; ++t)
            for (int s = 0; s < kSlotsPerTrack; ++s)
                Session.Plugins->Slot(t, s).BeforeUnload = nullptr;
    for (auto& w : Windows) delete w;
}

void TEffectRack::ShowTrack(int track) {
    if (track < 0 || track >= kEffectTracks) return;
    Track = track;
    emit trackShown(track);
}

QString TEffectRack::TrackName(int track) {
    // Track 0 is the master, and the others read "FX 1", "FX 2" and so on.
    return track == 0 ? ui::Lang::tr("Master") : ui::Lang::tr("FX %1").arg(track);
}

TDSPPlugin* TEffectRack::Plugin(int track, int slot) const {
    return Session.Plugins && ValidSlot(track, slot) ? &Session.Plugins->Slot(track, slot) : nullptr;
}

const void* TEffectRack::Instance(int track, int slot) const {
    const TDSPPlugin* p = Plugin(track, slot);
    if (!p) return nullptr;
    // The plug-in object's address identifies which plug-in a slot holds, so SlotsChanged can tell
    // a window's plug-in apart from a new one.
    return p->IsVst() ? static_cast<const void*>(p->VstEffect()) : static_cast<const void*>(p->Lv2Plugin());
}

void TEffectRack::Message(bool error, const char* message) const {
    // A null or empty message shows nothing.
    if (!message || !*message) return;
    const auto [caption, text] = SplitMessage(ui::TrMessage(message));
    const auto& hook = error ? HookSet.Error : HookSet.Warning;
    // The hook's message box translates the caption itself and chooses its icon by the English one.
    if (hook)
        hook(SplitMessage(QString::fromUtf8(message)).first, text);
    else if (error)
        QMessageBox::critical(Main, caption, text);
    else
        QMessageBox::warning(Main, caption, text);
}

// --- choosing a plug-in ---

void TEffectRack::ChooseVst(int track, int slot, const std::string& name) { Choose(track, slot, ChoiceVst, name); }
void TEffectRack::ChooseLv2(int track, int slot, const std::string& uri) { Choose(track, slot, ChoiceLv2, uri); }
void TEffectRack::ChooseNone(int track, int slot) { Choose(track, slot, ChoiceNone, {}); }

void TEffectRack::Choose(int track, int slot, TChoice kind, const std::string& what) {
    if (!Plugin(track, slot)) return;
    TSong& song = Session.Song;
    // The old plug-in's window goes with it.
    CloseWindow(track, slot);
    song.History.Begin("Choose plug-in");
    // The slot is saved, and so are the automation events under the automation lock, so undo can
    // restore both after the slot is emptied.
    song.History.SavePluginSlot(song, track, slot);
    {
        std::lock_guard lock(Session.Automation.AutomationLock);
        song.History.SaveEvents(song);
    }
    // Loading runs plug-in code on this thread with the output stopped: the mixer sees either
    // the old slot or the new one, never one in between. Emptying deletes the slot's automation.
    Session.Mixer.PauseOutput();
    Session.Plugins->EmptySlot(track, slot);
    // The program choice belonged to the old plug-in.
    Programs[track * kSlotsPerTrack + slot] = -1;
    bool loaded = false;
    if (kind == ChoiceVst)
        loaded = Session.Plugins->ChooseVst(track, slot, what);
    else if (kind == ChoiceLv2)
        loaded = Session.Plugins->ChooseLv2(track, slot, what);
    // The error code is read right after the load attempt, and choosing none never reports an
    // error.
    const int error = kind == ChoiceNone ? PluginNoError : PluginErrorCode();
    Session.Mixer.ResumeOutput();
    song.History.Close();
    song.Modified = true;

    Message(true, PluginErrorMessage(error));
    emit slotChanged(track, slot);
    if (HookSet.PluginsChanged) HookSet.PluginsChanged();
    // A newly loaded plug-in opens its window at once.
    if (loaded) ToggleWindow(track, slot);
}

// --- switching, programs, order ---

void TEffectRack::ToggleEnabled(int track, int slot) {
    TDSPPlugin* p = Plugin(track, slot);
    if (!p || p->Empty()) return; // never on for an empty slot
    TSong& song = Session.Song;
    song.History.Begin("Switch plug-in");
    song.History.SavePluginSlot(song, track, slot);
    Session.Plugins->SetEnabled(track, slot, !p->Enabled);
    song.History.Close();
    song.Modified = true;
    emit slotChanged(track, slot);
    if (HookSet.PluginsChanged) HookSet.PluginsChanged();
}

void TEffectRack::SelectProgram(int track, int slot, int index) {
    TDSPPlugin* p = Plugin(track, slot);
    // An index outside the plug-in's program list is ignored.
    if (!p || index < 0 || index >= static_cast<int>(p->ProgramNames.size())) return;
    TSong& song = Session.Song;
    song.History.Begin("Select preset");
    song.History.SavePluginSlot(song, track, slot);
    Session.Plugins->SelectProgram(track, slot, index);
    Programs[track * kSlotsPerTrack + slot] = index;
    song.History.Close();
    song.Modified = true;
    // An open window reads all its parameters again, because the program has changed them.
    if (TPluginForm* w = Window(track, slot)) w->ReadParams(true);
}

void TEffectRack::MoveSlot(int track, int slot, int newSlot) {
    // A move stays within one track; a move onto the same slot or out of range does nothing.
    if (!Plugin(track, slot) || !ValidSlot(track, newSlot) || newSlot == slot) return;
    TSong& song = Session.Song;
    song.History.Begin(newSlot < slot ? "Move plug-in up" : "Move plug-in down");
    song.History.SavePluginSlot(song, track, slot);
    song.History.SavePluginSlot(song, track, newSlot);
    {
        std::lock_guard lock(Session.Automation.AutomationLock);
        song.History.SaveEvents(song);
    }
    Session.Plugins->MoveSlot(track, slot, newSlot);
    song.History.Close();
    song.Modified = true;
    // The windows follow their plug-ins.
    const int a = track * kSlotsPerTrack + slot, b = track * kSlotsPerTrack + newSlot;
    // Moving slot 2 to slot 0 swaps the entries at flat indices 2 and 0 of this track, and SetSlot
    // tells each window where it now sits.
    std::swap(Windows[a], Windows[b]);
    std::swap(WindowInstances[a], WindowInstances[b]);
    std::swap(Programs[a], Programs[b]);
    if (Windows[a]) Windows[a]->SetSlot(track, slot);
    if (Windows[b]) Windows[b]->SetSlot(track, newSlot);
    emit slotChanged(track, slot);
    emit slotChanged(track, newSlot);
    if (HookSet.PluginsChanged) HookSet.PluginsChanged();
    ShowTrack(track);
}

void TEffectRack::LinkToMidi(int track, int slot) {
    TDSPPlugin* p = Plugin(track, slot);
    if (!p || p->Empty()) return;
    // The MIDI side warns, once per run, that not every plug-in takes remote control well.
    if (HookSet.LinkToMidi) HookSet.LinkToMidi(p->ParamBase, QString::fromStdString(p->Name));
}

QString TEffectRack::Caption(int track, int slot) const {
    const TDSPPlugin* p = Plugin(track, slot);
    if (!p) return {};
    QString caption = QString::fromStdString(p->Name);
    if (!p->IsVst()) return caption;
    const int in = p->Inputs(), out = p->Outputs();
    // Only VST captions get channel counts, and only when the plug-in is not 2 in, 2 out. For
    // example, 1 in and 2 out gives "Name  (mono to stereo)", while counts above 2 leave their
    // names empty.
    if (in != 2 || out != 2) caption += ui::Lang::tr("  (%1 to %2)").arg(CountName(in), CountName(out));
    if (!p->CanReplace()) caption += ui::Lang::tr("  (no replacing)");
    return caption;
}

QMenu* TEffectRack::PluginMenu(int track, int slot, QWidget* parent) {
    return new TPluginMenu(*this, track, slot, parent);
}

void TEffectRack::ResetPluginMenus() {
    VstNamesListed = false;
    VstNameCache.clear();
}

const std::vector<std::string>& TEffectRack::VstMenuNames() {
    // The VST name list is fetched once and cached until ResetPluginMenus. Without a plug-in host,
    // the empty cache is returned.
    if (!VstNamesListed && Session.Plugins) {
        VstNameCache = Session.Plugins->VstNames();
        VstNamesListed = true;
    }
    return VstNameCache;
}

int TEffectRack::ChosenProgram(int track, int slot) const {
    return ValidSlot(track, slot) ? Programs[track * kSlotsPerTrack + slot] : -1;
}

// --- windows ---

TPluginForm* TEffectRack::Window(int track, int slot) const {
    return ValidSlot(track, slot) ? Windows[track * kSlotsPerTrack + slot].data() : nullptr;
}

void TEffectRack::ToggleWindow(int track, int slot) {
    TDSPPlugin* p = Plugin(track, slot);
    if (!p) return;
    const int i = track * kSlotsPerTrack + slot;
    TPluginSlotData& data = Session.Song.EffectSlots[track][slot];
    // An existing window is only shown or hidden, and the song's EditorOpen flag follows it so
    // OpenSavedWindows can reopen it later.
    if (TPluginForm* w = Windows[i]) {
        w->setVisible(!w->isVisible());
        data.EditorOpen = w->isVisible();
        return;
    }
    if (p->Empty()) return;
    auto* w = new TPluginForm(*this, track, slot);
    // A window whose Build fails is discarded without touching the slot's state.
    if (!w->Build()) {
        delete w;
        return;
    }
    Windows[i] = w;
    // Records which plug-in instance the window belongs to, for SlotsChanged.
    WindowInstances[i] = Instance(track, slot);
    w->show();
    data.EditorOpen = true;
}

void TEffectRack::CloseWindow(int track, int slot) {
    // Expects a valid track and slot; its callers pass ones they have already checked.
    const int i = track * kSlotsPerTrack + slot;
    TPluginForm* w = Windows[i];
    if (!w) return;
    // Cleared first, so that the window's close report leaves the song's editor flag alone.
    Windows[i] = nullptr;
    WindowInstances[i] = nullptr;
    w->close();
    w->ReleasePlugin();
}

void TEffectRack::WindowClosed(int track, int slot) {
    if (!ValidSlot(track, slot)) return;
    const int i = track * kSlotsPerTrack + slot;
    // A window closed through CloseWindow has already been cleared, so its close report stops
    // here.
    if (!Windows[i]) return;
    // Called from the window's close event: it is freed once that has returned.
    Windows[i]->deleteLater();
    Windows[i] = nullptr;
    WindowInstances[i] = nullptr;
    // Only a window the user closes clears the song's EditorOpen flag.
    Session.Song.EffectSlots[track][slot].EditorOpen = false;
}

void TEffectRack::RefreshParam(TParamId id) {
    // Ids that are not plug-in parameters are ignored; a plug-in id gives the track, slot and
    // parameter index of the window to refresh.
    if (!IsPluginParam(id)) return;
    if (TPluginForm* w = Window(PluginTrack(id), PluginSlot(id))) w->RefreshParam(PluginIndex(id));
}

void TEffectRack::SlotsChanged() {
    for (int t = 0; t < kEffectTracks; ++t)
        for (int s = 0; s < kSlotsPerTrack; ++s) {
            const int i = t * kSlotsPerTrack + s;
            // A window whose recorded instance differs from the slot's current plug-in is closed.
            if (Windows[i] && WindowInstances[i] != Instance(t, s)) CloseWindow(t, s);
            Programs[i] = -1; // undo may have put back other values than the program's
            emit slotChanged(t, s);
        }
}

void TEffectRack::OpenSavedWindows() {
    for (int t = 0; t < kEffectTracks; ++t)
        for (int s = 0; s < kSlotsPerTrack; ++s) {
            const TDSPPlugin* p = Plugin(t, s);
            // Reopens the windows the song marks as open, skipping empty slots and windows already
            // shown.
            if (p && !p->Empty() && !Window(t, s) && Session.Song.EffectSlots[t][s].EditorOpen) ToggleWindow(t, s);
        }
}

// The build stops unless the effect track and slot counts give 36 slots in all.
static_assert(kSlots == 36);

} // namespace pulsaro
