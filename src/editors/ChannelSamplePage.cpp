/*
 * Builds the sample page of one channel from three static tables (wheels, spin boxes, check boxes)
 * plus a few one-off controls. Every change goes through Edit into EditChannel on the song. When
 * the control affects the sound, Edit rebuilds the channel's processed sample at once, or
 * schedules the rebuild on a single-shot timer while a wheel turns. EndGesture closes the undo
 * step, flushes any waiting rebuild and emits edited. Refresh reads the channel back into all
 * controls with Filling set, so signals raised while filling never reach the song. The recent-file
 * box, the load dialog and the sample view follow the shown channel.
 */
#include "editors/ChannelSamplePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/SampleView.h"
#include "import/ChannelFile.h"
#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "ui/Language.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"

namespace pulsaro {

namespace {
// The page's controls, for undo merge keys and lookups.
enum TControl : int {
    // Controls are only identifiers. The tables below map them to names and accessors, and
    // ChannelEditKey combines one with the channel index to build a wheel's merge key.
    CtlEffect1 = 1, CtlEffect2Mix, CtlEffect2Sine, CtlEffect3, CtlCutoff, CtlResonance, CtlPreAmp, CtlAttack, CtlDecay,
    CtlStereoDelay, CtlReverb, CtlFadeOut, CtlReverbType, CtlCutGroup, CtlCutByGroup, CtlCutItself, CtlStretch,
    CtlUseLoopPoints, CtlPingPong, CtlReverse, CtlReverseStereo, CtlFadeLeftToRight,
};

// How a wheel's value reads in the hint bar and under the wheel.
enum class THint { Percent, Centred, Panning, Milliseconds };

// Edit starts the timer only when it is idle and never restarts it, so rebuilds keep arriving
// during a long turn instead of waiting for the wheel to stop.
constexpr int kReprocessDelayMs = 30;  // a turning wheel rebuilds the sample at most this often
// Frames per second used to turn the fade-out value into milliseconds: 44100 frames read as 1000
// ms.
constexpr int kFramesPerSecond = 44100;

// One spin-box control: its range, plus the accessors that read and write its channel field.
// AddNumber, Refresh and Number need no per-control code because of them.
struct TNumberInfo {
    const char* Name;
    int Control, Min, Max;
    int (*Get)(const TChannel&);
    void (*Set)(TChannel&, int);
};
// The names are only marked for translation, and the same untranslated strings are what Number()
// compares against. The stretch maximum here also caps the stretch menu, through
// NumberInfo(CtlStretch).Max.
const TNumberInfo kNumbers[] = {
    {QT_TRANSLATE_NOOP("Pulsaro", "Cut which group?"), CtlCutGroup, 0, 99, [](const TChannel& c) { return int(c.Sample.CutGroup); },
     [](TChannel& c, int v) { c.Sample.CutGroup = v; }},
    {QT_TRANSLATE_NOOP("Pulsaro", "Cut by which group?"), CtlCutByGroup, 0, 99, [](const TChannel& c) { return int(c.Sample.CutByGroup); },
     [](TChannel& c, int v) { c.Sample.CutByGroup = v; }},
    {QT_TRANSLATE_NOOP("Pulsaro", "Stretch to match the tempo"), CtlStretch, 0, 512, [](const TChannel& c) { return int(c.Stretch); },
     [](TChannel& c, int v) { c.Stretch = v; }},
};

// The same scheme for the switches. The ping-pong field is stored as 0 or 1, so its accessors
// convert it to and from bool.
struct TCheckInfo {
    const char* Name;
    int Control;
    bool (*Get)(const TChannel&);
    void (*Set)(TChannel&, bool);
};
// The order of this table is the order of the switches in the loop box, because the constructor
// adds them by iterating it.
const TCheckInfo kChecks[] = {
    {QT_TRANSLATE_NOOP("Pulsaro", "Use loop points"), CtlUseLoopPoints, [](const TChannel& c) { return c.Sample.UseLoopPoints; },
     [](TChannel& c, bool on) { c.Sample.UseLoopPoints = on; }},
    {QT_TRANSLATE_NOOP("Pulsaro", "Ping pong loop"), CtlPingPong, [](const TChannel& c) { return c.Sample.PingPongLoop != 0; },
     [](TChannel& c, bool on) { c.Sample.PingPongLoop = on ? 1 : 0; }},
    {QT_TRANSLATE_NOOP("Pulsaro", "Reverse"), CtlReverse, [](const TChannel& c) { return c.Reverse; }, [](TChannel& c, bool on) { c.Reverse = on; }},
    {QT_TRANSLATE_NOOP("Pulsaro", "Reverse stereo"), CtlReverseStereo, [](const TChannel& c) { return c.ReverseStereo; },
     [](TChannel& c, bool on) { c.ReverseStereo = on; }},
    {QT_TRANSLATE_NOOP("Pulsaro", "Fade left to right"), CtlFadeLeftToRight, [](const TChannel& c) { return c.FadeLeftToRight; },
     [](TChannel& c, bool on) { c.FadeLeftToRight = on; }},
};

// Returns the table entry for `control`. The control must be in the table, because the found
// iterator is dereferenced as it is; the same holds for CheckInfo and WheelInfo.
const TNumberInfo& NumberInfo(int control) {
    return *std::find_if(std::begin(kNumbers), std::end(kNumbers), [&](const TNumberInfo& n) { return n.Control == control; });
}
const TCheckInfo& CheckInfo(int control) {
    return *std::find_if(std::begin(kChecks), std::end(kChecks), [&](const TCheckInfo& c) { return c.Control == control; });
}

QString SmallText() { return QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()); }

// A titled box holding a row of controls.
QGroupBox* Group(const QString& title, std::initializer_list<QWidget*> controls) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 4, 6, 6);
    row->setSpacing(4);
    // Each control is top-aligned, and the trailing stretch keeps the row packed to the left when
    // the box is wider.
    for (QWidget* w : controls) row->addWidget(w, 0, Qt::AlignTop);
    row->addStretch(1);
    return box;
}

// A control with its small name above it.
QWidget* Labelled(const QString& name, QWidget* control, QWidget* extra = nullptr) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label = new QLabel(name, cell);
    label->setStyleSheet(SmallText());
    column->addWidget(label);
    // The optional `extra` widget sits to the right of the control: the stretch menu beside the
    // stretch number, and the cut-itself button beside the cut-by group.
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(control);
    if (extra) row->addWidget(extra);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return cell;
}

// A file's full path in one spelling, so that the recent list finds it again.
std::string FullPath(const std::string& path) {
    // An empty path stays empty instead of becoming the working folder.
    if (path.empty()) return {};
    // A relative path is resolved against the current folder, and cleanPath drops "." and "..", so
    // "x/../kick.wav" and "kick.wav" give the same entry.
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath()).toStdString();
}
} // namespace

// One effect wheel: its range and reset value, the channel field it writes through the member
// pointer Field, and how its value reads.
struct TSampleWheelInfo {
    const char* Name;
    int Control, Min, Max, Reset;
    int32_t TChannelSettings::*Field;
    THint Hint;
    bool Reprocess;       // the processed sample is rebuilt after a change
    bool WriteOnRelease;  // the value is stored when the wheel is let go, not while it turns

    // The value as the hint bar shows it, or (unnamed) under the wheel.
    std::string Text(int value, bool named) const {
        // Unnamed text leaves both `name` and `prefix` empty, so the readout under the wheel shows
        // only the value.
        const std::string name = named ? ui::Tr(Name).toStdString() : "";
        const std::string prefix = named ? name + " " : std::string();
        switch (Hint) {
        // Centred and Percent pass the name to their helper, which places it itself; the other
        // hints prepend `prefix`.
        case THint::Centred: return CentredPercentText(name, value, Max);
        case THint::Panning: return prefix + PanningText(value, Max);
        case THint::Milliseconds:
            // The value is widened before multiplying so the largest fade-out cannot overflow:
            // 176400 * 1000 / 44100 = 4000 ms, and the minimum of 255 gives 5 ms after truncation.
            return prefix + std::to_string(static_cast<long long>(value) * 1000 / kFramesPerSecond) + " ms";
        case THint::Percent: break;
        }
        return PercentText(name, value, Max);
    }
};

namespace {
// The lambdas that AddWheel connects keep references to these entries, which stay valid because
// the table has static storage. Reverb is the only wheel that writes on release, and Fade out time
// is the only one that skips the rebuild.
const TSampleWheelInfo kWheels[] = {
    {QT_TRANSLATE_NOOP("Pulsaro", "First effect"), CtlEffect1, 0, 256, 128, &TChannelSettings::Effect1, THint::Centred, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Second effect mix"), CtlEffect2Mix, 0, 256, 0, &TChannelSettings::Effect2Mix, THint::Percent, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Second effect sine"), CtlEffect2Sine, 0, 256, 128, &TChannelSettings::Effect2Sine, THint::Percent, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Third effect (phaser)"), CtlEffect3, 0, 512, 256, &TChannelSettings::Effect3, THint::Centred, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Stereo delay"), CtlStereoDelay, 0, 4096, 2048, &TChannelSettings::StereoDelay, THint::Panning, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Cutoff"), CtlCutoff, 16, 1024, 1024, &TChannelSettings::Cutoff, THint::Percent, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Resonance"), CtlResonance, 0, 640, 0, &TChannelSettings::Resonance, THint::Percent, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Preamp"), CtlPreAmp, 0, 256, 0, &TChannelSettings::PreAmp, THint::Percent, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Attack"), CtlAttack, 0, 1024, 0, &TChannelSettings::Attack, THint::Percent, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Decay"), CtlDecay, 0, 1024, 0, &TChannelSettings::Decay, THint::Percent, true, false},
    {QT_TRANSLATE_NOOP("Pulsaro", "Reverb"), CtlReverb, 0, 256, 0, &TChannelSettings::Reverb, THint::Percent, true, true},
    {QT_TRANSLATE_NOOP("Pulsaro", "Fade out time"), CtlFadeOut, 255, 176400, 255, &TChannelSettings::FadeOut, THint::Milliseconds, false, false},
};

const TSampleWheelInfo& WheelInfo(int control) {
    return *std::find_if(std::begin(kWheels), std::end(kWheels), [&](const TSampleWheelInfo& w) { return w.Control == control; });
}
} // namespace

// Builds the layout and connects each control. The final SetChannel(-1) leaves the page disabled
// and showing default values until a channel is shown.
TChannelSamplePage::TChannelSamplePage(TSongSession& session, QWidget* parent) : QWidget(parent), Session(session) {
    ReprocessTimer = new QTimer(this);
    // The timer is single-shot. Edit arms it while a wheel turns, and ReprocessNow, which runs on
    // timeout, also stops it whenever a rebuild happens earlier.
    ReprocessTimer->setSingleShot(true);
    ReprocessTimer->setInterval(kReprocessDelayMs);
    connect(ReprocessTimer, &QTimer::timeout, this, &TChannelSamplePage::ReprocessNow);

    // The sample: file, recent files and its picture.
    Load = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Load sample..."));
    Load->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Load one or more samples into this channel and the ones after it"));
    connect(Load, &QPushButton::clicked, this, &TChannelSamplePage::LoadDialog);
    Recent = new QComboBox;
    Recent->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Recently loaded samples"));
    Recent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Recent->setMinimumContentsLength(18);
    connect(Recent, &QComboBox::activated, this, &TChannelSamplePage::ChooseRecent);
    SampleView = new TSampleView(Session);
    auto* sampleBox = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Sample"));
    auto* sampleColumn = new QVBoxLayout(sampleBox);
    sampleColumn->setContentsMargins(6, 4, 6, 6);
    sampleColumn->setSpacing(4);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Load);
    fileRow->addWidget(Recent, 1);
    sampleColumn->addLayout(fileRow);
    sampleColumn->addWidget(SampleView, 1);

    // Each wheel cell is built from its table entry, and the order of these calls is the order on
    // screen.
    auto wheel = [this](int control) { return AddWheel(WheelInfo(control)); };
    auto* tone = Group(QT_TRANSLATE_NOOP("Pulsaro", "Effects"), {wheel(CtlEffect1), wheel(CtlEffect2Mix), wheel(CtlEffect2Sine), wheel(CtlEffect3),
                                   wheel(CtlStereoDelay)});
    auto* filter = Group(QT_TRANSLATE_NOOP("Pulsaro", "Filter and envelope"), {wheel(CtlCutoff), wheel(CtlResonance), wheel(CtlPreAmp),
                                                 wheel(CtlAttack), wheel(CtlDecay)});

    ReverbType = new QComboBox;
    ReverbType->addItems({QT_TRANSLATE_NOOP("Pulsaro", "Small"), QT_TRANSLATE_NOOP("Pulsaro", "Large stereo")});
    ReverbType->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Reverb type"));
    // A reverb type choice uses merge key 0 and asks for a rebuild, so the sample is rebuilt at
    // once before EndGesture closes the step. Refresh blocks this box's signals when it sets the
    // index.
    connect(ReverbType, &QComboBox::activated, this, [this](int type) {
        Edit(CtlReverbType, 0, [type](TChannel& c) { c.ReverbType = type; }, true);
        EndGesture();
    });
    auto* reverb = Group(QT_TRANSLATE_NOOP("Pulsaro", "Reverb"), {wheel(CtlReverb), Labelled(QT_TRANSLATE_NOOP("Pulsaro", "Reverb type "), ReverbType)});

    CutItself = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "cut itself"));
    CutItself->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "A new note of this channel cuts the one still playing"));
    // Setting both the cut group and the cut-by group to the group FreeCutGroup returns makes each
    // new note of the channel cut the one still playing.
    connect(CutItself, &QPushButton::clicked, this, [this] {
        const TChannel* channel = Session.Song.FindChannel(Index);
        if (!channel) return;
        const int group = Session.Song.FreeCutGroup(*channel);
        Edit(CtlCutItself, 0, [group](TChannel& c) { c.Sample.CutGroup = c.Sample.CutByGroup = group; }, false);
        // SetNumber blocks the spin boxes' signals, so updating them here records no second edit.
        SetNumber(CtlCutGroup, group);
        SetNumber(CtlCutByGroup, group);
        EndGesture();
    });
    StretchMenu = new QToolButton;
    StretchMenu->setText(QT_TRANSLATE_NOOP("Pulsaro", "Lengths"));
    StretchMenu->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Stretch to a length"));
    StretchMenu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(StretchMenu);
    // Steps, or patterns of the song's current length.
    const std::pair<const char*, int> lengths[] = {
        {QT_TRANSLATE_NOOP("Pulsaro", "No stretching"), 0}, {QT_TRANSLATE_NOOP("Pulsaro", "4 dots"), 4}, {QT_TRANSLATE_NOOP("Pulsaro", "8 dots"), 8}, {QT_TRANSLATE_NOOP("Pulsaro", "1 pattern"), -1},
        {QT_TRANSLATE_NOOP("Pulsaro", "2 patterns"), -2}, {QT_TRANSLATE_NOOP("Pulsaro", "4 patterns"), -4}, {QT_TRANSLATE_NOOP("Pulsaro", "8 patterns"), -8}};
    for (const auto& [text, length] : lengths) {
        connect(menu->addAction(text), &QAction::triggered, this, [this, length = length] {
            // Positive lengths are steps; negative ones count patterns of the song's current
            // length, and the result is capped at the stretch maximum. With 16 notes per pattern,
            // "2 patterns" (-2) gives 32 steps; with 64 notes, "8 patterns" gives 512.
            const int steps = std::min(length >= 0 ? length : -length * int(Session.Song.NotesPerPattern), NumberInfo(CtlStretch).Max);
            Edit(CtlStretch, 0, [steps](TChannel& c) { c.Stretch = steps; }, false);
            SetNumber(CtlStretch, steps);
            EndGesture();
        });
    }
    StretchMenu->setMenu(menu);
    auto* playback = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Playback"));
    auto* playGrid = new QGridLayout(playback);
    playGrid->setContentsMargins(6, 4, 6, 6);
    playGrid->setSpacing(4);
    // The fade-out wheel spans both rows of column 0. The stretch number spans columns 1 and 2,
    // above the two cut-group numbers.
    playGrid->addWidget(wheel(CtlFadeOut), 0, 0, 2, 1, Qt::AlignTop);
    playGrid->addWidget(AddNumber(CtlStretch, StretchMenu), 0, 1, 1, 2);
    playGrid->addWidget(AddNumber(CtlCutGroup), 1, 1);
    playGrid->addWidget(AddNumber(CtlCutByGroup, CutItself), 1, 2);
    playGrid->setColumnStretch(3, 1);

    auto* loop = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Loop and direction"));
    auto* loopColumn = new QVBoxLayout(loop);
    loopColumn->setContentsMargins(6, 4, 6, 6);
    loopColumn->setSpacing(3);
    for (const TCheckInfo& check : kChecks) loopColumn->addWidget(AddCheck(check.Control));
    loopColumn->addStretch(1);

    // The sample box spans the whole top row and takes all spare height through the stretch on row
    // 0.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);
    grid->addWidget(sampleBox, 0, 0, 1, 3);
    grid->addWidget(tone, 1, 0, 1, 2);
    grid->addWidget(filter, 1, 2);
    grid->addWidget(reverb, 2, 0);
    grid->addWidget(playback, 2, 1);
    grid->addWidget(loop, 2, 2);
    grid->setRowStretch(0, 1);
    SetChannel(-1);
}

TChannelSamplePage::~TChannelSamplePage() = default;

QWidget* TChannelSamplePage::AddWheel(const TSampleWheelInfo& info) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* control = new ui::TWheel(info.Min, info.Max, info.Reset, cell);
    control->setToolTip(info.Name);
    auto* value = new QLabel(cell);
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::Accent.name()));
    auto* name = new QLabel(info.Name, cell);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setFixedWidth(60);
    name->setStyleSheet(SmallText());
    column->addWidget(control, 0, Qt::AlignHCenter);
    column->addWidget(value);
    column->addWidget(name);
    column->addStretch(1);
    // The wheel and its readout are stored under the untranslated table name, which Refresh,
    // TurnWheel and Wheel() look up.
    Wheels[info.Name] = control;
    Readouts[info.Name] = value;
    // Turning and releasing are handled separately: TurnWheel writes during the turn, while
    // EndWheel writes on-release values and closes the undo step.
    connect(control, &ui::TWheel::valueChanged, this, [this, &info](int v) { TurnWheel(info, v); });
    connect(control, &ui::TWheel::released, this, [this, &info] { EndWheel(info); });
    return cell;
}

QWidget* TChannelSamplePage::AddNumber(int control, QWidget* extra) {
    const TNumberInfo& info = NumberInfo(control);
    auto* box = new QSpinBox;
    box->setRange(info.Min, info.Max);
    box->setKeyboardTracking(false);  // typed digits count once the number is complete
    box->setToolTip(info.Name);
    Numbers[control] = box;
    // Each committed value is a complete undo step of its own: merge key 0, no rebuild, then
    // EndGesture.
    connect(box, &QSpinBox::valueChanged, this, [this, &info](int v) {
        Edit(info.Control, 0, [&info, v](TChannel& c) { info.Set(c, v); }, false);
        EndGesture();
    });
    return Labelled(info.Name, box, extra);
}

QCheckBox* TChannelSamplePage::AddCheck(int control) {
    const TCheckInfo& info = CheckInfo(control);
    auto* box = new QCheckBox(info.Name);
    Checks[control] = box;
    // clicked comes only from user activation and not from setChecked, so SetCheck's programmatic
    // changes never arrive here; Filling guards the remaining cases.
    connect(box, &QCheckBox::clicked, this, [this, &info](bool on) {
        TChannel* channel = Session.Song.FindChannel(Index);
        if (!channel || Filling) return;
        int group = -1;
        if (info.Control == CtlUseLoopPoints) {
            // The voices of the old sound go before it is rebuilt; looping also makes the
            // channel cut itself.
            Session.Engine.Voices.RemoveSampleVoices(channel->Sample);
            // Turning loop points on also gives the channel a fresh cut group, so looping notes
            // cut each other. Turning them off leaves `group` at -1 and the groups untouched.
            if (on) group = Session.Song.FreeCutGroup(*channel);
        }
        // The cut groups are written inside the same change, so the switch and the groups form one
        // undo entry. Merge key 0 makes the rebuild run at once.
        Edit(info.Control, 0, [&info, on, group](TChannel& c) {
            info.Set(c, on);
            if (group >= 0) c.Sample.CutGroup = c.Sample.CutByGroup = group;
        }, true);
        if (group >= 0) {
            SetNumber(CtlCutGroup, group);
            SetNumber(CtlCutByGroup, group);
        }
        EndGesture();
    });
    return box;
}

ui::TWheel* TChannelSamplePage::Wheel(const QString& name) const {
    const auto it = Wheels.find(name);
    return it == Wheels.end() ? nullptr : it->second;
}

QCheckBox* TChannelSamplePage::Check(const QString& name) const {
    // Returns nullptr for unknown names. A known name always has a box, because the constructor
    // adds one for every entry of both tables.
    for (const TCheckInfo& info : kChecks)
        if (name == info.Name) return Checks.at(info.Control);
    return nullptr;
}

QSpinBox* TChannelSamplePage::Number(const QString& name) const {
    for (const TNumberInfo& info : kNumbers)
        if (name == info.Name) return Numbers.at(info.Control);
    return nullptr;
}

QStringList TChannelSamplePage::FileFilters() {
    // The channel loader's own formats, then the sound files it decodes.
    QStringList filters;
    // The first filter lists every extension, so the dialog opens showing all loadable files. Each
    // name is translated as the list is built.
    for (const char* filter : {QT_TRANSLATE_NOOP("Pulsaro", "Supported sound file (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)"),
                               QT_TRANSLATE_NOOP("Pulsaro", "Microsoft wave file (*.wav)"),
                               QT_TRANSLATE_NOOP("Pulsaro", "FT2 instrument file (*.xi)"),
                               QT_TRANSLATE_NOOP("Pulsaro", "Percoda file (*.px)"),
                               QT_TRANSLATE_NOOP("Pulsaro", "Synthora file (*.syn)"),
                               QT_TRANSLATE_NOOP("Pulsaro", "FLAC file (*.flac)"),
                               QT_TRANSLATE_NOOP("Pulsaro", "Ogg Vorbis file (*.ogg)"),
                               QT_TRANSLATE_NOOP("Pulsaro", "MP3 file (*.mp3)")})
        filters << ui::Lang::tr(filter);
    return filters;
}

void TChannelSamplePage::SetChannel(int index) {
    // A change still waiting belongs to the channel shown so far.
    ReprocessNow();
    const TChannel* channel = Session.Song.FindChannel(index);
    // A Kestrel channel is treated as no channel, so the page stays disabled for it.
    Index = channel && !channel->IsKestrel() ? index : -1;
    setEnabled(Index >= 0);
    Refresh();
}

void TChannelSamplePage::Refresh() {
    const TChannel* channel = Session.Song.FindChannel(Index);
    // Refresh checks the channel again itself, because undo or a load may have removed it or
    // changed its kind since SetChannel.
    if (!channel || channel->IsKestrel()) {
        Index = -1;
        channel = nullptr;
    }
    // Filling stays true until the end, so every setter below that emits a signal reaches Edit or
    // the check handler and is dropped there.
    Filling = true;
    // Without a channel, the controls show the values of a channel constructed with 0, built once.
    static const TChannel defaults(0);
    const TChannel& shown = channel ? *channel : defaults;
    for (const TSampleWheelInfo& info : kWheels) {
        const int value = shown.*info.Field;
        Wheels[info.Name]->SetValue(value);
        Readouts[info.Name]->setText(QString::fromStdString(info.Text(value, false)));
    }
    for (const TNumberInfo& info : kNumbers) SetNumber(info.Control, info.Get(shown));
    for (const TCheckInfo& info : kChecks) SetCheck(info.Control, info.Get(shown));
    {
        const QSignalBlocker block(ReverbType);
        // The box has two entries, so a stored type outside 0..1 shows as the nearest one.
        ReverbType->setCurrentIndex(std::clamp(int(shown.ReverbType), 0, 1));
    }
    UpdateLoopSwitches(channel);
    // Adds the shown channel's file to the recent list and selects it.
    FillRecent(CurrentFile());
    SampleView->SetChannel(Index);
    Filling = false;
}

void TChannelSamplePage::UpdateLoopSwitches(const TChannel* channel) {
    // Only a sample with loop points can loop.
    const bool canLoop = channel && channel->Sample.LoopStart >= 0;
    Checks[CtlUseLoopPoints]->setEnabled(canLoop);
    Checks[CtlPingPong]->setEnabled(canLoop);
}

void TChannelSamplePage::SetNumber(int control, int value) {
    QSpinBox* box = Numbers[control];
    // Blocking the signals means a programmatic value records no edit.
    const QSignalBlocker block(box);
    box->setValue(value);
}

void TChannelSamplePage::SetCheck(int control, bool on) {
    QCheckBox* box = Checks[control];
    const QSignalBlocker block(box);
    box->setChecked(on);
}

void TChannelSamplePage::TurnWheel(const TSampleWheelInfo& info, int value) {
    Readouts[info.Name]->setText(QString::fromStdString(info.Text(value, false)));
    // The named text goes to the hint bar only for a shown channel, and only when the song has a
    // UI.
    if (Index >= 0 && Session.Song.UI) Session.Song.UI->ShowHint(info.Text(value, true));
    // Reverb, the one write-on-release wheel, updates only its readout while it turns.
    if (info.WriteOnRelease) return;
    const auto field = info.Field;
    // The merge key built from channel and control lets every step of one turn merge into one undo
    // entry. A non-zero key also makes Edit schedule the rebuild on the timer.
    Edit(info.Control, ChannelEditKey(Index, info.Control), [field, value](TChannel& c) { c.*field = value; },
         info.Reprocess);
}

void TChannelSamplePage::EndWheel(const TSampleWheelInfo& info) {
    // Release stores the write-on-release value with merge key 0, which rebuilds at once.
    // EndGesture then closes the undo step and flushes any rebuild still waiting on the timer.
    if (Index < 0) return;
    if (info.WriteOnRelease) {
        const auto field = info.Field;
        const int value = Wheels[info.Name]->Value();
        Edit(info.Control, 0, [field, value](TChannel& c) { c.*field = value; }, info.Reprocess);
    }
    EndGesture();
}

void TChannelSamplePage::Edit(int control, long mergeKey, const std::function<void(TChannel&)>& change,
                              bool reprocess) {
    // Filling drops the edits that Refresh causes, and nothing is written without a channel.
    if (Index < 0 || Filling) return;
    // The undo entry takes the name of the control's table entry. Controls found in no table, such
    // as the reverb type and cut itself, get the generic name.
    const char* what = QT_TRANSLATE_NOOP("Pulsaro", "Channel settings");
    for (const TSampleWheelInfo& w : kWheels) if (w.Control == control) what = w.Name;
    for (const TNumberInfo& n : kNumbers) if (n.Control == control) what = n.Name;
    for (const TCheckInfo& c : kChecks) if (c.Control == control) what = c.Name;
    // When EditChannel reports false, or the control does not affect the sound, no rebuild is
    // scheduled.
    if (!EditChannel(Session.Song, Index, what, mergeKey, change) || !reprocess) return;
    // The channel is remembered here rather than read from Index at timeout, so the rebuild still
    // targets it if another channel is shown in the meantime.
    PendingChannel = Index;
    // A turning wheel rebuilds at most once per timer period; a click rebuilds at once.
    if (mergeKey == 0) ReprocessNow();
    else if (!ReprocessTimer->isActive()) ReprocessTimer->start();
}

void TChannelSamplePage::EndGesture() {
    // Without a channel there is no step to close and no edited signal.
    if (Index < 0) return;
    // Closing the history ends the merging of wheel steps, so the next turn starts a new undo
    // entry.
    Session.Song.History.Close();
    ReprocessNow();
    emit edited();
}

void TChannelSamplePage::ReprocessNow() {
    ReprocessTimer->stop();
    const int channel = PendingChannel;
    if (channel < 0) return;
    // PendingChannel is cleared before the rebuild, so a flush followed by another one runs the
    // rebuild once. For example, EndWheel rebuilds and then EndGesture finds -1 and returns.
    PendingChannel = -1;
    Session.ReprocessChannel(channel);
    // The picture and the loop switches follow only when the rebuilt channel is still the shown
    // one.
    if (channel == Index) {
        SampleView->Refresh();
        UpdateLoopSwitches(Session.Song.FindChannel(Index));
    }
}

std::string TChannelSamplePage::CurrentFile() const {
    const TChannel* channel = Session.Song.FindChannel(Index);
    if (!channel || channel->SampleFile.empty()) return {};
    // The path is resolved through the session's search paths and normalised like loaded files, so
    // the recent list matches it.
    return FullPath(Session.Search.Resolve(channel->SampleFile));
}

void TChannelSamplePage::FillRecent(const std::string& current) {
    // Add returns the row of `current` or a negative value; a negative value selects the trailing
    // "(none)" row.
    const int at = Recents.Add(current);
    const QSignalBlocker block(Recent);
    Recent->clear();
    for (const std::string& path : Recents.Files()) {
        Recent->addItem(QString::fromStdString(TRecentSamples::DisplayName(path)), QString::fromStdString(path));
        // Each row shows the display name and keeps the full path as both its data and its
        // tooltip.
        Recent->setItemData(Recent->count() - 1, QString::fromStdString(path), Qt::ToolTipRole);
    }
    Recent->addItem(QT_TRANSLATE_NOOP("Pulsaro", "(none)"));
    Recent->setCurrentIndex(at >= 0 ? at : Recent->count() - 1);
}

void TChannelSamplePage::ChooseRecent(int row) {
    TChannel* channel = Session.Song.FindChannel(Index);
    if (!channel) return;
    const auto& files = Recents.Files();
    // The "(none)" row lies past the files and maps to an empty path.
    const std::string file = row >= 0 && row < int(files.size()) ? files[size_t(row)] : std::string();
    if (file == CurrentFile()) return;  // already this channel's sound
    // Any other entry, the empty one included, is passed to LoadChannelFileCommand, and Refresh
    // then reads the new state back.
    LoadChannelFileCommand(Session.LoadContext, *channel, file);
    Refresh();
    emit edited();
}

void TChannelSamplePage::LoadDialog() {
    if (Index < 0) return;
    std::vector<std::string> files;
    // When the AskForFiles hook is set, it replaces the dialog entirely.
    if (AskForFiles) {
        files = AskForFiles();
    } else {
        const QString current = QString::fromStdString(CurrentFile());
        // The dialog starts in the current file's folder with that file selected, or in the
        // samples folder when the channel has no file.
        QFileDialog dialog(window(), ui::Lang::tr("Load sample"),
                           current.isEmpty() ? QString::fromStdString(Session.Search.SamplesFolder)
                                             : QFileInfo(current).absolutePath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters(FileFilters());
        if (!current.isEmpty()) dialog.selectFile(current);
        if (dialog.exec() == QDialog::Accepted)
            for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
    }
    if (files.empty()) return;
    // Every chosen path is normalised and added to the recent list, including those that go to the
    // following channels.
    for (std::string& file : files) {
        file = FullPath(file);
        Recents.Add(file);
    }
    // Without the LoadFiles hook, only the first file is loaded, into the shown channel.
    if (LoadFiles) {
        LoadFiles(files, Index);
    } else if (TChannel* channel = Session.Song.FindChannel(Index)) {
        LoadChannelFileCommand(Session.LoadContext, *channel, files.front());
    }
    Refresh();
    emit edited();
}

} // namespace pulsaro
