/*
 * Runs the quick recording dialog. Record closes the program's output through the hooks and starts
 * the capture for the chosen length. A 50 ms timer then drives Poll, which moves the gauge until
 * the capture stops. Finish closes the capture, hands the frames to the TRecordTake and reopens
 * the output. TRecordWave shares that take by reference, draws it and lets the mouse move its
 * bounds, while Listen and Save use its trimmed part. Before the take changes, voices playing its
 * trimmed sample are removed. done ends a running take, drops the take and, after a save, loads
 * the saved file into the target channel.
 */
#include "editors/RecordForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "platform/AudioCapture.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// 50 ms gives the gauge about 20 updates a second while a take runs.
constexpr int kProgressMs = 50;
constexpr float kListenLevel = 0.78125f / 32768.0f;

const char* const kCreateError = QT_TRANSLATE_NOOP(
    "Pulsaro",
    "An error occured while setting up the audio capture.\n\n"
    "Your sound card may not meet the requirements for sound capture, or another audio application "
    "holds the device. If so, switch on that application's option to close its audio device "
    "automatically.");

} // namespace

TRecordForm::TRecordForm(TEngine& engine, int channel, std::string samplesFolder, TRecordHooks hooks,
                         QWidget* parent)
    : QDialog(parent), Engine(engine), Target(channel), Samples(std::move(samplesFolder)),
      Hooks(std::move(hooks)), Capture(std::make_unique<TAudioCapture>()), Progress(new QTimer(this)) {
    // Title starts as Plain, so the window shows just the caption until a take finishes.
    UpdateTitle();
    LengthSelect = new QSpinBox(this);
    LengthSelect->setRange(TRecordTake::kMinSeconds, TRecordTake::kMaxSeconds);
    LengthSelect->setValue(TRecordTake::kDefaultSeconds);
    LengthSelect->setSuffix(QT_TRANSLATE_NOOP("Pulsaro", " s"));
    RecBtn = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "record"), this);
    ListenBtn = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "listen to"), this);
    SaveBtn = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "save to disk"), this);
    EditBtn = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "wave editor"), this);
    CancelButton = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "cancel"), this);
    OkBtn = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "ok"), this);
    OkBtn->hide();
    // The button works only when the hook is set and stays disabled otherwise for the dialog's
    // whole life.
    EditBtn->setEnabled(bool(Hooks.RunWaveEditor));
    Gauge = new QProgressBar(this);
    Gauge->setTextVisible(false);
    // A 0..1 range at 0 shows an empty bar while idle; Record widens it to the take's byte count.
    Gauge->setRange(0, 1);
    Gauge->setValue(0);
    Wave = new TRecordWave(Engine, RecordTake, this);
    // Without focus or auto-default, no button swallows Space or Enter, so Space and Escape reach
    // keyPressEvent.
    for (QPushButton* b : {RecBtn, ListenBtn, SaveBtn, EditBtn, CancelButton, OkBtn}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Length:"), this));
    top->addWidget(LengthSelect);
    top->addWidget(RecBtn);
    top->addWidget(Gauge, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ListenBtn);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(EditBtn);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    buttons->addWidget(OkBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Wave, 1);
    layout->addLayout(buttons);

    Progress->setInterval(kProgressMs);
    connect(Progress, &QTimer::timeout, this, &TRecordForm::Poll);
    connect(RecBtn, &QPushButton::clicked, this, &TRecordForm::Record);
    connect(ListenBtn, &QPushButton::clicked, this, &TRecordForm::Listen);
    connect(SaveBtn, &QPushButton::clicked, this, &TRecordForm::Save);
    connect(EditBtn, &QPushButton::clicked, this, [this] {
        // Record clears Saved, so the editor gets the saved file only until the next take starts.
        if (Hooks.RunWaveEditor) Hooks.RunWaveEditor(Saved);
    });
    connect(CancelButton, &QPushButton::clicked, this, &TRecordForm::CancelOrOk);
    connect(OkBtn, &QPushButton::clicked, this, &TRecordForm::CancelOrOk);
}

// A box closed before (done) holds no take and needs the engine no more, so it may outlive it;
// one destroyed while open and holding a take stops the voices that play it.
TRecordForm::~TRecordForm() {
    Capture->Close();
    if (RecordTake.Trimmed().Data) Engine.Voices.RemoveSampleVoices(RecordTake.Trimmed());
}

bool TRecordForm::Capturing() const { return Capture->IsOpen(); }

void TRecordForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A running capture is left alone. Otherwise each showing starts with no take and with listen
    // and save disabled until a take finishes.
    if (Capturing()) return;
    ListenBtn->setEnabled(false);
    SaveBtn->setEnabled(false);
    Engine.Voices.RemoveSampleVoices(RecordTake.Trimmed());
    RecordTake.Reset();
    Wave->update();
}

void TRecordForm::Record() {
    if (Capturing()) return;
    // Every voice stops, not only the take's, because CloseAudio follows and the output stays shut
    // for the take's length.
    Engine.Voices.KillAllVoices();
    if (Hooks.CloseAudio) Hooks.CloseAudio();
    RecordTake.Begin(LengthSelect->value());
    // The length is passed in frames, the take's byte count divided by the bytes per frame. An
    // empty error string means the capture started.
    const std::string error = Capture->Start(RecordTake.CaptureBytes() / TRecordTake::kFrameBytes, CaptureApi);
    if (!error.empty()) {
        // On failure the output comes back at once and the buttons keep their state, so the user
        // can simply try again.
        if (Hooks.OpenAudio) Hooks.OpenAudio();
        const QString text = ui::Lang::tr(kCreateError) + "\n\n(" + ui::TrMessage(error) + ")";
        if (Hooks.Problem) Hooks.Problem(ui::Lang::tr("Problem"), text);
        else QMessageBox::critical(this, ui::Lang::tr("Problem"), text);
        return;
    }
    // Record, listen and save stay disabled until Finish enables them again. Saved is cleared
    // because the new take is not the saved file.
    RecBtn->setEnabled(false);
    ListenBtn->setEnabled(false);
    SaveBtn->setEnabled(false);
    Saved.clear();
    // The gauge counts bytes, because Poll multiplies frames by kFrameBytes; it is full when the
    // whole length has been captured.
    Gauge->setRange(0, RecordTake.CaptureBytes());
    Gauge->setValue(0);
    Progress->start();
}

void TRecordForm::Poll() {
    // A capture that stops by itself is noticed here, at most one 50 ms tick later.
    if (!Capture->Capturing()) Finish();
    else Gauge->setValue(Capture->Recorded() * TRecordTake::kFrameBytes);
}

void TRecordForm::EndTake() {
    // Does nothing when no take runs.
    if (Capturing()) Finish();
}

void TRecordForm::Finish() {
    Progress->stop();
    Gauge->setRange(0, 1);
    Gauge->setValue(0);
    // Closed first: the driver callback no longer writes the frames read below.
    const int32_t recorded = Capture->Recorded();
    Capture->Close();
    // The old trimmed sample's voices go before Finish replaces the take with the new frames.
    Engine.Voices.RemoveSampleVoices(RecordTake.Trimmed());
    RecordTake.Finish(Capture->Frames(), recorded);
    Wave->update();
    // The output reopens only after the take is stored, so Listen can play it.
    if (Hooks.OpenAudio) Hooks.OpenAudio();
    RecBtn->setEnabled(true);
    ListenBtn->setEnabled(true);
    SaveBtn->setEnabled(true);
    // The title reminds the user to save until Save replaces the reminder with the file name.
    Title = TTitle::Reminder;
    UpdateTitle();
}

void TRecordForm::UpdateTitle() {
    const QString caption = ui::Lang::tr(kCaption);
    switch (Title) {
    case TTitle::Plain: setWindowTitle(caption); break;
    case TTitle::Reminder: setWindowTitle(ui::Lang::tr("%1 (don't forget to save your sample to disk)").arg(caption)); break;
    case TTitle::Saved:
        setWindowTitle(QStringLiteral("%1 (%2)").arg(caption, SavedName));
        break;
    }
}

// The title is built from translated strings by code, so it has to be rebuilt when the language
// changes.
void TRecordForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) UpdateTitle();
}

void TRecordForm::Listen() {
    // Space can call this at any time, so it must do nothing while capturing or when there is no
    // take.
    if (!RecordTake.HasTake() || Capturing()) return;
    const TWAVSample& s = RecordTake.Trimmed();
    Engine.Voices.PreviewSample(&s, Engine.Clock.BlockStart, 64, 255, s.PlayLength, -1, -1, kListenLevel);
}

void TRecordForm::Save() {
    if (!RecordTake.HasTake() || Capturing()) return;
    // The proposal is the name NextRecordedName picks in the Recorded folder under the samples
    // folder.
    const std::string folder = (std::filesystem::path(Samples) / "Recorded").string();
    const QString proposed = QString::fromStdString(NextRecordedName(folder));
    const QString title = ui::Lang::tr("Save your recorded sample as");
    QString chosen;
    if (Hooks.ChooseSaveName) {
        chosen = Hooks.ChooseSaveName(title, proposed);
    } else {
        std::error_code ec;
        // The folder is created so that the dialog can open in it. A failure only sets ec, and the
        // dialog still opens.
        std::filesystem::create_directories(folder, ec);
        chosen = QFileDialog::getSaveFileName(this, title, proposed, ui::Lang::tr("Wave files (*.wav)"));
    }
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) return;
    std::string error;
    // A nonzero result is a failure with its message in error; the take and the dialog stay as
    // they were.
    if (SaveRecordedTake(RecordTake, chosen.toStdString(), &error) != 0) {
        if (Hooks.Problem) Hooks.Problem(ui::Lang::tr("Error"), ui::TrMessage(error));
        else QMessageBox::critical(this, ui::Lang::tr("Error"), ui::TrMessage(error));
        return;
    }
    // Saved is set only after a successful write, so done only loads a file that exists.
    Saved = chosen.toStdString();
    if (Hooks.RebuildBrowser) Hooks.RebuildBrowser();
    SavedName = QFileInfo(chosen).fileName();
    Title = TTitle::Saved;
    UpdateTitle();
    // After a save the same action shows as ok, since closing now keeps the file and loads it.
    CancelButton->hide();
    OkBtn->show();
}

void TRecordForm::CancelOrOk() {
    // While a take runs, cancel ends it and keeps what was captured instead of closing the box.
    if (Capturing()) EndTake();
    else close();
}

// The order matters. A running take is finished first so the capture stops, then the take's voices
// and the take itself go, and only then is the saved file loaded.
void TRecordForm::done(int result) {
    if (Capturing()) Finish();
    Engine.Voices.RemoveSampleVoices(RecordTake.Trimmed());
    RecordTake.Reset();
    Wave->update();
    if (!Saved.empty()) {
        // exchange empties Saved, so a second done does not load the file again.
        const std::string file = std::exchange(Saved, std::string());
        if (Hooks.LoadChannel) Hooks.LoadChannel(Target, file);
    }
    QDialog::done(result);
}

void TRecordForm::keyPressEvent(QKeyEvent* event) {
    // Escape goes through CancelOrOk, so during a take it ends the take instead of rejecting the
    // dialog.
    if (event->key() == Qt::Key_Space) {
        Listen();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CancelOrOk();
        return;
    }
    QDialog::keyPressEvent(event);
}

TRecordWave::TRecordWave(TEngine& engine, TRecordTake& take, QWidget* parent)
    : QWidget(parent), Engine(engine), Take(take) {
    setMinimumSize(160, 60);
}

void TRecordWave::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    const QColor back(0x20, 0x28, 0x30), line(0x9c, 0xe0, 0xa0);
    p.fillRect(rect(), back);
    if (!Take.HasTake()) return;
    const TWAVSample& raw = Take.RawTake();
    const int16_t* f = raw.Frames();
    const int half = h / 2;
    // Left channel above, right below: the smallest and largest value of each pixel column.
    for (int c = 0; c < 2; ++c) {
        // Each channel gets a band of half the height. With h 120, half is 60, the left channel is
        // centred at 30 and the right at 90, each swinging 30 pixels.
        const int mid = c * half + half / 2;
        p.setPen(line);
        for (int x = 0; x < w; ++x) {
            // Column x covers frames a up to b. With Length 1000 and w 400, column 0 covers frames
            // 0 and 1, and column 1 covers frames 2 to 4. The max gives each column at least one
            // frame when the widget is wider than the take.
            const int64_t a = static_cast<int64_t>(x) * raw.Length / w;
            const int64_t b = std::max<int64_t>(a + 1, static_cast<int64_t>(x + 1) * raw.Length / w);
            // Starting both at 0 makes every drawn line include the centre.
            int lo = 0, hi = 0;
            // The i < Length test stops the forced one-frame span from reading past the last
            // frame.
            for (int64_t i = a; i < b && i < raw.Length; ++i) {
                lo = std::min<int>(lo, f[2 * i + c]);
                hi = std::max<int>(hi, f[2 * i + c]);
            }
            // With half 60, a value of 32767 is drawn 32767*30/32768 = 29 pixels above the centre.
            p.drawLine(x, mid - hi * (half / 2) / 32768, x, mid - lo * (half / 2) / 32768);
        }
    }
    // The parts outside the bounds inverted; a red line on the first and on the last frame kept.
    const int sx = Take.StartX(w), ex = Take.EndX(w);
    // XOR with white inverts the pixels, so the cut-off parts show the waveform in inverse
    // colours.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (sx > 0) p.fillRect(0, 0, sx, h, Qt::white);
    // Inversion starts after ex, because column ex is the last frame kept.
    if (ex + 1 < w) p.fillRect(ex + 1, 0, w - ex - 1, h, Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(Qt::red);
    p.drawLine(sx, 0, sx, h);
    p.drawLine(ex, 0, ex, h);
}

void TRecordWave::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Take.HasTake()) return;
    // The trimmed sample is about to change, so the voices playing it stop first.
    Engine.Voices.RemoveSampleVoices(Take.Trimmed());
    Take.Press(event->position().toPoint().x(), width());
    update();
}

void TRecordWave::mouseMoveEvent(QMouseEvent* event) {
    // Only a move with the left button held, after a press that picked a bound, drags anything.
    if (!(event->buttons() & Qt::LeftButton) || Take.Bound() == TRecordTake::TBound::None) return;
    Engine.Voices.RemoveSampleVoices(Take.Trimmed());
    // Repaints only when Drag reports that a bound moved.
    if (Take.Drag(event->position().toPoint().x(), width())) update();
}

// Forgetting the bound stops later moves from dragging until the next press.
void TRecordWave::mouseReleaseEvent(QMouseEvent*) { Take.ReleaseBound(); }

} // namespace pulsaro
