/*
 * Fills the selected time range of an event editor's target with a generated LFO wave, rewritten
 * live as the dialog's controls move. The start and end wheels, shape buttons, phase wheel and
 * ending check box all call Regenerate. Regenerate runs GenerateLfo inside a TEventEditScope keyed
 * by kLfoStepKey, so every regeneration falls into the same undo step. Finish, reached from done
 * or the destructor, simplifies the automation and closes that step, and the Finished flag lets it
 * run only once. RunLfoTool opens the dialog modally for event views only.
 */
#include "editors/LFOForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "automation/EventEditScope.h"
#include "editors/EventEditView.h"
#include "session/SongSession.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// One undo step for a whole session of the tool: every regeneration and the closing simplify.
constexpr long kLfoStepKey = -0x1F0;
constexpr int kWheelSize = 34;
// With no selection the tool fills four patterns starting at tick 0.
constexpr int kDefaultBars = 4;

QLabel* SmallLabel(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString("color: %1; font-size: 9px;").arg(color.name()));
    return label;
}

// A wheel with its value readout below it and, when `labelled`, its name under that.
QWidget* WheelCell(ui::TWheel* wheel, QLabel*& readout, const QString& name, bool labelled = true) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Reparenting makes the cell own the wheel, so the wheel is deleted with the cell.
    wheel->setParent(cell);
    wheel->setFixedSize(kWheelSize, kWheelSize);
    wheel->setToolTip(name);
    readout = SmallLabel(QString(), ui::theme::Accent, cell);
    readout->setFixedWidth(64);
    column->addWidget(wheel, 0, Qt::AlignHCenter);
    column->addWidget(readout);
    if (labelled) column->addWidget(SmallLabel(name, ui::theme::TextDim, cell));
    return cell;
}

// The picture of a shape's button: one and a half cycles of the wave.
QIcon ShapeIcon(int shape) {
    constexpr int w = 36, h = 16;
    QPixmap picture(w, h);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::theme::Text, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    const double mid = h / 2.0, amp = h / 2.0 - 2;
    for (int x = 2; x <= w - 2; ++x) {
        // x runs from 2 to 34, covering 1.5 cycles that wrap at each whole cycle. For example x =
        // 24 gives 22 / 32 * 1.5 = 1.03125, which wraps to a phase of 0.03125.
        const double phase = std::fmod((x - 2) / double(w - 4) * 1.5, 1.0);  // cycles
        double y;
        if (shape == TLfoSettings::Sine)
            y = std::sin(phase * 2 * std::numbers::pi);
        else if (shape == TLfoSettings::Triangle)
            y = phase < 0.25 ? phase * 4 : phase < 0.75 ? 2 - phase * 4 : phase * 4 - 4;
        else
            y = phase < 0.5 ? 1 : -1;
        // Positive values go up, so y is subtracted from the middle; amp leaves a 2 px margin at
        // top and bottom.
        const QPointF point(x, mid - y * amp);
        if (x == 2)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.drawPath(path);
    return QIcon(picture);
}

} // namespace

TLFOForm::TLFOForm(TEventEditView& view, QWidget* parent) : QDialog(parent), View(view) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Events - LFO"));
    TSong& song = View.Session.Song;
    // An existing selection is used as it is. Otherwise the default range is written into the
    // view's selection, so the view marks the range being filled.
    if (View.HasSelection()) {
        First = View.SelectionFirst;
        Last = View.SelectionLast;
    } else {
        First = 0;
        Last = kDefaultBars * song.TicksPerPattern();
        View.SelectionFirst = First;
        View.SelectionLast = Last;
    }

    const TLfoSettings defaults = TLfoSettings::Defaults(View.Minimum, View.Maximum);
    // At least 1, so the Range wheel keeps a non-empty range when Minimum equals Maximum.
    const int32_t span = std::max(View.Maximum - View.Minimum, 1);
    const QColor color = WheelColor();
    auto* groups = new QGridLayout;
    groups->setSpacing(8);
    for (int end = 0; end < 2; ++end) {
        auto* group = new QGroupBox(end ? QT_TRANSLATE_NOOP("Pulsaro", "End") : QT_TRANSLATE_NOOP("Pulsaro", "Start"), this);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(4);
        const struct {
            const char* Name;
            int32_t Min, Max, Reset;
        } controls[3] = {{QT_TRANSLATE_NOOP("Pulsaro", "Value"), View.Minimum, View.Maximum, defaults.StartValue},
                         {QT_TRANSLATE_NOOP("Pulsaro", "Range"), 0, span, defaults.StartRange},
                         {QT_TRANSLATE_NOOP("Pulsaro", "Speed"), 0, TLfoSettings::kMaxSpeed, defaults.StartSpeed}};
        for (int c = 0; c < 3; ++c) {
            auto* wheel = new ui::TWheel(controls[c].Min, controls[c].Max, controls[c].Reset);
            wheel->SetColor(color);
            Wheels[end][c] = wheel;
            row->addWidget(WheelCell(wheel, Readouts[end][c], controls[c].Name), 0, Qt::AlignTop);
            connect(wheel, &ui::TWheel::valueChanged, this, &TLFOForm::Regenerate);
        }
        groups->addWidget(group, 0, end);
        // Only the second pass, the End group, gets the check box.
        if (!end) continue;
        // Its check box switches the ending on: value, range and speed then move from the start
        // settings to these over the range.
        EndGroup = group;
        EndGroup->setCheckable(true);
        // Unchecked at first, so the first generation uses only the start settings.
        EndGroup->setChecked(false);
        EndGroup->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Use ending"));
        connect(EndGroup, &QGroupBox::toggled, this, &TLFOForm::Regenerate);
    }

    auto* shapeGroup = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Shape"), this);
    auto* shapeRow = new QHBoxLayout(shapeGroup);
    shapeRow->setContentsMargins(8, 6, 8, 6);
    shapeRow->setSpacing(4);
    Shapes = new QButtonGroup(this);
    const char* shapeNames[] = {QT_TRANSLATE_NOOP("Pulsaro", "Sine"), QT_TRANSLATE_NOOP("Pulsaro", "Triangle"), QT_TRANSLATE_NOOP("Pulsaro", "Square")};
    for (int shape = 0; shape < 3; ++shape) {
        auto* button = new QToolButton(shapeGroup);
        button->setCheckable(true);
        button->setIcon(ShapeIcon(shape));
        button->setIconSize(QSize(36, 16));
        button->setToolTip(shapeNames[shape]);
        // The default shape starts checked; idClicked fires only when a button is clicked.
        button->setChecked(shape == defaults.Shape);
        Shapes->addButton(button, shape);
        shapeRow->addWidget(button);
    }
    connect(Shapes, &QButtonGroup::idClicked, this, &TLFOForm::Regenerate);

    auto* phaseGroup = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Phase"), this);
    auto* phaseRow = new QHBoxLayout(phaseGroup);
    phaseRow->setContentsMargins(8, 6, 8, 6);
    Phase = new ui::TWheel(0, TLfoSettings::kMaxPhase, 0);
    Phase->SetColor(color);
    phaseRow->addWidget(WheelCell(Phase, PhaseText, QT_TRANSLATE_NOOP("Pulsaro", "Phase"), false));
    phaseRow->addStretch(1);
    connect(Phase, &ui::TWheel::valueChanged, this, &TLFOForm::Regenerate);
    shapeRow->addStretch(1);
    groups->addWidget(shapeGroup, 1, 0);
    groups->addWidget(phaseGroup, 1, 1);

    const int tps = song.TicksPerStep(), notes = song.NotesPerPattern;
    auto* range = SmallLabel(ui::Lang::tr("%1 to %2")
                                 .arg(QString::fromStdString(EventPositionText(First, tps, notes)),
                                      QString::fromStdString(EventPositionText(Last, tps, notes))),
                             ui::theme::TextDim, this);
    range->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "The time range the wave fills"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(range);
    bottom->addSpacing(8);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addLayout(groups);
    layout->addLayout(bottom);
    setFixedSize(sizeHint());

    // A step of its own from the first generation on.
    song.History.Close();
    Regenerate();
}

TLFOForm::~TLFOForm() {
    Finish();
}

TLfoSettings TLFOForm::Settings() const {
    TLfoSettings s;
    s.StartValue = Wheels[0][Value]->Value();
    s.StartRange = Wheels[0][Range]->Value();
    s.StartSpeed = Wheels[0][Speed]->Value();
    s.UseEnding = EndGroup->isChecked();
    s.EndValue = Wheels[1][Value]->Value();
    s.EndRange = Wheels[1][Range]->Value();
    s.EndSpeed = Wheels[1][Speed]->Value();
    // checkedId is -1 when no button is checked; that case falls back to the first shape.
    s.Shape = std::max(Shapes->checkedId(), 0);
    s.Phase = Phase->Value();
    return s;
}

QColor TLFOForm::WheelColor() const {
    return View.Base.isValid() ? View.Base : ui::theme::Accent;
}

QString TLFOForm::ValueText(int32_t value, bool isRange) const {
    if (!View.IsFloat) return QString::number(value);
    // Fixed point: the maximum is 1.0.
    const double max = View.Maximum != 0 ? View.Maximum : 1;
    // With Maximum 1000, the value 250 shows as "25.0%" and the range 250 as "±25.0%".
    return QString("%1%2%").arg(isRange ? "±" : "").arg(value * 100.0 / max, 0, 'f', 1);
}

void TLFOForm::ShowReadouts() {
    const bool ending = EndGroup->isChecked();
    for (int end = 0; end < 2; ++end) {
        for (int c = 0; c < 3; ++c) {
            const int32_t v = Wheels[end][c]->Value();
            QString text = c == Speed ? QString::number(v) : ValueText(v, c == Range);
            Readouts[end][c]->setText(text);
            Readouts[end][c]->setStyleSheet(QString("color: %1; font-size: 9px;")
                                                .arg((!end || ending ? ui::theme::Accent : ui::theme::TextDim).name()));
            // The tooltip shows a full cycle: twice the half-cycle ticks for that speed.
            Readouts[end][c]->setToolTip(c == Speed ? ui::Lang::tr("A cycle of %1 ticks").arg(2 * LfoHalfCycleTicks(v))
                                                    : QString());
        }
    }
    // Phase is in 256ths of a cycle, so 64 shows as 90°.
    PhaseText->setText(QString("%1°").arg(std::lround(Phase->Value() * 360.0 / 256)));
    // The group disables its wheels while unchecked; they also show it by their colour.
    for (ui::TWheel* wheel : Wheels[1]) wheel->SetColor(ending ? WheelColor() : ui::theme::TextDim);
}

void TLFOForm::Regenerate() {
    ShowReadouts();
    // Readouts still update after Finish or on an empty range, but no events are written.
    if (Finished || Last <= First) return;
    TSongSession& session = View.Session;
    {
        // The scope ends with this block, before the Changed callback runs.
        TEventEditScope scope(session.Song, session.Automation, "LFO", kLfoStepKey);
        GenerateLfo(session.Song.Automation, View.Target, First, Last, View.Minimum, View.Maximum, View.IsFloat,
                    Settings());
    }
    // Once set, Generated makes Finish simplify the events and notify the view.
    Generated = true;
    if (View.Changed) View.Changed();
}

void TLFOForm::Finish() {
    // Both done and the destructor call Finish; this flag turns the second call into a no-op.
    if (Finished) return;
    Finished = true;
    TSongSession& session = View.Session;
    if (Generated) {
        // Simplifying in the same keyed step lets one undo remove the wave and its simplification
        // together.
        TEventEditScope scope(session.Song, session.Automation, "LFO", kLfoStepKey);
        session.Song.Automation.Simplify();
    }
    // The step is closed even when nothing was generated.
    session.Song.History.Close();
    if (Generated && View.Changed) View.Changed();
}

void TLFOForm::done(int result) {
    // Finishing before QDialog::done closes the undo step while the dialog is still being closed.
    Finish();
    QDialog::done(result);
}

bool RunLfoTool(TEventEditView& view, QWidget* parent) {
    // Only event views are supported; other kinds return false without opening the dialog.
    if (view.Kind != TEventEditView::Events) return false;
    TLFOForm form(view, parent);
    form.exec();
    return form.ChangedEvents();
}

} // namespace pulsaro
