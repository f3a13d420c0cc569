/*
 * Builds and runs the delay page: an "Echoes" group with five wheels, an echo-count spin box, a
 * steps slider and two flag boxes, and a "Timing" group with the shift slider. Wheels write
 * through ParamAccess with kWheelFlags; the sliders, spin box and check boxes write through
 * EditChannel. Filling marks control moves made by the program, so their change signals edit
 * nothing. EndGesture closes the undo step when a wheel or slider knob is let go. Wheels and their
 * readouts are looked up by sub in the Wheels and Readouts maps.
 */
#include "editors/ChannelDelayPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "song/ParamAccess.h"
#include "song/SongSettings.h"
#include "ui/ControlTags.h"
#include "ui/Language.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"

namespace pulsaro {

namespace {
// Set, hint, panel, move, record, modified, touched and initial event.
constexpr uint32_t kWheelFlags = kPaSliderFlags | PaMove;
// EchoesChange clamps every value the spin box reports to this range.
constexpr int kMinEchoes = 1, kMaxEchoes = 9;

QString DimStyle() { return QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()); }
QString RowStyle() { return QString("color: %1;").arg(ui::theme::TextDim.name()); }
QString AccentStyle() { return QString("color: %1; font-size: 9px;").arg(ui::theme::Accent.name()); }

// "3:00": whole steps and 48ths, as the hint bar shows step times.
QString StepTime(int value) { return QString("%1:%2").arg(value / 48).arg(value % 48, 2, 10, QChar('0')); }
} // namespace

// Session is held by reference, so the session must outlive the page.
TChannelDelayPage::TChannelDelayPage(TSongSession& session, QWidget* parent) : QWidget(parent), Session(session) {
    auto* echo = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Echoes"), this);
    auto* wheels = new QHBoxLayout;
    wheels->setSpacing(4);
    // Delay pitch runs 0..240 and resets to 120; the other wheels run 0..256, feedback resetting
    // to 0 and the rest to 128.
    wheels->addWidget(AddWheel(SubDelayFeedback, QT_TRANSLATE_NOOP("Pulsaro", "Delay feedback"), 0, 256, 0), 0, Qt::AlignTop);
    wheels->addWidget(AddWheel(SubDelayPan, QT_TRANSLATE_NOOP("Pulsaro", "Delay panning"), 0, 256, 128), 0, Qt::AlignTop);
    wheels->addWidget(AddWheel(SubDelayPitch, QT_TRANSLATE_NOOP("Pulsaro", "Delay pitch"), 0, 240, 120), 0, Qt::AlignTop);
    wheels->addWidget(AddWheel(SubDelayResonance, QT_TRANSLATE_NOOP("Pulsaro", "Delay resonance"), 0, 256, 128), 0, Qt::AlignTop);
    wheels->addWidget(AddWheel(SubDelayCutoff, QT_TRANSLATE_NOOP("Pulsaro", "Delay cutoff"), 0, 256, 128), 0, Qt::AlignTop);
    wheels->addStretch(1);

    // A typed number outside 1..9 is taken as the nearest end of the range, so the box accepts
    // two digits and clamps what it gets.
    EchoBox = new QSpinBox(echo);
    EchoBox->setRange(0, 99);
    // Without keyboard tracking, valueChanged fires on Enter or loss of focus rather than per
    // digit, so typing 12 makes one edit, clamped to 9, and not an edit for 1 followed by one for
    // 12.
    EchoBox->setKeyboardTracking(false);
    EchoBox->setFixedWidth(48);
    EchoBox->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Delay number of echoes"));
    connect(EchoBox, &QSpinBox::valueChanged, this, &TChannelDelayPage::EchoesChange);
    auto* echoName = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Delay number of echoes"), echo);
    echoName->setStyleSheet(RowStyle());

    // AddSlider creates StepsReadout through its reference parameter, so the readout exists before
    // the grid places it. In StepTime's units the range 0..768 is 0:00 to 16:00, one step per
    // page.
    StepsSlider = AddSlider(SubDelayTime, 768, 48, StepsReadout);
    StepsSlider->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Delay steps"));
    auto* stepsName = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Delay steps"), echo);
    stepsName->setStyleSheet(RowStyle());

    ShuffledBox = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Shuffled"), echo);
    ShuffledBox->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "The echoes follow the song's shuffle"));
    PingPongBox = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Ping pong"), echo);
    PingPongBox->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "The echoes bounce between left and right"));
    // clicked comes only from the user, not from setChecked, so Refresh checking the boxes never
    // reaches FlagChange.
    connect(ShuffledBox, &QCheckBox::clicked, this, [this](bool on) { FlagChange(kDelayShuffled, on); });
    connect(PingPongBox, &QCheckBox::clicked, this, [this](bool on) { FlagChange(kDelayPingPong, on); });

    auto* grid = new QGridLayout(echo);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->addLayout(wheels, 0, 0, 1, 3);
    grid->addWidget(echoName, 1, 0);
    grid->addWidget(EchoBox, 1, 1, Qt::AlignLeft);
    grid->addWidget(stepsName, 2, 0);
    grid->addWidget(StepsSlider, 2, 1);
    grid->addWidget(StepsReadout, 2, 2);
    auto* flags = new QHBoxLayout;
    flags->addWidget(ShuffledBox);
    flags->addWidget(PingPongBox);
    flags->addStretch(1);
    grid->addLayout(flags, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto* timing = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Timing"), this);
    // Shift runs from 0:00 to 1:00 in StepTime's units, with a page of 0:12.
    ShiftSlider = AddSlider(SubShift, 48, 12, ShiftReadout);
    ShiftSlider->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Shift"));
    auto* shiftName = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Shift "), timing);
    shiftName->setStyleSheet(RowStyle());
    auto* timingGrid = new QGridLayout(timing);
    timingGrid->setContentsMargins(6, 4, 6, 6);
    timingGrid->setHorizontalSpacing(8);
    timingGrid->addWidget(shiftName, 0, 0);
    timingGrid->addWidget(ShiftSlider, 0, 1);
    timingGrid->addWidget(ShiftReadout, 0, 2);
    timingGrid->setColumnStretch(1, 1);
    // Both groups' name columns line up.
    const int nameWidth = echoName->sizeHint().width();
    shiftName->setMinimumWidth(nameWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(echo);
    layout->addWidget(timing);
    layout->addStretch(1);
    // The page starts disabled, showing the default settings.
    SetChannel(-1);
}

QWidget* TChannelDelayPage::AddWheel(int sub, const char* name, int minimum, int maximum, int reset) {
    // The cell has no parent yet; it gets one when the layout holding it is installed on the group
    // box.
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* wheel = new ui::TWheel(minimum, maximum, reset, cell);
    wheel->setToolTip(name);
    auto* value = new QLabel(cell);
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(AccentStyle());
    auto* label = new QLabel(name, cell);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedWidth(64);
    label->setStyleSheet(DimStyle());
    column->addWidget(wheel, 0, Qt::AlignHCenter);
    column->addWidget(value);
    column->addWidget(label);
    column->addStretch(1);
    // Wheel() and ShowValue find controls by sub in these maps, so only subs added here have a
    // wheel and a wheel readout.
    Wheels[sub] = wheel;
    Readouts[sub] = value;
    wheel->setProperty(ui::kParamSubProperty, sub);  // the main window gives it the controls' menu
    // Each wheel move goes to WheelChange; releasing the wheel runs EndGesture.
    connect(wheel, &ui::TWheel::valueChanged, this, [this, sub](int v) { WheelChange(sub, v); });
    connect(wheel, &ui::TWheel::released, this, &TChannelDelayPage::EndGesture);
    return cell;
}

QSlider* TChannelDelayPage::AddSlider(int sub, int maximum, int pageStep, QLabel*& readout) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, maximum);
    slider->setPageStep(pageStep);
    slider->setTickInterval(pageStep);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(200);
    readout = new QLabel;
    readout->setStyleSheet(AccentStyle());
    readout->setMinimumWidth(32);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider->setProperty(ui::kParamSubProperty, sub);
    // valueChanged fires for drags, keys, clicks on the track and the program's setValue;
    // SliderChange skips the last through Filling. sliderReleased only follows a knob drag, so
    // only a drag ends with EndGesture.
    connect(slider, &QSlider::valueChanged, this, [this, sub](int v) { SliderChange(sub, v); });
    connect(slider, &QSlider::sliderReleased, this, &TChannelDelayPage::EndGesture);
    return slider;
}

// nullptr for subs without a wheel (echoes, steps, shift), which makes MoveControl fall through to
// the other controls.
ui::TWheel* TChannelDelayPage::Wheel(int sub) const {
    auto it = Wheels.find(sub);
    return it == Wheels.end() ? nullptr : it->second;
}

void TChannelDelayPage::SetChannel(int index) {
    const TChannel* channel = Session.Song.FindChannel(index);
    // A missing channel and a Kestrel channel both give -1 and a disabled page.
    Index = channel && !channel->IsKestrel() ? index : -1;
    setEnabled(Index >= 0);
    Refresh();
}

void TChannelDelayPage::Refresh() {
    const TChannel* channel = Session.Song.FindChannel(Index);
    // Index is checked again, as in SetChannel, because Refresh is also called on its own; without
    // a valid channel the defaults are shown.
    if (!channel || channel->IsKestrel()) Index = -1, channel = nullptr;
    const TChannelSettings defaults;
    // The channel is read through its TChannelSettings base, so with no channel a
    // default-constructed TChannelSettings fills the controls.
    const TChannelSettings& c = channel ? static_cast<const TChannelSettings&>(*channel) : defaults;
    const struct {
        int Sub, Value;
    } values[] = {{SubDelayFeedback, c.DelayFeedback}, {SubDelayPan, c.DelayPan},
                  {SubDelayPitch, c.DelayPitch},       {SubDelayEchoes, c.DelayEchoes},
                  {SubDelayTime, c.DelayTime},         {SubDelayResonance, c.DelayResonance},
                  {SubDelayCutoff, c.DelayCutoff},     {SubShift, c.Shift}};
    // Filling stays set while the flag boxes are checked as well, so the whole read changes
    // nothing in the song.
    Filling = true;
    for (const auto& v : values) MoveControl(ChannelParam(Index, v.Sub), v.Value);
    ShuffledBox->setChecked(c.DelayFlags & kDelayShuffled);
    PingPongBox->setChecked(c.DelayFlags & kDelayPingPong);
    Filling = false;
}

void TChannelDelayPage::MoveControl(TParamId id, int32_t value) {
    // Moves for any channel other than the shown one are ignored.
    if (ParamChannel(id) != Index) return;
    const int sub = ParamSub(id);
    // The old Filling is restored instead of cleared, since Refresh calls this with Filling
    // already set.
    const bool filling = Filling;
    Filling = true;  // moving a control is no edit
    if (ui::TWheel* wheel = Wheel(sub)) {
        wheel->SetValue(value);
    } else if (sub == SubDelayEchoes) {
        // A value outside 1..9 reaches EchoesChange, which sets the box back into range; Filling
        // then keeps the song unchanged.
        EchoBox->setValue(value);
    } else if (sub == SubDelayTime) {
        StepsSlider->setValue(value);
    } else if (sub == SubShift) {
        ShiftSlider->setValue(value);
    }
    Filling = filling;
    // WheelChange returns before its ShowValue while Filling, so the readout is updated here.
    ShowValue(sub, value);
}

void TChannelDelayPage::WheelChange(int sub, int value) {
    if (Index < 0 || Filling) return;
    // The readout shows the value ParamAccess returns, not the wheel's.
    value = ParamAccess(Session.Song, ChannelParam(Index, sub), value, kWheelFlags);
    ShowValue(sub, value);
}

void TChannelDelayPage::SliderChange(int sub, int value) {
    // The readout follows the knob even while Filling or with no channel shown.
    ShowValue(sub, value);
    if (Index < 0 || Filling) return;
    QSlider* slider = sub == SubShift ? ShiftSlider : StepsSlider;
    // A drag continues one undo step until the knob is let go; a key or a click on the track is
    // a step of its own.
    const bool dragging = slider->isSliderDown();
    // The lambda writes Shift or DelayTime, as sub chooses; every drag move passes the same edit
    // key, so the moves add to one undo step.
    EditChannel(Session.Song, Index, sub == SubShift ? "Shift" : "Delay steps",
                dragging ? ChannelEditKey(Index, sub) : 0, [&](TChannel& c) {
                    (sub == SubShift ? c.Shift : c.DelayTime) = value;
                });
    Session.Song.UI->ShowHint(StepTimeText(ui::Tr(sub == SubShift ? "Shift" : "Delay steps").toStdString(), value));
    // A drag reports edited only from EndGesture, once the knob is let go.
    if (!dragging) emit edited();
}

void TChannelDelayPage::EchoesChange(int value) {
    // Typing 12 gives 9; the box is set back to 9 with its signals blocked, so this handler
    // doesn't run a second time.
    const int echoes = std::clamp(value, kMinEchoes, kMaxEchoes);
    if (echoes != value) {
        const QSignalBlocker block(EchoBox);
        EchoBox->setValue(echoes);
    }
    const TChannel* channel = Session.Song.FindChannel(Index);
    // Nothing is recorded while Filling or when the count equals the stored one, including a
    // clamped value that matches it.
    if (!channel || Filling || channel->DelayEchoes == echoes) return;
    EditChannel(Session.Song, Index, "Delay number of echoes", 0, [&](TChannel& c) { c.DelayEchoes = echoes; });
    emit edited();
}

void TChannelDelayPage::FlagChange(uint8_t bit, bool on) {
    if (Index < 0) return;
    EditChannel(Session.Song, Index, bit == kDelayShuffled ? "Shuffled" : "Ping pong", 0, [&](TChannel& c) {
        // on gives flags | bit and off gives flags & ~bit; the cast is needed because ~ promotes
        // to int.
        c.DelayFlags = static_cast<uint8_t>(on ? c.DelayFlags | bit : c.DelayFlags & ~bit);
    });
    emit edited();
}

void TChannelDelayPage::EndGesture() {
    if (Index < 0) return;
    // Closes the undo step that the gesture's wheel or slider moves share.
    Session.Song.History.Close();
    emit edited();
}

void TChannelDelayPage::ShowValue(int sub, int value) {
    if (sub == SubDelayTime) {
        // Delay time and shift are shown as steps and 48ths: 100 reads 2:04.
        StepsReadout->setText(StepTime(value));
    } else if (sub == SubShift) {
        ShiftReadout->setText(StepTime(value));
    } else if (auto it = Readouts.find(sub); it != Readouts.end()) {
        // With no channel shown, the hint is asked for channel 0; an empty hint falls back to the
        // plain number.
        const std::string text = ParamHint(Session.Song, ChannelParam(std::max(Index, 0), sub), value);
        it->second->setText(text.empty() ? QString::number(value) : ui::TrMessage(text));
    }
}

} // namespace pulsaro
