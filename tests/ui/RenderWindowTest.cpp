#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "GuiFixture.h"
#include "app/RenderWindow.h"
#include "engine/WaveFile.h"
#include "song/PatternCommands.h"
#include "ui/HintBar.h"

namespace pulsaro::test {
namespace {

template <typename T>
T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST_F(GuiFixture, RenderWindowShowsItsFiguresAndRendersOneBar) {
    Window->SetTempo(140);
    const std::string out = TempPath("loop.wav");
    TRenderWindow* window = Window->ShowRenderWindow(out, false);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Rendering loop.wav");
    EXPECT_EQ(Child<QLabel>(window, "TempoLabel")->text(), "Tempo: 140");
    EXPECT_EQ(Child<QLabel>(window, "BarLabel")->text(), "Bar: 1/1");
    EXPECT_EQ(Child<QLabel>(window, "LengthLabel")->text(), "Total length: 1.7sec");  // 16 x 15000 / 140 ms
    // 16 steps x 4725 frames x 2 bytes x 2 channels, in Kb rounded up.
    EXPECT_EQ(Child<QLabel>(window, "DiskLabel")->text(), "Disk space: 296Kb");

    // One output is always on.
    auto* wav = Child<QCheckBox>(window, "WAVBox");
    auto* mp3 = Child<QCheckBox>(window, "MP3Box");
    EXPECT_TRUE(wav->isChecked());
    EXPECT_FALSE(mp3->isChecked());
    wav->setChecked(false);
    EXPECT_TRUE(mp3->isChecked());
    EXPECT_EQ(window->windowTitle(), "Rendering loop.mp3");
    wav->setChecked(true);
    mp3->setChecked(false);
    EXPECT_TRUE(wav->isChecked());

    Child<QRadioButton>(window, "CutRemain")->setChecked(true);
    QSignalSpy finished(window, &TRenderWindow::renderFinished);
    QTest::mouseClick(Child<QPushButton>(window, "OkButton"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    const TRenderResult& result = window->LastResult();
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(result.Frames, 16 * 4725);  // exactly one bar with the remainder cut
    TWAVSample written;
    ASSERT_EQ(LoadWAV(result.WaveFile, written), LoadOk);
    EXPECT_EQ(written.Length, 16 * 4725);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Child<QProgressBar>(window, "RenderGauge")->value(), Child<QProgressBar>(window, "RenderGauge")->maximum());
    EXPECT_EQ(Window->HintBar()->Text(), "Rendered loop.wav");
    EXPECT_EQ(Settings.Int("Rendering Remainder"), 0);  // the choice is kept
}

TEST_F(GuiFixture, CancelEndsTheRenderWithAShorterValidFile) {
    // A long render: 64 slow steps, rendered a frame at a time.
    SetNotesPerPattern(Window->Song, 64);
    Window->SetTempo(60);
    const std::string out = TempPath("cancelled.wav");
    TRenderWindow* window = Window->ShowRenderWindow(out, false);
    Child<QCheckBox>(window, "HQBox")->setChecked(true);
    Child<QRadioButton>(window, "CutRemain")->setChecked(true);
    QSignalSpy finished(window, &TRenderWindow::renderFinished);
    ASSERT_TRUE(window->StartRender());
    EXPECT_FALSE(Child<QPushButton>(window, "OkButton")->isVisible());
    // Closing while rendering is refused; it cancels instead.
    window->close();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(finished.wait(60000));
    const TRenderResult& result = window->LastResult();
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_TRUE(result.Cancelled);
    EXPECT_LT(result.Frames, 64 * 11025);
    TWAVSample written;
    ASSERT_EQ(LoadWAV(result.WaveFile, written), LoadOk);
    EXPECT_EQ(written.Length, result.Frames);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Child<QPushButton>(window, "OkButton")->isVisibleTo(window));
}

} // namespace
} // namespace pulsaro::test
