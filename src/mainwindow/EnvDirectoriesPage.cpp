/*
 * Environment settings page for the VST plug-in folder and ten rows of sample search folders, each
 * with a folder and a caption. Refresh loads both from the settings. The folder dialogs write a
 * choice straight away, and a chosen search folder goes through TakeGrid. Typing in the grid only
 * sets Edited, and CommitHandEdits later passes it to TakeGrid. The Refreshing flag makes sure
 * text set by code does not count as a hand edit.
 */
#include "mainwindow/EnvDirectoriesPage.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "app/Settings.h"
#include "mainwindow/EnvHooks.h"
#include "platform/ProgramFolder.h"
#include "session/SongSession.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Adds a '/' only when the folder does not already end with one, so "C:/x" becomes "C:/x/".
QString WithTrailingSlash(QString folder) {
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

} // namespace

TEnvDirectoriesPage::TEnvDirectoriesPage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent)
    : QWidget(parent), Session(session), Settings(settings), Hooks(hooks) {
    auto* vst = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Find VST plugins in:"), this);
    VstFolder = new QLineEdit(vst);
    VstFolder->setReadOnly(true);
    VstBrowse = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Browse..."), vst);
    auto* vstRow = new QHBoxLayout(vst);
    vstRow->addWidget(VstFolder, 1);
    vstRow->addWidget(VstBrowse);

    auto* samples = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Find samples in:"), this);
    // Each cell gets an item right away, because SetCell writes to Folders->item() without
    // checking for null.
    Folders = new QTableWidget(kRows, 2, samples);
    Folders->setHorizontalHeaderLabels({QT_TRANSLATE_NOOP("Pulsaro", "Path to add to the sample browser"), QT_TRANSLATE_NOOP("Pulsaro", "Name")});
    Folders->setColumnWidth(0, 298);
    Folders->setColumnWidth(1, 100);
    Folders->horizontalHeader()->setStretchLastSection(true);
    Folders->verticalHeader()->setDefaultSectionSize(22);
    Folders->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click chooses a folder; typing edits the cell.
    Folders->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < 2; ++column) Folders->setItem(row, column, new QTableWidgetItem);
    // Ten rows and the header, no empty space below them.
    Folders->setFixedHeight(Folders->horizontalHeader()->sizeHint().height() + kRows * 22 + 2 * Folders->frameWidth());
    FolderBrowse = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Browse..."), samples);
    FolderBrowse->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Choose the folder of the selected row"));
    auto* hint = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Double-click a row to choose its folder; the sample browser lists these folders."), samples);
    hint->setEnabled(false);
    hint->setWordWrap(true);
    auto* samplesGrid = new QGridLayout(samples);
    samplesGrid->addWidget(Folders, 0, 0, 1, 2);
    samplesGrid->addWidget(hint, 1, 0);
    samplesGrid->addWidget(FolderBrowse, 1, 1, Qt::AlignRight | Qt::AlignTop);
    samplesGrid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vst);
    layout->addWidget(samples);
    layout->addStretch(1);

    connect(VstBrowse, &QPushButton::clicked, this, &TEnvDirectoriesPage::BrowseVstFolder);
    // With no current row (-1) the button browses for row 0.
    connect(FolderBrowse, &QPushButton::clicked, this, [this] { BrowseSearchFolder(std::max(Folders->currentRow(), 0)); });
    connect(Folders, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { BrowseSearchFolder(row); });
    connect(Folders, &QTableWidget::itemChanged, this, [this] {
        // Set only when a user types into a cell. Cells changed by code set Refreshing first.
        if (!Refreshing) Edited = true;
    });
}

QString TEnvDirectoriesPage::Cell(int row, int column) const {
    const QTableWidgetItem* item = Folders->item(row, column);
    return item ? item->text() : QString();
}

void TEnvDirectoriesPage::SetCell(int row, int column, const QString& text) {
    Folders->item(row, column)->setText(text);
}

void TEnvDirectoriesPage::Refresh() {
    std::string vst = Settings.String("VST Plugins");
    // With no VST folder in the settings, the page shows the program folder's Plugins/VST/ as the
    // default.
    if (vst.empty()) vst = (std::filesystem::path(ProgramFolder()) / "Plugins" / "VST").string() + "/";
    VstFolder->setText(QString::fromStdString(vst));
    Refreshing = true;
    for (int row = 0; row < kRows; ++row) {
        // Each settings entry is split at commas into folder and caption. Missing rows or missing
        // parts become empty cells.
        const std::vector<std::string> items = row < int(Settings.SearchDirs.size())
                                                   ? SplitCommaText(Settings.SearchDirs[size_t(row)])
                                                   : std::vector<std::string>{};
        for (int column = 0; column < 2; ++column)
            SetCell(row, column, column < int(items.size()) ? QString::fromStdString(items[size_t(column)]) : QString());
    }
    Refreshing = false;
    // Any hand edits still pending are dropped here, because the grid now shows the settings
    // again.
    Edited = false;
}

void TEnvDirectoriesPage::BrowseVstFolder() {
    if (!Hooks.ChooseFolder) return;
    QWidget* form = window();
    // Hides the settings window only if it was shown, and shows it again after the dialog.
    // InDialog reports this hidden stretch.
    const bool shown = form->isVisible();
    InDialog = true;
    if (shown) form->hide();
    const QString chosen =
        Hooks.ChooseFolder(ui::Lang::tr("Select a directory"), ui::Lang::tr("Select the directory where your VST plugins are located..."),
                           VstFolder->text());
    if (shown) form->show();
    InDialog = false;
    // An empty result means the dialog was cancelled, and nothing changes.
    if (chosen.isEmpty()) return;
    const QString folder = WithTrailingSlash(chosen);
    VstFolder->setText(folder);
    Settings.SetString("VST Plugins", folder.toStdString());
    // The new folder goes to the settings, then to the session, then to the hook, in that order.
    Session.SetUserVstFolder(folder.toStdString());
    if (Hooks.VstFolderChanged) Hooks.VstFolderChanged();
}

void TEnvDirectoriesPage::BrowseSearchFolder(int row) {
    // Nothing happens when there is no folder dialog hook or when the row is outside 0..9.
    if (!Hooks.ChooseFolder || row < 0 || row >= kRows) return;
    const QString chosen =
        Hooks.ChooseFolder(ui::Lang::tr("Change browser directory"), ui::Lang::tr("Select a directory where to browse for samples..."),
                           Cell(row, 0));
    if (chosen.isEmpty()) return;
    const QString folder = WithTrailingSlash(chosen);
    Refreshing = true;
    SetCell(row, 0, folder);
    // The caption becomes the chosen folder's own name, replacing any caption the row had.
    SetCell(row, 1, QDir(folder).dirName());
    Refreshing = false;
    // TakeGrid reads the whole grid, so hand edits in other rows also take effect now.
    TakeGrid();
}

void TEnvDirectoriesPage::CommitHandEdits() {
    if (Edited) TakeGrid();
}

void TEnvDirectoriesPage::TakeGrid() {
    // Every row is cleared first, so a row emptied by hand also disappears from the settings.
    Settings.SearchDirs.assign(size_t(kRows), std::string());
    std::vector<std::string>& folders = Session.Search.SearchFolders;
    folders.clear();
    // The program's Samples folder, when it is set, always comes first in the search.
    if (!Session.Search.SamplesFolder.empty()) folders.push_back(Session.Search.SamplesFolder);
    for (int row = 0; row < kRows; ++row) {
        const std::string folder = Cell(row, 0).trimmed().toStdString();
        const std::string name = Cell(row, 1).toStdString();
        // A row is kept if it has a folder or a caption. A row with only a caption is saved but is
        // not searched. The folder is trimmed, the caption is not.
        if (!folder.empty() || !name.empty()) Settings.SearchDirs[size_t(row)] = JoinCommaText({folder, name});
        if (!folder.empty()) folders.push_back(folder);
    }
    Edited = false;
    if (Hooks.SearchFoldersChanged) Hooks.SearchFoldersChanged();
}

} // namespace pulsaro
