/*
 * Builds the Kestrel page's controls and keeps them in step with one channel's parameters.
 * AddWheel and AddSelector create each control and register it, by sub id, in Wheels, Selectors
 * and Readouts. They route its signals into Change, which writes through ParamAccess, and into
 * EndGesture, which closes the history step and emits edited. Refresh and MoveControl work the
 * other way, reading song values into the controls, and UpdateEnvelope copies the five envelope
 * wheels into the picture. Index is -1 whenever no Kestrel channel with state is shown, and Change
 * and EndGesture then do nothing.
 */
#include "editors/KestrelPage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/KestrelEnvelope.h"
#include "song/KestrelState.h"
#include "song/ParamAccess.h"
#include "song/Song.h"
#include "ui/ControlTags.h"
#include "ui/Language.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"

namespace pulsaro {

namespace {
// Set, hint, panel, record, modified, touched and initial event; the page moves its own controls.
constexpr uint32_t kPageFlags = kPaSliderFlags;

// The numbering restarts at 267 and 285, so ids 266 and 281 to 284 get no name here. MoveControl
// ignores any id that has no control.
enum : int {
    SubOsc1Coarse = 259, SubOsc2Coarse, SubOsc1Fine, SubOsc2Fine, SubOsc1PulseWidth, SubOsc2PulseWidth, SubOscSync,
    SubOsc1Shape = 267, SubOsc2Shape, SubFilterType, SubOscMix, SubDistType, SubDistAmount, SubDistThreshold,
    SubFilterCutoff, SubFilterResonance, SubFilterEnvAmount, SubLFOAmount, SubLFOSpeed, SubLFOTarget, SubLFOShape,
    SubFMAmount = 285, SubRingMod, SubEnvAttack, SubEnvDecay, SubEnvRelease, SubEnvSustain, SubEnvSustainLevel,
    SubStepGate, SubDelayGain,
};

// Indexes the table by offset from kKestrelFirstSubId, so `sub` must lie within the table's range.
const TKestrelParamInfo& Info(int sub) { return KestrelParamInfo[sub - kKestrelFirstSubId]; }
// Relies on the five envelope ids being consecutive, 287 to 291, with Release and Sustain between
// Decay and SustainLevel.
bool IsEnvelope(int sub) { return sub >= SubEnvAttack && sub <= SubEnvSustainLevel; }

// A titled box holding a row of controls.
QGroupBox* Group(const QString& title, std::initializer_list<QWidget*> controls, QWidget* extra = nullptr) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 4, 6, 6);
    row->setSpacing(4);
    for (QWidget* w : controls) row->addWidget(w, 0, Qt::AlignTop);
    // The extra widget takes the remaining width. Without one, a stretch keeps the controls packed
    // to the left.
    if (extra) row->addWidget(extra, 1);
    else row->addStretch(1);
    return box;
}
} // namespace

TKestrelPage::TKestrelPage(TSong& song, QWidget* parent) : QWidget(parent), Song(song) {
    const QStringList shapes = {QT_TRANSLATE_NOOP("Pulsaro", "Saw"), QT_TRANSLATE_NOOP("Pulsaro", "Rise"), QT_TRANSLATE_NOOP("Pulsaro", "Sine"), QT_TRANSLATE_NOOP("Pulsaro", "Square"), QT_TRANSLATE_NOOP("Pulsaro", "Sample")};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);

    // "&&" shows a literal ampersand in a Qt button label instead of marking a shortcut.
    Sync = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Synchronize osc 1 && 2"));
    Sync->setCheckable(true);
    Sync->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Oscillator 1 restarts when oscillator 2 wraps"));
    connect(Sync, &QPushButton::clicked, this, [this](bool on) {
        // Each click writes 1 or 0 and ends the gesture at once, so each click is its own undo
        // step.
        Change(SubOscSync, on ? 1 : 0);
        EndGesture();
    });

    // AddWheel's second argument is passed to the wheel as its reset value.
    auto* osc1 = Group(QT_TRANSLATE_NOOP("Pulsaro", "Oscillator 1"), {AddSelector(SubOsc1Shape, shapes), AddWheel(SubOsc1Coarse, 0),
                                        AddWheel(SubOsc1Fine, 0), AddWheel(SubOsc1PulseWidth, 128)});
    auto* osc2 = Group(QT_TRANSLATE_NOOP("Pulsaro", "Oscillator 2"), {AddSelector(SubOsc2Shape, shapes), AddWheel(SubOsc2Coarse, 0),
                                        AddWheel(SubOsc2Fine, 0), AddWheel(SubOsc2PulseWidth, 128)});
    auto* syncBox = new QWidget;
    auto* syncColumn = new QVBoxLayout(syncBox);
    syncColumn->setContentsMargins(0, 0, 0, 0);
    syncColumn->addStretch(1);
    syncColumn->addWidget(Sync);
    auto* mix = Group(QT_TRANSLATE_NOOP("Pulsaro", "Mixing"), {AddWheel(SubOscMix, 128), AddWheel(SubFMAmount, 0), AddWheel(SubRingMod, 0)}, syncBox);
    auto* filter = Group(QT_TRANSLATE_NOOP("Pulsaro", "Filter"), {AddSelector(SubFilterType, {QT_TRANSLATE_NOOP("Pulsaro", "Low-pass 2-pole"), QT_TRANSLATE_NOOP("Pulsaro", "Low-pass 4-pole"), QT_TRANSLATE_NOOP("Pulsaro", "High-pass"), QT_TRANSLATE_NOOP("Pulsaro", "Band-pass"), QT_TRANSLATE_NOOP("Pulsaro", "Off")}),
                                    AddWheel(SubFilterCutoff, 64), AddWheel(SubFilterResonance, 64),
                                    AddWheel(SubFilterEnvAmount, 128)});
    // Created before its group so that it becomes the group's extra widget and takes the width
    // left after the wheels.
    EnvelopeView = new TKestrelEnvelope;
    auto* envelope = Group(QT_TRANSLATE_NOOP("Pulsaro", "Envelope"), {AddWheel(SubEnvAttack, 25), AddWheel(SubEnvDecay, 0), AddWheel(SubEnvSustain, 0),
                                        AddWheel(SubEnvSustainLevel, 0), AddWheel(SubEnvRelease, 0)}, EnvelopeView);
    auto* lfo = Group(QT_TRANSLATE_NOOP("Pulsaro", "LFO"), {AddSelector(SubLFOTarget, {QT_TRANSLATE_NOOP("Pulsaro", "Pitch"), QT_TRANSLATE_NOOP("Pulsaro", "Resonance"), QT_TRANSLATE_NOOP("Pulsaro", "Cutoff"), QT_TRANSLATE_NOOP("Pulsaro", "Osc 1 pulse width")}),
                              AddSelector(SubLFOShape, {QT_TRANSLATE_NOOP("Pulsaro", "Sine"), QT_TRANSLATE_NOOP("Pulsaro", "Soft square")}), AddWheel(SubLFOAmount, 0),
                              AddWheel(SubLFOSpeed, 0)});
    auto* dist = Group(QT_TRANSLATE_NOOP("Pulsaro", "Distortion"), {AddSelector(SubDistType, {QT_TRANSLATE_NOOP("Pulsaro", "Curve 1"), QT_TRANSLATE_NOOP("Pulsaro", "Curve 2")}), AddWheel(SubDistAmount, 0),
                                      AddWheel(SubDistThreshold, 5)});
    auto* output = Group(QT_TRANSLATE_NOOP("Pulsaro", "Output"), {AddWheel(SubStepGate, 224), AddWheel(SubDelayGain, 0)});

    grid->addWidget(osc1, 0, 0);
    grid->addWidget(osc2, 0, 1);
    grid->addWidget(mix, 1, 0);
    grid->addWidget(filter, 1, 1);
    // The envelope group spans both columns of row 2.
    grid->addWidget(envelope, 2, 0, 1, 2);
    grid->addWidget(lfo, 3, 0);
    auto* lower = new QWidget;
    auto* lowerRow = new QHBoxLayout(lower);
    lowerRow->setContentsMargins(0, 0, 0, 0);
    lowerRow->setSpacing(6);
    lowerRow->addWidget(dist);
    lowerRow->addWidget(output);
    grid->addWidget(lower, 3, 1);
    // The empty row 4 takes any extra height, keeping the groups at the top.
    grid->setRowStretch(4, 1);
    // The page starts with no channel: it is disabled and shows table defaults.
    SetChannel(-1);
}

QWidget* TKestrelPage::AddWheel(int sub, int reset) {
    const TKestrelParamInfo& info = Info(sub);
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    // The wheel's range comes from the parameter table.
    auto* wheel = new ui::TWheel(info.Min, info.Max, reset, cell);
    wheel->setToolTip(QString::fromUtf8(info.Label));
    auto* value = new QLabel(cell);
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::Accent.name()));
    auto* name = new QLabel(QString::fromUtf8(info.Label), cell);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setFixedWidth(56);
    name->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()));
    column->addWidget(wheel, 0, Qt::AlignHCenter);
    column->addWidget(value);
    column->addWidget(name);
    column->addStretch(1);
    // One entry per sub id; adding the same sub twice would replace the earlier entry.
    Wheels[sub] = wheel;
    Readouts[sub] = value;
    wheel->setProperty(ui::kParamSubProperty, sub);  // the main window gives it the controls' menu
    // Every step of a drag writes through Change. The released signal closes the step, so a whole
    // drag becomes one undo step.
    connect(wheel, &ui::TWheel::valueChanged, this, [this, sub](int v) { Change(sub, v); });
    connect(wheel, &ui::TWheel::released, this, &TKestrelPage::EndGesture);
    return cell;
}

QWidget* TKestrelPage::AddSelector(int sub, const QStringList& items) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* name = new QLabel(QString::fromUtf8(Info(sub).Label), cell);
    name->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()));
    auto* box = new QComboBox(cell);
    box->addItems(items);
    box->setToolTip(QString::fromUtf8(Info(sub).Label));
    column->addWidget(name);
    column->addWidget(box);
    column->addStretch(1);
    Selectors[sub] = box;
    box->setProperty(ui::kParamSubProperty, sub);
    box->setProperty(ui::kParamDefaultProperty, Info(sub).Default);
    if (sub == SubOsc1Shape || sub == SubOsc2Shape) {
        // The controls' menu shows it under "&Reset", checked while the channel's sample holds data.
        auto* load = new QAction(QT_TRANSLATE_NOOP("Pulsaro", "Load &oscillator shape..."), box);
        load->setCheckable(true);
        load->setProperty(ui::kAfterResetProperty, true);
        connect(load, &QAction::triggered, this, [this, load] {
            const TChannel* channel = Song.FindChannel(Index);
            // The check mark follows whether the channel holds sample data at the moment of the
            // click. Refresh sets it again after a load.
            load->setChecked(channel && channel->Sample.Data);
            if (channel && AskForSample) AskForSample(Index);
        });
        box->addAction(load);
        ShapeLoaders.push_back(load);
    }
    // QComboBox emits activated only on a user's choice, not on setCurrentIndex. MoveControl and
    // Refresh therefore never write back into the song.
    connect(box, &QComboBox::activated, this, [this, sub](int v) {
        Change(sub, v);
        EndGesture();
        const TChannel* channel = Song.FindChannel(Index);
        // Index 4 is the "Sample" entry. The dialog is asked for only when the channel has no
        // sample data, after the change has already been written and its step closed.
        if ((sub == SubOsc1Shape || sub == SubOsc2Shape) && v == 4 && channel && !channel->Sample.Data && AskForSample)
            AskForSample(Index);
    });
    return cell;
}

ui::TWheel* TKestrelPage::Wheel(int sub) const {
    auto it = Wheels.find(sub);
    return it == Wheels.end() ? nullptr : it->second;
}

QComboBox* TKestrelPage::Selector(int sub) const {
    auto it = Selectors.find(sub);
    return it == Selectors.end() ? nullptr : it->second;
}

void TKestrelPage::SetChannel(int index) {
    const TChannel* channel = Song.FindChannel(index);
    // A missing channel, a sample channel or a Kestrel channel without state all give -1.
    Index = channel && channel->IsKestrel() && channel->KestrelState ? index : -1;
    setEnabled(Index >= 0);
    Refresh();
}

void TKestrelPage::Refresh() {
    // An index no longer found in the song drops to -1, so the loop below shows defaults instead
    // of reading a missing channel.
    if (Index >= 0 && !Song.FindChannel(Index)) Index = -1;
    for (int sub = kKestrelFirstSubId; sub <= kKestrelLastSubId; ++sub) {
        // With no channel each control shows its table default. PaGet reads the value without
        // changing the song.
        const int value = Index >= 0 ? ParamAccess(Song, ChannelParam(Index, sub), 0, PaGet) : Info(sub).Default;
        // With Index -1 this passes ChannelParam(-1, sub), which MoveControl accepts because its
        // channel check applies only while a channel is shown.
        MoveControl(ChannelParam(Index, sub), value);
    }
    const TChannel* channel = Song.FindChannel(Index);
    for (QAction* load : ShapeLoaders) load->setChecked(channel && channel->Sample.Data);
    UpdateEnvelope();
}

void TKestrelPage::MoveControl(TParamId id, int32_t value) {
    // Updates for other channels are ignored while a channel is shown; with Index -1 every id
    // passes.
    if (ParamChannel(id) != Index && Index >= 0) return;
    const int sub = ParamSub(id);
    if (ui::TWheel* wheel = Wheel(sub)) {
        wheel->SetValue(value);
        ShowValue(sub, value);
    } else if (QComboBox* box = Selector(sub)) {
        box->setCurrentIndex(value);
    } else if (sub == SubOscSync) {
        Sync->setChecked(value != 0);
    }
    // UpdateEnvelope reads the wheels, so the wheel must be moved first.
    if (IsEnvelope(sub)) UpdateEnvelope();
}

void TKestrelPage::Change(int sub, int value) {
    if (Index < 0) return;
    // The readout shows the value ParamAccess returns rather than the one that was asked for.
    value = ParamAccess(Song, ChannelParam(Index, sub), value, kPageFlags);
    ShowValue(sub, value);
    if (IsEnvelope(sub)) UpdateEnvelope();
}

void TKestrelPage::EndGesture() {
    if (Index < 0) return;
    // Closing the step here makes each gesture one undo step; the next change starts a new one.
    Song.History.Close();
    emit edited();
}

void TKestrelPage::ShowValue(int sub, int value) {
    // Selectors and the sync button have no readout. The count check keeps operator[] from
    // inserting a null entry for them.
    if (QLabel* label = Readouts.count(sub) ? Readouts[sub] : nullptr) label->setText(QString::number(value));
}

void TKestrelPage::UpdateEnvelope() {
    // Wheel(sub) is used without a null check. This holds only because the constructor adds all
    // five envelope wheels before its SetChannel(-1) reaches Refresh.
    auto value = [&](int sub) { return Wheel(sub)->Value(); };
    // The list follows the field order of TValues: Attack, Decay, Sustain, Release, then
    // SustainLevel.
    EnvelopeView->SetValues({value(SubEnvAttack), value(SubEnvDecay), value(SubEnvSustain), value(SubEnvRelease),
                             value(SubEnvSustainLevel)});
}

} // namespace pulsaro
