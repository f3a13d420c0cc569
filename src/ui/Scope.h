#pragma once
#include <QColor>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/PictureStrip.h"

namespace pulsaro::ui {

// The oscilloscope: draws one block of 16-bit stereo output as lines, either both channels
// (left above, right below) or their mean. A click switches it on or off (`toggled`); off, it
// stays dark. It keeps its own copy of the block, of at most kMaxFrames frames, allocated once.
class TScope : public QWidget {
    Q_OBJECT
  public:
    static constexpr size_t kMaxFrames = 4096;

    explicit TScope(QWidget* parent = nullptr);

    // Copies the first frames (up to kMaxFrames) of an interleaved stereo block and redraws.
    // Never allocates, so it may be called while the block's owner holds a lock.
    void Feed(const int16_t* stereo, size_t frames);
    // Forgets the block: the scope shows its centre lines only.
    void Clear();
    size_t Frames() const { return Count; }
    void SetOn(bool on);
    bool IsOn() const { return On; }
    void SetStereo(bool stereo);
    bool IsStereo() const { return Stereo; }
    // Background, centre lines, wave (mono and left) and right wave.
    void SetColors(const QColor& background, const QColor& centre, const QColor& wave, const QColor& rightWave);
    void ResetColors();
    QColor WaveColor() const { return Wave; }
    QColor RightWaveColor() const { return RightWave; }
    QColor BackgroundColor() const { return Background; }
    // Draws the background from a strip (frame 0 on, frame 1 off when given) instead of painting it.
    void SetPictures(const TPictureStrip& strip) { Pictures = strip, update(); }
    QSize sizeHint() const override { return {120, 52}; }

  signals:
    void toggled(bool on);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Draws channel `channel` (0 left, 1 right, -1 the mean) into the band [top, bottom).
    void PaintTrace(QPainter& p, int channel, double top, double bottom, const QColor& color) const;

    std::vector<int16_t> Samples;  // kMaxFrames interleaved stereo frames
    size_t Count = 0;
    bool On = true, Stereo = false;
    QColor Background, Centre, Wave, RightWave;
    TPictureStrip Pictures;
};

} // namespace pulsaro::ui
