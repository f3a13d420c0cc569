#pragma once
#include <QWidget>

namespace pulsaro {

class TEffectRack;
class TRackButton;

// One effect slot on the "Effects" page: the 14-pixel menu button with the slot's on/off lamp
// and the wide name button. A left click on the menu button opens the plug-in menu, a left click
// on the name switches the slot on or off, a right press on either shows or hides the slot's
// window. Enabled slots are light grey (0xE0E0E0), others grey (0xC0C0C0). GUI thread.
class TPluginRack : public QWidget {
    Q_OBJECT
  public:
    TPluginRack(TEffectRack& rack, int slot, QWidget* parent = nullptr);
    // Shows slot `Slot()` of `track`.
    void SetTrack(int track);
    int Track() const { return TrackIndex; }
    int Slot() const { return SlotIndex; }
    // Caption, colour and lamp from the slot's plug-in.
    void Refresh();
    TRackButton* MenuButton() const { return MenuBtn; }
    TRackButton* NameButton() const { return NameBtn; }

    static constexpr unsigned kEnabledColour = 0xE0E0E0, kDisabledColour = 0xC0C0C0;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Pressed(Qt::MouseButton button, bool onMenu);

    TEffectRack& Rack;
    int TrackIndex = 0;
    const int SlotIndex;
    TRackButton* MenuBtn;
    TRackButton* NameBtn;
};

} // namespace pulsaro
