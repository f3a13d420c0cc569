#pragma once
#include <QString>
#include <QWidget>

namespace pulsaro::ui {

// The bar at the bottom of a window that explains the control under the mouse. A text may begin
// with "^" + letter codes; each draws one small icon at the right end (the first rightmost).
class THintBar : public QWidget {
  public:
    explicit THintBar(QWidget* parent = nullptr);
    // Shows `hint`: the text after the first "|" when there is one, else the whole text.
    void SetHint(const QString& hint);
    // The text shown, without the icon codes.
    QString Text() const { return Shown; }
    QString Icons() const { return IconCodes; }
    QSize sizeHint() const override { return {400, 22}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString Shown, IconCodes;
};

} // namespace pulsaro::ui
