// The main window's side of Hydrogen kits and songs: the DrumKits menu's "Hydrogen kits" section
// and "Open Hydrogen kit...", and the import's report of what it could not carry over.
#include <QFileDialog>
#include <QMenu>
#include <filesystem>
#include <iostream>

#include "app/Settings.h"
#include "import/HydrogenFormat.h"
#include "app/Settings.h"
#include "mainwindow/MainWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/Texts.h"
#include "song/OpenFile.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;

void TMainWindow::BuildHydrogenKitSection(QMenu* kits) {
    kits->addSeparator();
    // Filled each time it opens, so that kits installed while the program runs show up.
    QMenu* installed = kits->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "Hydrogen kits"));
    installed->setObjectName("hydrogenKits");
    connect(installed, &QMenu::aboutToShow, this, [this, installed] {
        installed->clear();
        const std::vector<THydrogenKitEntry> found = InstalledHydrogenKits();
        if (found.empty()) {
            installed->addAction(ui::Lang::tr("(none installed)"))->setEnabled(false);
            return;
        }
        for (const THydrogenKitEntry& kit : found) {
            QAction* item = installed->addAction(QString::fromStdString(kit.Name).replace("&", "&&"));
            ui::KeepUntranslated(item);
            const std::string path = kit.Path;
            connect(item, &QAction::triggered, this, [this, path] { OpenHydrogenKit(path); });
        }
    });
    QAction* open = kits->addAction(QT_TRANSLATE_NOOP("Pulsaro", "Open Hydrogen kit..."));
    open->setObjectName("openHydrogenKit");
    connect(open, &QAction::triggered, this, [this] {
        QFileDialog dialog(this, ui::Lang::tr("Open Hydrogen kit"), QDir::homePath(),
                           ui::Lang::tr("Hydrogen kits (drumkit.xml *.h2drumkit)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const std::vector<std::string> folders = HydrogenKitFolders();
        if (!folders.empty()) dialog.setDirectory(QString::fromStdString(folders.front()));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        OpenHydrogenKit(dialog.selectedFiles().first().toStdString());
    });
}

bool TMainWindow::OpenHydrogenKit(const std::string& path, bool ask) {
    if (ask && !AskSaveChanges()) return false;
    std::error_code ec;
    std::string kit = path;
    if (fs::is_directory(kit, ec)) kit = (fs::path(kit) / "drumkit.xml").string();
    // A kit read from its folder becomes the kit of every new song, as the program's own kits
    // do; an archive unpacks into the temporary folder, which does not last.
    if (Extension(kit) != ".h2drumkit") Settings.SetString("DrumKit", kit);
    StopPlayback();
    SetBusy(true);
    MessageShown = false;
    ImportReported = false;
    const bool loaded = Session.OpenAsNew(kit, (fs::path(ProgramFolder()) / "Loops" / "untitled.qxp").string());
    SetBusy(false);
    AfterSongChange();
    if (!loaded) {
        if (!MessageShown) Message("Error|" + ui::Lang::tr("Could not open %1").arg(QString::fromStdString(path)).toStdString(), Ok);
        return false;
    }
    CaptionText.clear();
    UpdateTitle();
    if (!ImportReported) SetProgramHint("|" + ui::Lang::tr("%1 kit loaded").arg(QString::fromStdString(Song.Title)));
    return true;
}

void TMainWindow::ImportReport(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    ImportReported = true;
    QStringList shown;
    for (const std::string& line : lines) {
        shown << ui::TrMessage(line);
        std::cerr << "pulsaro: not carried over: " << FilledText(line) << "\n";
    }
    SetProgramHint("|" + ui::Lang::tr("Not carried over: %1").arg(shown.join("; ")));
}

} // namespace pulsaro
