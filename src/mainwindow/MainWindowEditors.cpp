// The main window's side of the event editors and of the step piano roll: the controls' "Edit
// events" items, "&Piano roll", the time selection and the play position flowing into the
// editors, the keyboard and graph buttons with their held keys.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <map>

#include "app/Settings.h"
#include "editors/EventEditForm.h"
#include "editors/EventEditView.h"
#include "editors/EventEditors.h"
#include "editors/LFOForm.h"
#include "editors/PianoForm.h"
#include "mainwindow/ChannelRow.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/StepCells.h"
#include "mainwindow/TopPanel.h"
#include "song/EditCommand.h"
#include "song/MixerLock.h"
#include "song/PlaylistEdit.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Windows colour values are 0x00BBGGRR.
QColor FromColorRef(int value) {
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}
int ToColorRef(const QColor& color) {
    // This is the inverse of FromColorRef. Each QColor component is 0 to 255, so the three shifted
    // fields never overlap.
    return color.red() | color.green() << 8 | color.blue() << 16;
}

} // namespace

// Keys pressed in the editors and the piano form reach the main window's own key handling this
// way. sendEvent delivers synchronously, so a copy on the stack lives long enough.
void TMainWindow::ForwardKeyToMainWindow(QKeyEvent* event) {
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
    QCoreApplication::sendEvent(this, &copy);
}

// The grid colour and raster live in one shared object that every editor reads. It must exist
// before TEventEditors takes a reference to it.
void TMainWindow::SetUpEventEditors() {
    EventShared = std::make_unique<TEventEditShared>();
    EventShared->GridColor = FromColorRef(Settings.Int("EE grid color"));
    EventShared->Raster = Settings.Bool("EE raster");
    EventEditors = new TEventEditors(Session, *EventShared, this);
    EventEditors->LoadBounds = [this] {
        const TWindowPlace& place = Settings.EventEditor;
        // A null QRect means no bounds were ever stored.
        return place.Stored ? QRect(place.Left, place.Top, place.Width, place.Height) : QRect();
    };
    EventEditors->SaveBounds = [this](const QRect& r) { Settings.EventEditor = {true, r.x(), r.y(), r.width(), r.height(), 0}; };
    EventEditors->ForwardKey = [this](QKeyEvent* event) { ForwardKeyToMainWindow(event); };
    EventEditors->PlaylistMode = [this] { return Song.PlaylistMode; };
    // The tick is split into pattern and step. With TicksPerPattern 384 and TicksPerStep 24, tick
    // 1000 gives pattern 2, remainder 232, step 9. Negative ticks and songs without a pattern
    // length are ignored.
    EventEditors->PositionRequested = [this](int32_t tick) {
        const int perBar = Song.TicksPerPattern();
        if (perBar <= 0 || tick < 0) return;
        Engine.SetSongPosition(tick / perBar, tick % perBar / Song.TicksPerStep());
        ShowPlayPosition();
    };
    EventEditors->LfoRequested = [this](TEventEditForm& form) {
        // Both refreshes happen only when RunLfoTool reports true.
        if (RunLfoTool(form.View(), &form)) {
            form.RefreshAll();
            RefreshNow();
        }
    };
    // This keeps the "&Piano roll" check mark in step with whether any piano roll editor is open,
    // however it was opened or closed.
    connect(EventEditors, &TEventEditors::openChanged, this, [this] {
        PianoRollAction->setChecked(EventEditors->AnyOfKind(TEventEditView::PianoRoll));
    });

    // "&Piano roll" in the Channels menu and the line menu; the editors' options in Options.
    PianoRollAction = new QAction(QT_TRANSLATE_NOOP("Pulsaro", "&Piano roll"), this);
    PianoRollAction->setCheckable(true);
    // Triggering flips the check state before the command runs. Afterwards it is set again from
    // what is actually open, for example when there is no sample channel to show.
    connect(PianoRollAction, &QAction::triggered, this, [this] {
        PianoRollCommand();
        PianoRollAction->setChecked(EventEditors->AnyOfKind(TEventEditView::PianoRoll));
    });
    // The Channels menu entry is optional. The line menu and the Options menu must already exist
    // when this runs.
    if (ChannelsMenuWidget) {
        ChannelsMenuWidget->addSeparator();
        ChannelsMenuWidget->addAction(PianoRollAction);
    }
    LineMenuWidget->addSeparator();
    LineMenuWidget->addAction(PianoRollAction);
    EventEditors->FillOptionsMenu(OptionsMenuWidget->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "Event editor options")));
}

void TMainWindow::SaveEventEditorSettings() {
    if (!EventEditors) return;
    EventEditors->CloseAll();  // the first editor's bounds go to the settings as it closes
    Settings.SetInt("EE grid color", ToColorRef(EventShared->GridColor));
    Settings.SetInt("EE raster", EventShared->Raster);
}

TEventEditForm* TMainWindow::OpenEventEditor(TParamId target, int kind, const QString& name, bool newWindow) {
    return EventEditors->Open(target, kind, name, newWindow);
}

void TMainWindow::PianoRollCommand() {
    // A song with no channels has nothing to show in the piano roll.
    if (Song.ChannelCount() == 0) return;
    // The selected channel, else the first sample channel: a Kestrel channel has no note events.
    int channel = FirstTargetChannel(Song);
    if (Song.Channel(channel).IsKestrel()) {
        channel = -1;
        for (int i = 0; i < Song.ChannelCount() && channel < 0; ++i)
            if (!Song.Channel(i).IsKestrel()) channel = i;
        if (channel < 0) return;
    }
    // The note events of the chosen sample channel are opened as a piano roll, titled with the
    // channel's name.
    OpenEventEditor(TEventEditView::NoteTarget(channel), TEventEditView::PianoRoll, QString::fromStdString(Song.Channel(channel).Name), false);
}

void TMainWindow::RefreshEventEditors() {
    if (EventEditors) EventEditors->RefreshAll();
}

// Each open editor's target is run through visit on a throwaway event that carries only that
// target. A changed target is recorded as old to new.
void TMainWindow::RetargetEventEditors(const std::function<void(TRecEvent&)>& visit) {
    // Loading runs the renumbering off the GUI thread; a load closes every editor anyway.
    if (!EventEditors || QThread::currentThread() != thread()) return;
    std::map<int32_t, int32_t> renames;
    for (TEventEditForm* form : EventEditors->Forms()) {
        TRecEvent stand{-2147483647, form->Target(), 0};
        visit(stand);
        if (stand.Target != form->Target()) renames[form->Target()] = stand.Target;
    }
    if (renames.empty()) return;
    // Called with MixerLock held (channels renumbered): the windows change afterwards.
    QTimer::singleShot(0, EventEditors, [this, renames] {
        EventEditors->Retarget([&renames](int32_t target) {
            auto it = renames.find(target);
            return it == renames.end() ? target : it->second;
        });
    });
}

void TMainWindow::SongEndChanged(int lastUsedBar) {
    (void)lastUsedBar;
    if (EventEditors) EventEditors->RefreshEnd();
}

void TMainWindow::SyncEventTimeSelection() {
    if (!EventEditors) return;
    // {-1, -1} tells the editors there is no time selection.
    std::array<int32_t, 2> selection{-1, -1};
    if (HasTimeSelection(Song)) {
        const int perBar = Song.TicksPerPattern();
        // The end bar is inclusive, so +1 turns it into an exclusive tick. Bars 2 to 4 at 384
        // ticks a bar give ticks 768 to 1920.
        selection = {Song.PlaylistSelection[0] * perBar, (Song.PlaylistSelection[2] + 1) * perBar};
    }
    // The editors follow the playlist's selection when it changes, until their own ruler does.
    if (selection == ShownTimeSelection) return;
    ShownTimeSelection = selection;
    EventEditors->SetTimeSelection(selection[0], selection[1]);
}

// --- the step piano roll ---

void TMainWindow::SetUpPianoForm() {
    TPianoHooks hooks;
    // The rect is in global coordinates. It is empty when the channel's row is missing or hidden.
    hooks.RowRect = [this](int channel) -> QRect {
        TChannelRow* row = Rows->Row(channel);
        if (!row || !row->isVisible()) return {};
        TStepCells* cells = row->Cells();
        return QRect(cells->mapToGlobal(QPoint(0, 0)), cells->size());
    };
    // Without a visible step scroll bar, the first step is 0.
    hooks.FirstVisibleStep = [this] { return StepScroll->isVisible() ? StepScroll->value() : 0; };
    hooks.SetButtons = [this](bool keyboard, bool graph) {
        Top->PianoFaceButton(0)->setChecked(keyboard);
        Top->PianoFaceButton(1)->setChecked(graph);
    };
    hooks.ForwardKey = [this](QKeyEvent* event) { ForwardKeyToMainWindow(event); };
    hooks.StepsChanged = [this](int) { RefreshMainWindow(); };
    hooks.Playing = [this] { return IsPlaying(); };
    Piano = new TPianoForm(Session, hooks, this);
}

// The first selected channel wins. Otherwise the first channel that is not zipped, otherwise
// channel 0, and -1 only for a song with no channels.
int TMainWindow::PianoChannel() const {
    for (int i = 0; i < Song.ChannelCount(); ++i)
        if (Song.Channel(i).Selected) return i;
    for (int i = 0; i < Song.ChannelCount(); ++i)
        if (!Song.Channel(i).Zipped) return i;
    return Song.ChannelCount() > 0 ? 0 : -1;
}

// Face 0 hides the piano form, 1 shows the keyboard and 2 the graph. Without a channel it is
// hidden whatever face is asked for.
void TMainWindow::SetPianoFace(int face) {
    if (!Piano) return;
    const int channel = PianoChannel();
    if (face == 0 || channel < 0) {
        Piano->HideFace();
        return;
    }
    Piano->SetFace(face == 2);
    Piano->ShowForChannel(channel);
}

// An already visible form follows selection changes: it hides when no channel is left, moves to a
// new channel, or else just refreshes.
void TMainWindow::FollowPianoChannel() {
    if (!Piano || !Piano->isVisible()) return;
    const int channel = PianoChannel();
    if (channel < 0)
        Piano->HideFace();
    else if (channel != Piano->Channel())
        Piano->ShowForChannel(channel);
    else
        Piano->Refresh();
}

bool TMainWindow::PianoKey(QKeyEvent* event, bool press) {
    const int key = event->key();
    // F without Ctrl or Alt is always consumed, but it moves to the next graph row only on a press
    // while the form is visible.
    if (key == Qt::Key_F && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (press && Piano && Piano->isVisible()) Piano->NextGraphRow();
        return true;
    }
    if (key != Qt::Key_G && key != Qt::Key_K) return false;
    // Auto-repeat is swallowed so that a held G or K does not overwrite FaceBeforeKey with the
    // face the key itself opened.
    if (event->isAutoRepeat()) return true;
    // Held: the face shows while the key is down, and the window goes back to how it was.
    if (press) {
        // The face before the key is recorded as 0 hidden, 2 graph or 1 keyboard. The release then
        // restores exactly that state.
        FaceBeforeKey = !Piano->isVisible() ? 0 : Piano->GraphFace() ? 2 : 1;
        SetPianoFace(key == Qt::Key_G ? 2 : 1);
    } else {
        SetPianoFace(FaceBeforeKey);
    }
    return true;
}

} // namespace pulsaro
