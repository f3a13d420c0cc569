#include "mainwindow/MainWindow.h"

#include "editors/SettingsForm.h"
#include "editors/SongPage.h"
#include "editors/SongSettingsForm.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <mutex>

#include <unistd.h>

#include "mainwindow/ChannelRow.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/TopPanel.h"
#include "midi/Midi.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "platform/Texts.h"
#include "ui/Lamp.h"
#include "ui/Language.h"

// The user interface the core talks to: messages, hints and moved controls on the GUI thread,
// and the notices of the mixer, clock and MIDI driver threads, which only set flags or fill
// lock-free queues that the display timer and the driver wake-up carry out here.

namespace pulsaro {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TUserInterface::TAnswer TMainWindow::Message(const std::string& message, TButtons buttons) {
    MessageShown = true;
    if (CollectedMessages) {
        CollectedMessages->push_back(message);
        return buttons == Ok ? AnswerOk : AnswerCancel;
    }
    // The icon follows the English caption; caption and text are shown translated.
    const std::string head = message.substr(0, message.find(kTextArgSeparator));
    const auto bar = head.find('|');
    const std::string english = bar == std::string::npos ? std::string() : head.substr(0, bar);
    const QMessageBox::Icon icon = english == QT_TRANSLATE_NOOP("Pulsaro", "Error")     ? QMessageBox::Critical
                                   : english == QT_TRANSLATE_NOOP("Pulsaro", "Warning") ? QMessageBox::Warning
                                   : english == QT_TRANSLATE_NOOP("Pulsaro", "Confirm") ? QMessageBox::Question
                                                          : QMessageBox::Information;
    QString text = ui::TrMessage(message), caption = QStringLiteral("Pulsaro");
    if (bar != std::string::npos) {
        // The translated caption has no "|": the first one ends it.
        const qsizetype shownBar = text.indexOf('|');
        caption = shownBar >= 0 ? text.left(shownBar) : ui::Tr(english);
        text = text.mid(shownBar + 1);
    }
    text.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, this);
    switch (buttons) {
    case Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    case QMessageBox::Cancel:
        return AnswerCancel;
    default:
        return buttons == YesNoCancel ? AnswerCancel : AnswerOk;
    }
}

void TMainWindow::ShowHint(const std::string& text) {
    // Shown translated; the hint bar shows the text after the first "|".
    const bool captioned = text.substr(0, text.find(kTextArgSeparator)).find('|') != std::string::npos;
    SetProgramHint(captioned ? ui::TrMessage(text) : "|" + ui::TrMessage(text));
}

void TMainWindow::EnableSampleMenus(bool enabled) {
    if (CollectAction) CollectAction->setEnabled(enabled);
    if (ClickMarkedSamplesAction) ClickMarkedSamplesAction->setEnabled(enabled);
}

bool TMainWindow::PutMidiOnClipboard(const std::vector<uint8_t>& bytes) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    auto* data = new QMimeData;
    data->setData("audio/midi", QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    clipboard->setMimeData(data);  // the clipboard owns the data
    return true;
}

void TMainWindow::RemoteLinkInput(bool accepted) {
    if (!RemoteDialog) return;
    if (accepted)
        RemoteDialog->AcceptedFromMidi();
    else
        RemoteDialog->Refresh();
}

void TMainWindow::MoveControl(TParamId id, int32_t value) {
    if (IsChannelParam(id)) {
        if (TChannelRow* row = Rows->Row(id / 65536)) row->Refresh();
        if (ChannelSettings && ChannelSettings->isVisible()) ChannelSettings->MoveControl(id, value);
    } else if (id >= kParamMainVolume && id <= kParamMainCutoff) {
        Top->ShowMasterValue(int(id - kParamMainVolume), value);
    } else if (id == kParamTempo) {
        Top->ShowTempo(value);
    } else if (id >= kParamKestrelDelayFeedback && id <= kParamKestrelDelayVolume) {
        // The song settings' delay wheels follow automation and remote control while shown.
        if (SongSettings && SongSettings->isVisible()) SongSettings->Song()->RefreshDelay();
    }
}

void TMainWindow::RefreshMainWindow() {
    // Called from inside commands and mouse handlers: the rows are rebuilt on the next pass of the
    // event loop, never under the widget that is handling the mouse.
    if (RefreshQueued) return;
    RefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (RefreshQueued) RefreshNow();
    });
}

void TMainWindow::TempoChanged() {
    Engine.SetTempo(Song.Tempo);
    Top->ShowTempo(Song.Tempo);
    Top->TwiceSlowerAction()->setChecked(Song.TwiceSlower);
}

void TMainWindow::RequestTempo(int32_t bpm) {
    // Automation playback asks on the mixer thread, remote control on the MIDI thread: the display
    // timer applies the last request on the GUI thread.
    PendingTempo.store(std::clamp(bpm, 60, 999), std::memory_order_release);
}

void TMainWindow::Notice(int kind) {
    // Mixer or clock thread: only a flag; the display timer hands it to the GUI thread.
    if (kind >= 0 && kind < 32) PendingNotices.fetch_or(1u << kind, std::memory_order_release);
}

void TMainWindow::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainWindow::EditPatternName(int pattern) {
    bool ok = false;
    const QString name = QInputDialog::getText(this, ui::Lang::tr("Pattern %1 name").arg(pattern), QString(),
                                               QLineEdit::Normal, Q(Song.PatternNames[pattern]), &ok);
    if (ok) {
        Song.PatternNames[pattern] = name.toStdString();
        Song.Modified = true;
    }
}

void TMainWindow::MidiInputWaiting() {
    RemoteInputWaiting.store(true, std::memory_order_release);
    WakeForDrivers();
}

void TMainWindow::SlaveTransport(bool playing) {
    // Once one has found the queue full, the next ones follow it into LateSlaveTransport until
    // the GUI thread takes it: nothing newer ever waits in the queue behind an older late one.
    if (LateSlaveTransport.load(std::memory_order_acquire) >= 0 || !SlaveNotices.Push(TSlaveNotice{playing}))
        LateSlaveTransport.store(playing ? 1 : 0, std::memory_order_release);
    WakeForDrivers();
}

void TMainWindow::WakeForDrivers() {
    const uint64_t one = 1;
    if (DriverWakeFd >= 0) (void)!::write(DriverWakeFd, &one, sizeof one);
}

void TMainWindow::DrainDriverNotices() {
    // The wake-ups are read first: a notice left after this read wakes the thread again.
    uint64_t wakes = 0;
    (void)!::read(DriverWakeFd, &wakes, sizeof wakes);
    TSlaveNotice notice;
    while (SlaveNotices.Pop(notice))
        CarryOutSlaveTransport(notice.Playing);
    if (const int late = LateSlaveTransport.exchange(-1, std::memory_order_acquire); late >= 0)
        CarryOutSlaveTransport(late == 1);
    if (RemoteInputWaiting.exchange(false, std::memory_order_acquire) && Midi) Midi->HandleMidiInput();
}

void TMainWindow::CarryOutSlaveTransport(bool playing) {
    if (!Midi) return;
    Midi->SlaveTransport(playing);
    Top->PlayButton()->setChecked(Engine.Playing);
    if (!Engine.Playing) Rows->Unlight();
    UpdateRecordState();
}

void TMainWindow::FollowDevicePeriod() {
    if (!Mixer.FollowDevicePeriod()) return;
    SetProgramHint("|" + ui::Lang::tr("Audio output: %1, blocks of %2 frames")
                              .arg(QString::fromStdString(Mixer.DeviceName()), QString::number(Engine.BlockSize())));
}

void TMainWindow::StepsChanged() {
    RefreshMainWindow();
}

void TMainWindow::OnDisplayTimer() {
    const uint32_t notices = PendingNotices.exchange(0, std::memory_order_acquire);
    for (int kind = 0; kind < kNoticeKinds; ++kind) {
        if (!(notices & (1u << kind))) continue;
        if (kind == NoticeScope) Top->UpdateScope();
        if (kind == NoticeRefresh) RefreshNow();
        if (kind == NoticeTempo) TempoChanged();
        if (kind == NoticePeriod) FollowDevicePeriod();
        if (kind == NoticeSyncLamp && Midi) Top->SyncBeatLamp()->SetState(Midi->Clock.SyncLight.load());
        Mixer.NoticeHandled(kind);
    }
    // Reading the heard position takes the jumps it has passed (a wrap at the song's end, a
    // skip), so that a recording pass ends where the jump is heard even when no control moves
    // and no MIDI clock runs.
    // The playlist's arrow shows the same reading.
    const int32_t heardTick = Midi && IsPlaying() ? Midi->Clock.AudibleTick() : -1;
    // A jump of the heard position ended the recording pass: stop as if the play button was
    // released, which merges the take.
    if (Automation.RecordState() == TAutomation::PositionReset && IsPlaying()) StopPlayback();
    if (const int32_t bpm = PendingTempo.exchange(0, std::memory_order_acquire); bpm != 0 && bpm != Song.Tempo) {
        {
            TMixerGuard lock(MixerLock());
            Song.Tempo = bpm;
        }
        TempoChanged();
    }
    // Following the JACK transport: the engine has started, stopped, moved or taken a tempo.
    if (Midi && Midi->JackSync.Poll()) {
        Top->PlayButton()->setChecked(Engine.Playing);
        if (!Engine.Playing) Rows->Unlight();
        Top->ShowTempo(Song.Tempo);
        UpdateRecordState();
    }
    if (Midi) {
        Top->MidiInputLamp()->SetState(Midi->CountDownInputLight() ? 1 : 0);
        Top->MidiInputLamp()->setVisible(Midi->MidiIn.IsOpen());
    }
    // The controls follow the values that automation playback changed.
    Automation.FollowPlayedParams();
    FollowPlaylist(heardTick);
    if (!IsPlaying()) return;
    // The played step, read without waiting: a render holds MixerLock for its whole length.
    int step = -1, bar = 0;
    bool playing = false;
    {
        const std::optional<TSequencerState> seq = Engine.TrySequencerSnapshot();
        if (!seq) return;
        playing = Engine.Playing && !Engine.Rendering;
        step = seq->CurrentStep;
        bar = seq->SongPosition;
    }
    int lit = -1;
    if (playing && step >= 0) {
        lit = step % std::max(1, Song.NotesPerPattern);
        if (Song.PlaylistMode && !IsPatternAtBar(Song, std::clamp(bar, 0, kPlaylistCells - 1), Song.CurrentPattern))
            lit = -1;
    }
    Rows->ShowPlayedStep(lit);
}

} // namespace pulsaro
