#pragma once
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QMimeData;

namespace pulsaro {

class TSongSession;

// The picture of one channel's processed sample: both channels' waveforms (the smallest and
// largest value of every pixel column) and, when the sample loops, its loop points. Holding the
// left button plays the processed sample (looping when it loops) until the button goes up;
// dragging beyond the start-drag distance drags the sample file out as a file URL instead. GUI
// thread; the previews take MixerLock.
class TSampleView : public QWidget {
    Q_OBJECT
  public:
    explicit TSampleView(TSongSession& session, QWidget* parent = nullptr);
    ~TSampleView() override;

    // Shows channel `index` (-1: nothing) and reads its sample.
    void SetChannel(int index);
    // Reads the sample again (after it was processed anew or replaced).
    void Refresh();
    // The preview this view started is still held.
    bool Playing() const { return Previewing; }

    // Starts the drag of `data` out of the view (and owns it); empty: a real QDrag.
    std::function<void(QMimeData* data)> StartDrag;

    QSize sizeHint() const override { return {420, 96}; }
    QSize minimumSizeHint() const override { return {160, 64}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The smallest and largest value of one pixel column of one stereo channel.
    struct TPeak {
        int16_t Low = 0, High = 0;
    };
    void ReadPeaks();
    void StopPreview();
    void PaintWave(QPainter& p, const QRectF& lane, const std::vector<TPeak>& peaks, const QColor& color) const;

    TSongSession& Session;
    int Index = -1;
    int32_t Frames = 0;  // frames a voice plays
    int32_t LoopStart = -1, LoopEnd = -1;  // shown only when the sample loops
    std::vector<TPeak> Left, Right;        // one entry per pixel column of the wave area
    QString FileName;                      // the sample file's full path
    bool Previewing = false;
    bool Pressed = false;
    QPoint PressAt;
};

} // namespace pulsaro
