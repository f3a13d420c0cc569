/*
 * Shows one rounded switch per step column for the slide bit of the step's flags row. Switches are
 * lit when the bit is set. A left or right press stores Button. Each point pressed or dragged over
 * goes to View.Edit.SetSlide, with the bit set for the left button and cleared for the right.
 * Changes are reported through View.Changed and repainted. Releasing the same button, or hiding
 * the widget mid-drag, ends the edit gesture.
 */
#include "editors/PianoSlides.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "editors/PianoView.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace piano;

namespace {
const QColor kSlideOn{0x5f, 0xd0, 0xa0};
const QColor kSlideOff{0x30, 0x35, 0x3f};
} // namespace

TPianoSlides::TPianoSlides(TPianoView& view, QWidget* parent) : QWidget(parent), View(view) {
    // QT_TRANSLATE_NOOP only marks the text for translation and yields it as written.
    setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Kestrel slides"));
    UpdateWidth();
}

void TPianoSlides::UpdateWidth() {
    setFixedSize(View.Columns * kColumnWidth, kHeight);
    update();
}

void TPianoSlides::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Panel);
    p.setRenderHint(QPainter::Antialiasing, true);
    const TSong& song = View.Session.Song;
    const TChannel* channel = song.FindChannel(View.Channel);
    for (int col = 0; col < View.Columns; ++col) {
        const int step = View.StepOfColumn(col);
        // Without the channel, or past the pattern length, a column stays plain panel.
        if (!channel || step >= std::min(song.NotesPerPattern, kStepsPerRow)) continue;
        const bool slide = channel->Steps.GetStep(song.CurrentPattern, step, RowFlags) & kStepSlideBit;
        // The half-pixel origin keeps the one-pixel antialiased outline on whole pixels, and the
        // insets leave a gap between neighbouring switches.
        const QRectF r(col * kColumnWidth + 2.5, 3.5, kColumnWidth - 5, kHeight - 7);
        p.setPen(QPen(slide ? kSlideOn.darker(160) : ui::theme::Edge, 1));
        p.setBrush(slide ? kSlideOn : kSlideOff);
        p.drawRoundedRect(r, 3, 3);
    }
}

void TPianoSlides::Edit(QPoint point) {
    // Points outside the columns are ignored, so a drag past either end changes nothing there.
    if (point.x() < 0 || point.x() >= View.Columns * kColumnWidth) return;
    const auto changed = View.Edit.SetSlide(View.Channel, View.StepOfColumn(point.x() / kColumnWidth),
                                            Button == Qt::LeftButton);
    // When nothing changed, there is no callback and no repaint.
    if (changed.empty()) return;
    if (View.Changed) View.Changed(changed);
    update();
}

void TPianoSlides::mousePressEvent(QMouseEvent* event) {
    // A second button during a drag, and any button other than left or right, is ignored.
    if (Button != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) return;
    Button = event->button();
    Edit(event->position().toPoint());
}

void TPianoSlides::mouseMoveEvent(QMouseEvent* event) {
    if (Button != Qt::NoButton) Edit(event->position().toPoint());
}

void TPianoSlides::mouseReleaseEvent(QMouseEvent* event) {
    // Only the button that started the drag ends it.
    if (event->button() != Button) return;
    Button = Qt::NoButton;
    View.Edit.EndGesture();
}

void TPianoSlides::hideEvent(QHideEvent*) {
    // Hidden mid-drag: no release arrives.
    if (Button == Qt::NoButton) return;
    Button = Qt::NoButton;
    View.Edit.EndGesture();
}

} // namespace pulsaro
