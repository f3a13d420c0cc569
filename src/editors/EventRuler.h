#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

namespace pulsaro {

struct TEventEditView;

// The bar ruler above an event editor's panels: bar numbers, the time selection and the position
// arrow. Ctrl+left or a double click starts a selection at the snapped tick, the right button
// extends the selection from its nearer end; a plain left drag moves the song position in
// playlist mode. GUI thread.
class TEventRuler : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 22;

    explicit TEventRuler(TEventEditView& view, QWidget* parent = nullptr);

    // The position arrow's tick; -1 hides it.
    void ShowPosition(int64_t tick);
    int64_t Position() const { return PositionTick; }

    // The gesture, also passed on from a panel (a Ctrl click there); x in ruler pixels.
    void Press(int x, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick = false);
    void Move(int x);
    void Release(Qt::MouseButton button);

    std::function<void(int32_t tick)> PositionRequested;
    std::function<bool()> PlaylistMode;

  signals:
    void selectionChanged();
    void hovered(int32_t tick);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    enum TGesture { None, Selecting, Positioning };
    int32_t SnappedTick(int x) const;
    void SpanTo(int32_t tick);
    void RequestPosition(int x);

    TEventEditView& View;
    int64_t PositionTick = -1;
    TGesture Gesture = None;
    Qt::MouseButton Button = Qt::NoButton;
    int32_t Anchor = 0;
    int32_t LastRequested = -1;
};

} // namespace pulsaro
