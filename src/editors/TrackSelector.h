#pragma once
#include <QWidget>
#include <array>

#include "song/ParamId.h"

namespace pulsaro {

// The effect-track selector of the "Effects" page: one row of nine 42-pixel columns ("Master",
// "FX 1".."FX 8"), each with the left and right peak meters of its track at x = 42 x column + 30
// and + 35 (one pixel lower and to the right in the selected column). A click selects a column.
// GUI thread.
class TTrackSelector : public QWidget {
    Q_OBJECT
  public:
    explicit TTrackSelector(QWidget* parent = nullptr);
    static constexpr int kColumn = 42, kHeight = 52; // pixels

    void SetSelected(int track);
    int Selected() const { return Current; }
    // Peak levels 0..1 (larger values are shown as 1).
    struct TPeak {
        float Left = 0.0f, Right = 0.0f;
    };
    void SetPeaks(const std::array<TPeak, kEffectTracks>& peaks);
    const std::array<TPeak, kEffectTracks>& Peaks() const { return Levels; }
    QSize sizeHint() const override { return {kColumn * kEffectTracks + 1, kHeight}; }

  signals:
    void trackClicked(int track);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int Current = 0;
    std::array<TPeak, kEffectTracks> Levels{};
};

} // namespace pulsaro
