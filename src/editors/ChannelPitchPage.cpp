/*
 * Edits a channel's pitch: whether it follows the song pitch, its fine tune and its middle note.
 * For a Synthora preset channel it also edits the preset's note, riff tempo and riff use. Refresh
 * fills every control from the song and hides the preset group and tab for other channels, and
 * ShowKeyboard puts the current tab's note on the keyboard. Edits go through EditChannel and emit
 * edited(), and the preset settings also rerender the channel through the session. HandleKey turns
 * a row of computer keys into notes played on the channel and tracks each sounding key in Held, so
 * that a release, a channel change or hiding the page stops it.
 */
#include "editors/ChannelPitchPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/PitchKeyboard.h"
#include "engine/Levels.h"
#include "engine/SamplePreview.h"
#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "song/MixerLock.h"
#include "song/OpenFile.h"
#include "ui/Language.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"

namespace pulsaro {

namespace {
enum : int { CtlPitchable = 1, CtlFineTune, CtlRootNote, CtlSynthoraNote, CtlRiffTempo, CtlUseRiff };

// Every note played from the computer keys uses this fixed velocity, the highest MIDI allows.
constexpr int kKeyVelocity = 127;
// Set-1 scan codes of the letter row from Q; X11 reports them 8 higher.
constexpr quint32 kFirstRowScanCode = 16, kX11ScanCodeOffset = 8;
// The same row by key where the platform gives no scan code (a US layout).
constexpr int kRowKeys[TChannelPitchPage::kKeyRowSize] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R,
                                                          Qt::Key_T, Qt::Key_Y, Qt::Key_U, Qt::Key_I,
                                                          Qt::Key_O, Qt::Key_P, Qt::Key_BracketLeft,
                                                          Qt::Key_BracketRight};

// Only marked for translation here; the text is translated when shown and again on a language
// change.
constexpr const char* kKeyHelp =
    QT_TRANSLATE_NOOP("Pulsaro", "Keys Q to ] play the notes F#4 to F5 on this channel, Enter plays the sample once");

// Wraps text in a span coloured with the theme's dim text colour.
QString Dim(const QString& text) {
    return QString("<span style='color:%1'>%2</span>").arg(ui::theme::TextDim.name(), text);
}

// A wheel with its value readout above its name, as on the other pages.
QWidget* WheelCell(ui::TWheel* wheel, QLabel*& readout, const QString& name) {
    // `readout` is set through the reference so the caller keeps a pointer to the label it updates
    // later.
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    wheel->setParent(cell);
    wheel->setToolTip(name);
    readout = new QLabel(cell);
    readout->setAlignment(Qt::AlignCenter);
    readout->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::Accent.name()));
    auto* label = new QLabel(name, cell);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(64);
    label->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()));
    column->addWidget(wheel, 0, Qt::AlignHCenter);
    column->addWidget(readout);
    column->addWidget(label);
    column->addStretch(1);
    return cell;
}
} // namespace

TChannelPitchPage::TChannelPitchPage(TSongSession& session, QWidget* parent) : QWidget(parent), Session(session) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);

    // Tuning: pitchable and fine tune.
    auto* tuning = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Tuning"));
    auto* tuningRow = new QHBoxLayout(tuning);
    tuningRow->setContentsMargins(6, 4, 6, 6);
    Pitchable = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Pitchable"));
    Pitchable->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "The channel follows the song's main pitch and the step keys"));
    // The wheel runs from -100 to 100 and starts at 0; its value is written straight into
    // Sample.FineTune.
    FineTune = new ui::TWheel(-100, 100, 0);
    tuningRow->addWidget(WheelCell(FineTune, FineTuneText, QT_TRANSLATE_NOOP("Pulsaro", "Fine tune")), 0, Qt::AlignTop);
    tuningRow->addSpacing(12);
    tuningRow->addWidget(Pitchable, 0, Qt::AlignVCenter);
    tuningRow->addStretch(1);
    connect(Pitchable, &QCheckBox::clicked, this, [this](bool on) {
        if (EditChannel(Session.Song, Index, "Pitchable", 0, [on](TChannel& c) { c.Pitchable = on; })) emit edited();
    });
    // Each wheel step edits under the fine-tune key, so a whole turn merges into one undo step
    // until the release closes it. UpdateRootCents follows every change this page makes to
    // FineTune, RootNote or SynthoraNote.
    connect(FineTune, &ui::TWheel::valueChanged, this, [this](int v) {
        FineTuneText->setText(QString::fromStdString(CentsText(v)));
        Session.Song.UI->ShowHint(CentsText(v));
        EditChannel(Session.Song, Index, "Fine tune", ChannelEditKey(Index, CtlFineTune), [v](TChannel& c) {
            c.Sample.FineTune = v;
            c.UpdateRootCents();
        });
    });
    // The release closes the history step the turn opened, then reports the edit.
    connect(FineTune, &ui::TWheel::released, this, [this] {
        if (Index < 0) return;
        Session.Song.History.Close();
        emit edited();
    });

    // The Synthora render settings, beside the tuning.
    Synthora = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Synthora preset"));
    auto* synthoraRow = new QHBoxLayout(Synthora);
    synthoraRow->setContentsMargins(6, 4, 6, 6);
    // Tempo wheel from 60 to 240 BPM, starting at 120.
    RiffTempo = new ui::TWheel(60, 240, 120);
    UseRiff = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Use riff"));
    UseRiff->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Import the riff from the preset too"));
    synthoraRow->addWidget(WheelCell(RiffTempo, RiffTempoText, QT_TRANSLATE_NOOP("Pulsaro", "Riff tempo")), 0, Qt::AlignTop);
    synthoraRow->addSpacing(12);
    synthoraRow->addWidget(UseRiff, 0, Qt::AlignVCenter);
    synthoraRow->addStretch(1);
    // While the wheel turns, only the readout and the hint follow it; nothing is written yet.
    connect(RiffTempo, &ui::TWheel::valueChanged, this, [this](int v) {
        RiffTempoText->setText(ui::Lang::tr("%1 BPM").arg(v));
        Session.Song.UI->ShowHint(ui::Lang::tr("%1 BPM").arg(v).toStdString());
    });
    // The tempo is written, and the preset rendered, once the wheel is let go.
    connect(RiffTempo, &ui::TWheel::released, this, [this] {
        const int tempo = RiffTempo->Value();
        const TChannel* channel = Session.Song.FindChannel(Index);
        // A release with no change neither edits nor rerenders.
        if (!channel || channel->RiffTempo == tempo) return;
        EditChannel(Session.Song, Index, "Riff tempo", 0, [tempo](TChannel& c) { c.RiffTempo = tempo; });
        Rerender();
        emit edited();
    });
    connect(UseRiff, &QCheckBox::clicked, this, [this](bool on) {
        // When the edit is refused, nothing is rerendered.
        if (!EditChannel(Session.Song, Index, "Use riff", 0, [on](TChannel& c) { c.UseRiff = on; })) return;
        Rerender();
        emit edited();
    });

    auto* upper = new QHBoxLayout;
    upper->setSpacing(6);
    upper->addWidget(tuning, 1);
    upper->addWidget(Synthora, 1);
    column->addLayout(upper);

    // The keyboard: its tab says which note a key click sets.
    auto* keyboard = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Keyboard"));
    auto* keyboardColumn = new QVBoxLayout(keyboard);
    keyboardColumn->setContentsMargins(6, 4, 6, 6);
    keyboardColumn->setSpacing(4);
    auto* tabRow = new QHBoxLayout;
    Tabs = new QTabBar;
    Tabs->addTab(QT_TRANSLATE_NOOP("Pulsaro", "Middle note"));
    Tabs->addTab(QT_TRANSLATE_NOOP("Pulsaro", "Synthora note"));
    Tabs->setDrawBase(false);
    Tabs->setExpanding(false);
    Tabs->setUsesScrollButtons(false);
    Tabs->setElideMode(Qt::ElideNone);
    NoteText = new QLabel;
    NoteText->setMinimumWidth(60);
    NoteText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NoteText->setStyleSheet(QString("color: %1; font-weight: bold;").arg(ui::theme::Accent.name()));
    Default = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Default"));
    Default->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Middle note: C5 (60); Synthora note: the preset's own note"));
    tabRow->addWidget(Tabs);
    tabRow->addStretch(1);
    tabRow->addWidget(NoteText);
    tabRow->addWidget(Default);
    Keys = new TPitchKeyboard;
    KeyHelp = new QLabel(Dim(ui::Lang::tr(kKeyHelp)));
    keyboardColumn->addLayout(tabRow);
    keyboardColumn->addWidget(Keys);
    keyboardColumn->addWidget(KeyHelp);
    column->addWidget(keyboard);
    column->addStretch(1);
    connect(Tabs, &QTabBar::currentChanged, this, [this] { ShowKeyboard(); });
    connect(Keys, &TPitchKeyboard::picked, this, &TChannelPitchPage::PickNote);
    // Default stores -1 on the Synthora tab, meaning the preset's own note, and 60 on the middle
    // note tab.
    connect(Default, &QPushButton::clicked, this, [this] { PickNote(Tabs->currentIndex() == SynthoraTab ? -1 : 60); });

    // Starts with no channel, disabled.
    SetChannel(-1);
}

bool TChannelPitchPage::IsSynthora() const {
    const TChannel* channel = Session.Song.FindChannel(Index);
    // A preset channel is a sample channel whose file has the ".syn" extension.
    return channel && !channel->IsKestrel() && Extension(channel->SampleFile) == ".syn";
}

void TChannelPitchPage::SetChannel(int index) {
    // Switching to another channel stops any notes still held from the keys; showing the same
    // channel again keeps them sounding.
    if (index != Index) StopHeldNotes();
    Index = Session.Song.FindChannel(index) ? index : -1;
    setEnabled(Index >= 0);
    Refresh();
}

void TChannelPitchPage::Refresh() {
    // A channel removed meanwhile, for example by an undo or a load, leaves the page with no
    // channel.
    if (Index >= 0 && !Session.Song.FindChannel(Index)) Index = -1;
    const TChannel* channel = Session.Song.FindChannel(Index);
    const bool synthora = IsSynthora();
    const bool sampleChannel = channel && !channel->IsKestrel();

    // Blocked so that switching or hiding tabs below does not call ShowKeyboard midway; it is
    // called once at the end.
    const QSignalBlocker block(Tabs);
    // With no channel the controls show neutral values: pitchable on and fine tune 0.
    Pitchable->setChecked(channel ? channel->Pitchable : true);
    const int fine = channel ? channel->Sample.FineTune : 0;
    FineTune->SetValue(fine);
    FineTuneText->setText(QString::fromStdString(CentsText(fine)));

    // A Synthora preset's render settings exist only for a preset.
    Synthora->setVisible(synthora);
    Tabs->setTabVisible(SynthoraTab, synthora);
    Tabs->updateGeometry();
    // The preset tab is hidden for other channels, so the middle note tab is made current.
    if (!synthora) Tabs->setCurrentIndex(MiddleTab);
    int tempo = channel ? channel->RiffTempo : -1;
    // A negative RiffTempo falls back to the song tempo, clamped to the wheel's range: a song at
    // 300 BPM shows 240.
    if (tempo < 0) tempo = std::clamp(Session.Song.Tempo, 60, 240);
    RiffTempo->SetValue(tempo);
    RiffTempoText->setText(ui::Lang::tr("%1 BPM").arg(RiffTempo->Value()));
    UseRiff->setChecked(channel && channel->UseRiff);
    // A riff can be chosen only when the preset has riff bars.
    UseRiff->setEnabled(channel && channel->RiffBars > 0);
    // A Kestrel channel plays no sample from the keys.
    KeyHelp->setVisible(sampleChannel || !channel);
    ShowKeyboard();
}

void TChannelPitchPage::ShowKeyboard() {
    const TChannel* channel = Session.Song.FindChannel(Index);
    if (Tabs->currentIndex() == SynthoraTab) {
        // -1 means the preset's own note and shows as "Default".
        const int note = channel ? channel->SynthoraNote : -1;
        Keys->SetNote(note);
        NoteText->setText(note >= 0 ? QString::fromStdString(NoteName(note)) : ui::Lang::tr("Default"));
    } else {
        // With no channel the keyboard shows 60.
        const int note = channel ? channel->Sample.RootNote : 60;
        Keys->SetNote(note);
        NoteText->setText(QString::fromStdString(NoteName(note)));
    }
}

void TChannelPitchPage::PickNote(int note) {
    if (Tabs->currentIndex() == SynthoraTab) {
        SetSynthoraNote(note);
        return;
    }
    const TChannel* channel = Session.Song.FindChannel(Index);
    // Picking the current middle note again changes nothing and adds no undo step.
    if (!channel || channel->Sample.RootNote == note) return;
    if (!EditChannel(Session.Song, Index, "Middle note", 0, [note](TChannel& c) {
            c.Sample.RootNote = note;
            c.UpdateRootCents();
        }))
        return;
    ShowKeyboard();
    emit edited();
}

void TChannelPitchPage::SetSynthoraNote(int note) {
    const TChannel* channel = Session.Song.FindChannel(Index);
    // The same note again renders nothing.
    if (!channel || channel->SynthoraNote == note) return;
    EditChannel(Session.Song, Index, "Synthora note", 0, [note](TChannel& c) {
        c.SynthoraNote = note;
        c.UpdateRootCents();
    });
    Rerender();
    ShowKeyboard();
    emit edited();
}

void TChannelPitchPage::Rerender() {
    if (Index < 0) return;
    Session.ReprocessChannel(Index);
    // The render brings the preset's own root note back into the sample.
    TMixerGuard lock(MixerLock());
    if (TChannel* channel = Session.Song.FindChannel(Index)) channel->UpdateRootCents();
}

// Scan codes above 8 are taken as X11 codes and lowered by 8, so Q at 24 becomes 16 and plays
// kFirstKeyNote. A code outside the row gives -1 without looking at the key. Only when the scan
// code is 8 or less is the key itself matched against kRowKeys.
int TChannelPitchPage::KeyRowNote(const QKeyEvent* event) {
    const quint32 scan = event->nativeScanCode();
    if (scan > kX11ScanCodeOffset) {
        const quint32 code = scan - kX11ScanCodeOffset;
        if (code >= kFirstRowScanCode && code < kFirstRowScanCode + kKeyRowSize)
            return kFirstKeyNote + static_cast<int>(code - kFirstRowScanCode);
        return -1;
    }
    for (int i = 0; i < kKeyRowSize; ++i)
        if (event->key() == kRowKeys[i]) return kFirstKeyNote + i;
    return -1;
}

// Returns true when the key belongs to this page, for presses and releases alike; Enter or Return
// plays the sample once, on a fresh press only.
bool TChannelPitchPage::HandleKey(QKeyEvent* event, bool pressed) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (pressed && !event->isAutoRepeat()) PlayOnce();
        return true;
    }
    const int note = KeyRowNote(event);
    if (note < 0) return false;
    // Auto-repeats are consumed so a held key does not restart its note.
    if (event->isAutoRepeat()) return true;
    // Held has one flag per key of the row, indexed by the key's offset from kFirstKeyNote.
    bool& held = Held[static_cast<size_t>(note - kFirstKeyNote)];
    TVoices& voices = Session.Engine.Voices;
    // A press sounds only if the key is not already held, and marks it held only when a channel
    // was there to play it; a release stops only a held key.
    if (pressed && !held) {
        if (const TChannel* channel = Session.Song.FindChannel(Index)) {
            voices.PlayChannelNote(*channel, note, kKeyVelocity);
            held = true;
        }
    } else if (!pressed && held) {
        voices.StopChannelNote(note);
        held = false;
    }
    return true;
}

// Stops every key still sounding and clears its flag.
void TChannelPitchPage::StopHeldNotes() {
    for (int i = 0; i < kKeyRowSize; ++i) {
        if (!Held[static_cast<size_t>(i)]) continue;
        Session.Engine.Voices.StopChannelNote(kFirstKeyNote + i);
        Held[static_cast<size_t>(i)] = false;
    }
}

void TChannelPitchPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Refresh then re-translates the BPM readout and the "Default" note text.
    if (event->type() != QEvent::LanguageChange) return;
    KeyHelp->setText(Dim(ui::Lang::tr(kKeyHelp)));
    Refresh();
}

void TChannelPitchPage::hideEvent(QHideEvent* event) {
    // A key let go while another page shows never reaches this page.
    StopHeldNotes();
    QWidget::hideEvent(event);
}

void TChannelPitchPage::PlayOnce() {
    // Plays the channel's sample once, if a channel is shown.
    if (TChannel* channel = Session.Song.FindChannel(Index)) PlaySampleOnce(Session.Engine, *channel);
}

} // namespace pulsaro
