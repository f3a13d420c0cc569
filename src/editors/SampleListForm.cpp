/*
 * Shows the sample folders as a tree in a tool window, filled by background scans. Rebuild clears
 * the tree, raises Generation and may start a scan of the samples folder. StartScan runs each scan
 * on its own worker thread, and each worker posts its result back to the GUI thread. There,
 * ScanDone and AddSlice insert the nodes in slices and drop any result whose generation is stale.
 * Folders are scanned when first expanded. Selection, keys and right clicks become previews,
 * channel loads or project opens through hooks. TSampleEdge and FoldTimer drive width dragging and
 * the fold animation, and the window keeps itself against the left side of the main window it
 * follows.
 */
#include "editors/SampleListForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Shorthand for turning the scan's std::string values into Qt strings.
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kLoopsCaption = QT_TRANSLATE_NOOP("Pulsaro", " QXP loop files");

// The scan's hints in the shown language: "Looking for samples" with 0..16 dots, then the result.
std::string ProgressHint(int call) {
    // The remainder by 17 gives 0 to 16 dots: call 20 shows 3 dots, and negative calls show none.
    return (ui::Lang::tr("Looking for samples") + QString(std::max(call, 0) % 17, QLatin1Char('.'))).toStdString();
}
std::string ResultHint(const TScanResult& result) {
    if (result.Canceled) return ui::Lang::tr("Search canceled").toStdString();
    if (result.Found > 0) return ui::Lang::tr("Found %1 files").arg(result.Found).toStdString();
    // Without a cancel or a find, the text comes from ScanResultText, translated.
    return ui::Tr(ScanResultText(result)).toStdString();
}

std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

} // namespace

// The narrow bitmap on the browser's left edge: dragging it sets the width, a right click folds
// or unfolds the browser.
class TSampleEdge : public QWidget {
  public:
    explicit TSampleEdge(TSampleListForm* form) : QWidget(form), Form(form) {
        // The edge is exactly the folded width, so a folded browser shows only this strip.
        setFixedWidth(kFoldedBrowserWidth);
        setCursor(Qt::SizeHorCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        p.setPen(palette().color(QPalette::Light));
        for (int y = height() / 2 - 12; y < height() / 2 + 12; y += 4) p.drawLine(4, y, width() - 5, y);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) {
            Form->ToggleFold();
        } else if (e->button() == Qt::LeftButton) {
            Dragging = true;
            // Global coordinates are used because the window moves under the mouse while its width
            // changes, and local ones would drift.
            StartX = e->globalPosition().toPoint().x();
            StartWidth = Form->width();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // The right edge stays put: dragging left widens the browser.
        if (Dragging) Form->SetBrowserWidth(ClampBrowserWidth(StartWidth + StartX - e->globalPosition().toPoint().x()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!Dragging || e->button() != Qt::LeftButton) return;
        Dragging = false;
        // Moves only set the width; the release commits it through DragEdgeTo, which also
        // remembers and reports it.
        Form->DragEdgeTo(StartWidth + StartX - e->globalPosition().toPoint().x());
    }

  private:
    TSampleListForm* Form;
    bool Dragging = false;
    int StartX = 0, StartWidth = 0;
};

TSampleItem::TSampleItem(TNodeInfo info) : Info(std::move(info)) {
    setText(0, Q(Info.Caption));
    if (Info.Kind == TNodeInfo::Folder) {
        // An unscanned folder always shows an indicator, so that it can be expanded to start its
        // scan.
        setChildIndicatorPolicy(Info.Scanned ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                             : QTreeWidgetItem::ShowIndicator);
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    } else {
        // Only files can be dragged; folders can only be selected.
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    if (Info.ColIndex != 0) {
        // Colour indices pick a hue; 0 keeps the palette's text colour.
        setForeground(0, QColor::fromHsl((Info.ColIndex * 67) % 360, 140, 90));
    }
}

bool TSampleItem::operator<(const QTreeWidgetItem& other) const {
    // Case-insensitive caption order, used by sortItems on the top level.
    return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
}

TSampleTree::TSampleTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(6);
    setMouseTracking(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(false);
}

void TSampleTree::mousePressEvent(QMouseEvent* event) {
    // The right click never reaches the base class, so it starts no drag; RightClicked does its
    // own selecting.
    if (event->button() == Qt::RightButton) {
        if (auto* item = dynamic_cast<TSampleItem*>(itemAt(event->position().toPoint())); item && RightClicked)
            RightClicked(item);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TSampleTree::keyPressEvent(QKeyEvent* event) {
    auto* current = dynamic_cast<TSampleItem*>(currentItem());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current && EnterPressed) EnterPressed(current);
        return;
    case Qt::Key_Space:
        if (SpacePressed) SpacePressed();
        return;
    case Qt::Key_Right:
        if (current && RightArrowPressed) RightArrowPressed(current);
        return;
    case Qt::Key_Escape:
        if (EscapePressed) EscapePressed();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QTreeWidget::keyPressEvent(event);
        return;
    default:
        // All other keys are swallowed, so typing does not jump through the tree.
        return;  // typed characters do not search the tree
    }
}

// Drags offer only file URLs.
QStringList TSampleTree::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* TSampleTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    QList<QUrl> urls;
    for (QTreeWidgetItem* i : items)
        if (auto* item = dynamic_cast<TSampleItem*>(i); item && item->Info.Kind != TNodeInfo::Folder)
            urls.push_back(QUrl::fromLocalFile(Q(item->Info.Path)));
    // With only folders selected there is nothing to drag, and null data starts no drag.
    if (urls.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

TSampleListForm::TSampleListForm(TSampleListHooks hooks, int unfoldedWidth, QWidget* parent)
    : QWidget(parent, Qt::Tool), Hooks(std::move(hooks)), Unfolded(ClampBrowserWidth(unfoldedWidth)) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Sample browser"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetNoConstraint);  // the browser folds to 13 pixels
    Edge = new TSampleEdge(this);
    row->addWidget(Edge);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PathLabel = new QLabel(this);
    PathLabel->setFrameShape(QFrame::Panel);
    PathLabel->setFrameShadow(QFrame::Sunken);
    PathLabel->installEventFilter(this);
    ui::KeepUntranslated(PathLabel);  // a folder of the user's
    column->addWidget(PathLabel);
    View = new TSampleTree(this);
    column->addWidget(View, 1);
    row->addLayout(column, 1);
    setMinimumWidth(kFoldedBrowserWidth);
    // The height of 400 holds only until PlaceBesideMain takes the main window's height.
    resize(Unfolded, 400);

    connect(View, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        auto* item = static_cast<TSampleItem*>(i);
        // Expanding an unscanned folder starts its scan; StartScan marks it Scanned, so a second
        // expand does not scan again.
        if (item->Info.Kind == TNodeInfo::Folder && !item->Info.Scanned) StartScan(item->Info.Path, item);
    });
    connect(View, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item, int) {
        // A single click toggles folders, since expanding on double click is switched off.
        if (static_cast<TSampleItem*>(item)->Info.Kind == TNodeInfo::Folder) item->setExpanded(!item->isExpanded());
    });
    connect(View, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* item, int) { Hint(static_cast<TSampleItem*>(item)->Info.Tip); });
    connect(View, &QTreeWidget::itemSelectionChanged, this, &TSampleListForm::SelectionChanged);
    View->RightClicked = [this](TSampleItem* item) {
        // ProgramSelects makes SelectionChanged skip the preview this selection would start.
        ProgramSelects = true;
        View->setCurrentItem(item);
        ProgramSelects = false;
        if (item->Info.Kind == TNodeInfo::ProjectFile) {
            if (Hooks.OpenProject) Hooks.OpenProject(item->Info.Path);
        } else {
            LoadNode(item);
        }
    };
    View->EnterPressed = [this](TSampleItem* item) { LoadNode(item); };
    View->RightArrowPressed = [this](TSampleItem* item) {
        if (item->Info.Kind == TNodeInfo::SampleFile) RequestPreview(item->Info.Path);
    };
    View->SpacePressed = [this] {
        if (Hooks.SpaceKey) Hooks.SpaceKey();
    };
    View->EscapePressed = [this] {
        // Escape sets Cancel only while scans run, so it cannot cancel a later scan.
        if (Running > 0) Cancel = true;
    };

    // 16 ms a frame gives roughly 60 frames a second.
    FoldTimer.setInterval(16);
    connect(&FoldTimer, &QTimer::timeout, this, [this] {
        FoldFrame += FoldStep;
        SetBrowserWidth(FoldFrameWidth(FoldFrame, Unfolded));
        // Folding counts down to 0 and unfolding counts up to kFoldFrames; the timer stops at
        // either end.
        if (FoldFrame <= 0 || FoldFrame >= kFoldFrames) FoldTimer.stop();
    });
}

TSampleListForm::~TSampleListForm() {
    // Workers read Cancel through options.Cancel and capture this, so they are stopped and joined
    // before any member goes.
    Cancel = true;
    for (std::thread& t : Workers) t.join();
}

void TSampleListForm::Hint(const std::string& text) const {
    if (Hooks.Hint) Hooks.Hint(text);
}

void TSampleListForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first showing builds the tree; later showings keep it.
    if (!Built) {
        Built = true;
        Rebuild();
    }
    PlaceBesideMain();
    // Showing the window opens it from the folded width.
    FoldFrame = 0;
    FoldStep = 1;
    SetBrowserWidth(kFoldedBrowserWidth);
    FoldTimer.start();
}

void TSampleListForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    // The loop files' root is the one caption of the tree that is the program's own.
    const QString loops = ui::Lang::tr(kLoopsCaption);
    for (int i = 0; i < View->topLevelItemCount(); ++i) {
        auto* item = static_cast<TSampleItem*>(View->topLevelItem(i));
        if (item->Info.FileType != TNodeInfo::ListsProjects) continue;
        item->Info.Caption = loops.toStdString();
        item->setText(0, loops);
    }
}

void TSampleListForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (Hooks.Closed) Hooks.Closed();
}

void TSampleListForm::Rebuild() {
    Hint("");
    // The Clearing hint appears only when there is a tree to clear.
    if (View->topLevelItemCount() > 0) {
        Hint(ui::Lang::tr("Clearing").toStdString());
        View->clear();
    }
    // Raising Generation makes results of older scans, and slices still pending, drop out.
    ++Generation;
    Cancel = false;
    const TSampleListConfig config = Hooks.Config ? Hooks.Config() : TSampleListConfig{};
    if (!config.SamplesFolder.empty()) StartScan(WithoutTrailingSeparator(config.SamplesFolder), nullptr);
    std::vector<TNodeInfo> roots;
    for (auto it = config.SearchFolders.rbegin(); it != config.SearchFolders.rend(); ++it) {
        // Search folders with an empty path get no root.
        if (it->first.empty()) continue;
        TNodeInfo node;
        node.Caption = " " + it->second;
        node.Path = WithoutTrailingSeparator(it->first);
        node.Tip = it->first;
        node.FileType = TNodeInfo::ListsSamples;
        node.ColIndex = 2;
        ReadNodeDescription(node, config.Language);
        roots.push_back(std::move(node));
    }
    TNodeInfo loops;
    loops.Caption = ui::Lang::tr(kLoopsCaption).toStdString();
    loops.Path = WithoutTrailingSeparator(config.LoopsFolder);
    loops.FileType = TNodeInfo::ListsProjects;
    loops.ColIndex = 2;
    roots.push_back(std::move(loops));
    SortByCaption(roots);
    AddNodes(Generation, nullptr, std::move(roots));
    // The label shows the first search folder, or nothing when there is none.
    PathLabel->setText(config.SearchFolders.empty() ? QString() : Q(config.SearchFolders.front().first));
}

void TSampleListForm::StartScan(const std::string& path, TSampleItem* parent) {
    const TSampleListConfig config = Hooks.Config ? Hooks.Config() : TSampleListConfig{};
    if (Running == 0) Cancel = false;  // an Escape stops only the scans running then
    TScanOptions options;
    options.NoDir = config.NoDir;
    options.Language = config.Language;
    options.Cancel = &Cancel;
    options.Progress = [this](int call) {
        // Progress runs on the worker thread; the queued call brings the hint to the GUI thread.
        QMetaObject::invokeMethod(this, [this, call] { Hint(ProgressHint(call)); }, Qt::QueuedConnection);
    };
    TNodeInfo parentInfo;
    if (parent) {
        // Scanned is set before the thread starts, and the worker gets a copy of the item's info,
        // so the worker never touches the item.
        parent->Info.Scanned = true;
        parentInfo = parent->Info;
    }
    ++Running;
    const int generation = Generation;
    // The worker only carries parent back; it is used on the GUI thread, and only after the
    // generation check.
    Workers.emplace_back([this, path, parent, parentInfo, options, generation] {
        TScanResult result = ScanSampleFolder(path, parent ? &parentInfo : nullptr, options);
        SortByCaption(result.Nodes);
        QMetaObject::invokeMethod(
            this, [this, generation, parent, r = std::move(result)]() mutable { ScanDone(generation, parent, std::move(r)); },
            Qt::QueuedConnection);
    });
}

void TSampleListForm::ScanDone(int generation, TSampleItem* parent, TScanResult result) {
    // When the count reaches 0 every worker has posted its result, so each join waits only for a
    // thread that is returning.
    if (--Running == 0) {
        for (std::thread& t : Workers) t.join();
        Workers.clear();
    }
    if (generation != Generation) return;  // the tree was rebuilt since
    Hint(ResultHint(result));
    // Once scanned, the folder shows its indicator only if it got children.
    if (parent) parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // The hint may have rebuilt the tree (its hook runs the program's code): AddNodes then drops
    // the nodes.
    AddNodes(generation, parent, std::move(result.Nodes));
}

void TSampleListForm::AddNodes(int generation, TSampleItem* parent, std::vector<TNodeInfo> nodes) {
    // Sorted nodes go in at the end of the folder's children, in slices, so that a folder of many
    // thousand files never holds the window up for long; the first level, which mixes several
    // scans, is sorted again after each.
    auto pending = std::make_shared<std::vector<TNodeInfo>>(std::move(nodes));
    AddSlice(generation, parent, std::move(pending), 0);
}

void TSampleListForm::AddSlice(int generation, TSampleItem* parent, std::shared_ptr<std::vector<TNodeInfo>> nodes,
                               size_t from) {
    if (generation != Generation) return;  // the tree was rebuilt: `parent` is gone
    constexpr size_t kSlice = 1000;
    // 2500 nodes go in three passes: 0 to 1000, 1000 to 2000 and 2000 to 2500.
    const size_t to = std::min(nodes->size(), from + kSlice);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(to - from));
    for (size_t i = from; i < to; ++i) items.push_back(new TSampleItem(std::move((*nodes)[i])));
    if (parent)
        parent->addChildren(items);
    else
        View->addTopLevelItems(items);
    if (to < nodes->size()) {
        // The zero timer lets other events run between slices, and the shared vector keeps the
        // nodes alive meanwhile.
        QTimer::singleShot(0, this, [this, generation, parent, nodes, to] { AddSlice(generation, parent, nodes, to); });
        return;
    }
    // The top level is sorted after the last slice of each scan, because the roots and the samples
    // folder scan fill it together.
    if (!parent) View->sortItems(0, Qt::AscendingOrder);
}

TSampleItem* TSampleListForm::FindItem(const std::string& path) const {
    // Walks every item and returns the first whose path matches, or null.
    for (QTreeWidgetItemIterator it(View); *it; ++it)
        if (auto* item = static_cast<TSampleItem*>(*it); item->Info.Path == path) return item;
    return nullptr;
}

void TSampleListForm::SelectionChanged() {
    // Selections made by the program itself start no preview.
    if (ProgramSelects) return;
    const QList<QTreeWidgetItem*> selected = View->selectedItems();
    if (selected.isEmpty()) return;
    const auto* item = static_cast<TSampleItem*>(selected.front());
    if (item->Info.Kind == TNodeInfo::SampleFile) RequestPreview(item->Info.Path);
}

void TSampleListForm::RequestPreview(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Files that cannot be sized, or that exceed kMaxPreviewBytes, are never previewed.
    if (ec || size > static_cast<uintmax_t>(kMaxPreviewBytes)) return;
    // Deferred so that a fast run through the list loads only the file it stops on.
    PendingPreview = path;
    // At most one call is posted at a time; later requests only replace the path it will load.
    if (PreviewPosted) return;
    PreviewPosted = true;
    QTimer::singleShot(0, this, [this] {
        PreviewPosted = false;
        if (Hooks.Preview && !PendingPreview.empty()) Hooks.Preview(PendingPreview);
        PendingPreview.clear();
    });
}

void TSampleListForm::LoadNode(TSampleItem* item) {
    if (item->Info.Kind == TNodeInfo::SampleFile && Hooks.LoadIntoChannel) Hooks.LoadIntoChannel(item->Info.Path);
}

void TSampleListForm::Follow(QWidget* main) {
    // The event filter moves from the old main window to the new one.
    if (Main) Main->removeEventFilter(this);
    Main = main;
    if (Main) Main->installEventFilter(this);
    PlaceBesideMain();
}

bool TSampleListForm::eventFilter(QObject* watched, QEvent* event) {
    // Moving or resizing the main window moves this window along with it.
    if (watched == Main && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlaceBesideMain();
    } else if (watched == PathLabel) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // A double click on the path label rebuilds the tree and is eaten here.
            Rebuild();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            if (Hooks.OpenDirectorySettings) Hooks.OpenDirectorySettings();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSampleListForm::PlaceBesideMain() {
    if (!Main) return;
    const QRect frame = Main->frameGeometry();
    // The window's right edge meets the main window's left frame edge, at the same top and height.
    setGeometry(frame.left() - width(), frame.top(), width(), frame.height());
}

void TSampleListForm::SetBrowserWidth(int w) {
    if (Main) {
        const QRect frame = Main->frameGeometry();
        // The right edge stays against the main window while the width changes.
        setGeometry(frame.left() - w, frame.top(), w, frame.height());
    } else {
        resize(w, height());
    }
}

void TSampleListForm::DragEdgeTo(int width) {
    const int w = ClampBrowserWidth(width);
    SetBrowserWidth(w);
    // The folded width is neither stored nor reported, so unfolding returns to the last open
    // width.
    if (w != kFoldedBrowserWidth) {
        Unfolded = w;
        if (Hooks.WidthChanged) Hooks.WidthChanged(w);
    }
}

void TSampleListForm::ToggleFold() {
    const bool folding = !Folded();
    // FoldFrameWidth turns the frame count into a width; folding runs it from kFoldFrames down to
    // 0 and unfolding runs it up.
    FoldFrame = folding ? kFoldFrames : 0;
    FoldStep = folding ? -1 : 1;
    FoldTimer.start();
}

} // namespace pulsaro
