#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/PictureStrip.h"

namespace pulsaro::ui {

// The bar at the bottom of a window that explains the control under the mouse. A text may begin
// with "^" + letter codes; each draws one small icon at the right end (the first rightmost, each
// further one 10 pixels to the left): picture (letter - 93) of the icon strip when one is set,
// else a painted icon ("a": the mouse's context-menu button, "b": a MIDI plug, others a dot).
class THintBar : public QWidget {
  public:
    static constexpr int kIconSpacing = 10;

    explicit THintBar(QWidget* parent = nullptr);
    // Shows `hint`: the text after the first "|" when there is one, else the whole text.
    void SetHint(const QString& hint);
    // The text shown, without the icon codes.
    QString Text() const { return Shown; }
    QString Icons() const { return IconCodes; }
    // A skin's icon strip (square frames); a null strip brings back the painted icons.
    void SetIconPictures(const TPictureStrip& icons) { IconPictures = icons, update(); }
    // The text's font and colour (a skin's "HintFont"); an invalid colour keeps the theme's.
    void SetTextFont(const QFont& font, const QColor& color);
    QColor TextColor() const { return Ink; }
    // Where the icon of code number `i` (0 = the first code) is drawn.
    QRect IconRect(int i) const;
    QSize sizeHint() const override { return {400, 22}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void PaintBuiltInIcon(QPainter& p, const QRect& r, QChar code) const;

    QString Shown, IconCodes;
    TPictureStrip IconPictures;
    QColor Ink;
};

} // namespace pulsaro::ui
