#pragma once
#include <QColor>
#include <QWidget>

namespace pulsaro::ui {

// A small status light with a caption under it: dark, lit, or lit bright (for example the first
// beat of a bar). Painted by code.
class TLamp : public QWidget {
    Q_OBJECT
  public:
    TLamp(const QString& caption, const QColor& color, QWidget* parent = nullptr);
    // 0 dark, 1 lit, 2 lit bright.
    void SetState(int state);
    int State() const { return Lit; }
    QSize sizeHint() const override { return {26, 22}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString Caption;
    QColor Color;
    int Lit = 0;
};

} // namespace pulsaro::ui
