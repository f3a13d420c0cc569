#pragma once
#include <QAbstractButton>

#include "ui/PictureStrip.h"

namespace pulsaro::ui {

// A small toggle button that shows two tiny wheels in the colours of two step rows: the button
// choosing which step values the grid turns. Frame 0 of a picture strip is the up look, frame 1
// the down look.
class TGridModeButton : public QAbstractButton {
  public:
    TGridModeButton(int upperRow, int lowerRow, QWidget* parent = nullptr);
    void SetPictures(const TPictureStrip& strip) { Pictures = strip, update(); }
    QSize sizeHint() const override { return {22, 22}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int UpperRow, LowerRow;
    TPictureStrip Pictures;
};

} // namespace pulsaro::ui
