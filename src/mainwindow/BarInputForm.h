#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace pulsaro {

// The beat slicer's question "How many bars is this loop made of?": a modal, borderless dialog
// that stays on top, with the number bar `BarSelect` (1..8, at 1 when it opens) and OK. Escape
// cancels. GUI thread.
class TBarInputForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kMaxBars = 8;

    explicit TBarInputForm(QWidget* parent = nullptr);

    // Shows the dialog modally: the chosen bars, or 0 when it was cancelled.
    static int Ask(QWidget* parent);

    QSlider* BarSelect() const { return Bars; }
    QLabel* BarsShown() const { return Shown; }
    QPushButton* OkButton() const { return Ok; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSlider* Bars;
    QLabel* Shown;
    QPushButton* Ok;
};

} // namespace pulsaro
