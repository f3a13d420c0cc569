/*
 * Pops a larger copy of a small wheel over it for one drag: Open copies the small wheel's value,
 * centres the large wheel on it in the parent's coordinates, raises and shows it, then hands it
 * the press; Finish hands it the release and hides it.
 */
#include "ui/LargeWheel.h"

#include <QMouseEvent>

namespace pulsaro::ui {

TLargeWheel::TLargeWheel(const TWheel& small, QWidget* parent)
    : TWheel(small.Minimum(), small.Maximum(), small.Value(), parent), Small(small) {
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the drag stays with the small wheel
    hide();
}

void TLargeWheel::Open(QMouseEvent* event) {
    SetValue(Small.Value());
    const QPoint centre = Small.mapTo(parentWidget(), Small.rect().center());
    QRect place(0, 0, kSize, kSize);
    place.moveCenter(centre);
    move(place.topLeft());
    raise();
    show();
    mousePressEvent(event);
}

void TLargeWheel::Finish(QMouseEvent* event) {
    mouseReleaseEvent(event);
    hide();
}

} // namespace pulsaro::ui
