/*
 * Implements the generic panel. The constructor makes one control per plug-in parameter, hooks
 * each wheel's turns and releases, reads the current values as reset values and lays out the
 * default grid. Turn opens an undo step on the first change of a gesture and writes each value
 * through ParamAccess; the wheel's release closes the step in EndGesture. RefreshParam reads a
 * value and its texts back from the plug-in, for changes made elsewhere.
 */
#include "editors/PluginParamPanel.h"

#include <QEvent>
#include <QPainter>
#include <bit>
#include <cmath>

#include "editors/EffectRack.h"
#include "editors/PlugParamControl.h"
#include "plugins/PluginHost.h"
#include "session/SongSession.h"
#include "song/ParamAccess.h"

namespace pulsaro {

TPluginParamPanel::TPluginParamPanel(TSongSession& session, const TRackHooks& hooks, int track, int slot,
                                     QWidget* parent)
    : QWidget(parent), Session(session), Hooks(hooks), Track(track), Slot(slot) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The wallpaper is fetched once; paintEvent tiles it under every cell.
    if (Hooks.Wallpaper) Wallpaper = Hooks.Wallpaper();
    // Dereferences the plug-in host without a check; Build tests Session.Plugins before creating
    // the panel.
    TDSPPlugin& plugin = Session.Plugins->Slot(track, slot);
    const int n = plugin.ParamCount();
    Controls.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromStdString(plugin.ParamName(i));
        auto* c = new TPlugParamControl(i, name, this);
        // Kept as a property for eventFilter, which sends it to the hint bar on Enter.
        c->Wheel()->setProperty("hint", "|^b^a" + name);
        c->Wheel()->installEventFilter(this);
        connect(c->Wheel(), &ui::TWheel::valueChanged, this, [this, i](int v) { Turn(i, v); });
        connect(c->Wheel(), &ui::TWheel::released, this, &TPluginParamPanel::EndGesture);
        if (Hooks.AttachParamMenu) Hooks.AttachParamMenu(c->Wheel(), PluginParam(track, slot, i));
        Controls.push_back(c);
    }
    // Current values become the wheels' reset values before the first layout.
    ReadParams(true);
    SetGrid(DefaultPanelGrid(n));
}

void TPluginParamPanel::SetSlot(int track, int slot) {
    // The open undo step is closed under the old slot before the indices change.
    EndGesture();
    Track = track;
    Slot = slot;
}

void TPluginParamPanel::SetGrid(const TPanelGrid& grid) {
    setFixedSize(grid.Width(), grid.Height());
    Layout();
}

void TPluginParamPanel::Layout() {
    // The cell origins depend on the control count and the panel width, so Layout runs again on
    // every resize.
    const auto cells = PanelCellOrigins(Count(), width());
    for (int i = 0; i < Count(); ++i)
        Controls[i]->PlaceAtCell(cells[i].X, cells[i].Y);
}

void TPluginParamPanel::resizeEvent(QResizeEvent*) { Layout(); }

void TPluginParamPanel::Turn(int n, int value) {
    TSong& song = Session.Song;
    const TParamId id = PluginParam(Track, Slot, n);
    if (!InGesture) {
        song.History.Begin("Plug-in parameter", id);
        // On the first change of a gesture the whole slot is saved, so one undo restores the slot
        // as it was before the drag.
        song.History.SavePluginSlot(song, Track, Slot);
        InGesture = true;
    }
    // The wheel position becomes a fraction of its range; a wheel at half its range gives 0.5.
    const float fraction = static_cast<float>(value / static_cast<double>(TPlugParamControl::kRange));
    // The float is passed as its bit pattern in an int32.
    ParamAccess(song, id, std::bit_cast<int32_t>(fraction), kPaSliderFlags);
    RefreshParam(n);
}

void TPluginParamPanel::EndGesture() {
    if (!InGesture) return;
    InGesture = false;
    Session.Song.History.Close();
}

void TPluginParamPanel::RefreshParam(int n) {
    // Out-of-range indices or a missing host are ignored, as is a plug-in that now has fewer
    // parameters than there are controls.
    if (n < 0 || n >= Count() || !Session.Plugins) return;
    TDSPPlugin& plugin = Session.Plugins->Slot(Track, Slot);
    if (n >= plugin.ParamCount()) return;
    TPlugParamControl* c = Controls[n];
    const float value = plugin.GetParam(n);
    // During a gesture the wheel is left alone, so the rounded value read back does not fight the
    // user's drag; the texts still update.
    if (!InGesture) c->Wheel()->SetValue(static_cast<int>(std::lround(value * TPlugParamControl::kRange)));
    c->SetTexts(QString::fromStdString(plugin.ParamText(n)), QString::fromStdString(plugin.ParamUnit(n)));
}

void TPluginParamPanel::ReadParams(bool asDefaults) {
    for (int i = 0; i < Count(); ++i) {
        RefreshParam(i);
        if (asDefaults) Controls[i]->Wheel()->SetResetValue(Controls[i]->Wheel()->Value());
    }
}

bool TPluginParamPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && Hooks.ShowHint) Hooks.ShowHint(watched->property("hint").toString());
    // Returns false so the wheel still gets every event.
    return false;
}

void TPluginParamPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // A raised cell under each control, over the wallpaper when there is one; the cells past the
    // last parameter stay black.
    const auto cells = PanelCellOrigins(Count(), width());
    p.setRenderHint(QPainter::Antialiasing);
    for (const TCellOrigin& c : cells) {
        const QRectF r(c.X - 0.5, c.Y - 1.5, kPanelCellWidth - 2, kPanelCellHeight - 2);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // Alpha 200 lets the wallpaper show through the cell gradient.
        g.setColorAt(0, QColor(0x2c, 0x31, 0x3b, Wallpaper.isNull() ? 255 : 200));
        g.setColorAt(1, QColor(0x1a, 0x1d, 0x24, Wallpaper.isNull() ? 255 : 200));
        if (!Wallpaper.isNull()) p.drawTiledPixmap(r.toRect(), Wallpaper, r.topLeft().toPoint());
        p.setPen(QColor(0x0d, 0x0f, 0x13));
        p.setBrush(g);
        p.drawRoundedRect(r, 3, 3);
    }
}

} // namespace pulsaro
