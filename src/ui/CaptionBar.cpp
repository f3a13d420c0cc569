/*
 * Custom-drawn window caption bar. It paints either the supplied pixmaps or a gradient, then a
 * small program icon, the elided title and the minimize and close buttons, and turns mouse input
 * into signals. A left press on a button records it in PressedButton, and a release on that same
 * rectangle emits the click. Other left or right presses start a drag, reported as offsets from
 * the global press point until that button is released. Double clicks tell the icon apart from the
 * rest of the bar, and colors follow the window's active state.
 */
#include "ui/CaptionBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/Theme.h"

namespace pulsaro::ui {

namespace {
constexpr int kButton = 14; // side of the icon and of the two buttons
constexpr int kMargin = 3;
} // namespace

TCaptionBar::TCaptionBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setObjectName("CaptionBar");
    Font = font();
    Font.setBold(true);
    Font.setPixelSize(11);
}

void TCaptionBar::SetCaption(const QString& caption) {
    // An unchanged caption skips the repaint.
    if (caption == Text) return;
    Text = caption;
    update();
}

void TCaptionBar::SetTitleFont(const QFont& font, const QColor& color) {
    Font = font;
    FontColor = color;
    update();
}

void TCaptionBar::SetPictures(const QPixmap& active, const QPixmap& inactive, const QPixmap& minClose) {
    ActivePicture = active;
    // A missing inactive picture reuses the active one.
    InactivePicture = inactive.isNull() ? active : inactive;
    ButtonsPicture = minClose;
    update();
}

QRect TCaptionBar::IconRect() const {
    // The icon and the buttons are centred vertically, the icon 3 px from the left edge and close
    // 3 px from the right.
    return {kMargin, (height() - kButton) / 2, kButton, kButton};
}

QRect TCaptionBar::CloseRect() const {
    return {width() - kMargin - kButton, (height() - kButton) / 2, kButton, kButton};
}

QRect TCaptionBar::MinimizeRect() const {
    // Minimize sits left of close with a 2 px gap.
    return CloseRect().translated(-kButton - 2, 0);
}

void TCaptionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = window()->isActiveWindow();
    if (!ActivePicture.isNull()) {
        p.drawPixmap(rect(), active ? ActivePicture : InactivePicture);
    } else {
        QLinearGradient back(0, 0, 0, height());
        back.setColorAt(0, active ? QColor(0x2f, 0x4a, 0x6e) : QColor(0x2a, 0x2e, 0x36));
        back.setColorAt(1, active ? QColor(0x1b, 0x2b, 0x42) : QColor(0x1c, 0x1f, 0x25));
        p.fillRect(rect(), back);
        p.setPen(theme::Edge);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

    // The program icon: a small pad of lit steps.
    const QRectF icon = QRectF(IconRect()).adjusted(1, 1, -1, -1);
    // The icon is two by two cells, with the diagonal cells lit.
    const qreal cell = icon.width() / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF r(icon.left() + (i % 2) * cell, icon.top() + (i / 2) * cell, cell - 1, cell - 1);
        p.fillRect(r, i == 0 || i == 3 ? (active ? theme::Accent : theme::TextDim) : theme::StepOff);
    }

    QColor text = FontColor.isValid() ? FontColor : theme::Text;
    if (!active) text = text.darker(160);
    p.setFont(Font);
    p.setPen(text);
    // The text fills the gap between the icon and minimize, starting 6 px after the icon and
    // ending 4 px before minimize.
    const QRect textRect(IconRect().right() + 6, 0, MinimizeRect().left() - IconRect().right() - 10,
                         height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(Font).elidedText(Text, Qt::ElideRight, textRect.width()));

    if (!ButtonsPicture.isNull()) {
        // The buttons picture holds minimize in its left half and close in its right, each half
        // stretched to its button.
        const int half = ButtonsPicture.width() / 2;
        p.drawPixmap(MinimizeRect(), ButtonsPicture, QRect(0, 0, half, ButtonsPicture.height()));
        p.drawPixmap(CloseRect(), ButtonsPicture, QRect(half, 0, half, ButtonsPicture.height()));
        return;
    }
    for (const QRect& r : {MinimizeRect(), CloseRect()}) {
        // A button draws pressed when its rectangle equals the one recorded on press.
        PaintButtonFace(p, QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), r == PressedButton, 2);
        p.setPen(QPen(active ? theme::Text : theme::TextDim, 1.5));
        const QRectF g = QRectF(r).adjusted(4, 4, -4, -4);
        if (r == CloseRect()) {
            p.drawLine(g.topLeft(), g.bottomRight());
            p.drawLine(g.topRight(), g.bottomLeft());
        } else {
            p.drawLine(QPointF(g.left(), g.bottom()), g.bottomRight());
        }
    }
}

void TCaptionBar::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    PressedButton = {};
    // A left press on a button never starts a drag.
    if (event->button() == Qt::LeftButton && (MinimizeRect().contains(at) || CloseRect().contains(at))) {
        PressedButton = MinimizeRect().contains(at) ? MinimizeRect() : CloseRect();
        update();
        return;
    }
    // Drags work with the left or right button; other buttons are ignored.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    DragButton = event->button();
    PressAt = event->globalPosition().toPoint();
    emit dragStarted(DragButton);
}

void TCaptionBar::mouseMoveEvent(QMouseEvent* event) {
    // The offset is taken in global coordinates from the press point, so it does not depend on
    // where the bar itself has moved.
    if (DragButton != Qt::NoButton) emit dragged(DragButton, event->globalPosition().toPoint() - PressAt);
}

void TCaptionBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == DragButton) DragButton = Qt::NoButton;
    // A release after a drag or a right press ends here; only a pending left press on a button
    // goes on.
    if (event->button() != Qt::LeftButton || PressedButton.isEmpty()) return;
    const QRect pressed = PressedButton;
    PressedButton = {};
    update();
    // A button acts when the press and the release are both on it.
    if (!pressed.contains(at)) return;
    if (pressed == CloseRect())
        emit closeClicked();
    else
        emit minimizeClicked();
}

void TCaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (IconRect().contains(at))
        emit iconDoubleClicked();
    else if (!MinimizeRect().contains(at) && !CloseRect().contains(at))
        emit captionDoubleClicked();
}

void TCaptionBar::changeEvent(QEvent* event) {
    // Colors depend on whether the window is active, so an activation change repaints.
    if (event->type() == QEvent::ActivationChange) update();
    QWidget::changeEvent(event);
}

} // namespace pulsaro::ui
