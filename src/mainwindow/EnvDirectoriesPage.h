#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pulsaro {

class TSettings;
class TSongSession;
struct TEnvHooks;

// The "Directories" page of the environment settings: the VST plug-in folder and the grid of
// ten sample search folders (folder and caption). A folder chosen with the folder dialog takes
// effect at once; typing into a cell only marks the grid edited, and the edits take effect when
// the window closes (CommitHandEdits). GUI thread.
class TEnvDirectoriesPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = 10;

    TEnvDirectoriesPage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent = nullptr);

    // Sets the VST folder and the grid from the settings (hand edits not yet taken are dropped).
    void Refresh();
    // The VST folder dialog (the window is hidden meanwhile).
    void BrowseVstFolder();
    // The search-folder dialog for grid row `row` (0..9).
    void BrowseSearchFolder(int row);
    // The window closes: cells edited by hand become the settings' rows and the search folders.
    void CommitHandEdits();
    bool HandEdited() const { return Edited; }
    // True while the VST folder dialog has the window hidden.
    bool InFolderDialog() const { return InDialog; }

    QLineEdit* VstFolderLine() const { return VstFolder; }
    QPushButton* VstBrowseButton() const { return VstBrowse; }
    QTableWidget* Grid() const { return Folders; }
    QPushButton* GridBrowseButton() const { return FolderBrowse; }

  private:
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    // The grid's rows into the settings, then the session's search folders: the program's
    // Samples folder first, then every row's folder that is not empty, in row order.
    void TakeGrid();

    TSongSession& Session;
    TSettings& Settings;
    TEnvHooks& Hooks;
    QLineEdit* VstFolder = nullptr;
    QPushButton* VstBrowse = nullptr;
    QTableWidget* Folders = nullptr;
    QPushButton* FolderBrowse = nullptr;
    bool Refreshing = false;
    bool Edited = false;
    bool InDialog = false;
};

} // namespace pulsaro
