#pragma once
#include <QAbstractButton>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "skin/SkinPictures.h"
#include "ui/LargeWheel.h"

namespace pulsaro {

class TSong;
class TSettings;
class TStepCells;

// A small button painted by code: the mute lamp, the select lamp and the channel name.
class TRowButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum TLook { Lamp, Select, Name };
    TRowButton(TLook look, QWidget* parent = nullptr);
    void SetTextColor(const QColor& color) { TextColor = color, update(); }
    // A skin's picture of the button (frame 0 up, 1 down; the name button's face is frame 0); a
    // null strip brings back the painted look.
    void SetPicture(const ui::TPictureStrip& picture) { Picture = picture, update(); }
    // The keys held at the last press (Ctrl + click on the name plays the sample).
    Qt::KeyboardModifiers PressModifiers() const { return Modifiers; }
    // The caption as drawn: cut at the right until it fits inside the margins.
    QString ShownText() const;
    // The name button stays down while the channel settings window shows its channel.
    void SetHeld(bool held) {
        if (held != Held) Held = held, update();
    }
    bool IsHeld() const { return Held; }

  signals:
    void rightClicked();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Draws the skin's picture; false when there is none.
    bool PaintPicture(QPainter& p) const;

    TLook Look;
    QColor TextColor;
    ui::TPictureStrip Picture;
    Qt::KeyboardModifiers Modifiers;
    bool Held = false;
};

// Where the strip controls and the steps of a row sit, as offsets from the row top (pixels):
// the panning wheel (the volume wheel follows it), the mute, name and select buttons, the steps.
struct TRowPlaces {
    QPoint Pan, Mute, Name, Select, Grid;

    // The built-in placement, used when the skin gives none.
    static TRowPlaces BuiltIn();
    // The skin's five x, y pairs in the order above.
    static TRowPlaces FromOffsets(const int (&offsets)[5][2]);
    // The row compacted around a grid narrower than `shown` steps: with c = (shown - visible) x 8
    // the grid moves right by c, controls left of it move right by c, controls right of it left.
    TRowPlaces Compacted(int shown, int visible) const;
};

// One channel row of the main window: panning and volume wheels, mute, name and select
// buttons, then the steps. The buttons call the channel commands; the wheels go through
// ParamAccess, a left click on one opening the large wheel over it. GUI thread.
class TChannelRow : public QWidget {
    Q_OBJECT
  public:
    // The built-in offsets of the strip controls and the steps (pixels).
    static constexpr int kPanX = 4, kMuteX = 54, kNameX = 76, kNameWidth = 96, kSelectX = 178, kGridX = 198;
    static constexpr int kVolumeOffset = 24;  // the volume wheel's x after the panning wheel's

    TChannelRow(TSong& song, const TSettings& settings, int channel, QWidget* parent = nullptr);
    ~TChannelRow() override;

    // Places the controls; the steps' LED strip (set on the cells) moves the strip controls down
    // with the cells when it is above them.
    void Place(const TRowPlaces& places);
    // Reads the channel's values into the strip and repaints the steps.
    void Refresh();
    int Channel() const { return Index; }
    // The bottom of the steps inside the row: the next row starts 3 pixels below it.
    int GridBottom() const;
    TStepCells* Cells() const { return StepCells; }
    ui::TWheel* PanWheel() const { return Pan; }
    ui::TWheel* VolumeWheel() const { return Volume; }
    // The large wheel while a click on a small wheel holds it open, else null.
    ui::TLargeWheel* LargeWheel() const { return Large; }
    TRowButton* MuteButton() const { return Mute; }
    TRowButton* NameButton() const { return NameBtn; }
    TRowButton* SelectButton() const { return SelectBtn; }
    // A skin's pictures for the strip and the steps (null strips: the painted look).
    void SetPictures(const TRowPictures& pictures);

  signals:
    // Something the main window shows has changed (selection, mute, values).
    void changed();
    // The name button: a plain left click, Ctrl + click, a right click (the line menu).
    void nameClicked(int channel);
    void playOnceClicked(int channel);
    void lineMenuRequested(int channel, QPoint globalPosition);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WheelTurned(int sub, int value);
    void UpdateSize();

    TSong& Song;
    int Index;
    TRowPlaces Places = TRowPlaces::BuiltIn();
    ui::TWheel* Pan;
    ui::TWheel* Volume;
    TRowButton* Mute;
    TRowButton* NameBtn;
    TRowButton* SelectBtn;
    TStepCells* StepCells;
    QPointer<ui::TLargeWheel> Large;
};

} // namespace pulsaro
