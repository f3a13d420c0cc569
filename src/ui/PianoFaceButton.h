#pragma once
#include <QAbstractButton>

namespace pulsaro::ui {

// A small toggle button that opens the step piano roll under the selected channel: a tiny
// keyboard for keyboard edit, three bars for graph edit.
class TPianoFaceButton : public QAbstractButton {
  public:
    enum TFace { Keyboard = 0, Graph = 1 };
    TPianoFaceButton(TFace face, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {22, 22}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    TFace Face;
};

} // namespace pulsaro::ui
