/*
 * Paints a rack-style button and turns mouse input into one pressed signal that carries the mouse
 * button. SetLook stores the caption, face colour and lamp state and repaints only when one of
 * them changed. paintEvent takes the face from the stored colour, or from the theme's panel colour
 * for the menu button, darkens it while the button is held and lightens it under hover. A right
 * button reports at once on press; a left button reports on release, and only after a left press
 * on this widget, with the release inside it.
 */
#include "editors/RackButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/Theme.h"

namespace pulsaro {

// Every button is 22 pixels high. The menu button is also fixed at 14 wide, which fits the arrow
// drawn from x 3.5 to 10.5 and the 7-pixel lamp at x 3.5.
TRackButton::TRackButton(bool menuButton, QWidget* parent) : QWidget(parent), MenuButton(menuButton) {
    setFixedHeight(22);
    if (MenuButton) setFixedWidth(14);
    setAttribute(Qt::WA_Hover);
}

void TRackButton::SetLook(const QString& caption, const QColor& face, bool lit) {
    // Skipping unchanged looks lets callers call this on every refresh without causing repaints.
    if (caption == Text && face == FaceColor && lit == Lamp) return;
    Text = caption;
    FaceColor = face;
    Lamp = lit;
    // Only the captioned button gets a tooltip, which shows the full caption when the painted one
    // is elided.
    if (!MenuButton) setToolTip(caption);
    update();
}

void TRackButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased edge on pixel centres, so it is not
    // smeared over two pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor face = MenuButton ? ui::theme::PanelLight : FaceColor;
    // darker(115) divides the brightness by 1.15: a face of value 200 becomes about 174 while
    // held.
    if (Down) face = face.darker(115);
    else if (Hover) face = face.lighter(MenuButton ? 130 : 104);
    p.setPen(ui::theme::Edge);
    p.setBrush(face);
    p.drawRoundedRect(r, 2.5, 2.5);
    if (MenuButton) {
        // A small arrow over the lamp.
        QPainterPath arrow;
        arrow.moveTo(3.5, 5);
        arrow.lineTo(10.5, 5);
        arrow.lineTo(7, 8.5);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ui::theme::Text);
        p.drawPath(arrow);
        const QColor lamp = Lamp ? ui::theme::LedOn : ui::theme::LedOff;
        p.setBrush(lamp);
        p.setPen(QPen(ui::theme::Edge, 1));
        p.drawEllipse(QRectF(3.5, 11.5, 7, 7));
        return;
    }
    p.setPen(QColor(0x20, 0x20, 0x20));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    // Width minus 14 equals the text rectangle's 8-pixel left and 6-pixel right margins, so the
    // ellipsis lands inside the drawn area.
    const QString shown = p.fontMetrics().elidedText(Text, Qt::ElideRight, width() - 14);
    p.drawText(rect().adjusted(8, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

void TRackButton::mousePressEvent(QMouseEvent* event) {
    // The right button never sets Down, so mouseReleaseEvent ignores its release and it cannot
    // report twice.
    if (event->button() == Qt::RightButton) {
        emit pressed(Qt::RightButton);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        Down = true;
        update();
    }
}

void TRackButton::mouseReleaseEvent(QMouseEvent* event) {
    // Ignores releases of other buttons, and left releases that had no left press on this widget.
    if (event->button() != Qt::LeftButton || !Down) return;
    Down = false;
    update();
    // Dragging off the button before letting go drops the click.
    if (rect().contains(event->position().toPoint())) emit pressed(Qt::LeftButton);
}

void TRackButton::enterEvent(QEnterEvent*) {
    Hover = true;
    update();
}

void TRackButton::leaveEvent(QEvent*) {
    Hover = false;
    update();
}

} // namespace pulsaro
