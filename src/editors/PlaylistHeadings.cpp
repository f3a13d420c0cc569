/*
 * Draws the row headings beside the playlist grid and turns mouse input on them into pattern
 * picks, rename requests and whole-row selections. Row positions follow the grid's first visible
 * row, so the headings scroll with the grid, and row r shows pattern r + 1. A press records its
 * button and whether Ctrl with the left button starts a selection. While selecting, the press,
 * moves and release go to the grid in its viewport coordinates; otherwise each move with the left
 * or right button picks the pattern under the pointer. The release ends the gesture, and a right
 * button released on its press row asks for a rename.
 */
#include "editors/PlaylistHeadings.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "editors/PlaylistGrid.h"
#include "editors/PlaylistPaint.h"
#include "song/Song.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

constexpr int H = kPlaylistCellHeight;

// Rounds towards negative infinity, so a y above the widget lands on the row before the first
// visible one: FloorDiv(-1, 17) = -((1 + 16) / 17) = -1, where plain -1 / 17 would give 0.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TPlaylistHeadings::TPlaylistHeadings(TSong& song, TPlaylistLook& look, TPlaylistGrid& grid, QWidget* parent)
    : QWidget(parent), Song(song), Look(look), Grid(grid) {
    setFixedWidth(kWidth);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Example: with first visible row 10 and y = 40, 10 + 40 / 17 = 12.
int TPlaylistHeadings::RowAt(int y) const {
    return Grid.FirstRow() + FloorDiv(y, H);
}

int TPlaylistHeadings::RowY(int row) const {
    return (row - Grid.FirstRow()) * H;
}

// `pattern` indexes PatternNames directly, so it must be a valid pattern number; the fallback text
// shows the pattern number, which is row + 1.
QString TPlaylistHeadings::HeadingText(const TSong& song, int pattern) {
    const std::string& name = song.PatternNames[pattern];
    return name.empty() ? ui::Lang::tr("Pattern %1").arg(pattern) : QString::fromStdString(name);
}

void TPlaylistHeadings::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    p.fillRect(r, QColor(24, 27, 32));
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    // CurrentPattern counts from 1 and rows from 0, so pattern n sits on row n - 1.
    const int currentRow = Song.CurrentPattern - 1;
    // Only the rows crossing the exposed rectangle are painted, clamped to the playlist, so space
    // past its last row keeps the dark fill.
    const int first = std::max(0, RowAt(r.top())), last = std::min(kPlaylistRows - 1, RowAt(r.bottom()));
    for (int row = first; row <= last; ++row) {
        const int y = RowY(row);
        const int pattern = row + 1;
        if (row == currentRow) p.fillRect(0, y, kWidth, H, QColor(36, 40, 48));
        // Each heading carries its pattern's block colour, so a row reads the same as its blocks.
        p.fillRect(2, y + 3, 4, H - 6, PatternColor(pattern));
        // The current row's text takes its colour from the grid colour; a named pattern's text is
        // lifted by 96 per channel so it stands apart from the numbered default labels.
        QColor text = row == currentRow ? Lighter(Look.GridColor, 80) : QColor(96, 96, 112);
        if (!Song.PatternNames[pattern].empty()) text = Lighter(text, 96);
        p.setPen(text);
        p.drawText(QRect(10, y, kWidth - 12, H), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(HeadingText(Song, pattern), Qt::ElideRight, kWidth - 12));
        // A one-pixel separator on the last pixel row of each heading.
        p.setPen(QColor(16, 18, 22));
        p.drawLine(0, y + H - 1, kWidth - 1, y + H - 1);
    }
}

void TPlaylistHeadings::Pick(int y) {
    // Clamping means a drag beyond the top or bottom picks the first or last pattern; the signal
    // goes out only on a change, so moving within one row does not repeat it.
    const int pattern = std::clamp(RowAt(y), 0, kPlaylistRows - 1) + 1;
    if (pattern != Song.CurrentPattern) emit patternPicked(pattern);
}

void TPlaylistHeadings::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a gesture is ignored; the gesture belongs to the first button
    // until that button is released.
    if (Button != Qt::NoButton) return;
    Button = event->button();
    // Kept so the release can tell a click on a row from a drag that ended elsewhere.
    PressRow = RowAt(event->position().toPoint().y());
    Selecting = Button == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
    // The grid takes viewport coordinates; a point over the headings maps to a negative x there,
    // which the grid treats as a press over the headings.
    if (Selecting)
        Grid.PressAt(Grid.viewport()->mapFromGlobal(event->globalPosition().toPoint()), Button, event->modifiers());
    else if (Button == Qt::LeftButton || Button == Qt::RightButton)
        Pick(event->position().toPoint().y());
}

void TPlaylistHeadings::mouseMoveEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint().y());
    // Hover is reported only for real rows, not for space above or below them.
    if (row >= 0 && row < kPlaylistRows) emit hovered(row);
    if (Selecting)
        Grid.MoveTo(Grid.viewport()->mapFromGlobal(event->globalPosition().toPoint()), event->buttons(),
                    event->modifiers());
    else if (Button == Qt::LeftButton || Button == Qt::RightButton)
        Pick(event->position().toPoint().y());
}

void TPlaylistHeadings::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of other buttons leave the gesture running.
    if (event->button() != Button) return;
    if (Selecting) Grid.ReleaseGesture();
    const int row = RowAt(event->position().toPoint().y());
    // The rename pop-up is anchored at the heading's right edge, level with the top of the row, in
    // global coordinates.
    if (Button == Qt::RightButton && row == PressRow && row >= 0 && row < kPlaylistRows)
        emit renameRequested(row + 1, mapToGlobal(QPoint(kWidth, RowY(row))));
    Button = Qt::NoButton;
    Selecting = false;
}

void TPlaylistHeadings::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The old and new selection rectangles are both repainted on the grid, so the tint leaves the
    // cells that lost it.
    const TPlaylistChange change = SelectPlaylistRow(Song, RowAt(event->position().toPoint().y()));
    Grid.RepaintRect(change.OldSelection);
    Grid.RepaintRect(change.NewSelection);
}

} // namespace pulsaro
