#pragma once
#include <QWidget>

namespace pulsaro {

class TEffectRack;
class TPluginCaption;
class TPluginParamPanel;
class TVstEditorPanel;
class TLv2UiPanel;
struct TPluginSlotData;

// The window of one effect slot: borderless, always on top, black, with an 18-pixel caption bar
// (double click rolls the window up or down, a close button and a menu button that opens the
// plug-in menu) over the plug-in's panel: the plug-in's own editor where it has one, else the
// generic panel of one wheel per parameter. Keys go to the main window. GUI thread.
class TPluginForm : public QWidget {
    Q_OBJECT
  public:
    TPluginForm(TEffectRack& rack, int track, int slot);
    ~TPluginForm() override;

    // Makes the panel for the slot's plug-in and places the window at its remembered position;
    // false when no window can be made for it.
    bool Build();
    int Track() const { return TrackIndex; }
    int Slot() const { return SlotIndex; }
    // The slot moved (Move up / Move down): the caption and the parameter targets follow.
    void SetSlot(int track, int slot);
    // Parameter n changed: its wheel and labels follow.
    void RefreshParam(int n);
    // Every parameter is read back (after a program change); with `asDefaults` the values become
    // the wheels' reset values.
    void ReadParams(bool asDefaults);
    // The plug-in is about to go: its own editor or UI closes now, while the plug-in exists; the
    // window is hidden and freed later (it may be inside one of its own event handlers).
    void ReleasePlugin();

    // The parts, for the rack and the tests (null when the window has another kind of panel).
    TPluginCaption* CaptionBar() const { return Caption; }
    TPluginParamPanel* ParamPanel() const { return Params; }
    TVstEditorPanel* VstPanel() const { return VstEditor; }
    TLv2UiPanel* Lv2Panel() const { return Lv2Ui; }
    QWidget* Panel() const { return PanelWidget; }
    bool RolledUp() const { return Rolled; }
    void SetRolledUp(bool rolled);
    // Resizes a generic panel as a drag of that edge to a panel of `width` x `height` would.
    void SnapPanel(int width, int height, bool sideEdge);

    static constexpr int kBorder = 3; // left, right and bottom, where a generic panel is resized

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TPluginSlotData* SlotData() const;
    void RefreshCaption();
    void FitToPanel();
    void Remember();

    TEffectRack& Rack;
    int TrackIndex, SlotIndex;
    TPluginCaption* Caption = nullptr;
    QWidget* PanelWidget = nullptr;
    TPluginParamPanel* Params = nullptr;
    TVstEditorPanel* VstEditor = nullptr;
    TLv2UiPanel* Lv2Ui = nullptr;
    bool Rolled = false;
    QPoint DragOrigin;
    // A resize of the generic panel in progress: which edge, the pointer and size at its start.
    enum class TResize { None, Left, Right, Bottom } Resizing = TResize::None;
    QPoint ResizeStart;
    QRect ResizeGeometry;
};

} // namespace pulsaro
