/*
 * Implements one slot row. The constructor lays out the two buttons, routes their presses to
 * Pressed and refreshes whenever the rack reports a change to this track and slot. Refresh reads
 * the slot's plug-in for the caption, colour and lamp.
 */
#include "editors/PluginRack.h"

#include <QHBoxLayout>
#include <QMenu>
#include <memory>

#include "editors/EffectRack.h"
#include "editors/RackButton.h"
#include "plugins/DSPPlugin.h"
#include "ui/Language.h"

namespace pulsaro {

TPluginRack::TPluginRack(TEffectRack& rack, int slot, QWidget* parent)
    : QWidget(parent), Rack(rack), SlotIndex(slot), MenuBtn(new TRackButton(true, this)),
      NameBtn(new TRackButton(false, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(MenuBtn);
    row->addWidget(NameBtn, 1);
    // QT_TRANSLATE_NOOP only marks the text for translation; it is stored here as written.
    MenuBtn->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Plugin options"));
    connect(MenuBtn, &TRackButton::pressed, this, [this](Qt::MouseButton b) { Pressed(b, true); });
    connect(NameBtn, &TRackButton::pressed, this, [this](Qt::MouseButton b) { Pressed(b, false); });
    connect(&Rack, &TEffectRack::slotChanged, this, [this](int track, int s) {
        // Every row hears every slot change, so only the row's own track and slot trigger a
        // refresh.
        if (track == TrackIndex && s == SlotIndex) Refresh();
    });
    Refresh();
}

void TPluginRack::SetTrack(int track) {
    TrackIndex = track;
    Refresh();
}

void TPluginRack::Refresh() {
    const TDSPPlugin* p = Rack.Plugin(TrackIndex, SlotIndex);
    // An empty slot shows "(none)" in grey; a loaded but disabled plug-in is grey as well.
    const bool on = p && p->Enabled;
    const QString caption = p ? Rack.Caption(TrackIndex, SlotIndex) : ui::Lang::tr("(none)");
    NameBtn->SetLook(caption, QColor::fromRgb(on ? kEnabledColour : kDisabledColour), on);
    MenuBtn->SetLook(QString(), QColor::fromRgb(kDisabledColour), on);
}

void TPluginRack::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Refresh();  // the slot's caption
}

void TPluginRack::Pressed(Qt::MouseButton button, bool onMenu) {
    if (button == Qt::RightButton) {
        // A right press on either button toggles the window.
        Rack.ToggleWindow(TrackIndex, SlotIndex);
    } else if (onMenu) {
        // The menu is built for this slot as it opens and freed when it has run its command.
        std::unique_ptr<QMenu> menu(Rack.PluginMenu(TrackIndex, SlotIndex, this));
        // Opens just below the menu button.
        menu->exec(MenuBtn->mapToGlobal(QPoint(0, MenuBtn->height())));
    } else {
        Rack.ToggleEnabled(TrackIndex, SlotIndex);
    }
}

} // namespace pulsaro
