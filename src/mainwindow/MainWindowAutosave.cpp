// The main window's autosave: a timer that hands a modified song to the autosave writer, the
// recovery file dropped when the song is saved or left, and the offer at start-up of the songs
// that copies which crashed left behind.
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/Settings.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/RenderWindow.h"
#include "platform/ProgramFolder.h"
#include "song/OpenFile.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxAutosaveMinutes = 24 * 60;

std::string UntitledSongName() {
    return (fs::path(ProgramFolder()) / "Loops" / "untitled.qxp").string();
}

// $PULSARO_AUTOSAVE_MS as a period in milliseconds; 0 when unset or not a positive number.
int AutosaveMsFromEnvironment() {
    const char* value = std::getenv("PULSARO_AUTOSAVE_MS");
    if (!value || !*value) return 0;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    return *end == '\0' && ms > 0 && ms <= kMaxAutosaveMinutes * 60000L ? int(ms) : 0;
}

} // namespace

void TMainWindow::SetUpAutosave() {
    if (!AutosaveWriter) AutosaveWriter = std::make_unique<TAutosave>();
    if (!AutosaveClock) {
        AutosaveClock = new QTimer(this);
        connect(AutosaveClock, &QTimer::timeout, this, &TMainWindow::AutosaveTick);
    }
    ApplyAutosavePeriod();
}

void TMainWindow::ApplyAutosavePeriod() {
    if (!AutosaveClock) return;
    int ms = AutosaveMsFromEnvironment();
    if (ms == 0) ms = std::clamp(Settings.Int("Autosave Minutes"), 0, kMaxAutosaveMinutes) * 60000;
    if (ms == 0) {
        AutosaveClock->stop();
        return;
    }
    AutosaveClock->start(ms);
}

void TMainWindow::AutosaveTick() {
    if (!AutosaveWriter) return;
    if (const std::string error = AutosaveWriter->TakeError(); !error.empty())
        SetProgramHint("|" + ui::Lang::tr("Autosave failed: %1").arg(ui::TrMessage(error)));
    if (!Song.Modified) {
        DropRecoveryFile();
        return;
    }
    // A render has the song to itself; the next tick comes soon enough.
    if (RenderDialog && RenderDialog->Rendering()) return;
    // An untitled song is saved under the name its file would get: none.
    const bool untitled = fs::path(FileName).filename() == "untitled.qxp";
    // Busy with the last copy (only a huge song on a slow disk): the next tick takes it.
    AutosaveWriter->Snapshot(Song, untitled ? std::string() : FileName);
}

void TMainWindow::DropRecoveryFile() {
    if (AutosaveWriter) AutosaveWriter->Remove();
}

void TMainWindow::OfferRecoveries() {
    const std::vector<TRecovery> found = FindRecoveries(AutosaveWriter ? AutosaveWriter->Folder() : RecoveryFolder());
    for (const TRecovery& recovery : found) {
        const QString name = recovery.Original.empty() ? ui::Lang::tr("an untitled song")
                                                       : QFileInfo(QString::fromStdString(recovery.Original)).fileName();
        const QDateTime written = QFileInfo(QString::fromStdString(recovery.SongFile)).lastModified();
        QMessageBox box(QMessageBox::Question, ui::Lang::tr("Recover unsaved changes"),
                        ui::Lang::tr("Pulsaro ended unexpectedly while %1 had unsaved changes. A copy was autosaved at %2.")
                            .arg(name, QLocale().toString(written, QLocale::ShortFormat)),
                        QMessageBox::NoButton, this);
        QPushButton* restore = box.addButton(ui::Lang::tr("Restore"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(ui::Lang::tr("Discard"), QMessageBox::DestructiveRole);
        QPushButton* later = box.addButton(ui::Lang::tr("Later"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        box.setEscapeButton(later);
        box.exec();
        if (box.clickedButton() == restore) {
            // One song at a time: the others wait for the next start.
            if (RestoreRecovery(recovery)) return;
        } else if (box.clickedButton() == discard) {
            DiscardRecovery(recovery);
        }
    }
}

bool TMainWindow::RestoreRecovery(const TRecovery& recovery) {
    if (LoadInto(recovery.SongFile, false) != ProjectLoaded) {
        if (!MessageShown)
            Message("Error|" + ui::Lang::tr("Could not open %1").arg(QString::fromStdString(recovery.SongFile)).toStdString(), Ok);
        return false;
    }
    Session.Recovered(recovery.Original, UntitledSongName());
    // The recovery stays on disk as this copy's own until the song is saved or left.
    if (AutosaveWriter) AutosaveWriter->Adopt(recovery);
    SetCaptionFromSong();
    SetProgramHint("|" + ui::Lang::tr("Restored the autosaved copy of %1: save it to keep it")
                             .arg(QFileInfo(QString::fromStdString(FileName)).fileName()));
    return true;
}

} // namespace pulsaro
