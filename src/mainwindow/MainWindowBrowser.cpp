// The main window's side of the sample browser: "&Sample browser" of the View menu, the browser
// shown again at start-up, and what the browser asks of the window (previews, loads into the
// selected channel, projects, the hint bar, the Directories page).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>

#include "app/Settings.h"
#include "editors/SampleListForm.h"
#include "import/ChannelFile.h"
#include "import/SampleFile.h"
#include "mainwindow/EnvironmentForm.h"
#include "mainwindow/MainWindow.h"
#include "platform/ProgramFolder.h"
#include "song/EditCommand.h"
#include "ui/HintBar.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {
constexpr int kLeftBesideBrowser = 130;  // the main window's left at a first start with the browser
}

void TMainWindow::SetUpSampleBrowser() {
    QMenu* view = findChild<QMenu*>("viewMenu", Qt::FindDirectChildrenOnly);
    if (!view) return;
    BrowserAction = new QAction(QT_TRANSLATE_NOOP("Pulsaro", "&Sample browser"), this);
    BrowserAction->setCheckable(true);
    view->insertAction(view->actions().value(0), BrowserAction);
    connect(BrowserAction, &QAction::toggled, this, [this](bool on) { ShowSampleBrowser(on); });
}

void TMainWindow::RestoreSampleBrowser() {
    if (!Settings.Bool("SmpList")) return;
    // A window never placed by the user leaves room for the browser at its left.
    if (Settings.Int("WindowX") == -1 && Settings.Int("WindowY") == -1) MoveWindow(kLeftBesideBrowser, y());
    BrowserAction->setChecked(true);
}

void TMainWindow::ShowSampleBrowser(bool show) {
    Settings.SetInt("SmpList", show);
    if (BrowserAction->isChecked() != show) BrowserAction->setChecked(show);  // comes back here
    if (!show) {
        if (Browser) Browser->hide();
        return;
    }
    if (!Browser) {
        TSampleListHooks hooks;
        hooks.Config = [this] {
            TSampleListConfig config;
            config.SamplesFolder = SamplesFolder();
            config.LoopsFolder = (fs::path(ProgramFolder()) / "Loops").string();
            for (const std::string& row : Settings.SearchDirs) {
                const std::vector<std::string> cells = SplitCommaText(row);
                if (!cells.empty() && !cells[0].empty())
                    config.SearchFolders.emplace_back(cells[0], cells.size() > 1 ? cells[1] : std::string());
            }
            config.NoDir = Settings.Bool("NoDir");
            config.Language = ui::CurrentLanguage();
            return config;
        };
        hooks.Hint = [this](const std::string& text) { Hint->SetHint(QString::fromStdString(text)); };
        hooks.Preview = [this](const std::string& file) { PreviewSampleFile(Engine, BrowserPreview, file, Song.Tempo); };
        hooks.LoadIntoChannel = [this](const std::string& file) {
            // Into the selected channel, else the first one that is not zipped, as the user's own
            // load: one undo step, the channel named after the file.
            if (TChannel* channel = Song.FindChannel(FirstTargetChannel(Song))) {
                LoadChannelFileCommand(LoadContext, *channel, file);
                RefreshNow();
            }
        };
        hooks.OpenProject = [this](const std::string& file) { OpenProject(file, true); };
        hooks.SpaceKey = [this] { PlayButtonPressed(!IsPlaying()); };
        hooks.OpenDirectorySettings = [this] {
            if (Environment) Environment->ShowPage(TMIDIForm::kDirectoriesPage);
        };
        hooks.WidthChanged = [this](int width) { Settings.SetInt("SmpList_Width", width); };
        hooks.Closed = [this] { BrowserAction->setChecked(false); };
        Browser = new TSampleListForm(std::move(hooks), Settings.Int("SmpList_Width"), this);
        Browser->Follow(this);
    }
    Browser->show();
}

void TMainWindow::RebuildSampleBrowser() {
    // A browser never shown reads its folders when it first shows.
    if (Browser) Browser->Rebuild();
}

} // namespace pulsaro
