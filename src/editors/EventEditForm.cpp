/*
 * A frameless tool window that edits one target either as an event curve or as a piano roll, with
 * a caption bar, a tool strip, a zoom wheel, a ruler and scroll bars. It owns the TEventEditView
 * that the ruler and panels share; they read the axis, target and value range from it and report
 * back through its Hint and Changed hooks. SetTarget chooses the panel kind, rebuilding the panels
 * when the kind changes, sets the value range and colours, and then RefreshAll brings the axis,
 * the song end and the scroll bars up to date. Scrolling always goes through SetScroll and
 * SyncScroller, and the Syncing flag keeps the scroll bars' own valueChanged from feeding back
 * while they are being set. Keys the form does not use go on through ForwardKey.
 */
#include "editors/EventEditForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "automation/EventEditScope.h"
#include "editors/EventCurvePanel.h"
#include "editors/EventRuler.h"
#include "editors/NoteRollPanel.h"
#include "editors/PlaylistPaint.h"
#include "session/SongSession.h"
#include "song/ParamAccess.h"
#include "song/Playlist.h"
#include "ui/CaptionBar.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Zoom is 17 minus the wheel position, so the wheel's range 1..16 gives zoom 16..1.
constexpr int kStartWheel = 15;  // 2 ticks per pixel

bool IsFloatTarget(int32_t target) {
    // Targets in this range get a fixed 0..1048576 value range in SetTarget instead of one read
    // through ParamAccess.
    return target >= 0x20000000 && target <= 0x2FFFFFFF;
}

} // namespace

TEventEditForm::TEventEditForm(TSongSession& session, TEventEditShared& shared, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), Session(session), ViewState(session, shared) {
    // Closing only hides the window. The form survives, can be shown again, and reports the close
    // through the closed signal.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(720, 320);
    ViewState.Axis.Zoom = 17 - kStartWheel;
    // The panels report pointer hints and finished changes through these hooks instead of calling
    // the form directly.
    ViewState.Hint = [this](const QString& text) { Hint->setText(text); };
    ViewState.Changed = [this] { Repaint(); };

    CaptionBar = new ui::TCaptionBar(this);

    // The tool strip.
    Tools = new QButtonGroup(this);
    Tools->setExclusive(true);
    const char* const tips[3] = {QT_TRANSLATE_NOOP("Pulsaro", "Draw events"), QT_TRANSLATE_NOOP("Pulsaro", "Delete events"),
                                 QT_TRANSLATE_NOOP("Pulsaro", "Interpolate between events")};
    const char* const faces[3] = {QT_TRANSLATE_NOOP("Pulsaro", "Draw"), QT_TRANSLATE_NOOP("Pulsaro", "Delete"), QT_TRANSLATE_NOOP("Pulsaro", "Interpolate")};
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(4, 2, 4, 2);
    strip->setSpacing(3);
    for (int tool = 0; tool < 3; ++tool) {
        auto* button = new QToolButton(this);
        button->setText(faces[tool]);
        button->setToolTip(tips[tool]);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Each button's id is the tool number that SetTool stores in ViewState.Tool, so
        // ToolButtons[Tool] is the current tool's button.
        Tools->addButton(button, tool);
        ToolButtons[tool] = button;
        strip->addWidget(button);
    }
    ToolButtons[0]->setChecked(true);
    connect(Tools, &QButtonGroup::idClicked, this, &TEventEditForm::SetTool);
    strip->addSpacing(8);
    auto* zoomLabel = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Zoom"), this);
    strip->addWidget(zoomLabel);
    ZoomWheelControl = new ui::TWheel(1, 16, kStartWheel, this);
    ZoomWheelControl->SetValue(kStartWheel);
    ZoomWheelControl->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Zoom"));
    ZoomWheelControl->setFocusPolicy(Qt::NoFocus);
    connect(ZoomWheelControl, &ui::TWheel::valueChanged, this, &TEventEditForm::SetZoomWheel);
    strip->addWidget(ZoomWheelControl);
    strip->addSpacing(8);
    Hint = new QLabel(this);
    Hint->setMinimumWidth(120);
    strip->addWidget(Hint, 1);

    RulerView = new TEventRuler(ViewState, this);
    RulerView->PositionRequested = [this](int32_t tick) {
        if (PositionRequested) PositionRequested(tick);
    };
    // Without a hook set, the ruler is told it is not in playlist mode.
    RulerView->PlaylistMode = [this] { return PlaylistMode && PlaylistMode(); };
    connect(RulerView, &TEventRuler::selectionChanged, this, &TEventEditForm::Repaint);
    connect(RulerView, &TEventRuler::hovered, this, [this](int32_t tick) {
        Hint->setText(QString::fromStdString(
            EventPositionText(tick, ViewState.Axis.TicksPerStep, ViewState.Axis.NotesPerPattern)));
    });
    KeysSpacer = new QWidget(this);
    // The spacer takes the keys' width in column 0 so that the ruler lines up with the note area;
    // it is hidden in events mode.
    KeysSpacer->setFixedWidth(TNoteKeys::kWidth);

    PanelGrid = new QGridLayout;
    PanelGrid->setSpacing(0);
    PanelGrid->setContentsMargins(0, 0, 0, 0);
    PanelGrid->addWidget(KeysSpacer, 0, 0);
    PanelGrid->addWidget(RulerView, 0, 1);
    PanelGrid->setColumnStretch(1, 1);
    PanelGrid->setRowStretch(1, 1);

    Scroller = new QScrollBar(Qt::Horizontal, this);
    Scroller->setFocusPolicy(Qt::NoFocus);
    connect(Scroller, &QScrollBar::valueChanged, this, [this](int value) {
        // SyncScroller sets the bar's range and value itself, so this guard keeps those calls from
        // reaching SetScroll again.
        if (!Syncing) SetScroll(value);
    });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(Scroller, 1);
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(CaptionBar);
    layout->addLayout(strip);
    layout->addLayout(PanelGrid, 1);
    layout->addLayout(bottom);

    connect(CaptionBar, &ui::TCaptionBar::closeClicked, this, &QWidget::close);
    connect(CaptionBar, &ui::TCaptionBar::minimizeClicked, this, &QWidget::showMinimized);
    // Moves are relative to the window position at drag start, and only the left button moves the
    // window.
    connect(CaptionBar, &ui::TCaptionBar::dragStarted, this, [this](Qt::MouseButton) { DragWindowFrom = pos(); });
    connect(CaptionBar, &ui::TCaptionBar::dragged, this, [this](Qt::MouseButton button, QPoint offset) {
        if (button == Qt::LeftButton) move(DragWindowFrom + offset);
    });

    // SetTarget rebuilds the panels only when the kind differs from ViewState.Kind, so the first
    // panel is built here explicitly.
    BuildPanels(TEventEditView::Events);
    SetTarget(0, TEventEditView::Events, {});
}

void TEventEditForm::BuildPanels(int kind) {
    // Old panels are taken out of the grid before they are deleted. Their pointers are nulled so
    // that Repaint, SyncScroller, OwnKey and the key handlers can tell which panels exist.
    for (QWidget* old : std::initializer_list<QWidget*>{CurveView, KeysView, NotesView, NoteScroller})
        if (old) {
            PanelGrid->removeWidget(old);
            delete old;
        }
    CurveView = nullptr;
    KeysView = nullptr;
    NotesView = nullptr;
    NoteScroller = nullptr;
    ViewState.Kind = kind;
    if (kind == TEventEditView::PianoRoll) {
        KeysView = new TNoteKeys(ViewState, this);
        NotesView = new TNoteRollPanel(ViewState, this);
        NoteScroller = new QScrollBar(Qt::Vertical, this);
        NoteScroller->setFocusPolicy(Qt::NoFocus);
        NoteScroller->setSingleStep(TNoteRows::kRowHeight);
        // The filter catches the roll's resizes, so SyncScroller can recompute the vertical range
        // when the visible height changes.
        NotesView->installEventFilter(this);
        PanelGrid->addWidget(KeysView, 1, 0);
        PanelGrid->addWidget(NotesView, 1, 1);
        PanelGrid->addWidget(NoteScroller, 1, 2);
        connect(NoteScroller, &QScrollBar::valueChanged, this, [this](int value) {
            if (Syncing) return;
            ViewState.PianoScroll = value;
            NotesView->update();
            KeysView->update();
        });
        connect(NotesView, &TNoteRollPanel::scrolled, this, [this] {
            // The roll has already changed PianoScroll itself, so the bar is only set under
            // Syncing to keep it from writing the value back.
            Syncing = true;
            NoteScroller->setValue(ViewState.PianoScroll);
            Syncing = false;
            KeysView->update();
        });
        connect(NotesView, &TNoteRollPanel::edited, this, &TEventEditForm::edited);
        KeysSpacer->show();
    } else {
        // The curve panel gets the ruler so that Ctrl clicks on the curve can be handed to it.
        CurveView = new TEventCurvePanel(ViewState, *RulerView, this);
        PanelGrid->addWidget(CurveView, 1, 1);
        connect(CurveView, &TEventCurvePanel::edited, this, &TEventEditForm::edited);
        connect(CurveView, &TEventCurvePanel::scrolled, this, [this] {
            SyncScroller();
            RulerView->update();
        });
        KeysSpacer->hide();
    }
}

void TEventEditForm::SetTarget(int32_t target, int kind, const QString& name) {
    if (kind != ViewState.Kind) BuildPanels(kind);
    TEventEditView& v = ViewState;
    v.Target = target;
    // Negative targets are kept on channel 0. For example, target 0x30005 gives 196613 / 65536 =
    // 3.
    v.Channel = std::max(0, target / 65536);
    v.IsFloat = kind == TEventEditView::Events && IsFloatTarget(target);
    if (kind == TEventEditView::PianoRoll) {
        v.Minimum = 0, v.Maximum = 128;
    } else if (v.IsFloat) {
        v.Minimum = 0, v.Maximum = 1048576;
    } else {
        // The range is read through ParamAccess with PaFraction at 0 and 65536. An empty or
        // reversed result falls back to 0..128.
        v.Minimum = ParamAccess(Session.Song, target, 0, PaFraction);
        v.Maximum = ParamAccess(Session.Song, target, 65536, PaFraction);
        if (v.Maximum <= v.Minimum) v.Minimum = 0, v.Maximum = 128;  // a target without a range
    }
    // The hue comes from the channel, for example channel 2 gives 154 / 360. Going through rgb()
    // keeps only the RGB value of the colour.
    v.Base = QColor(QColor::fromHslF(static_cast<float>(v.Channel * 77 % 360) / 360.0f, 0.4f, 0.75f).rgb());
    v.Dark = Lighter(v.Base, -48);
    v.Slight = Lighter(v.Base, -8);
    TargetName = name;
    UpdateCaption();
    RefreshAll();
}

void TEventEditForm::UpdateCaption() {
    // It is also called on LanguageChange, because both captions are translated.
    QString caption = ViewState.Kind == TEventEditView::PianoRoll ? ui::Lang::tr("Piano roll") : ui::Lang::tr("Events");
    if (!TargetName.isEmpty()) caption += " - " + TargetName;
    CaptionBar->SetCaption(caption);
    setWindowTitle(caption);
}

QString TEventEditForm::Caption() const {
    return CaptionBar->Caption();
}

void TEventEditForm::SyncAxis() {
    // Both values are kept at least 1 for the axis arithmetic.
    ViewState.Axis.TicksPerStep = std::max(1, Session.Song.TicksPerStep());
    ViewState.Axis.NotesPerPattern = std::max(1, Session.Song.NotesPerPattern);
}

void TEventEditForm::SyncScroller() {
    const TEventTimeAxis& axis = ViewState.Axis;
    Syncing = true;
    // The upper bound is at least the current scroll, so setValue is never clamped and never moves
    // the view on its own.
    Scroller->setRange(0, std::max(axis.ScrollReach(LastUsedBar), axis.Scroll));
    // A single step moves by 4 * TicksPerStep pixels' worth of ticks and a page by 16. For
    // example, zoom 2 and TicksPerStep 6 give steps of 48 ticks and pages of 192.
    Scroller->setSingleStep(axis.Zoom * 4 * axis.TicksPerStep);
    Scroller->setPageStep(axis.Zoom * 16 * axis.TicksPerStep);
    Scroller->setValue(axis.Scroll);
    if (NoteScroller) {
        NoteScroller->setRange(0, std::max(0, TNoteRows::kHeight - NotesView->height()));
        NoteScroller->setPageStep(std::max(TNoteRows::kRowHeight, NotesView->height()));
        // A taller roll leaves a smaller maximum, so the stored scroll is clamped before it is
        // shown.
        ViewState.PianoScroll = std::clamp(ViewState.PianoScroll, 0, NoteScroller->maximum());
        NoteScroller->setValue(ViewState.PianoScroll);
    }
    Syncing = false;
}

void TEventEditForm::SetScroll(int64_t tick) {
    ViewState.Axis.Scroll = static_cast<int32_t>(std::clamp<int64_t>(tick, 0, ViewState.Axis.ScrollMax()));
    SyncScroller();
    Repaint();
}

void TEventEditForm::Repaint() {
    RulerView->update();
    for (QWidget* w : std::initializer_list<QWidget*>{CurveView, KeysView, NotesView})
        if (w) w->update();
}

void TEventEditForm::RefreshAll() {
    // Unlike RefreshEnd, this also refreshes the roll and the axis and repaints.
    if (NotesView) NotesView->Refresh();  // notes may have changed length elsewhere
    SyncAxis();
    LastUsedBar = UpdateSongEnd(Session.Song).LastUsedBar;
    SyncScroller();
    Repaint();
}

void TEventEditForm::RefreshEnd() {
    LastUsedBar = UpdateSongEnd(Session.Song).LastUsedBar;
    SyncScroller();
}

void TEventEditForm::SetTimeSelection(int32_t first, int32_t last) {
    // A negative first or last clears the selection, and both fields then become -1.
    ViewState.SelectionFirst = first < 0 || last < 0 ? -1 : first;
    ViewState.SelectionLast = first < 0 || last < 0 ? -1 : last;
    Repaint();
}

void TEventEditForm::ShowPosition(int64_t tick) {
    const int64_t before = RulerView->Position();
    RulerView->ShowPosition(tick);
    const TEventTimeAxis& axis = ViewState.Axis;
    const int64_t right = axis.XToTick(RulerView->width());
    // Playback running past the right edge turns the page to the position's bar.
    if (tick >= 0 && before >= axis.Scroll && before < right && tick >= right) {
        const int64_t perBar = std::max(1, axis.TicksPerPattern());
        SetScroll(tick / perBar * perBar);
    }
}

void TEventEditForm::DeleteAll() {
    if (ViewState.Kind != TEventEditView::Events) return;
    // DeleteEventsInRange takes AutomationLock itself: the scope records the undo step and lets
    // go of the lock before it.
    { TEventEditScope scope(Session.Song, Session.Automation, "Delete all events"); }
    // The range 0..2147483647 covers every tick of the target. History.Close below makes the
    // deletion a single undo step.
    Session.Automation.DeleteEventsInRange(ViewState.Target, ViewState.Target, 0, 2147483647);
    Session.Song.History.Close();
    Repaint();
    emit edited();
}

void TEventEditForm::ZoomOnSelection() {
    const TEventEditView& v = ViewState;
    if (!v.HasSelection() || v.SelectionLast - v.SelectionFirst < 1) return;
    const int64_t length = static_cast<int64_t>(v.SelectionLast) - v.SelectionFirst;
    const int64_t width = std::max(1, RulerView->width());
    const int64_t centre = v.SelectionFirst + length / 2;
    const auto scrollFor = [&](int64_t zoom) {
        return std::clamp<int64_t>(centre - width * zoom / 2, 0, v.Axis.ScrollMax());
    };
    // This is the smallest zoom at which the selection fits the width, rounded up. For example,
    // length 1000 and width 400 give 999 / 400 + 1 = 3.
    int64_t zoom = std::clamp<int64_t>((length - 1) / width + 1, 1, 16);
    // When the view already shows the selection this way, the zoom goes to 16, so a second call
    // zooms all the way out.
    if (zoom == v.Axis.Zoom && scrollFor(zoom) == v.Axis.Scroll) zoom = 16;
    SetZoomWheel(static_cast<int>(17 - zoom));
    // scrollFor is evaluated here after SetZoomWheel has set the new zoom, and the scroll centres
    // the selection.
    SetScroll(scrollFor(zoom));
}

void TEventEditForm::SetTool(int tool) {
    ViewState.Tool = std::clamp(tool, 0, 2);
    // The button is set here too, because a keyboard choice does not pass through the button
    // group.
    ToolButtons[ViewState.Tool]->setChecked(true);
}

void TEventEditForm::SetZoomWheel(int value) {
    value = std::clamp(value, 1, 16);
    ZoomWheelControl->SetValue(value);
    // For example, wheel 15 gives zoom 2 and wheel 1 gives zoom 16.
    ViewState.Axis.Zoom = 17 - value;
    SyncScroller();
    Repaint();
}

int TEventEditForm::ZoomWheel() const {
    return ZoomWheelControl->Value();
}

// This must match the keys keyPressEvent uses, so that exactly those releases stay in the form.
// Plus and Minus count only from the keypad, and Up and Down only while the piano roll exists.
bool TEventEditForm::OwnKey(const QKeyEvent* event) const {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_P:
    case Qt::Key_D:
    case Qt::Key_I:
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3: return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus: return keypad;
    case Qt::Key_Up:
    case Qt::Key_Down: return NotesView != nullptr;
    default: return false;
    }
}

void TEventEditForm::keyReleaseEvent(QKeyEvent* event) {
    // The main window's held keys (G, K, V, P...) need their release too.
    if (!OwnKey(event) && ForwardKey) ForwardKey(event);
}

void TEventEditForm::keyPressEvent(QKeyEvent* event) {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_P: SetTool(TEventEditView::Draw); return;
    case Qt::Key_D: SetTool(TEventEditView::Delete); return;
    case Qt::Key_I: SetTool(TEventEditView::Interpolate); return;
    case Qt::Key_1: SetZoomWheel(1); return;
    // Keys 1, 2 and 3 set wheel 1, 9 and 15, which are zoom 16, 8 and 2.
    case Qt::Key_2: SetZoomWheel(9); return;
    case Qt::Key_3: SetZoomWheel(15); return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (keypad) {
            SetZoomWheel(ZoomWheel() + (event->key() == Qt::Key_Plus ? 1 : -1));
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (NotesView) {
            NotesView->ScrollNotes(event->key() == Qt::Key_Up ? 1 : -1);
            return;
        }
        break;
    default: break;
    }
    // Keys the form does not use, including a non-keypad plus or minus, go on to the main window.
    if (ForwardKey) ForwardKey(event);
}

void TEventEditForm::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void TEventEditForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The form's owner learns through activated that this window came to the front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit activated();
    if (event->type() == QEvent::LanguageChange) UpdateCaption();
}

void TEventEditForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Panel);
    p.setPen(ui::theme::Edge);
    // The window is frameless, so this 1-pixel edge, drawn in the layout's 1-pixel margin, is its
    // border.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TEventEditForm::eventFilter(QObject* watched, QEvent* event) {
    // The event still goes on through the base class, so the roll handles its own resize as usual.
    if (watched == NotesView && event->type() == QEvent::Resize) SyncScroller();
    return QWidget::eventFilter(watched, event);
}

} // namespace pulsaro
