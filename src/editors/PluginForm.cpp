/*
 * Implements the window of one effect slot. The constructor wires the caption bar's signals to
 * closing, rolling up, dragging, hints and the plug-in menu. Build then picks the panel (the VST
 * editor, the LV2 UI or the generic parameter panel), sizes the window around it and places it.
 * Position and generic panel size are written back to the slot's TPluginSlotData by Remember after
 * drags, moves, edge resizes and on close, so the next Build can restore them. ReleasePlugin must
 * run before the plug-in goes, so that its editor or UI closes while the plug-in still exists.
 */
#include "editors/PluginForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "editors/EffectRack.h"
#include "editors/Lv2UiPanel.h"
#include "editors/PluginCaption.h"
#include "editors/PluginParamPanel.h"
#include "editors/VstEditorPanel.h"
#include "plugins/PluginHost.h"
#include "session/SongSession.h"

namespace pulsaro {

// Frameless, because TPluginCaption supplies the title text, the close button and the dragging.
TPluginForm::TPluginForm(TEffectRack& rack, int track, int slot)
    : QWidget(rack.MainWindow(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Rack(rack), TrackIndex(track), SlotIndex(slot) {
    // paintEvent fills the whole rectangle black, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking lets mouseMoveEvent run with no button held, so the resize cursors show over the
    // borders.
    setMouseTracking(true);
    Caption = new TPluginCaption(this);
    connect(Caption, &TPluginCaption::closeClicked, this, &QWidget::close);
    connect(Caption, &TPluginCaption::doubleClicked, this, [this] { SetRolledUp(!Rolled); });
    connect(Caption, &TPluginCaption::dragged, this, [this](QPoint offset) {
        // DragOrigin is null between drags. The first offset captures the window position, and
        // each later offset counts from the press. For example, from (100,50) an offset (10,5)
        // gives (110,55), and a following (20,8) gives (120,58).
        if (DragOrigin.isNull()) DragOrigin = pos();
        move(DragOrigin + offset);
    });
    connect(Caption, &TPluginCaption::dragEnded, this, [this] {
        // Back to null so the next drag captures a fresh origin; Remember stores where this one
        // ended.
        DragOrigin = QPoint();
        Remember();
    });
    connect(Caption, &TPluginCaption::hint, this, [this](const QString& text) {
        if (Rack.Hooks().ShowHint) Rack.Hooks().ShowHint(text);
    });
    connect(Caption, &TPluginCaption::menuClicked, this, [this](QPoint at) {
        QMenu* menu = Rack.PluginMenu(TrackIndex, SlotIndex, this);
        // Set after construction, so it overrides the menu's own setting; popup does not block, so
        // the menu frees itself once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
}

TPluginForm::~TPluginForm() = default;

void TPluginForm::ReleasePlugin() {
    // Each native editor is deleted now, while the plug-in still exists. PanelWidget is cleared
    // unless it is the generic panel, which stays a child and is freed with the window by
    // deleteLater.
    delete VstEditor;
    VstEditor = nullptr;
    delete Lv2Ui;
    Lv2Ui = nullptr;
    if (PanelWidget != Params) PanelWidget = nullptr;
    hide();
    deleteLater();
}

TPluginSlotData* TPluginForm::SlotData() const {
    // Indexes the song's slot table directly, so TrackIndex and SlotIndex must be in range;
    // SetSlot keeps them current after a move.
    return &Rack.Session.Song.EffectSlots[TrackIndex][SlotIndex];
}

bool TPluginForm::Build() {
    // Build runs at most once. With a panel already built it returns true without rebuilding; with
    // no plug-in host it returns false.
    if (!Rack.Session.Plugins || PanelWidget) return PanelWidget != nullptr;
    TDSPPlugin& plugin = Rack.Session.Plugins->Slot(TrackIndex, SlotIndex);
    if (plugin.Empty()) return false;
    const TPluginSlotData& data = *SlotData();

    // The effect's own editor where it has one; the generic panel when it has none or it fails.
    if (plugin.IsVst() && (plugin.VstEffect()->Record->Flags & vst::FlagHasEditor)) {
        // Created as a child and placed under the caption before Open. If Open fails it is deleted
        // and the generic panel is made below.
        auto* editor = new TVstEditorPanel(*plugin.VstEffect(), this);
        editor->move(kBorder, TPluginCaption::kHeight);
        if (editor->Open()) {
            VstEditor = editor;
            PanelWidget = editor;
        } else {
            delete editor;
        }
    }
    if (plugin.IsLv2()) {
        auto* ui = new TLv2UiPanel(Rack.Session, TrackIndex, SlotIndex, this);
        ui->move(kBorder, TPluginCaption::kHeight);
        if (ui->Open()) {
            Lv2Ui = ui;
            PanelWidget = ui;
            // resized refits the window when the UI changes its size. closeRequested is queued, so
            // close runs only after the UI's own call has returned.
            connect(ui, &TLv2UiPanel::resized, this, &TPluginForm::FitToPanel);
            connect(ui, &TLv2UiPanel::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
        } else {
            delete ui;
        }
    }
    if (!PanelWidget) {
        Params = new TPluginParamPanel(Rack.Session, Rack.Hooks(), TrackIndex, SlotIndex, this);
        // A remembered size is snapped as a side-edge drag to that size would be; without one the
        // panel keeps the default grid set by its constructor.
        if (data.EditorWidth > 0 && data.EditorHeight > 0)
            Params->SetGrid(SnapPanelGrid(Params->Count(), data.EditorWidth, data.EditorHeight, TPanelEdge::Side));
        PanelWidget = Params;
    }
    PanelWidget->move(kBorder, TPluginCaption::kHeight);
    RefreshCaption();
    // The final size is set before positioning, because the centring below uses width() and
    // height().
    FitToPanel();

    // The remembered position, else beside the main window's centre.
    if (data.EditorLeft != 0 || data.EditorTop != 0) {
        // A stored position of exactly (0,0) counts as none, so such a window is centred instead.
        move(data.EditorLeft, data.EditorTop);
    } else if (QWidget* main = Rack.MainWindow()) {
        // For example, a main window centred at (800,450) and a window of 196 x 113 give
        // (702,394).
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    return true;
}

void TPluginForm::RefreshCaption() {
    const QString text = Rack.Caption(TrackIndex, SlotIndex) + "  (" + TEffectRack::TrackName(TrackIndex) + ")";
    Caption->SetCaption(text);
    // The native title carries the same text as the caption bar.
    setWindowTitle(text);
}

void TPluginForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The caption text is rebuilt so its translated parts follow the new language.
    if (event->type() == QEvent::LanguageChange) RefreshCaption();
}

void TPluginForm::FitToPanel() {
    const QSize panel = PanelWidget ? PanelWidget->size() : QSize(160, 0);
    const int w = panel.width() + 2 * kBorder;
    // For example, a 190 x 92 panel gives 196 x 113 (18 + 92 + 3), and 196 x 18 when rolled up.
    // With no panel the width falls back to 166.
    const int h = Rolled ? TPluginCaption::kHeight : TPluginCaption::kHeight + panel.height() + kBorder;
    // A fixed size also keeps the window manager from resizing the window.
    setFixedSize(w, h);
    Caption->setGeometry(0, 0, w, TPluginCaption::kHeight);
}

void TPluginForm::SetRolledUp(bool rolled) {
    Rolled = rolled;
    // The panel is hidden while rolled, so only the caption bar is left in the 18-pixel window.
    if (PanelWidget) PanelWidget->setVisible(!rolled);
    FitToPanel();
}

void TPluginForm::SnapPanel(int width, int height, bool sideEdge) {
    // Only the generic panel can be snapped; native editors keep their own size.
    if (!Params) return;
    Params->SetGrid(SnapPanelGrid(Params->Count(), width, height, sideEdge ? TPanelEdge::Side : TPanelEdge::TopBottom));
    FitToPanel();
    update();
    Remember();
}

void TPluginForm::Remember() {
    TPluginSlotData* data = SlotData();
    data->EditorLeft = x();
    data->EditorTop = y();
    // Only the generic panel's size is stored; native editors size themselves.
    if (Params) {
        data->EditorWidth = Params->width();
        data->EditorHeight = Params->height();
    }
}

void TPluginForm::SetSlot(int track, int slot) {
    TrackIndex = track;
    SlotIndex = slot;
    if (Params) Params->SetSlot(track, slot);
    if (Lv2Ui) Lv2Ui->SetSlot(track, slot);
    RefreshCaption();
}

void TPluginForm::RefreshParam(int n) {
    if (Params) Params->RefreshParam(n);
    if (Lv2Ui) Lv2Ui->RefreshParam(n);
}

void TPluginForm::ReadParams(bool asDefaults) {
    if (Params) Params->ReadParams(asDefaults);
    // The LV2 UI has no ReadParams, so every parameter is refreshed one by one; asDefaults does
    // not affect it.
    if (Lv2Ui && Rack.Session.Plugins)
        for (int n = 0; n < Rack.Session.Plugins->Slot(TrackIndex, SlotIndex).ParamCount(); ++n) Lv2Ui->RefreshParam(n);
}

void TPluginForm::showEvent(QShowEvent* event) {
    // EditorOpen is true while shown and cleared in closeEvent, so the slot records whether its
    // window is open.
    SlotData()->EditorOpen = true;
    QWidget::showEvent(event);
}

void TPluginForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Moves while hidden are not stored.
    if (isVisible()) Remember();
}

void TPluginForm::closeEvent(QCloseEvent* event) {
    // The position is stored and EditorOpen cleared before the rack is told, so the rack sees the
    // slot's final state.
    Remember();
    SlotData()->EditorOpen = false;
    Rack.WindowClosed(TrackIndex, SlotIndex);
    QWidget::closeEvent(event);
}

void TPluginForm::keyPressEvent(QKeyEvent* event) {
    // Keys go to the hook when one is set; otherwise Qt's default handling applies.
    if (Rack.Hooks().ForwardKey)
        Rack.Hooks().ForwardKey(event);
    else
        QWidget::keyPressEvent(event);
}

void TPluginForm::keyReleaseEvent(QKeyEvent* event) {
    if (Rack.Hooks().ForwardKey)
        Rack.Hooks().ForwardKey(event);
    else
        QWidget::keyReleaseEvent(event);
}

void TPluginForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(0x2c, 0x31, 0x3b));
    // The -1 adjustment keeps the 1-pixel frame inside the widget's right and bottom edges.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The borders of a generic panel resize it: left and right fix the columns, the bottom the rows.
void TPluginForm::mousePressEvent(QMouseEvent* event) {
    if (!Params || Rolled || event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // The bottom band is tested first, so the bottom corners resize the rows. With a height of
    // 113, y of 110 or more is the bottom band.
    if (at.y() >= height() - kBorder)
        Resizing = TResize::Bottom;
    else if (at.x() < kBorder)
        Resizing = TResize::Left;
    else if (at.x() >= width() - kBorder)
        Resizing = TResize::Right;
    else
        return;
    // Global coordinates, because a left-edge resize moves the window and would shift local ones.
    ResizeStart = event->globalPosition().toPoint();
    // This holds the window position but the panel size; the resize works on the panel.
    ResizeGeometry = QRect(pos(), Params->size());
}

void TPluginForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (Resizing == TResize::None) {
        if (!Params || Rolled) return;
        setCursor(at.y() >= height() - kBorder ? Qt::SizeVerCursor
                  : at.x() < kBorder || at.x() >= width() - kBorder ? Qt::SizeHorCursor
                                                                     : Qt::ArrowCursor);
        return;
    }
    // Each move applies the whole delta to the starting size, so snapping does not build up
    // rounding.
    const QPoint d = event->globalPosition().toPoint() - ResizeStart;
    const QSize start = ResizeGeometry.size();
    if (Resizing == TResize::Bottom) {
        SnapPanel(start.width(), start.height() + d.y(), false);
    } else if (Resizing == TResize::Right) {
        SnapPanel(start.width() + d.x(), start.height(), true);
    } else {
        SnapPanel(start.width() - d.x(), start.height(), true);
        // The right edge stays where it was.
        move(ResizeGeometry.left() + start.width() - Params->width(), ResizeGeometry.top());
    }
}

void TPluginForm::mouseReleaseEvent(QMouseEvent*) {
    if (Resizing == TResize::None) return;
    // The resize is over; the final geometry is stored once more.
    Resizing = TResize::None;
    Remember();
}

} // namespace pulsaro
