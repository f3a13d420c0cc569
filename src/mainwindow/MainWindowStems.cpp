// The main window's side of the stems: File > "Render to" > "&Stems...", into a folder named
// after the song beside its project (or in the user's music folder for a song never saved).
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "mainwindow/MainWindow.h"
#include "mainwindow/RenderWindow.h"
#include "mainwindow/StemWindow.h"
#include "ui/Language.h"

namespace pulsaro {

TStemWindow* TMainWindow::RenderStemsCommand() {
    StopPlayback();
    if (!StemDialog) {
        StemDialog = new TStemWindow(Mixer, this);
        connect(StemDialog, &TStemWindow::stemsFinished, this, [this](bool ok, int files, const QString& folder) {
            if (ok) SetProgramHint("|" + ui::Lang::tr("%1 stems written to %2").arg(files - 1).arg(folder));
        });
    }
    const QFileInfo project(QString::fromStdString(FileName));
    QString base = project.completeBaseName();
    if (base.isEmpty()) base = "untitled";
    QString parent = project.exists() ? project.absolutePath() : QString();
    if (parent.isEmpty() || !QFileInfo(parent).isWritable()) {
        parent = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        if (parent.isEmpty()) parent = QDir::homePath();
    }
    StemDialog->Prepare(QDir(parent).filePath(ui::Lang::tr("%1 stems").arg(base)), RenderDialog->Options());
    StemDialog->show();
    StemDialog->raise();
    return StemDialog;
}

} // namespace pulsaro
