/*
 * Draws the Kestrel envelope picture and turns the five 0..100 envelope parameters into stage
 * durations. The static Seconds functions convert each parameter to seconds at 44100 frames per
 * second, with FallSeconds solving the exponential decay and release. paintEvent gives each stage
 * a width from the logarithm of its duration. It then traces a linear attack, sampled exponential
 * falls for decay and release and a flat sustain between them. SetValues stores new values and
 * repaints only when they differ from the current ones.
 */
#include "editors/KestrelEnvelope.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/Theme.h"

namespace pulsaro {

namespace {
constexpr double kRate = 44100.0;
constexpr double kPeak = 0.5;        // the envelope's top level
constexpr double kSilent = 0.0005;   // where a falling stage is drawn as finished
constexpr double kNever = 60.0;      // seconds: a stage that does not end

// Frames of an exponential fall by `factor` per frame from `from` to `to`.
double FallSeconds(double factor, double from, double to) {
    // A fall that starts at or below its target takes no time.
    if (from <= to) return 0.0;
    // A factor of 1 or more never falls, so the stage reports the kNever cap.
    if (factor >= 1.0) return kNever;
    // Solves from * factor^n = to for n frames, then divides by the rate. For example factor
    // 0.9997 from 0.5 to 0.0005 gives ln(0.001) / ln(0.9997), about 23000 frames, or about 0.52 s.
    return std::min(kNever, std::log(to / from) / std::log(factor) / kRate);
}

// Level reached after `fraction` of an exponential fall from `from` to `to`.
double FallLevel(double from, double to, double fraction) {
    // Geometric interpolation: fraction 0 gives `from`, 1 gives `to`, and 0.5 gives their
    // geometric mean.
    return from * std::pow(to / from, fraction);
}
} // namespace

TKestrelEnvelope::TKestrelEnvelope(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 64);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TKestrelEnvelope::SetValues(const TValues& values) {
    // Equal values skip the repaint, so the repeated UpdateEnvelope calls from the page cost
    // nothing when nothing moved.
    if (values == Current) return;
    Current = values;
    update();
}

double TKestrelEnvelope::AttackSeconds(int attack) {
    // Peak level divided by the per-frame rise. Attack 25 rises by 0.5 * e^-5, about 0.0034 per
    // frame, so it takes about 148 frames (3.4 ms). Attack 0 takes about 12 frames, and attack 100
    // takes about 6 s.
    return kPeak / (0.5 * std::exp((-25 - attack) * 0.1)) / kRate;
}

double TKestrelEnvelope::DecaySeconds(int decay, int sustainLevel) {
    // The factor runs from 0.9997 at decay 0 to exactly 1.0 at decay 100, where FallSeconds
    // reports kNever. The target is the sustain level scaled by 0.005, floored at kSilent; level
    // 100 equals kPeak, so the decay then takes 0 s.
    const double factor = 0.9997 + (1 - 0.9997) * decay * 0.01;
    return FallSeconds(factor, kPeak, std::max(sustainLevel * 0.005, kSilent));
}

double TKestrelEnvelope::SustainSeconds(int sustain) {
    // Each unit is 4410 frames, a tenth of a second, so sustain 100 lasts 10 s.
    return sustain * 4410.0 / kRate;
}

double TKestrelEnvelope::ReleaseSeconds(int release, int sustainLevel) {
    const double level = sustainLevel * 0.005;
    // With sustain level 0 there is nothing left to release.
    if (level <= kSilent) return 0.0;
    // Release 100 gives a factor of exactly 1, so the stage never ends. Release 0 gives e^-0.007,
    // about 0.993 per frame: from level 0.5 that is about 990 frames, or 22 ms.
    return FallSeconds(std::exp((release - 100) * 0.00007), level, kSilent);
}

void TKestrelEnvelope::paintEvent(QPaintEvent*) {
    using namespace ui;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme::Edge, 1));
    QLinearGradient back(all.topLeft(), all.bottomLeft());
    back.setColorAt(0, QColor(0x12, 0x15, 0x1b));
    back.setColorAt(1, QColor(0x1b, 0x1f, 0x27));
    p.setBrush(back);
    p.drawRoundedRect(all, 4, 4);

    // An 8 px inset on three sides; the 18 px at the bottom holds the stage letters drawn below
    // the plot.
    const QRectF plot = all.adjusted(8, 8, -8, -18);
    // Faint level lines at quarters.
    p.setPen(QPen(QColor(0x2a, 0x30, 0x3a), 1, Qt::DotLine));
    for (int i = 1; i < 4; ++i) p.drawLine(QPointF(plot.left(), plot.top() + plot.height() * i / 4),
                                           QPointF(plot.right(), plot.top() + plot.height() * i / 4));

    const double level = Current.SustainLevel * 0.005;
    const std::array<double, 4> seconds = {AttackSeconds(Current.Attack), DecaySeconds(Current.Decay, Current.SustainLevel),
                                           SustainSeconds(Current.Sustain), ReleaseSeconds(Current.Release, Current.SustainLevel)};
    // Widths: a small floor so every stage shows, plus the logarithm of its length in milliseconds.
    std::array<double, 4> weight{};
    double total = 0;
    // A 0 s stage weighs 0.35, a 1 s stage about 3.35 and a 60 s stage about 5.13. A never-ending
    // stage is therefore about 15 times as wide as an empty one.
    for (int i = 0; i < 4; ++i) total += weight[i] = 0.35 + std::log10(1.0 + seconds[i] * 1000.0);
    std::array<double, 5> edge{};
    edge[0] = plot.left();
    // The edges are cumulative widths, so edge[4] lands on the plot's right side.
    for (int i = 0; i < 4; ++i) edge[i + 1] = edge[i] + plot.width() * weight[i] / total;

    // Maps level 0 to the bottom and kPeak to the top; the clamp keeps out-of-range levels inside
    // the plot.
    auto y = [&](double v) { return plot.bottom() - plot.height() * std::clamp(v / kPeak, 0.0, 1.0); };
    QPainterPath curve;
    curve.moveTo(edge[0], y(0));
    curve.lineTo(edge[1], y(kPeak));  // the attack rises linearly
    // Uses the same kSilent floor as DecaySeconds, so the drawn fall ends where the timed one
    // does.
    const double decayTo = std::max(level, kSilent);
    constexpr int kPoints = 40;
    for (int k = 1; k <= kPoints; ++k) {
        const double f = double(k) / kPoints;
        // A never-ending decay draws only the first 15% of its fall across the stage. The curve is
        // still high at the stage's right edge, which shows that the stage does not finish.
        const double v = seconds[1] >= kNever ? FallLevel(kPeak, decayTo, f * 0.15) : FallLevel(kPeak, decayTo, f);
        curve.lineTo(edge[1] + (edge[2] - edge[1]) * f, y(v));
    }
    // The sustain line holds at the level the drawn decay reached: the sustain level, or the 15%
    // point of a never-ending decay.
    const double held = seconds[1] >= kNever ? FallLevel(kPeak, decayTo, 0.15) : level;
    curve.lineTo(edge[3], y(held));
    for (int k = 1; k <= kPoints; ++k) {
        const double f = double(k) / kPoints;
        // A held level at or below kSilent draws the release flat at zero. A never-ending release
        // again draws only its first 15%.
        const double v = held <= kSilent ? 0.0 : seconds[3] >= kNever ? FallLevel(held, kSilent, f * 0.15) : FallLevel(held, kSilent, f);
        curve.lineTo(edge[3] + (edge[4] - edge[3]) * f, y(v));
    }

    QPainterPath area = curve;
    // The fill area drops from the curve's end to the baseline; closeSubpath returns it to the
    // starting point at edge[0], level 0.
    area.lineTo(edge[4], y(0));
    area.closeSubpath();
    QLinearGradient fill(plot.topLeft(), plot.bottomLeft());
    QColor top = theme::Accent;
    top.setAlpha(150);
    QColor bottom = theme::Accent;
    bottom.setAlpha(20);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(area);
    p.setBrush(Qt::NoBrush);
    // The outline is drawn after the fill so that it stays on top of it.
    p.setPen(QPen(theme::Accent.lighter(125), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);

    // Stage borders and their letters.
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    static const char* const kLetters[4] = {"A", "D", "S", "R"};
    for (int i = 0; i < 4; ++i) {
        // The first stage has no border line; the frame already marks its left side.
        if (i > 0) {
            p.setPen(QPen(QColor(0x3a, 0x40, 0x4c), 1, Qt::DashLine));
            p.drawLine(QPointF(edge[i], plot.top()), QPointF(edge[i], plot.bottom()));
        }
        p.setPen(theme::TextDim);
        // Each letter is centred under its own stage's width.
        p.drawText(QRectF(edge[i], plot.bottom() + 2, edge[i + 1] - edge[i], 14), Qt::AlignCenter, kLetters[i]);
    }
}

} // namespace pulsaro
