/*
 * Builds the main window's top strip and keeps it in step with the song in both directions. The
 * constructor creates every control, connects user actions to TMainWindow commands or to
 * ParamAccess, and lays the controls out; the pointers it stores are what the later methods use.
 * Refresh, ShowTempo and ShowMasterValue push song values back into the controls, turning master
 * values into slider positions through Mirrored, while MasterSliderMoved does the reverse. The
 * scope's on state is shared with the mixer: SetScopeOn writes ScopeShown and UpdateScope copies
 * the mixer's block, both under the mixer lock.
 */
#include "mainwindow/TopPanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <mutex>

#include "app/Settings.h"
#include "skin/SkinPictures.h"
#include "mainwindow/MainWindow.h"
#include "song/MixerLock.h"
#include "song/ParamAccess.h"
#include "song/ChannelCommands.h"
#include "ui/DigitDisplay.h"
#include "ui/GridModeButton.h"
#include "ui/Lamp.h"
#include "ui/PatternPad.h"
#include "ui/PianoFaceButton.h"
#include "ui/Scope.h"
#include "ui/Theme.h"
#include "ui/UpDown.h"
#include "ui/VerticalSlider.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace ui;

namespace {

// The transport's toggle buttons, painted by code: a play triangle, a record dot or a mode label.
class TTransportButton : public QToolButton {
  public:
    // Look picks both the fixed size and what paintEvent draws while no skin strip is set.
    enum TLook { Play, Mode, Record };
    TTransportButton(TLook look, QWidget* parent) : QToolButton(parent), Look(look) {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        // Mode is wider so its SONG or PAT text fits; Play and Record share a 38 by 30 face.
        setFixedSize(look == Mode ? QSize(52, 30) : QSize(38, 30));
    }
    // A skin's picture: frame 0 up, 1 down; a null strip brings back the painted look.
    void SetPictures(const TPictureStrip& pictures) { Pictures = pictures, update(); }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // A right click on the play button toggles it like a left click.
        if (Look == Play && event->button() == Qt::RightButton) {
            // click() toggles the checked state and emits clicked(bool), so the same connected
            // handler runs as for a left click; returning keeps the right press from reaching the
            // base handler.
            click();
            return;
        }
        QToolButton::mousePressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!Pictures.IsNull()) {
            Pictures.Draw(p, rect(), isChecked() ? 1 : 0);
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        // Insetting by half a pixel puts the antialiased outline on pixel centres instead of
        // spreading it across two pixel rows.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        PaintButtonFace(p, r, underMouse(), 4);
        // Each look has its own lit colour; Mode takes the theme accent.
        const QColor on = Look == Play ? QColor(0x6d, 0xe0, 0x5c) : Look == Record ? QColor(0xf0, 0x4a, 0x3c) : theme::Accent;
        // Unchecked, every look is drawn in the dim text colour, so the lit colour shows only
        // while checked.
        const QColor lit = isChecked() ? on : theme::TextDim;
        if (Look == Record) {
            p.setPen(Qt::NoPen);
            p.setBrush(lit);
            p.drawEllipse(r.center(), 6, 6);
        } else if (Look == Play) {
            const QPointF c = r.center();
            QPolygonF tri;
            // A triangle pointing right, 13 pixels wide (-5 to 8) and 14 high (-7 to 7) around the
            // centre.
            tri << c + QPointF(-5, -7) << c + QPointF(8, 0) << c + QPointF(-5, 7);
            p.setPen(Qt::NoPen);
            p.setBrush(lit);
            p.drawPolygon(tri);
        } else {
            QFont f = font();
            f.setBold(true);
            f.setPixelSize(11);
            p.setFont(f);
            p.setPen(lit);
            // Checked means playlist mode, since ModeBtn's clicked handler passes the state to
            // SetPlaylistMode, so the label reads SONG; unchecked it reads PAT.
            p.drawText(r, Qt::AlignCenter, isChecked() ? ui::Lang::tr("SONG") : ui::Lang::tr("PAT"));
        }
    }

  private:
    TLook Look;
    TPictureStrip Pictures;
};

// A caption above a control of the top panel.
QWidget* Labelled(const QString& caption, QWidget* control, QWidget* parent) {
    // The box is owned by parent; adding the label and control to the box's layout reparents them
    // to the box. Zero margins and one pixel of spacing keep the caption tight above the control.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* label = new QLabel(caption, box);
    label->setStyleSheet("color: #868e9c; font-size: 9px; letter-spacing: 1px;");
    layout->addWidget(label);
    layout->addWidget(control);
    return box;
}

} // namespace

// Window is held by reference and is also the Qt parent, so the panel is destroyed with it.
TTopPanel::TTopPanel(TMainWindow& window) : QWidget(&window), Window(window) {
    QWidget* panel = this;
    panel->setObjectName("TopPanel");
    panel->setStyleSheet("#TopPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #262b34, "
                         "stop:1 #1a1d23); border-bottom: 1px solid #000; }");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(10);

    PlayBtn = new TTransportButton(TTransportButton::Play, panel);
    PlayBtn->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Start playing (Space)"));
    // clicked(bool) carries the checked state after the toggle, so down is true when the button
    // has just been pressed in.
    connect(PlayBtn, &QToolButton::clicked, this, [this](bool down) { Window.PlayButtonPressed(down); });
    ModeBtn = new TTransportButton(TTransportButton::Mode, panel);
    ModeBtn->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Switch playlist / pattern mode (L)"));
    connect(ModeBtn, &QToolButton::clicked, this, [this](bool down) { Window.SetPlaylistMode(down); });
    RecordBtn = new TTransportButton(TTransportButton::Record, panel);
    RecordBtn->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Record live tweakings (R)"));
    connect(RecordBtn, &QToolButton::clicked, this, [this](bool down) { Window.SetRecording(down); });

    // Tempo and pattern: three LED digits with an up/down counter each; the digits also take
    // the mouse wheel and vertical drags.
    TempoDisplay = new TDigitDisplay(3, 60, 999, panel);
    TempoCounter = new TUpDown(60, 999, panel);
    TempoDisplay->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "^b^aTempo (BPM)"));
    TempoCounter->setToolTip(TempoDisplay->toolTip());
    // Seven preset actions, 120 to 180 in steps of ten; they call SetTempo directly, without going
    // through ParamAccess.
    for (int bpm = 120; bpm <= 180; bpm += 10) {
        auto* preset = new QAction(QString("%1 BPM").arg(bpm), TempoDisplay);
        connect(preset, &QAction::triggered, this, [this, bpm] { Window.SetTempo(bpm); });
        TempoDisplay->addAction(preset);
    }
    auto* twice = new QAction(QT_TRANSLATE_NOOP("Pulsaro", "&Twice slower"), TempoDisplay);
    twice->setCheckable(true);
    TwiceSlower = twice;
    connect(twice, &QAction::triggered, this, [this] {
        ToggleTwiceSlower(Window.Song);
        Window.AfterCommand();
    });
    TempoDisplay->addAction(twice);
    auto tempoMoved = [this](int bpm) {
        // A value equal to the song's tempo records nothing, so setting the displays to the
        // current tempo, as ShowTempo does, cannot add a recorded change.
        if (bpm == Window.Song.Tempo) return;
        // ParamAccess without set records the change and marks the song modified; it comes before
        // the tempo is written so that a recording's initial event keeps the tempo from before.
        ParamAccess(Window.Song, kParamTempo, bpm, kPaTempoFlags);
        Window.SetTempo(bpm);
    };
    connect(TempoDisplay, &TDigitDisplay::valueChanged, this, tempoMoved);
    // The presets, then the controls' shared items (the tempo can be automated and linked too).
    Window.AttachControlMenu(TempoDisplay, TControlKind::Master, [] { return kParamTempo; }, [this] {
        // The reset keeps tempoMoved's order: ParamAccess with the default first, then SetTempo.
        ParamAccess(Window.Song, kParamTempo, kDefaultTempo, kPaTempoFlags);
        Window.SetTempo(kDefaultTempo);
    });
    // The counter shares the display's handler, so both paths record and set the tempo the same
    // way.
    connect(TempoCounter, &TUpDown::valueChanged, this, tempoMoved);

    PatternDisplay = new TDigitDisplay(3, 1, 999, panel);
    PatternCounter = new TUpDown(1, 999, panel);
    PatternDisplay->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Pattern number"));
    PatternCounter->setToolTip(PatternDisplay->toolTip());
    auto patternMoved = [this](int pattern) {
        // Only a different number is forwarded, so showing the current pattern in Refresh does not
        // select it again.
        if (pattern != Window.Song.CurrentPattern) Window.SelectPatternNumber(pattern);
    };
    connect(PatternDisplay, &TDigitDisplay::valueChanged, this, patternMoved);
    connect(PatternCounter, &TUpDown::valueChanged, this, patternMoved);
    PatternPadWidget = new TPatternPad(panel);
    // Pad clicks skip that comparison and go straight to the window.
    connect(PatternPadWidget, &TPatternPad::patternClicked, &Window, &TMainWindow::SelectPatternNumber);

    // The master sliders run top-down: the position is the slider's mirror of the value.
    struct TMasterLook {
        const char* Caption;
        const char* Hint;  // the hint: the name ParamAccess shows with the value
        QColor Color;
    };
    const TMasterLook looks[] = {
        {QT_TRANSLATE_NOOP("Pulsaro", "VOL"), QT_TRANSLATE_NOOP("Pulsaro", "^b^aMaster volume"), theme::Accent},
        {QT_TRANSLATE_NOOP("Pulsaro", "SWG"), QT_TRANSLATE_NOOP("Pulsaro", "^b^aShuffle"), QColor(0xff, 0x8a, 0x3d)},
        {QT_TRANSLATE_NOOP("Pulsaro", "PIT"), QT_TRANSLATE_NOOP("Pulsaro", "^b^aMaster pitch"), QColor(0x7d, 0xd8, 0x6a)},
        {QT_TRANSLATE_NOOP("Pulsaro", "RES"), QT_TRANSLATE_NOOP("Pulsaro", "^b^aMaster filter resonance"), QColor(0xc7, 0x7d, 0xff)},
        {QT_TRANSLATE_NOOP("Pulsaro", "CUT"), QT_TRANSLATE_NOOP("Pulsaro", "^b^aMaster filter cutoff"), QColor(0xf2, 0xc9, 0x4c)}};
    // One default per slider, in the same order as looks and as the parameters kParamMainVolume +
    // 0 to + 4.
    const int32_t defaults[] = {128, 0, 0, 0, 1024};
    auto* sliders = new QHBoxLayout;
    sliders->setSpacing(3);
    for (int n = 0; n < 5; ++n) {
        // n indexes looks, defaults and five consecutive parameter ids together; the returned
        // range is dereferenced without a check, so each of these ids needs one.
        const TParamRange range = *ParamRange(Window.Song, kParamMainVolume + n);
        // The initial value is the default's mirrored position, so a new slider shows its default.
        auto* slider = new TVerticalSlider(range.Min, range.Max, TVerticalSlider::Mirrored(range.Min, range.Max, defaults[n]), panel);
        slider->setToolTip(looks[n].Hint);
        slider->SetColor(looks[n].Color);
        // A range symmetric around zero, such as -64 to 64 (sum 0), gets the centred look; 0 to
        // 256 does not.
        slider->SetCentred(range.Min + range.Max == 0);
        // Each slider's n is captured, so one MasterSliderMoved serves all five.
        connect(slider, &TVerticalSlider::valueChanged, this, [this, n](int position) { MasterSliderMoved(n, position); });
        // Release closes the song's History, ending the run of ParamAccess changes made during one
        // drag.
        connect(slider, &TVerticalSlider::released, this, [this] { Window.Song.History.Close(); });
        Window.AttachControlMenu(slider, TControlKind::Master, [n] { return kParamMainVolume + n; },
                          [slider] { slider->ResetToDefault(); });
        // MasterSlider, ShowMasterValue, MasterSliderMoved and SetPictures reach the sliders
        // through this array.
        MasterSliders[size_t(n)] = slider;
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(slider, 0, Qt::AlignHCenter);
        auto* caption = new QLabel(looks[n].Caption, panel);
        caption->setStyleSheet("color: #868e9c; font-size: 8px; letter-spacing: 1px;");
        caption->setAlignment(Qt::AlignHCenter);
        column->addWidget(caption);
        sliders->addLayout(column);
    }

    ScopeView = new TScope(panel);
    ScopeView->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Oscilloscope (click: on / off)"));
    // A click on the scope toggles it; SetScopeOn then stores the state and tells the mixer.
    connect(ScopeView, &TScope::toggled, this, &TTopPanel::SetScopeOn);
    // Its menu (right click): both channels or their mean.
    ScopeView->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* stereo = new QAction(QT_TRANSLATE_NOOP("Pulsaro", "&Stereo"), ScopeView);
    stereo->setCheckable(true);
    // The choice is stored in the settings as an int and applied to the scope at once.
    connect(stereo, &QAction::toggled, this, [this](bool on) {
        Window.Settings.SetInt("Scope Stereo", on);
        ScopeView->SetStereo(on);
    });
    ScopeView->addAction(stereo);

    // Grid modes 1 and 2: the buttons show the wheels of the rows they turn (Pan/Vol, Pitch/Mix).
    const char* modeHints[] = {QT_TRANSLATE_NOOP("Pulsaro", "Panning / volume wheels"), QT_TRANSLATE_NOOP("Pulsaro", "Pitch / mix wheels")};
    for (int mode = 1; mode <= 2; ++mode) {
        // Mode 1 passes 0 and 1, mode 2 passes 2 and 3; pressing a button selects its mode and
        // releasing it returns to mode 0.
        auto* button = new TGridModeButton(2 * (mode - 1), 2 * (mode - 1) + 1, panel);
        button->setToolTip(modeHints[mode - 1]);
        connect(button, &QAbstractButton::clicked, this, [this, mode](bool down) { Window.SetGridMode(down ? mode : 0); });
        GridModeButtons[size_t(mode - 1)] = button;
    }

    // The step piano roll under the selected channel: keyboard edit and graph edit.
    const char* faceHints[] = {QT_TRANSLATE_NOOP("Pulsaro", "Keyboard edit (K)"), QT_TRANSLATE_NOOP("Pulsaro", "Graph edit (G)")};
    for (int face = 0; face < 2; ++face) {
        auto* button = new TPianoFaceButton(TPianoFaceButton::TFace(face), panel);
        button->setToolTip(faceHints[face]);
        // SetPianoFace counts faces from 1: pressing face 0 sends 1, face 1 sends 2, and releasing
        // either sends 0.
        connect(button, &QAbstractButton::clicked, this, [this, face](bool down) { Window.SetPianoFace(down ? face + 1 : 0); });
        PianoFaceButtons[size_t(face)] = button;
    }

    auto* logo = new QLabel("PULSARO", panel);
    logo->setStyleSheet("color: #4fb3ff; font-weight: bold; font-size: 15px; letter-spacing: 4px;");

    // Left: transport above tempo and pattern; then the pad, the sliders, and the logo over the
    // scope with the grid-mode buttons beside it.
    auto* transport = new QHBoxLayout;
    transport->setSpacing(6);
    transport->addWidget(PlayBtn);
    transport->addWidget(ModeBtn);
    transport->addWidget(RecordBtn);
    transport->addStretch(1);
    // Aligned to the top of the transport row, the 18 pixel high button sits beside the 30 pixel
    // high transport buttons without stretching the row.
    SiblingBtn = new QToolButton(panel);
    SiblingBtn->setText("TM");
    SiblingBtn->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Start Trackmoor"));
    SiblingBtn->setFocusPolicy(Qt::NoFocus);
    SiblingBtn->setFixedSize(28, 18);
    SiblingBtn->setStyleSheet("QToolButton { font-size: 9px; font-weight: bold; padding: 0; }");
    connect(SiblingBtn, &QToolButton::clicked, &Window, &TMainWindow::StartSiblingProgram);
    transport->addWidget(SiblingBtn, 0, Qt::AlignTop);
    // Puts a display and its counter side by side in a box without margins, then captions that box
    // with Labelled.
    auto digits = [panel](const QString& caption, QWidget* display, QWidget* counter) {
        auto* box = new QWidget(panel);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(1);
        line->addWidget(display);
        line->addWidget(counter);
        return Labelled(caption, box, panel);
    };
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(8);
    numbers->addWidget(digits(QT_TRANSLATE_NOOP("Pulsaro", "TEMPO"), TempoDisplay, TempoCounter));
    numbers->addWidget(digits(QT_TRANSLATE_NOOP("Pulsaro", "PATTERN"), PatternDisplay, PatternCounter));
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addLayout(transport);
    left->addLayout(numbers);

    auto* modes = new QVBoxLayout;
    modes->setSpacing(4);
    modes->addStretch(1);
    modes->addWidget(GridModeButtons[0]);
    modes->addWidget(GridModeButtons[1]);
    auto* faces = new QVBoxLayout;
    faces->setSpacing(4);
    faces->addStretch(1);
    faces->addWidget(PianoFaceButtons[0]);
    faces->addWidget(PianoFaceButtons[1]);
    auto* scopeLine = new QHBoxLayout;
    scopeLine->setSpacing(4);
    scopeLine->addWidget(ScopeView, 0, Qt::AlignBottom);
    scopeLine->addLayout(modes);
    scopeLine->addLayout(faces);
    // The MIDI input activity light (shown while remote control listens) and the sync beat lamp.
    MidiLamp = new TLamp("MIDI", QColor(0xff, 0xb0, 0x3a), panel);
    MidiLamp->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "MIDI input activity"));
    // Hidden at first; a hidden widget takes no space in logoLine until it is shown.
    MidiLamp->hide();
    SyncLamp = new TLamp("SYNC", QColor(0x6d, 0xe0, 0x5c), panel);
    SyncLamp->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "MIDI sync beat"));
    auto* logoLine = new QHBoxLayout;
    logoLine->setSpacing(2);
    logoLine->addWidget(MidiLamp);
    logoLine->addWidget(SyncLamp);
    logoLine->addStretch(1);
    logoLine->addWidget(logo);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addLayout(logoLine);
    right->addStretch(1);
    right->addLayout(scopeLine);

    // From left to right: transport and numbers, the pad aligned to the bottom, the sliders, a
    // stretch that takes the spare width, then logo and scope.
    layout->addLayout(left);
    layout->addWidget(PatternPadWidget, 0, Qt::AlignBottom);
    layout->addLayout(sliders);
    layout->addStretch(1);
    layout->addLayout(right);
}

void TTopPanel::SetPictures(const TSkinPictures& pictures) {
    PatternPadWidget->SetPictures(pictures.PatPad);
    for (TDigitDisplay* digits : {TempoDisplay, PatternDisplay}) digits->SetPictures(pictures.Digits);
    for (TUpDown* counter : {TempoCounter, PatternCounter}) counter->SetPictures(pictures.UpDown);
    for (TVerticalSlider* slider : MasterSliders) slider->SetPictures(pictures.SliderKnob);
    ScopeView->SetPictures(pictures.ScopeBack);
    // These casts hold because the constructor creates the three buttons as TTransportButton; a
    // null strip brings back their painted faces.
    static_cast<TTransportButton*>(PlayBtn)->SetPictures(pictures.Play);
    static_cast<TTransportButton*>(ModeBtn)->SetPictures(pictures.Loop);
    static_cast<TTransportButton*>(RecordBtn)->SetPictures(pictures.Record);
}

void TTopPanel::Refresh() {
    const TSong& song = Window.Song;
    ShowTempo(song.Tempo);
    PatternDisplay->SetValue(song.CurrentPattern);
    PatternCounter->SetValue(song.CurrentPattern);
    // Master values are read through ParamAccess with PaGet, and ShowMasterValue turns each into a
    // slider position.
    for (int n = 0; n < 5; ++n) ShowMasterValue(n, ParamAccess(Window.Song, kParamMainVolume + n, 0, PaGet));
    PatternPadWidget->SetCurrent(song.CurrentPattern);
    // The mode button's check state follows PlaylistMode, which also picks its SONG or PAT label.
    ModeBtn->setChecked(song.PlaylistMode);
}

void TTopPanel::ShowTempo(int32_t bpm) {
    TempoDisplay->SetValue(bpm);
    TempoCounter->SetValue(bpm);
}

void TTopPanel::ShowMasterValue(int n, int32_t value) {
    TVerticalSlider* slider = MasterSliders[size_t(n)];
    // The sliders run top-down, so the song's value is turned into a position by Mirrored before
    // it is set.
    slider->SetValue(slider->Mirrored(value));
}

void TTopPanel::MasterSliderMoved(int n, int position) {
    const TVerticalSlider* slider = MasterSliders[size_t(n)];
    // The reverse of ShowMasterValue: the position is mirrored back to a value and written with
    // kPaSliderFlags.
    ParamAccess(Window.Song, kParamMainVolume + n, slider->Mirrored(position), kPaSliderFlags);
}

void TTopPanel::SetScopeOn(bool on) {
    Window.Settings.SetInt("Scope Enabled", on);
    ScopeView->SetOn(on);
    // The setting and the scope change first; ScopeShown is written under the mixer lock, as the
    // mixer's state is read under it in UpdateScope too.
    TMixerGuard lock(MixerLock());
    Window.Mixer.ScopeShown = on;
}

void TTopPanel::UpdateScope() {
    // A scope that is off takes nothing from the mixer.
    if (!ScopeView->IsOn()) return;
    // The copy is short (at most TScope::kMaxFrames frames into the scope's own buffer); when the
    // mixer is rendering, this block is skipped and the next notice brings another.
    std::unique_lock<TMixerLock> lock(MixerLock(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    const std::vector<int16_t>& block = Window.Mixer.ScopeBlock();
    // The block holds two int16 values per frame, so a block of 1024 values feeds 512 frames.
    ScopeView->Feed(block.data(), block.size() / 2);
}

} // namespace pulsaro
