// From the controls' menu to the rendered file: a filter sweep drawn in an event editor is heard.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/EventCurvePanel.h"
#include "editors/EventEditForm.h"
#include "editors/EventEditView.h"
#include "editors/EventEditors.h"
#include "engine/OfflineRender.h"
#include "engine/WaveFile.h"
#include "mainwindow/RenderWindow.h"
#include "song/ParamAccess.h"
#include "song/Playlist.h"
#include "ui/VerticalSlider.h"

namespace pulsaro::test {
namespace {

// The share of the signal's energy in its first difference: grows as the filter opens.
double Brightness(const TWAVSample& wave, int64_t from, int64_t to) {
    const int16_t* data = wave.Frames();
    double level = 0, edges = 0;
    for (int64_t i = from + 1; i < to; ++i) {
        const double x = data[i * 2], d = x - data[(i - 1) * 2];
        level += x * x;
        edges += d * d;
    }
    return level > 0 ? edges / level : 0;
}

TEST_F(GuiFixture, ACutoffSweepDrawnInTheEventEditorIsInTheRenderedFile) {
    TSong& song = Window->Song;
    // White noise on every step of pattern 1, four bars of it in the playlist.
    const std::string noise = TempPath("noise.wav");
    ASSERT_EQ(std::system(("sox -D -V1 -n -r 44100 -c 1 -b 16 '" + noise + "' synth 0.2 noise vol 0.5").c_str()), 0);
    const int channel = song.ChannelCount();
    Window->DropFiles({noise}, channel);
    ASSERT_EQ(song.ChannelCount(), channel + 1);
    for (int step = 0; step < 16; ++step) song.SetStepOn(song.Channel(channel), 1, step, true);
    for (int bar = 0; bar < 4; ++bar) SetPlaylistCell(song, bar, 1, true);
    Window->SetPlaylistMode(true);

    // The master cutoff slider's "&Edit events" opens its editor, titled with the control's name.
    ui::TVerticalSlider* cutoff = Window->TopPanel()->MasterSlider(4);
    QMenu* menu = Window->ControlMenu(cutoff, TControlKind::Master, kParamMainCutoff, [] {});
    MenuItem(menu, "&Edit events")->trigger();
    delete menu;
    ASSERT_TRUE(Window->EventEditorList()->IsOpen(kParamMainCutoff));
    TEventEditForm* form = Window->EventEditorList()->Forms().back();
    form->SetZoomWheel(1);  // 16 ticks a pixel: the four bars fit
    QApplication::processEvents();

    // A right-button drag from the bottom at bar 1 to the top at the end of bar 4, wandering.
    TEventCurvePanel* panel = form->Curve();
    const TEventEditView& view = form->View();
    const int x0 = view.Axis.TickToX(0), x1 = view.Axis.TickToX(4 * song.TicksPerPattern() - 1);
    ASSERT_LT(x1, panel->width());
    const int bottom = panel->height() - 1;
    Mouse(panel, QEvent::MouseButtonPress, {x0, bottom}, Qt::RightButton, Qt::RightButton);
    for (int x = x0; x <= x1; x += 7)
        Mouse(panel, QEvent::MouseMove, {x, (x * 37) % panel->height()}, Qt::NoButton, Qt::RightButton);
    Mouse(panel, QEvent::MouseMove, {x1, 0}, Qt::NoButton, Qt::RightButton);
    Mouse(panel, QEvent::MouseButtonRelease, {x1, 0}, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(song.Modified);

    // The curve rises from the lowest to the highest cutoff over the four bars.
    std::vector<int32_t> values;
    for (const TRecEvent& e : song.Automation)
        if (e.Target == kParamMainCutoff) values.push_back(e.Value);
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.front(), view.Minimum);
    EXPECT_EQ(values.back(), view.Maximum);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

    const std::string out = TempPath("sweep.wav");
    TRenderWindow* render = Window->ShowRenderWindow(out, false);
    QSignalSpy finished(render, &TRenderWindow::renderFinished);
    ASSERT_TRUE(render->StartRender());
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_TRUE(render->LastResult().Ok) << render->LastResult().Error;
    TWAVSample wave;
    ASSERT_EQ(LoadWAV(out, wave), LoadOk);
    // Each bar sounds brighter than the one before, the last far brighter than the first.
    const int64_t bar = 16 * 4725;
    ASSERT_GE(wave.Length, 4 * bar);
    std::vector<double> brightness;
    for (int b = 0; b < 4; ++b) brightness.push_back(Brightness(wave, b * bar + bar / 4, (b + 1) * bar - bar / 4));
    for (int b = 1; b < 4; ++b) EXPECT_GT(brightness[b], brightness[b - 1]) << "bar " << b + 1;
    EXPECT_GT(brightness[3], 4 * brightness[0]);
}

} // namespace
} // namespace pulsaro::test
