/*
 * Draws one step row of the window's channel as one bar per step column and lets the mouse edit
 * it. ShownRow picks the row. FXInfo for that row supplies the maximum, the centred flag, the
 * colour and the name used in hints. A press stores the pressed button in Button, and every point
 * then goes through Edit. Edit turns the point into a step and a value and hands them to
 * View.Edit. It shows a hint, reports the changed channels through View.Changed and repaints. A
 * release of the same button, or hiding the widget, ends the gesture with View.Edit.EndGesture.
 */
#include "editors/PianoGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "editors/PianoView.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace piano;

namespace {

constexpr int kCentreLine = 75;  // centred rows grow up or down from here

// The row's colour with `amount` added to each component: higher values draw lighter.
QColor Lightened(int32_t rgb, int amount) {
    // Each component saturates at 255, so adding 100 to a component of 0xC0 gives 255, not 292.
    const auto part = [amount](int v) { return std::min(255, v + amount); };
    // The packed colour holds red in bits 16..23, green in 8..15 and blue in 0..7.
    return QColor(part((rgb >> 16) & 0xFF), part((rgb >> 8) & 0xFF), part(rgb & 0xFF));
}

const QColor kGuide{0x2e, 0x33, 0x3d};
const QColor kCentre{0x55, 0x5c, 0x6a};

} // namespace

TPianoGraph::TPianoGraph(TPianoView& view, QWidget* parent) : QWidget(parent), View(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateWidth();
}

void TPianoGraph::UpdateWidth() {
    // The width follows View.Columns at kColumnWidth pixels per column, so this must be called
    // whenever the column count changes.
    setFixedSize(View.Columns * kColumnWidth, kGraphHeight);
    update();
}

void TPianoGraph::SetRow(int row) {
    // Out-of-range rows are clamped, so the FXInfo[ShownRow] lookups in painting, hints and
    // ValuePosition stay in range.
    ShownRow = std::clamp(row, 0, kGraphRows - 1);
    update();
}

QPoint TPianoGraph::ValuePosition(int column, int value) const {
    const int max = FXInfo[ShownRow].Max;
    // The smallest y whose value is `value`, rounded up: (151 - y) * max / 151 truncates.
    const int y = kGraphHeight - 1 - (value * (kGraphHeight - 1) + max - 1) / max;
    // The x is the column's middle, so feeding this point back into Edit lands in the same column.
    return {column * kColumnWidth + kColumnWidth / 2, y};
}

void TPianoGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Window);
    // The three guide lines sit at a quarter, a half and three quarters of the height.
    for (int i = 1; i <= 3; ++i) p.fillRect(0, kGraphHeight * i / 4, width(), 1, kGuide);
    const TFXInfo& info = FXInfo[ShownRow];
    if (info.Centred) p.fillRect(0, kCentreLine, width(), 1, kCentre);
    const TSong& song = View.Session.Song;
    const TChannel* channel = song.FindChannel(View.Channel);
    // Without the channel, only the background and the guides are drawn.
    if (!channel) return;
    for (int col = 0; col < View.Columns; ++col) {
        const int step = View.StepOfColumn(col);
        const int x = col * kColumnWidth;
        if (col > 0) p.fillRect(x, 0, 1, height(), ui::theme::Edge);
        // Columns past the pattern length (or past kStepsPerRow) keep their divider but get no
        // bar.
        if (step >= std::min(song.NotesPerPattern, kStepsPerRow)) continue;
        const int value = channel->Steps.GetStep(song.CurrentPattern, step, ShownRow);
        const int top = kGraphHeight - BarHeight(value, ShownRow);  // the value's position
        // Lightness runs from 0 to 100. On centred rows it grows with the distance from the centre
        // line: top 0 gives 75*100/75 = 100, and top 75 gives 0. On other rows it grows with
        // height: top 0 gives 100, and the bottom pixel gives 0.
        const int light = info.Centred ? std::abs(top - kCentreLine) * 100 / kCentreLine
                                       : 100 - top * 100 / (kGraphHeight - 1);
        QColor colour = Lightened(info.Color, light);
        // Steps that are off keep their values but draw faded.
        if (!channel->Steps.IsStepOn(song.CurrentPattern, step)) colour.setAlpha(110);
        // A centred bar spans between its top and the centre line. Using kCentreLine + 1 gives a
        // value exactly on the line a one-pixel bar (75..76). Other bars run down to the bottom.
        const int from = info.Centred ? std::min(top, kCentreLine) : top;
        const int to = info.Centred ? std::max(top, kCentreLine + 1) : kGraphHeight;
        // The 2-pixel left inset and the width reduced by 3 leave a gap beside each divider.
        // Heights never drop below one pixel.
        p.fillRect(x + 2, from, kColumnWidth - 3, std::max(1, to - from), colour);
    }
}

void TPianoGraph::ShowValueHint(int value) const {
    const TFXInfo& info = FXInfo[ShownRow];
    QString hint;
    if (ShownRow == RowPan) {
        // Maps 0..Max onto -100..100 percent. With a maximum of 200, value 150 gives
        // (300-200)*100/200 = 50, shown as "50% right". Value 100 gives 0, shown as "Centered".
        const int d = (value * 2 - info.Max) * 100 / info.Max;
        hint = d == 0 ? ui::Lang::tr("Centered")
                      : (d < 0 ? ui::Lang::tr("%1% left") : ui::Lang::tr("%1% right")).arg(std::abs(d));
    } else if (ShownRow == RowPitch) {
        // Each unit is 10 cents around value 120, so 125 gives 50 cents and 100 gives -200 cents.
        const int cents = value * 10 - 1200;
        hint = (cents == 0 ? ui::Lang::tr("Pitch %1 cent") : ui::Lang::tr("Pitch %1 cents")).arg(cents);
    } else if (ShownRow == RowShift) {
        hint = ui::Lang::tr("Shift %1").arg(value);
    } else {
        hint = ui::Lang::tr("%1 %2/%3").arg(ui::Tr(info.Name)).arg(value).arg(info.Max);
    }
    View.Session.Song.UI->ShowHint(("|" + hint).toStdString());
}

void TPianoGraph::Edit(QPoint point, bool start) {
    int column = point.x() / kColumnWidth;
    // Left of the widget, x/kColumnWidth truncates to column 0, so the sign of x is checked
    // separately. A left-button point outside the columns does nothing. A right-button line is
    // clamped to the first or last column, so dragging past an edge still reaches the end step.
    if (point.x() < 0 || column >= View.Columns) {
        if (Button == Qt::LeftButton) return;
        column = std::clamp(point.x() < 0 ? -1 : column, 0, View.Columns - 1);
    }
    const int step = View.StepOfColumn(column);
    const int value = GraphValueAt(point.y(), ShownRow);
    std::vector<int> changed;
    // The left button sets the value directly. The right button's first point anchors a line, and
    // later points draw from that anchor.
    if (Button == Qt::LeftButton)
        changed = View.Edit.SetGraphValue(View.Channel, step, ShownRow, value);
    else if (start)
        changed = View.Edit.StartLine(View.Channel, step, ShownRow, value);
    else
        changed = View.Edit.DrawLine(View.Channel, step, ShownRow, value);
    // The hint is shown even when the edit changed nothing.
    ShowValueHint(value);
    if (changed.empty()) return;
    if (View.Changed) View.Changed(changed);
    update();
}

void TPianoGraph::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a gesture, and any button other than left or right, is
    // ignored.
    if (Button != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) return;
    Button = event->button();
    Edit(event->position().toPoint(), true);
}

void TPianoGraph::mouseMoveEvent(QMouseEvent* event) {
    // Without mouse tracking, moves arrive only while a button is held. Only those moves that
    // belong to a gesture edit.
    if (Button != Qt::NoButton) Edit(event->position().toPoint(), false);
}

void TPianoGraph::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing a button other than the one that started the gesture leaves the gesture running.
    if (event->button() != Button) return;
    Button = Qt::NoButton;
    View.Edit.EndGesture();
}

void TPianoGraph::hideEvent(QHideEvent*) {
    // Hidden mid-drag: no release arrives.
    if (Button == Qt::NoButton) return;
    Button = Qt::NoButton;
    View.Edit.EndGesture();
}

} // namespace pulsaro
