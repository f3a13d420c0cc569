#pragma once
#include <QMenu>

namespace pulsaro {

class TEffectRack;

// The plug-in menu of one effect slot, built as it opens: "Plugin" ("&VST", "&LV2", "(none)"),
// "Preset", "&Editor", "&Link to MIDI controllers...", "Move &up", "Move &down" and "&About" when
// the effect's library has an .html page beside it. The plug-in lists are filled when their
// submenus first open. GUI thread.
class TPluginMenu : public QMenu {
    Q_OBJECT
  public:
    TPluginMenu(TEffectRack& rack, int track, int slot, QWidget* parent);

  private:
    void FillVst(QMenu* menu);
    void FillLv2(QMenu* menu);

    TEffectRack& Rack;
    int Track, Slot;
};

} // namespace pulsaro
