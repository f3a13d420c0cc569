#include "editors/PluginForm.h"

#include <QCloseEvent>

#include "editors/EffectRack.h"

namespace pulsaro {

TPluginForm::TPluginForm(TEffectRack& rack, int track, int slot)
    : QWidget(rack.MainWindow(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Rack(rack), TrackIndex(track), SlotIndex(slot) {}

TPluginForm::~TPluginForm() = default;

bool TPluginForm::Build() { return false; }

void TPluginForm::SetSlot(int track, int slot) {
    TrackIndex = track;
    SlotIndex = slot;
}

void TPluginForm::RefreshParam(int n) { (void)n; }

void TPluginForm::ReadParams(bool asDefaults) { (void)asDefaults; }

void TPluginForm::closeEvent(QCloseEvent* event) {
    Rack.WindowClosed(TrackIndex, SlotIndex);
    QWidget::closeEvent(event);
}

} // namespace pulsaro
