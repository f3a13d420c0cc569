#pragma once
#include <QWidget>
#include <cstdint>
#include <memory>

namespace pulsaro {

struct TEventEditView;
class TEventRuler;
class TCtrlRecChannel;

// The "Events" panel: the target's parameter events as a step curve over song time, drawn,
// deleted and interpolated with the mouse (left or right button; the middle button drags the
// view, Ctrl hands the click to the ruler). Each gesture is one undo step. GUI thread.
class TEventCurvePanel : public QWidget {
    Q_OBJECT
  public:
    TEventCurvePanel(TEventEditView& view, TEventRuler& ruler, QWidget* parent = nullptr);
    ~TEventCurvePanel() override;

    // The value under pixel row y (clamped to the panel).
    int32_t ValueAt(int y) const;
    // The pixel row of a value (the inverse of ValueAt, rounded).
    int YOfValue(int32_t value) const;
    QSize sizeHint() const override { return {600, 200}; }

  signals:
    void edited();    // a gesture changed the events (when it ends)
    void scrolled();  // the middle button dragged the view (View.Axis.Scroll changed)

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void ShowHint(QPoint pos);
    void DrawTo(int32_t tick, int32_t value);
    void FinishGesture();

    TEventEditView& View;
    TEventRuler& Ruler;
    enum TGesture { None, Drawing, Ranging, DraggingView, Ruling };
    TGesture Gesture = None;
    Qt::MouseButton Button = Qt::NoButton;
    long MergeKey = 0;
    int32_t PressTick = 0, PressValue = 0, LastTick = 0, LastValue = 0;
    // The target's list as it was at the press: the right button's line starts from it on
    // every move, so that only the straight line remains.
    std::unique_ptr<TCtrlRecChannel> PressList;
    int32_t RangeFirst = INT32_MAX, RangeLast = -1;  // the delete / interpolate drag range
    int PressX = 0;
    int32_t PressScroll = 0;
};

} // namespace pulsaro
