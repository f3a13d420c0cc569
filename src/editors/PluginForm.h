#pragma once
#include <QWidget>

namespace pulsaro {

class TEffectRack;

// The window of one effect slot: borderless, always on top, black, with an 18-pixel caption bar
// (double click rolls the window up or down, a close button and a menu button that opens the
// plug-in menu) over the plug-in's panel: the plug-in's own editor where it has one, else the
// generic panel of one wheel per parameter. Keys go to the main window. GUI thread.
class TPluginForm : public QWidget {
    Q_OBJECT
  public:
    TPluginForm(TEffectRack& rack, int track, int slot);
    ~TPluginForm() override;

    // Makes the panel for the slot's plug-in and places the window at its remembered position;
    // false when no window can be made for it.
    bool Build();
    int Track() const { return TrackIndex; }
    int Slot() const { return SlotIndex; }
    // The slot moved (Move up / Move down): the caption and the parameter targets follow.
    void SetSlot(int track, int slot);
    // Parameter n changed: its wheel and labels follow.
    void RefreshParam(int n);
    // Every parameter is read back (after a program change); with `asDefaults` the values become
    // the wheels' reset values.
    void ReadParams(bool asDefaults);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    TEffectRack& Rack;
    int TrackIndex, SlotIndex;
};

} // namespace pulsaro
