#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "editors/EventEditView.h"

class QButtonGroup;
class QGridLayout;
class QLabel;
class QScrollBar;
class QToolButton;

namespace pulsaro {

class TSongSession;
class TEventCurvePanel;
class TEventRuler;
class TNoteKeys;
class TNoteRollPanel;
namespace ui {
class TCaptionBar;
class TWheel;
}

// One event editor window: the tool strip (tools, zoom wheel, hint), the ruler, the panel of its
// kind ("Events": the parameter curve; "Piano roll": the keyboard and the note grid) and the time
// scroller. A tool window over the main window; keys it does not use go to the main window.
// GUI thread.
class TEventEditForm : public QWidget {
    Q_OBJECT
  public:
    TEventEditForm(TSongSession& session, TEventEditShared& shared, QWidget* mainWindow);

    // Shows `target` (a ParamId, or a note target for kind PianoRoll): value range, colours,
    // caption ("Events" or "Piano roll", " - " and the name when given), repaint.
    void SetTarget(int32_t target, int kind, const QString& name);
    int32_t Target() const { return ViewState.Target; }
    int Kind() const { return ViewState.Kind; }
    QString Name() const { return TargetName; }
    TEventEditView& View() { return ViewState; }

    // The time selection in ticks, last exclusive; -1 = none.
    void SetTimeSelection(int32_t first, int32_t last);
    // The position arrow; -1 hides it. A position that runs past the right edge pages the view.
    void ShowPosition(int64_t tick);
    // The scroller's reach after the song's end moved.
    void RefreshEnd();
    // Repaints everything (the events changed elsewhere, or the song's step length).
    void RefreshAll();
    // "&Delete all": every event of the target (Events only; nothing in a Piano roll).
    void DeleteAll();
    // "&Zoom on selection".
    void ZoomOnSelection();
    void SetTool(int tool);
    void SetZoomWheel(int value);  // 1..16: 17 - ticks per pixel
    int ZoomWheel() const;

    QString Caption() const;
    TEventRuler* Ruler() const { return RulerView; }
    TEventCurvePanel* Curve() const { return CurveView; }
    TNoteRollPanel* Notes() const { return NotesView; }
    QScrollBar* TimeScroller() const { return Scroller; }
    QLabel* HintLabel() const { return Hint; }

    std::function<void(QKeyEvent*)> ForwardKey;
    std::function<void(int32_t tick)> PositionRequested;
    std::function<bool()> PlaylistMode;

  signals:
    void activated();
    void closed();
    void edited();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // "Events" or "Piano roll", then " - " and the target's name: on the caption bar and the title.
    void UpdateCaption();
    // A key the window uses itself (tools, zoom, note scrolling); the rest go to the main window.
    bool OwnKey(const QKeyEvent* event) const;
    void BuildPanels(int kind);
    void SyncAxis();
    void SyncScroller();
    void SetScroll(int64_t tick);
    void Repaint();

    TSongSession& Session;
    TEventEditView ViewState;
    QString TargetName;
    int32_t LastUsedBar = 0;  // cached: finding it scans the playlist

    ui::TCaptionBar* CaptionBar = nullptr;
    QToolButton* ToolButtons[3] = {};
    QButtonGroup* Tools = nullptr;
    ui::TWheel* ZoomWheelControl = nullptr;
    QLabel* Hint = nullptr;
    TEventRuler* RulerView = nullptr;
    QGridLayout* PanelGrid = nullptr;  // ruler above the kind's panels
    TEventCurvePanel* CurveView = nullptr;
    TNoteKeys* KeysView = nullptr;
    TNoteRollPanel* NotesView = nullptr;
    QScrollBar* NoteScroller = nullptr;
    QWidget* KeysSpacer = nullptr;  // keeps the ruler over the note grid in a Piano roll
    QScrollBar* Scroller = nullptr;
    QPoint DragWindowFrom;
    bool Syncing = false;
};

} // namespace pulsaro
