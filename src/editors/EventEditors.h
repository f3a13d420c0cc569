#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

namespace pulsaro {

class TSongSession;
class TEventEditForm;
struct TEventEditShared;

// The open event editor windows of the main window: opening (a toggle per target), the active
// editor, the calls every editor gets (time selection, position, refresh, renumbered targets) and
// the "Event editor options" menu, which acts on the active editor. GUI thread.
class TEventEditors : public QObject {
    Q_OBJECT
  public:
    TEventEditors(TSongSession& session, TEventEditShared& shared, QWidget* mainWindow);
    ~TEventEditors() override;

    // Closes the editor of `target` when one is open; else opens a window (with newWindow, or
    // when no editor of this kind is open) or retargets the last open editor of the kind.
    // Returns the editor shown, null when it closed one.
    TEventEditForm* Open(int32_t target, int kind, const QString& name, bool newWindow);
    bool IsOpen(int32_t target) const;
    bool AnyOpen() const { return !List.empty(); }
    bool AnyOfKind(int kind) const;
    TEventEditForm* Active() const { return ActiveForm; }
    const std::vector<TEventEditForm*>& Forms() const { return List; }

    void SetTimeSelection(int32_t first, int32_t last);
    void ShowPosition(int64_t tick);
    void RefreshAll();
    void RefreshEnd();
    // Channels renumbered or deleted: each editor's target becomes newTarget(target); -1 closes it.
    void Retarget(const std::function<int32_t(int32_t)>& newTarget);
    void CloseAll();
    // Adds the "Event editor options" commands to `menu`; their state follows the active editor.
    void FillOptionsMenu(QMenu* menu);

    std::function<QRect()> LoadBounds;
    std::function<void(const QRect&)> SaveBounds;
    std::function<void(QKeyEvent*)> ForwardKey;
    std::function<void(int32_t)> PositionRequested;
    std::function<bool()> PlaylistMode;
    std::function<void(TEventEditForm&)> LfoRequested;

  signals:
    void openChanged();

  private:
    TEventEditForm* Create(int32_t target, int kind, const QString& name);
    void Close(TEventEditForm* form);
    void SetActive(TEventEditForm* form);
    void UpdateMenu();

    TSongSession& Session;
    TEventEditShared& Shared;
    QWidget* MainWindow;
    std::vector<TEventEditForm*> List;  // in opening order
    TEventEditForm* ActiveForm = nullptr;
    TEventEditForm* BoundsForm = nullptr;  // the editor that keeps the saved bounds
    // The options menu's commands; the menu may go before this object.
    QPointer<QAction> DeleteAllAction, LfoAction, ZoomAction, RasterAction, GridColorAction;
    std::vector<QPointer<QAction>> SnapActions;
};

} // namespace pulsaro
