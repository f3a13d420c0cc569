#include "editors/EffectRack.h"

#include <QMenu>

#include "editors/PluginForm.h"
#include "plugins/PluginHost.h"
#include "session/SongSession.h"

namespace pulsaro {

TEffectRack::TEffectRack(TSongSession& session, TRackHooks hooks, QWidget* mainWindow)
    : QObject(mainWindow), Session(session), HookSet(std::move(hooks)), Main(mainWindow) {}

TEffectRack::~TEffectRack() {
    for (auto& w : Windows) delete w;
}

void TEffectRack::ShowTrack(int track) {
    Track = track;
    emit trackShown(track);
}

QString TEffectRack::TrackName(int track) {
    return track == 0 ? QStringLiteral("Master") : QStringLiteral("FX %1").arg(track);
}

void TEffectRack::ChooseVst(int track, int slot, const std::string& name) {
    if (Session.Plugins) Session.Plugins->ChooseVst(track, slot, name);
}
void TEffectRack::ChooseLv2(int track, int slot, const std::string& uri) {
    if (Session.Plugins) Session.Plugins->ChooseLv2(track, slot, uri);
}
void TEffectRack::ChooseNone(int track, int slot) {
    if (Session.Plugins) Session.Plugins->EmptySlot(track, slot);
}
void TEffectRack::ToggleEnabled(int track, int slot) { (void)track, (void)slot; }
void TEffectRack::ToggleWindow(int track, int slot) { (void)track, (void)slot; }
void TEffectRack::SelectProgram(int track, int slot, int index) { (void)track, (void)slot, (void)index; }
void TEffectRack::MoveSlot(int track, int slot, int newSlot) { (void)track, (void)slot, (void)newSlot; }
void TEffectRack::LinkToMidi(int track, int slot) { (void)track, (void)slot; }
QString TEffectRack::Caption(int track, int slot) const {
    return Session.Plugins ? QString::fromStdString(Session.Plugins->Slot(track, slot).Name) : QString();
}
QMenu* TEffectRack::PluginMenu(int track, int slot, QWidget* parent) {
    (void)track, (void)slot;
    return new QMenu(parent);
}
void TEffectRack::ResetPluginMenus() {}
TPluginForm* TEffectRack::Window(int track, int slot) const { return Windows[track * 4 + slot]; }
void TEffectRack::RefreshParam(TParamId id) { (void)id; }
void TEffectRack::SlotsChanged() {}
void TEffectRack::OpenSavedWindows() {}
void TEffectRack::WindowClosed(int track, int slot) { (void)track, (void)slot; }

} // namespace pulsaro
