#include "ui/HintBar.h"

#include <QPainter>

#include "ui/Theme.h"

namespace pulsaro::ui {

THintBar::THintBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(sizeHint().height());
}

void THintBar::SetHint(const QString& hint) {
    QString text = hint;
    if (const qsizetype bar = text.indexOf('|'); bar >= 0) text = text.mid(bar + 1);
    QString icons;
    while (text.size() >= 2 && text[0] == '^') {
        icons += text[1];
        text = text.mid(2);
    }
    text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    if (text == Shown && icons == IconCodes) return;
    Shown = text;
    IconCodes = icons;
    update();
}

void THintBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x1b, 0x1f, 0x26));
    back.setColorAt(1, QColor(0x10, 0x12, 0x17));
    p.fillRect(rect(), back);
    p.setPen(theme::Edge);
    p.drawLine(0, 0, width(), 0);
    // One small round icon per code, the first rightmost, 10 pixels apart; the letter picks the hue.
    int x = width() - 10;
    for (const QChar code : IconCodes) {
        p.setPen(Qt::NoPen);
        p.setBrush(RowColor(code.unicode() - 'a'));
        p.drawEllipse(QPointF(x, height() / 2.0), 3.2, 3.2);
        x -= 10;
    }
    p.setPen(theme::Text);
    const QRect textRect = rect().adjusted(8, 0, -(int(IconCodes.size()) * 10 + 14), 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(Shown, Qt::ElideRight, textRect.width()));
}

} // namespace pulsaro::ui
