#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include "ui/DigitDisplay.h"
#include "ui/VerticalSlider.h"

namespace pulsaro::test {
namespace {

// A vertical strip of `frames` frames of `w` x `h` pixels, frame i filled with Hue(i).
QRgb Hue(int i) {
    return QColor::fromHsv(i * 30 % 360, 255, 255).rgb();
}

ui::TPictureStrip Strip(int frames, int w, int h) {
    QImage image(w, h * frames, QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < frames; ++i) p.fillRect(0, i * h, w, h, QColor(Hue(i)));
    p.end();
    return ui::TPictureStrip(image, frames);
}

QRgb At(QWidget& w, QPointF point) {
    return w.grab().toImage().pixel(point.toPoint());
}

TEST(PictureStrip, DigitsDrawTheFrameOfEachDigitAndLeaveUnusedPlacesEmpty) {
    ui::TDigitDisplay display(3, 0, 999);
    display.SetValue(42);
    display.SetPictures(Strip(10, 8, 14));
    EXPECT_EQ(At(display, display.DigitRect(1).center()), Hue(4));
    EXPECT_EQ(At(display, display.DigitRect(2).center()), Hue(2));
    for (int i = 0; i < 10; ++i) EXPECT_NE(At(display, display.DigitRect(0).center()), Hue(i)) << i;
    // An 11th frame is the unused place's picture.
    display.SetPictures(Strip(11, 8, 14));
    EXPECT_EQ(At(display, display.DigitRect(0).center()), Hue(10));
    // A strip lower than its frame count is no strip: the painted look returns.
    display.SetPictures(ui::TPictureStrip(Strip(1, 8, 5).Image(), 10));
    EXPECT_NE(At(display, display.DigitRect(1).center()), Hue(0));
}

TEST(PictureStrip, TheSliderKnobShowsTheSecondFrameWhileDragged) {
    ui::TVerticalSlider slider(0, 100, 50);
    slider.SetPictures(Strip(2, 10, 6));
    const QPointF knob = QRectF(slider.KnobRect()).center();
    EXPECT_EQ(At(slider, knob), Hue(0));
    QMouseEvent press(QEvent::MouseButtonPress, knob, slider.mapToGlobal(knob), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    EXPECT_EQ(At(slider, knob), Hue(1));
    EXPECT_EQ(slider.Value(), 50);  // grabbing the knob does not move it
}

} // namespace
} // namespace pulsaro::test
