// The controls' shared context menu: "&Reset", the event editor items, "&Init events with this
// position" and the MIDI controller link, for the main window's wheels and sliders and the
// channel settings window's controls.
#include <QAction>
#include <QMenu>

#include "editors/EventEditView.h"
#include "editors/EventEditors.h"
#include "editors/SettingsForm.h"
#include "mainwindow/ControlMenu.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/RemoteLinkDialog.h"
#include "midi/Midi.h"
#include "ui/ControlTags.h"
#include "ui/Language.h"

namespace pulsaro {

// The tag function runs again at every right-click, not once when the menu is attached. Each
// request builds a new menu that deletes itself when closed, so enabled and checked states reflect
// the song, editors and MIDI links at that moment.
void TMainWindow::AttachControlMenu(QWidget* control, TControlKind kind, std::function<TParamId()> tag,
                                    std::function<void()> reset) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        QMenu* menu = ControlMenu(control, kind, tag(), reset);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(control->mapToGlobal(at));
    });
}

QMenu* TMainWindow::ControlMenu(QWidget* control, TControlKind kind, TParamId tag, const std::function<void()>& reset) {
    // The channel the settings window shows counts only for its own controls; every other kind
    // passes channel 0 to ControlTargets.
    const int shown = kind == TControlKind::ChannelSettings && ChannelSettings ? ChannelSettings->ShownChannel() : 0;
    std::string pluginName;
    // A plugin's name is looked up only for a plugin parameter tag. Its track and slot are both
    // unpacked from the tag.
    if (kind == TControlKind::PluginParam && Plugins && IsPluginParam(tag))
        pluginName = Plugins->Slot(PluginTrack(tag), PluginSlot(tag)).Name;
    // Controls of windows that show their hints themselves keep them in a "hint" property.
    const QString hint = control->toolTip().isEmpty() ? control->property("hint").toString() : control->toolTip();
    // The event editor target and the MIDI link target come back separately and can differ. Name
    // is the title shared by the editor items and the link dialog.
    const TControlTargets targets = ControlTargets(Song, kind, tag, hint.toStdString(), shown, pluginName);
    auto* menu = new QMenu(this);
    QList<QAction*> before, after;
    // The control's own actions are split around "&Reset": those with kAfterResetProperty set
    // follow it, and the rest go above it behind a separator.
    for (QAction* action : control->actions())
        (action->property(ui::kAfterResetProperty).toBool() ? after : before).push_back(action);
    if (!before.isEmpty()) {
        menu->addActions(before);
        menu->addSeparator();
    }
    QAction* resetItem = menu->addAction(ui::Lang::tr("&Reset"), this, [reset] { reset(); });
    // An empty reset function leaves the item disabled. The lambda holds its own copy of reset, so
    // the menu does not depend on the caller's copy.
    resetItem->setEnabled(bool(reset));
    menu->addActions(after);
    menu->addSeparator();
    const TParamId events = targets.Events, linkTarget = targets.Link;
    const QString name = QString::fromStdString(targets.Name);
    QAction* edit = menu->addAction(ui::Lang::tr("&Edit events"), this, [this, events, name] {
        OpenEventEditor(events, TEventEditView::Events, name, false);
    });
    edit->setCheckable(true);
    // The check mark shows whether an editor for this events target is open now.
    edit->setChecked(EventEditors->IsOpen(events));
    QAction* editNew = menu->addAction(ui::Lang::tr("Edit events in &new window"), this, [this, events, name] {
        OpenEventEditor(events, TEventEditView::Events, name, true);
    });
    // Enabled only while some editor is open and none of them shows this target.
    editNew->setEnabled(EventEditors->AnyOpen() && !EventEditors->IsOpen(events));
    menu->addAction(ui::Lang::tr("&Init events with this position"), this, [this, events] { Automation.AddInitialEvent(events); });
    menu->addSeparator();
    QAction* link = menu->addAction(ui::Lang::tr("&Link to MIDI controller..."));
    link->setCheckable(true);
    link->setEnabled(Midi != nullptr);
    // Find returns a negative index when no controller is linked to the target, which leaves the
    // item unchecked.
    if (Midi) link->setChecked(Midi->RemoteMap.Find(linkTarget) >= 0);
    // The item is checkable, but triggering it always opens the link dialog, whether or not a link
    // already exists.
    connect(link, &QAction::triggered, this, [this, linkTarget, name] { OpenRemoteLink(linkTarget, name); });
    return menu;
}

TRemoteLinkDialog* TMainWindow::OpenRemoteLink(TParamId link, const QString& name, int32_t range) {
    if (!Midi) return nullptr;
    // Any earlier link dialog is deleted before Midi->EditRemoteLink starts editing the new
    // target.
    delete RemoteDialog;  // one link is edited at a time
    Midi->EditRemoteLink(link, range);
    RemoteDialog = new TRemoteLinkDialog(*Midi, name, this);
    RemoteDialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modally and returns at once. The caller gets the pointer back
    // to use while the dialog is still up.
    RemoteDialog->open();
    return RemoteDialog;
}

} // namespace pulsaro
