// The main window's "BeatSlicer" command: a drum loop, the bars it holds and a folder are asked
// for, the slicing kit cuts the loop into slice files and a grid file there, and the grid is
// opened as a new song (one slice a channel, its step on where the slice begins).
#include <QFileDialog>
#include <algorithm>
#include <filesystem>

#include "mainwindow/BarInputForm.h"
#include "mainwindow/MainWindow.h"
#include "import/BeatSlicer.h"
#include "platform/ProgramFolder.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;

void TMainWindow::SetUpBeatSlicer() {
    ChooseLoopFile = [this](const QString& title, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, start, filter);
    };
    AskLoopBars = [this] { return TBarInputForm::Ask(this); };
}

void TMainWindow::BeatSlicerCommand() {
    const QString loop = ChooseLoopFile(ui::Lang::tr("Open loop file"), QString::fromStdString(LastLoopFile),
                                        ui::Lang::tr("Microsoft wave file (*.wav *.WAV)"));
    if (loop.isEmpty()) return;
    LastLoopFile = loop.toStdString();
    const int bars = AskLoopBars();
    if (bars < 1) return;
    // Created when missing, so that the folder dialog can start in it.
    const fs::path start = fs::path(SamplesFolder()) / "Sliced beats";
    std::error_code ec;
    fs::create_directories(start, ec);
    const QString folder = ChooseFolder(ui::Lang::tr("Save sliced beat samples"),
                                        ui::Lang::tr("Where do you want to store the sliced beat samples?"),
                                        QString::fromStdString(start.string()));
    if (folder.isEmpty()) return;

    StopPlayback();
    SetBusy(true);  // the kit blocks the GUI thread while it works
    const bool sliced = SliceLoop(LastLoopFile, std::min(bars, TBarInputForm::kMaxBars), folder.toStdString());
    SetBusy(false);
    if (!sliced) {
        Message(kSliceErrorMessage, Ok);
        return;
    }
    // The grid becomes the new song as the Open command builds it, after the question of "New";
    // once it is answered the import must not ask it again.
    if (!AskSaveChanges()) return;
    const bool modified = Song.Modified;
    Song.Modified = false;
    if (!OpenProject(BeatGridFile(LastLoopFile, folder.toStdString()), false)) Song.Modified = modified;
}

} // namespace pulsaro
