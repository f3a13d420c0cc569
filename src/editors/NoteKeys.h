#pragma once
#include <QWidget>

namespace pulsaro {

struct TEventEditView;

// The keyboard at the left of the note grid: one key per row, following View.PianoScroll;
// dragging over it previews the notes on the editor's channel. GUI thread.
class TNoteKeys : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 48;
    static constexpr int kPreviewLevel = 100;

    explicit TNoteKeys(TEventEditView& view, QWidget* parent = nullptr);
    ~TNoteKeys() override;
    int PlayingNote() const { return Playing; }  // the previewed note, -1 when none

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Preview(int note);
    void StopPreview();

    TEventEditView& View;
    int Playing = -1;
};

} // namespace pulsaro
