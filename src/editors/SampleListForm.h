#pragma once
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "import/SampleTree.h"

class QLabel;

namespace pulsaro {

// What the browser lists, read again at every rebuild.
struct TSampleListConfig {
    std::string SamplesFolder;  // the program's Samples folder: the tree's first level
    std::string LoopsFolder;    // the program's loop folder: a root node listing projects
    // The search-folder grid's rows in row order: folder (with or without a trailing separator)
    // and the name the user gave it. Empty folders are skipped.
    std::vector<std::pair<std::string, std::string>> SearchFolders;
    bool NoDir = false;  // "No &dir in sample browser"
    int Language = 0;
};

// What the browser asks of the program. Each may be empty. All run on the GUI thread.
struct TSampleListHooks {
    std::function<TSampleListConfig()> Config;
    std::function<void(const std::string&)> Hint;               // the main window's hint bar
    std::function<void(const std::string&)> Preview;            // load into the preview sample, play
    std::function<void(const std::string&)> LoadIntoChannel;    // the selected channel, as the user's load
    std::function<void(const std::string&)> OpenProject;        // asks about unsaved changes, opens
    std::function<void()> SpaceKey;                             // the main window's start/stop
    std::function<void()> OpenDirectorySettings;                // right click on the path panel
    std::function<void(int)> WidthChanged;                      // the unfolded width ("SmpList_Width")
    std::function<void()> Closed;                               // the window was closed ("SmpList" off)
};

// One tree node and its record.
class TSampleItem : public QTreeWidgetItem {
  public:
    explicit TSampleItem(TNodeInfo info);
    TNodeInfo Info;
    bool operator<(const QTreeWidgetItem& other) const override;  // by caption, ignoring case
};

// The tree: mouse and keys of the browser, file drags.
class TSampleTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TSampleTree(QWidget* parent);
    std::function<void(TSampleItem*)> RightClicked, EnterPressed, RightArrowPressed;
    std::function<void()> SpacePressed, EscapePressed;
    // A drag of file nodes carries their files as file URLs; folders carry nothing.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QStringList mimeTypes() const override;
};

// The sample browser: a narrow tool window at the main window's left edge, as high as it, with
// the tree of samples, search folders and loop projects. Folders are read on a worker thread
// when first expanded, so a long scan never blocks the window; Escape stops it. GUI thread.
class TSampleListForm : public QWidget {
    Q_OBJECT
  public:
    TSampleListForm(TSampleListHooks hooks, int unfoldedWidth, QWidget* parent = nullptr);
    ~TSampleListForm() override;

    // Builds the whole tree again; folder contents arrive as their scans end.
    void Rebuild();
    // Keeps the window at `main`'s left edge, as high as it, while it moves and resizes.
    void Follow(QWidget* main);

    // The width the edge was dragged to, clamped to 13..300; 13 leaves the browser folded.
    void DragEdgeTo(int width);
    // Folds or unfolds in 12 frames of 16 ms.
    void ToggleFold();
    bool Folded() const { return width() <= kFoldedBrowserWidth; }
    int UnfoldedWidth() const { return Unfolded; }

    bool Scanning() const { return Running > 0; }
    TSampleTree* Tree() const { return View; }
    // The item whose path is `path` (searched in the nodes built so far), or null.
    TSampleItem* FindItem(const std::string& path) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StartScan(const std::string& path, TSampleItem* parent);
    void ScanDone(int generation, TSampleItem* parent, TScanResult result);
    void AddNodes(int generation, TSampleItem* parent, std::vector<TNodeInfo> nodes);
    void AddSlice(int generation, TSampleItem* parent, std::shared_ptr<std::vector<TNodeInfo>> nodes, size_t from);
    void SelectionChanged();
    void RequestPreview(const std::string& path);
    void LoadNode(TSampleItem* item);
    void PlaceBesideMain();
    void SetBrowserWidth(int width);
    void Hint(const std::string& text) const;

    TSampleListHooks Hooks;
    TSampleTree* View;
    QLabel* PathLabel;
    QWidget* Edge;
    QWidget* Main = nullptr;
    int Unfolded;
    bool Built = false;
    bool ProgramSelects = false;       // a selection made by the program previews nothing
    std::string PendingPreview;        // at most one deferred preview request
    bool PreviewPosted = false;
    QTimer FoldTimer;
    int FoldFrame = 0, FoldStep = 0;
    // Scans: one worker thread each; a rebuild bumps the generation so that late results of the
    // old tree are dropped. The cancel flag is read by the workers.
    int Generation = 0;
    int Running = 0;
    std::atomic<bool> Cancel{false};
    std::vector<std::thread> Workers;
    friend class TSampleEdge;
};

} // namespace pulsaro
