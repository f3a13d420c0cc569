/*
 * Draws a plug-in window's own caption bar and turns mouse input on it into signals. Painting
 * shows the menu and close buttons, lights the one under the pointer, and elides the caption text
 * between them, with colours chosen by whether the window is active. A left press on the menu
 * signals at once, on close waits for a release over close, and elsewhere starts a drag that
 * reports offsets from the press point until the release ends it. Moves outside a drag update the
 * lit button and send a hint.
 */
#include "editors/PluginCaption.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

TPluginCaption::TPluginCaption(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPluginCaption::SetCaption(const QString& caption) {
    // Repaints so the new text shows.
    Text = caption;
    update();
}

void TPluginCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool active = window()->isActiveWindow();
    p.fillRect(rect(), active ? ui::theme::PanelLight : ui::theme::Panel);
    p.setPen(ui::theme::Edge);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);

    // Menu button: three bars; close button: a cross. Lit while the pointer is over them.
    for (const QRect& r : {MenuRect(), CloseRect()}) {
        // Hovered holds the rectangle of the lit button or an empty one, so at most one button is
        // lit.
        if (r == Hovered) p.fillRect(r, ui::theme::PanelHover);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::theme::Text, 1.5));
    const QRect m = MenuRect().adjusted(4, 4, -4, -4);
    for (int i = 0; i < 3; ++i) {
        // The 0.5 puts the 1.5-pixel pen on pixel centres; for an inset height of 10 the bars lie
        // at top + 0.5, top + 5 and top + 9.5.
        const double y = m.top() + 0.5 + i * (m.height() - 1) / 2.0;
        p.drawLine(QPointF(m.left(), y), QPointF(m.right() + 1, y));
    }
    // Half-pixel insets put the cross's ends on pixel centres so both strokes come out symmetric.
    const QRectF c = QRectF(CloseRect()).adjusted(4.5, 4.5, -4.5, -4.5);
    p.drawLine(c.topLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomLeft());
    p.setRenderHint(QPainter::Antialiasing, false);

    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(active ? ui::theme::Text : ui::theme::TextDim);
    // The text runs from 6 pixels right of the menu button to 4 pixels left of the close button,
    // above the bottom edge line.
    const QRect textRect(MenuRect().right() + 6, 0, CloseRect().left() - MenuRect().right() - 10, kHeight - 1);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(Text, Qt::ElideRight, textRect.width()));
}

void TPluginCaption::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (MenuRect().contains(at)) {
        // The menu opens below the caption's left corner, in global coordinates.
        emit menuClicked(mapToGlobal(QPoint(0, height())));
        return;
    }
    if (CloseRect().contains(at)) return;  // closes on release over the button
    Dragging = true;
    // Kept in global coordinates because the window moves under the pointer during the drag, which
    // would shift local positions.
    PressAt = event->globalPosition().toPoint();
}

void TPluginCaption::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (Dragging) {
        // The offset is the total distance from the press, not the step since the last move.
        emit dragged(event->globalPosition().toPoint() - PressAt);
        return;
    }
    const QRect over = MenuRect().contains(at) ? MenuRect() : CloseRect().contains(at) ? CloseRect() : QRect();
    // Repaint and hint happen only when the pointer changes button or leaves one.
    if (over == Hovered) return;
    Hovered = over;
    update();
    emit hint(over == MenuRect() ? "|" + ui::Lang::tr("Plugin options")
              : over == CloseRect() ? "|" + ui::Lang::tr("Close")
                                    : "|" + Text);
}

void TPluginCaption::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (Dragging) {
        Dragging = false;
        emit dragEnded();
        return;
    }
    // Close fires only when the release is over the close button; a press there starts no drag, so
    // releasing elsewhere does nothing.
    if (CloseRect().contains(event->position().toPoint())) emit closeClicked();
}

void TPluginCaption::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Double clicks count only on the text area, not on either button.
    if (event->button() == Qt::LeftButton && !MenuRect().contains(at) && !CloseRect().contains(at))
        emit doubleClicked();
}

void TPluginCaption::leaveEvent(QEvent*) {
    // The highlight is cleared when the pointer leaves, since no further move reaches this widget.
    if (Hovered.isNull()) return;
    Hovered = QRect();
    update();
}

} // namespace pulsaro
