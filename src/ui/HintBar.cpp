/*
 * Splits a hint into its icon letter codes and its text, then paints a dark gradient bar. The
 * icons are laid from the right end leftwards, and the text is elided into the space left of them.
 * SetHint strips the part before the first "|" and pulls out each "^"-letter pair. It repaints
 * only when something changed. SetTextFont can raise the fixed height, which in turn can enlarge
 * picture icons through IconRect.
 */
#include "ui/HintBar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/Theme.h"

namespace pulsaro::ui {

namespace {
constexpr int kIconSize = 9;         // a painted icon, and the largest a picture is drawn
// For example, the code 'a' (97) asks for picture 4. Codes below 93 give a negative number and
// fall back to a painted icon.
constexpr int kFirstPictureCode = 93; // the letter's code minus this is the picture number
} // namespace

THintBar::THintBar(QWidget* parent) : QWidget(parent), Ink(theme::Text) {
    setFixedHeight(sizeHint().height());
}

void THintBar::SetHint(const QString& hint) {
    QString text = hint;
    // For example, "Knob|^aTurns it" becomes "^aTurns it", which yields the icons "a" and the text
    // "Turns it".
    if (const qsizetype bar = text.indexOf('|'); bar >= 0) text = text.mid(bar + 1);
    QString icons;
    // Each "^" takes exactly the next character as a code. A "^" as the last character stays in
    // the text.
    while (text.size() >= 2 && text[0] == '^') {
        icons += text[1];
        text = text.mid(2);
    }
    // The text is drawn as a single elided line, so line breaks become spaces.
    text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    // The same hint set again causes no repaint.
    if (text == Shown && icons == IconCodes) return;
    Shown = text;
    IconCodes = icons;
    update();
}

void THintBar::SetTextFont(const QFont& font, const QColor& color) {
    setFont(font);
    // The height never drops below the 22 of sizeHint. A taller font makes it the font's height
    // plus 4.
    setFixedHeight(std::max(sizeHint().height(), QFontMetrics(font).height() + 4));
    Ink = color.isValid() ? color : theme::Text;
    update();
}

QRect THintBar::IconRect(int i) const {
    QSize size(kIconSize, kIconSize);
    // A picture keeps its frame size but is bounded to the bar's height minus 2, so it always fits
    // vertically.
    if (!IconPictures.IsNull()) size = IconPictures.FrameSize().boundedTo(QSize(height() - 2, height() - 2));
    // With a width of 400, icon 1 ends at 400 - 6 - 10 = 384, and a 9-pixel icon spans 375 to 384.
    const int right = width() - 6 - i * kIconSpacing;
    return QRect(right - size.width(), (height() - size.height()) / 2, size.width(), size.height());
}

void THintBar::PaintBuiltInIcon(QPainter& p, const QRect& r, QChar code) const {
    const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(Qt::NoBrush);
    if (code == 'a') {
        // A mouse with its right (context-menu) button lit.
        QPainterPath body;
        body.addRoundedRect(f.adjusted(1, 0, -1, 0), 3, 3);
        p.setPen(QPen(theme::TextDim, 1));
        p.drawPath(body);
        p.fillRect(QRectF(f.center().x(), f.top() + 1, f.width() / 2 - 2, f.height() * 0.4), theme::Accent);
        p.drawLine(QPointF(f.center().x(), f.top()), QPointF(f.center().x(), f.top() + f.height() * 0.45));
    } else if (code == 'b') {
        // A MIDI plug: a ring with its pins.
        p.setPen(QPen(theme::TextDim, 1));
        p.drawEllipse(f);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::Accent);
        const QPointF c = f.center();
        for (const QPointF& pin : {QPointF(-2.5, 0), QPointF(2.5, 0), QPointF(0, 2.5), QPointF(-1.8, -1.8), QPointF(1.8, -1.8)})
            p.drawEllipse(c + pin, 0.8, 0.8);
    } else {
        p.setPen(Qt::NoPen);
        // Any other letter picks a row colour by its distance from 'a', so 'c' takes row 2.
        p.setBrush(RowColor(code.unicode() - 'a'));
        p.drawEllipse(QPointF(f.center()), 3.2, 3.2);
    }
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
    for (int i = 0; i < IconCodes.size(); ++i) {
        const QRect r = IconRect(i);
        const int picture = IconCodes[i].unicode() - kFirstPictureCode;
        // A picture is drawn only when its number lies within the strip; otherwise the painted
        // icon stands in.
        if (!IconPictures.IsNull() && picture >= 0 && picture < IconPictures.Frames())
            IconPictures.Draw(p, r, picture);
        else
            PaintBuiltInIcon(p, r, IconCodes[i]);
    }
    p.setPen(Ink);
    // The text stops short of the icons: with two codes, the right inset is 2 * 10 + 14 = 34
    // pixels.
    const QRect textRect = rect().adjusted(8, 0, -(int(IconCodes.size()) * kIconSpacing + 14), 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(Shown, Qt::ElideRight, textRect.width()));
}

} // namespace pulsaro::ui
