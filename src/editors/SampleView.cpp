/*
 * Draws one channel's processed sample as two waveform lanes, the left channel on top and the
 * right below, shades its loop, and lets the left button audition the sample or drag its file out.
 * Refresh reads from the session the frame count, the loop bounds and the resolved sample file
 * path, then calls ReadPeaks. ReadPeaks reduces the frames to one min/max pair per pixel column
 * and runs again on every resize, so paintEvent only draws cached peaks. A press starts a preview
 * voice tagged kPreviewTag. Release, a drag, a channel change or destruction stops it by releasing
 * the voices that carry that tag.
 */
#include "editors/SampleView.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <algorithm>

#include "engine/Levels.h"
#include "engine/Voices.h"
#include "session/SongSession.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {
// The editors' preview voice: centred, the longest release, the previews' cut tag and key (a
// preview cuts the one before), level 0.78125.
constexpr int32_t kPreviewPan = 64, kPreviewRelease = 255, kPreviewTag = -1;
constexpr float kPreviewLevel = 0.78125f * kSampleScale;
constexpr int kMargin = 6;         // pixels around the wave area
constexpr int kGutter = 10;        // pixels left of the waves for the channel letters
constexpr int kColumnSamples = 4096;  // at most this many frames are read per pixel column
const QColor kLeftColor{0x4f, 0xb3, 0xff};
const QColor kRightColor{0x5f, 0xd6, 0xc4};
const QColor kLoopColor{0xff, 0xb0, 0x3c};
} // namespace

TSampleView::TSampleView(TSongSession& session, QWidget* parent) : QWidget(parent), Session(session) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Hold the left button to listen; drag to take the sample file to another program"));
}

// A held preview, a looping one included, only ends when its voice is released, so it is stopped
// here before the view goes away.
TSampleView::~TSampleView() { StopPreview(); }

void TSampleView::SetChannel(int index) {
    // Only a switch to another channel cuts the preview; setting the same index again keeps it
    // playing and just re-reads the sample.
    if (index != Index) StopPreview();
    Index = index;
    Refresh();
}

void TSampleView::Refresh() {
    const TChannel* channel = Session.Song.FindChannel(Index);
    // A vanished channel resets Index to -1, so paintEvent leaves the area blank instead of asking
    // for a sample.
    if (!channel) Index = -1;
    // Kestrel channels and channels without sample data get no picture: sample stays null, so
    // Frames becomes 0.
    const TWAVSample* sample = channel && !channel->IsKestrel() && channel->Sample.Data ? &channel->Sample : nullptr;
    // With PlayLength 0 and Length 88200, Frames is 88200. With PlayLength 50000 it is 50000. A
    // PlayLength above Length is clamped down to Length.
    Frames = sample ? std::clamp(sample->PlayLength > 0 ? sample->PlayLength : sample->Length, 0, sample->Length) : 0;
    // The loop is shown only when its switch is on, it has points and it starts inside the played
    // frames. LoopEnd is clamped to Frames - 1 so the shading never runs past the wave.
    const bool loops = sample && sample->UseLoopPoints && sample->HasLoopPoints() && sample->LoopStart < Frames;
    LoopStart = loops ? sample->LoopStart : -1;
    LoopEnd = loops ? std::min(sample->LoopEnd, Frames - 1) : -1;
    // An empty FileName disables the drag out and leaves only the length in the caption.
    FileName = channel && !channel->SampleFile.empty()
                   ? QString::fromStdString(Session.Search.Resolve(channel->SampleFile))
                   : QString();
    ReadPeaks();
    update();
}

void TSampleView::ReadPeaks() {
    Left.clear();
    Right.clear();
    const TChannel* channel = Session.Song.FindChannel(Index);
    // For a width of 420 this gives 420 - 12 - 10 = 398 columns, matching the wave area paintEvent
    // uses.
    const int columns = width() - 2 * kMargin - kGutter;
    if (!channel || Frames <= 0 || columns <= 0) return;
    // The frames are interleaved stereo: frame f holds its left value at 2f and its right value at
    // 2f + 1.
    const int16_t* frames = channel->Sample.Frames();
    if (!frames) return;
    Left.resize(size_t(columns));
    Right.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        // The products are taken in 64 bits so long samples cannot overflow. Each column gets at
        // least one frame: with 100 frames over 398 columns, column 5 gives from 1 and to max(2,
        // 1) = 2, so neighbouring columns repeat frames.
        const int64_t from = int64_t(c) * Frames / columns;
        const int64_t to = std::max(from + 1, int64_t(c + 1) * Frames / columns);
        // A long sample is sampled sparsely: the picture only needs the shape.
        const int64_t step = std::max<int64_t>(1, (to - from) / kColumnSamples);
        // The bounds start inverted so the first frame read sets both. Because from < to and from
        // < Frames, every column reads at least one frame.
        TPeak l{INT16_MAX, INT16_MIN}, r{INT16_MAX, INT16_MIN};
        for (int64_t f = from; f < to && f < Frames; f += step) {
            const int16_t a = frames[2 * f], b = frames[2 * f + 1];
            l.Low = std::min(l.Low, a), l.High = std::max(l.High, a);
            r.Low = std::min(r.Low, b), r.High = std::max(r.High, b);
        }
        Left[size_t(c)] = l;
        Right[size_t(c)] = r;
    }
}

// The column count depends on the width, so the peaks are read again to keep one entry per column.
void TSampleView::resizeEvent(QResizeEvent*) { ReadPeaks(); }

void TSampleView::PaintWave(QPainter& p, const QRectF& lane, const std::vector<TPeak>& peaks,
                            const QColor& color) const {
    // Half is one pixel short of half the lane, so full-scale values stay inside it. The centre
    // line is drawn before the empty check so an empty lane still shows it.
    const double mid = lane.center().y(), half = lane.height() / 2 - 1;
    p.setPen(QPen(ui::theme::PanelLight, 1));
    p.drawLine(QPointF(lane.left(), mid), QPointF(lane.right(), mid));
    if (peaks.empty()) return;
    // The outline of the column extremes, filled with a gradient that fades towards the centre.
    QPainterPath path;
    // Positive values rise above the centre: 32767 lands almost at mid - half, and -32768 at mid +
    // half.
    const auto y = [&](int16_t v) { return mid - v / 32768.0 * half; };
    path.moveTo(lane.left(), y(peaks.front().High));
    // The outline runs along the highs from left to right at column centres, then back along the
    // lows.
    for (size_t c = 0; c < peaks.size(); ++c) path.lineTo(lane.left() + c + 0.5, y(peaks[c].High));
    // The low edge is kept at least one pixel below the high, so a silent column still shows a
    // thin band.
    for (size_t c = peaks.size(); c-- > 0;) path.lineTo(lane.left() + c + 0.5, std::max(y(peaks[c].Low), y(peaks[c].High) + 1));
    path.closeSubpath();
    // The fill is at alpha 230 at the lane's top and bottom and fades to 120 at its centre line.
    QLinearGradient fill(0, lane.top(), 0, lane.bottom());
    QColor edge = color, centre = color;
    edge.setAlpha(230);
    centre.setAlpha(120);
    fill.setColorAt(0, edge);
    fill.setColorAt(0.5, centre);
    fill.setColorAt(1, edge);
    p.setPen(QPen(color, 0.8));
    p.setBrush(fill);
    p.drawPath(path);
}

void TSampleView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A half-pixel inset puts the one-pixel frame on pixel centres, so antialiasing does not blur
    // it.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, ui::theme::Edge);
    back.setColorAt(1, ui::theme::Window);
    p.setPen(QPen(ui::theme::PanelLight, 1));
    p.setBrush(back);
    p.drawRoundedRect(frame, 4, 4);

    // The same margins and gutter as the column count in ReadPeaks, so each peak gets one pixel
    // column.
    const QRectF area = QRectF(rect()).adjusted(kMargin + kGutter, kMargin, -kMargin, -kMargin);
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    if (Frames <= 0) {
        p.setPen(ui::theme::TextDim);
        // With no channel the area stays blank; a channel without a sample gets the load hint.
        p.drawText(area, Qt::AlignCenter, Index < 0 ? QString() : ui::Lang::tr("No sample: load one or drop a file here"));
        return;
    }
    const double laneHeight = area.height() / 2;
    const QRectF top(area.left(), area.top(), area.width(), laneHeight);
    const QRectF bottom(area.left(), area.top() + laneHeight, area.width(), laneHeight);

    if (LoopStart >= 0) {
        // Frames map linearly onto the area. The end mark sits at LoopEnd + 1 so the last loop
        // frame lies inside the shading, and the width is at least one pixel so a one-frame loop
        // still shows.
        const auto x = [&](int32_t f) { return area.left() + area.width() * f / double(Frames); };
        const double from = x(LoopStart), to = x(LoopEnd + 1);
        QColor shade = kLoopColor;
        shade.setAlpha(38);
        p.fillRect(QRectF(from, area.top(), std::max(1.0, to - from), area.height()), shade);
        p.setPen(QPen(kLoopColor, 1.2));
        for (double at : {from, to}) p.drawLine(QPointF(at, area.top()), QPointF(at, area.bottom()));
        // Small flags at the top of each loop line.
        p.setBrush(kLoopColor);
        p.setPen(Qt::NoPen);
        // The start flag points right and the end flag points left, both towards the inside of the
        // loop.
        p.drawPolygon(QPolygonF({QPointF(from, area.top()), QPointF(from + 6, area.top()), QPointF(from, area.top() + 6)}));
        p.drawPolygon(QPolygonF({QPointF(to, area.top()), QPointF(to - 6, area.top()), QPointF(to, area.top() + 6)}));
    }

    PaintWave(p, top, Left, kLeftColor);
    PaintWave(p, bottom, Right, kRightColor);

    p.setPen(ui::theme::TextDim);
    p.drawText(QRectF(kMargin, top.top(), kGutter, top.height()), Qt::AlignCenter, ui::Lang::tr("L"));
    p.drawText(QRectF(kMargin, bottom.top(), kGutter, bottom.height()), Qt::AlignCenter, ui::Lang::tr("R"));
    // The length assumes 44100 frames per second. Below 441000 frames (10 s) it shows three
    // decimals and above that one: 88200 frames give "2.000 s" and 882000 give "20.0 s".
    const QString length = QString::number(Frames / 44100.0, 'f', Frames < 441000 ? 3 : 1) + ui::Lang::tr(" s");
    QString caption = FileName.isEmpty() ? length : QFileInfo(FileName).fileName() + "   " + length;
    if (LoopStart >= 0) caption += "   " + ui::Lang::tr("loop");
    p.setPen(ui::theme::Text);
    p.drawText(area.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignTop, caption);
}

void TSampleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The press is recorded before the playability checks, so a file drag still works when no
    // preview can start.
    Pressed = true;
    PressAt = event->position().toPoint();
    TChannel* channel = Session.Song.FindChannel(Index);
    if (!channel || channel->IsKestrel() || !PlayableSample(channel->Sample) || !Session.Engine.Voices.OutputOpen) return;
    // At most one preview of this view is held at a time, since Previewing tracks only one.
    StopPreview();
    // The processed sample as it is, its loop switch included: a looping sample plays until the
    // button goes up.
    Session.Engine.Voices.PreviewSample(&channel->Sample, Session.Engine.Clock.BlockStart, kPreviewPan, kPreviewRelease,
                                        channel->Sample.PlayLength, kPreviewTag, kPreviewTag, kPreviewLevel);
    Previewing = true;
}

void TSampleView::mouseMoveEvent(QMouseEvent* event) {
    // Moves without a recorded left press, or within the start-drag distance, do nothing. Clearing
    // Pressed makes one press start at most one drag.
    if (!Pressed || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - PressAt).manhattanLength() < QApplication::startDragDistance()) return;
    Pressed = false;
    StopPreview();
    // The preview stops even when there is no file to drag.
    if (FileName.isEmpty()) return;
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(FileName)});
    // The hook takes ownership of the mime data. Otherwise a QDrag owned by this view runs a
    // blocking copy-only drag.
    if (StartDrag) {
        StartDrag(data);
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void TSampleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    Pressed = false;
    StopPreview();
}

void TSampleView::StopPreview() {
    // The flag limits the release to previews this view started. The release itself goes by the
    // shared preview tag.
    if (!Previewing) return;
    Previewing = false;
    Session.Engine.Voices.ReleaseVoicesWithTag(kPreviewTag);
}

} // namespace pulsaro
