// The main window's side of the effect rack: the hooks the rack and the plug-in windows use, the
// parameter notices of the core, and the song changes that the rack follows.
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

#include "editors/EffectRack.h"
#include "editors/SongEffectsPage.h"
#include "editors/SongSettingsForm.h"
#include "mainwindow/MainWindow.h"
#include "ui/HintBar.h"
#include "ui/Wheel.h"

namespace pulsaro {

void TMainWindow::SetUpEffectRack() {
    TRackHooks hooks;
    hooks.ForwardKey = [this](QKeyEvent* event) { ForwardKeyToMainWindow(event); };
    hooks.AttachParamMenu = [this](QWidget* control, TParamId id) {
        auto* wheel = qobject_cast<ui::TWheel*>(control);
        std::function<void()> reset;
        if (wheel) reset = [wheel] { wheel->ResetToDefault(); };
        AttachControlMenu(control, TControlKind::PluginParam, [id] { return id; }, reset);
    };
    hooks.LinkToMidi = [this](TParamId base, const QString& name) { OpenRemoteLink(base, name, 127); };
    hooks.ShowHint = [this](const QString& hint) { SetProgramHint(hint); };
    hooks.Error = [this](const QString& caption, const QString& text) {
        Message((caption + "|" + text).toStdString(), Ok);
    };
    hooks.Warning = hooks.Error;
    hooks.OpenDocument = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    Rack = new TEffectRack(Session, std::move(hooks), this);
    SongSettings->Effects()->SetRack(Rack);
}

void TMainWindow::RefreshPluginPanel(TParamId id) {
    if (Rack) Rack->RefreshParam(id);
}

void TMainWindow::PluginSlotsChanged() {
    if (Rack) Rack->SlotsChanged();
}

} // namespace pulsaro
