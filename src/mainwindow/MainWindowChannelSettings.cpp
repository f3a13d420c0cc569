// The main window's side of the channel settings window: the name buttons show and hide it, the
// window's changes refresh the rows, and loads, undo and automation refresh the window.
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollArea>

#include "app/Settings.h"
#include "editors/ChannelSamplePage.h"
#include "editors/EffectRack.h"
#include "editors/SettingsForm.h"
#include "editors/SongSettingsForm.h"
#include "mainwindow/ChannelRow.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/MainWindow.h"
#include "ui/ControlTags.h"
#include "ui/Wheel.h"

namespace pulsaro {

void TMainWindow::SetUpChannelSettings() {
    ChannelSettings = new TSettingsForm(Session, this);
    ChannelSettings->OpenOnMidi = Settings.Int("Settings sheet") == 0;
    if (Settings.Int("ChanSetX") >= 0 && Settings.Int("ChanSetY") >= 0)
        ChannelSettings->move(Settings.Int("ChanSetX"), Settings.Int("ChanSetY"));
    ToggleChannelSettings = [this](int channel) { ChannelSettings->ToggleChannel(channel); };
    ChannelSettings->PickChannel = [this](int channel) {
        Song.Select(channel);
        ChannelSettings->ShowChannel(channel);
        RefreshNow();
        if (TChannelRow* row = Rows->Row(channel)) RowScroll->ensureWidgetVisible(row, 0, 0);
    };
    // "Load sample..." puts its files into this channel and the following ones, as a drop does.
    ChannelSettings->SamplePage()->LoadFiles = [this](const std::vector<std::string>& files, int channel) {
        DropFiles(files, channel);
    };
    ChannelSettings->OpenTrackEffects = [this](int track) {
        if (Rack) Rack->ShowTrack(track);
        SongSettings->ShowPage(TSongSettingsForm::kEffectsPage);
    };
    ChannelSettings->ForwardKey = [this](QKeyEvent* event) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
        QCoreApplication::sendEvent(this, &copy);
    };
    ChannelSettings->AudioOutputOn = [this] { return Mixer.IsOpen(); };
    connect(ChannelSettings, &TSettingsForm::shownChannelChanged, this, [this](int channel) {
        Rows->SetHeldName(channel);
    });
    // Every control standing for a channel parameter gets the controls' menu ("&Edit events",
    // "&Link to MIDI controller...") for the channel the window shows.
    for (QWidget* control : ChannelSettings->findChildren<QWidget*>()) {
        const QVariant sub = control->property(ui::kParamSubProperty);
        if (!sub.isValid()) continue;
        std::function<void()> reset;
        if (auto* wheel = dynamic_cast<ui::TWheel*>(control)) {
            reset = [wheel] { wheel->ResetToDefault(); };
        } else if (auto* box = qobject_cast<QComboBox*>(control); box && control->property(ui::kParamDefaultProperty).isValid()) {
            const int value = control->property(ui::kParamDefaultProperty).toInt();
            reset = [box, value] {
                box->setCurrentIndex(value);
                emit box->activated(value);
            };
        }
        const TParamId tag = sub.toInt();
        AttachControlMenu(control, TControlKind::ChannelSettings, [tag] { return tag; }, reset);
    }
    // The window closes its own undo steps when a gesture ends (typing a name is one step).
    connect(ChannelSettings, &TSettingsForm::edited, this, &TMainWindow::RefreshNow);
}

void TMainWindow::RefreshChannelSettings(int channel) {
    if (ChannelSettings && ChannelSettings->isVisible() && ChannelSettings->ShownChannel() == channel)
        ChannelSettings->Refresh();
}

} // namespace pulsaro
