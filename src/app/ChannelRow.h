#pragma once
#include <QAbstractButton>
#include <QWidget>

#include "app/SkinPictures.h"

namespace pulsaro {

class TSong;
class TSettings;
class TStepCells;
namespace ui {
class TWheel;
}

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
};

// One channel row of the main window: panning and volume wheels, mute, name and select
// buttons, then the steps. The buttons call the channel commands; the wheels go through
// ParamAccess. GUI thread.
class TChannelRow : public QWidget {
    Q_OBJECT
  public:
    // Offsets of the strip controls inside a row (pixels).
    static constexpr int kPanX = 4, kMuteX = 54, kNameX = 76, kNameWidth = 96, kSelectX = 178, kGridX = 198;

    TChannelRow(TSong& song, const TSettings& settings, int channel, QWidget* parent = nullptr);

    // Reads the channel's values into the strip and repaints the steps.
    void Refresh();
    int Channel() const { return Index; }
    TStepCells* Cells() const { return StepCells; }
    ui::TWheel* PanWheel() const { return Pan; }
    ui::TWheel* VolumeWheel() const { return Volume; }
    TRowButton* MuteButton() const { return Mute; }
    TRowButton* NameButton() const { return NameBtn; }
    TRowButton* SelectButton() const { return SelectBtn; }
    // A skin's pictures for the strip and the steps (null strips: the painted look).
    void SetPictures(const TRowPictures& pictures);

  signals:
    // Something the main window shows has changed (selection, mute, values).
    void changed();

  private:
    void WheelTurned(int sub, int value);

    TSong& Song;
    int Index;
    ui::TWheel* Pan;
    ui::TWheel* Volume;
    TRowButton* Mute;
    TRowButton* NameBtn;
    TRowButton* SelectBtn;
    TStepCells* StepCells;
};

} // namespace pulsaro
