#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "skin/Skin.h"
#include "song/MixerLock.h"
#include "song/ParamAccess.h"
#include "ui/DigitDisplay.h"
#include "ui/HintBar.h"
#include "ui/Scope.h"
#include "ui/UpDown.h"
#include "ui/ValueControl.h"
#include "ui/VerticalSlider.h"
#include "ui/Wheel.h"

namespace pulsaro::test {
namespace {

void Press(QWidget* w, QPoint pos) {
    Mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// A vertical drag by `dy` pixels (negative: upwards).
void Drag(QWidget* w, QPoint from, int dy, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    Mouse(w, QEvent::MouseMove, from + QPoint(0, dy), Qt::NoButton, Qt::LeftButton, modifiers);
    Mouse(w, QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::LeftButton, Qt::NoButton, modifiers);
}

// Mouse-wheel notches over a widget (positive: away from the user).
void Wheel(QWidget* w, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

int32_t Master(TMainWindow& window, TParamId id) {
    return ParamAccess(window.Song, id, 0, PaGet);
}

// Pixel rows of `image` within [top, bottom) holding a pixel close to `color`.
std::set<int> RowsWithColor(const QImage& image, const QColor& color, int top, int bottom) {
    std::set<int> rows;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) < 60)
                rows.insert(y);
        }
    return rows;
}

// An interleaved stereo block: a full-scale sine on the left, silence on the right.
std::vector<int16_t> LeftSine(int frames) {
    std::vector<int16_t> block(2 * size_t(frames), 0);
    for (int i = 0; i < frames; ++i) block[2 * size_t(i)] = int16_t(30000 * std::sin(i * 2 * M_PI / 200));
    return block;
}

TEST_F(GuiFixture, MasterSlidersRunTopDownThroughParamAccessAndFollowTheSong) {
    struct TCase {
        TParamId Id;
        int32_t Top, Bottom;  // the value with the knob at the top and at the bottom of the track
        int32_t Default;
    };
    const TCase cases[] = {{kParamMainVolume, 160, 0, 128},
                           {kParamMainShuffle, 128, 0, 0},
                           {kParamMainPitch, 1200, -1200, 0},
                           {kParamMainResonance, 640, 0, 0},
                           {kParamMainCutoff, 1024, 16, 1024}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id - kParamMainVolume);
        ui::TVerticalSlider* slider = Window->TopPanel()->MasterSlider(c.Id - kParamMainVolume);
        Press(slider, {slider->width() / 2, 0});
        EXPECT_EQ(Master(*Window, c.Id), c.Top);
        Press(slider, {slider->width() / 2, slider->height() - 1});
        EXPECT_EQ(Master(*Window, c.Id), c.Bottom);
        QTest::mouseDClick(slider, Qt::LeftButton, Qt::NoModifier, {slider->width() / 2, 1});
        EXPECT_EQ(Master(*Window, c.Id), c.Default);
        // One notch towards the user moves the knob down, which lowers the value.
        Wheel(slider, -1);
        EXPECT_EQ(Master(*Window, c.Id), std::max(c.Bottom, c.Default - slider->WheelStep()));
    }
    EXPECT_TRUE(Window->Song.Modified);

    // The hint bar: the name with the link icons under the mouse, the value while moving.
    ui::TVerticalSlider* volume = Window->TopPanel()->MasterSlider(0);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(volume, &enter);
    EXPECT_EQ(Window->HintBar()->Text(), "Master volume");
    EXPECT_EQ(Window->HintBar()->Icons(), "ba");
    Wheel(volume, 1);
    EXPECT_EQ(Window->HintBar()->Text(), "Master volume 100%");
    Wheel(Window->TopPanel()->MasterSlider(2), 2);
    EXPECT_EQ(Window->HintBar()->Text(), "Master pitch 75 cents");
    Wheel(Window->TopPanel()->MasterSlider(2), -1, Qt::ShiftModifier);  // Shift: one unit
    EXPECT_EQ(Window->HintBar()->Text(), "Master pitch 74 cents");
    // Dragging the knob down lowers the value; with Shift by far less for the same distance.
    ui::TVerticalSlider* pitch = Window->TopPanel()->MasterSlider(2);
    Drag(pitch, pitch->KnobRect().center(), 8, Qt::ShiftModifier);
    const int32_t slow = Master(*Window, kParamMainPitch);
    Drag(pitch, pitch->KnobRect().center(), 8);
    const int32_t fast = Master(*Window, kParamMainPitch);
    EXPECT_LT(slow, 74);
    EXPECT_GT(slow, 74 - 120);
    EXPECT_LT(fast, slow - 300);

    // Moving the controls back: position = minimum + maximum - value.
    Window->MoveControl(kParamMainPitch, 300);
    EXPECT_EQ(Window->TopPanel()->MasterSlider(2)->Value(), -300);
    Window->MoveControl(kParamMainCutoff, 16);
    EXPECT_EQ(Window->TopPanel()->MasterSlider(4)->Value(), 1024);

    ParamAccess(Window->Song, kParamMainVolume, 100, PaSet);
    ParamAccess(Window->Song, kParamMainPitch, 250, PaSet);
    ParamAccess(Window->Song, kParamMainCutoff, 500, PaSet);
    const std::string file = TempPath("master.qxp");
    ASSERT_TRUE(Window->SaveProjectAs(file));
    ASSERT_TRUE(Window->NewSong(false));
    ASSERT_TRUE(Window->OpenProject(file, false));
    EXPECT_EQ(Window->TopPanel()->MasterSlider(0)->Value(), 60);
    EXPECT_EQ(Window->TopPanel()->MasterSlider(2)->Value(), -250);
    EXPECT_EQ(Window->TopPanel()->MasterSlider(4)->Value(), 540);
}

TEST_F(GuiFixture, TempoAndPatternDigitsAndCountersStayWithinTheirRanges) {
    TSong& song = Window->Song;
    ui::TUpDown* tempoCounter = Window->TopPanel()->TempoUpDown();
    ui::TUpDown* patternCounter = Window->TopPanel()->PatternUpDown();
    const QPoint up = tempoCounter->UpRect().center(), down = tempoCounter->DownRect().center();
    const QPoint middle(Window->TopPanel()->TempoDigits()->width() / 2, Window->TopPanel()->TempoDigits()->height() / 2);
    const int unit = ui::TDigitDisplay::kPixelsPerUnit;
    struct TCase {
        const char* What;
        int Start;
        std::function<void()> Act;
        int Expected;
    };
    const TCase tempo[] = {
        {"down at the bottom", 61, [&] { Press(tempoCounter, down), Press(tempoCounter, down); }, 60},
        {"up at the top", 998, [&] { Press(tempoCounter, up), Press(tempoCounter, up); }, 999},
        {"wheel", 120, [&] { Wheel(Window->TopPanel()->TempoDigits(), 3); }, 123},
        {"drag up", 120, [&] { Drag(Window->TopPanel()->TempoDigits(), middle, -5 * unit - 1); }, 125},
        {"drag down past the bottom", 70, [&] { Drag(Window->TopPanel()->TempoDigits(), middle, 30 * unit); }, 60},
    };
    for (const TCase& c : tempo) {
        SCOPED_TRACE(c.What);
        Window->SetTempo(c.Start);
        song.Modified = false;
        c.Act();
        EXPECT_EQ(song.Tempo, c.Expected);
        EXPECT_EQ(Window->TopPanel()->TempoDigits()->Value(), c.Expected);
        EXPECT_EQ(tempoCounter->Value(), c.Expected);
        EXPECT_TRUE(song.Modified);
    }
    const TCase pattern[] = {
        {"down at 1", 1, [&] { Press(patternCounter, down); }, 1},
        {"wheel down at 1", 1, [&] { Wheel(Window->TopPanel()->PatternDigits(), -1); }, 1},
        {"up at 999", 999, [&] { Press(patternCounter, up); }, 999},
        {"drag up", 5, [&] { Drag(Window->TopPanel()->PatternDigits(), middle, -10 * unit - 1); }, 15},
        {"drag up past the top", 990, [&] { Drag(Window->TopPanel()->PatternDigits(), middle, -50 * unit); }, 999},
    };
    for (const TCase& c : pattern) {
        SCOPED_TRACE(c.What);
        Window->SelectPatternNumber(c.Start);
        c.Act();
        EXPECT_EQ(song.CurrentPattern, c.Expected);
        EXPECT_EQ(Window->TopPanel()->PatternDigits()->Value(), c.Expected);
        EXPECT_EQ(patternCounter->Value(), c.Expected);
    }

    // Held, the counter repeats.
    Window->SetTempo(100);
    Mouse(tempoCounter, QEvent::MouseButtonPress, up, Qt::LeftButton, Qt::LeftButton);
    QTest::qWait(ui::TUpDown::kRepeatDelayMs + 8 * ui::TUpDown::kRepeatMs);
    Mouse(tempoCounter, QEvent::MouseButtonRelease, up, Qt::LeftButton, Qt::NoButton);
    EXPECT_GE(song.Tempo, 102);
    const int held = song.Tempo;
    QTest::qWait(3 * ui::TUpDown::kRepeatMs);
    EXPECT_EQ(song.Tempo, held);  // and stops when let go

    // The tempo's menu keeps its presets and "&Twice slower".
    QAction* twice = nullptr;
    for (QAction* a : Window->TopPanel()->TempoDigits()->actions())
        if (a->text() == "&Twice slower") twice = a;
    ASSERT_NE(twice, nullptr);
    const bool slower = song.TwiceSlower;
    twice->trigger();
    EXPECT_NE(song.TwiceSlower, slower);
}

TEST_F(GuiFixture, ATempoPlayedBackFromAnotherThreadReachesTheSongAndTheDisplay) {
    // Automation playback sets the tempo through ParamAccess on the mixer thread.
    std::thread player([this] { ParamAccess(Window->Song, kParamTempo, 150, PaSet); });
    player.join();
    EXPECT_NE(Window->Song.Tempo, 150);  // nothing changes until the GUI thread takes it
    QTRY_COMPARE_WITH_TIMEOUT(Window->Song.Tempo, 150, 2000);
    EXPECT_EQ(Window->TopPanel()->TempoDigits()->Value(), 150);
}

TEST_F(GuiFixture, TheSiblingButtonStartsTheProgramOnceWithNoSplash) {
    Window->TopPanel()->SiblingButton()->click();
    EXPECT_TRUE(Window->HintBar()->Text().contains("not installed")) << Window->HintBar()->Text().toStdString();

    // A stand-in that notes its arguments and keeps running for a while.
    const std::string log = TempPath("started.txt"), program = TempPath("sibling.sh");
    {
        std::ofstream script(program);
        // It lets go of the test's output at once: the test runner waits for that to close.
        script << "#!/bin/sh\necho \"$@\" >> '" << log << "'\nexec sleep 3 </dev/null >/dev/null 2>&1\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    Settings.SetString("Trackmoor path", program);
    Window->TopPanel()->SiblingButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(log), 3000);
    Window->TopPanel()->SiblingButton()->click();
    EXPECT_TRUE(Window->HintBar()->Text().contains("already running"));
    QTest::qWait(200);
    std::ifstream in(log);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line)) all += line, ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(all, "/NoSplash");
}

TEST_F(GuiFixture, RecordingKeepsTheValueFromBeforeTheFirstMove) {
    TMainWindow& w = *Window;
    w.SetTempo(120);
    ParamAccess(w.Song, kParamMainVolume, 128, PaSet | PaMove);
    w.SetPlaylistMode(true);
    w.SetRecording(true);
    w.StartPlayback();
    ASSERT_EQ(w.Automation.RecordState(), TAutomation::Recording);
    Wheel(w.TopPanel()->TempoDigits(), 2);
    Wheel(w.TopPanel()->MasterSlider(0), 1);  // volume 128 -> 133
    EXPECT_EQ(w.Song.Tempo, 122);
    {
        std::lock_guard lock(w.Automation.AutomationLock);
        auto initial = [&](TParamId id) {
            for (const TRecEvent& e : w.Automation.Take)
                if (e.Time == 0 && e.Target == id) return e.Value;
            return -1;
        };
        EXPECT_EQ(initial(kParamTempo), 120);
        EXPECT_EQ(initial(kParamMainVolume), 128);
        EXPECT_NE(std::find(w.Song.Touched.begin(), w.Song.Touched.end(), kParamMainVolume), w.Song.Touched.end());
    }
    w.StopPlayback();
}

TEST_F(GuiFixture, TheScopeDrawsTheCopiedBlockAndStaysDarkWhenOff) {
    ui::TScope* scope = Window->TopPanel()->Scope();
    ASSERT_TRUE(scope->IsOn());
    {
        TMixerGuard lock(MixerLock());
        EXPECT_TRUE(Window->Mixer.ScopeShown);
    }
    const std::vector<int16_t> block = LeftSine(1000);
    const int h = scope->height();

    // Mono: the mean of both channels swings over most of the height.
    scope->SetStereo(false);
    scope->Feed(block.data(), 1000);
    EXPECT_GT(RowsWithColor(scope->grab().toImage(), scope->WaveColor(), 0, h).size(), size_t(h / 3));

    // Stereo (from the scope's menu, stored): the left wave swings in the upper half, the silent
    // right one stays a flat line.
    scope->actions().front()->trigger();
    EXPECT_TRUE(scope->IsStereo());
    EXPECT_TRUE(Settings.Bool("Scope Stereo"));
    const QImage stereo = scope->grab().toImage();
    EXPECT_GT(RowsWithColor(stereo, scope->WaveColor(), 0, h / 2).size(), size_t(h / 6));
    EXPECT_LE(RowsWithColor(stereo, scope->RightWaveColor(), h / 2, h).size(), size_t(3));

    // A click switches it off: stored, told to the mixer, and nothing drawn.
    QTest::mouseClick(scope, Qt::LeftButton);
    EXPECT_FALSE(scope->IsOn());
    EXPECT_FALSE(Settings.Bool("Scope Enabled"));
    {
        TMixerGuard lock(MixerLock());
        EXPECT_FALSE(Window->Mixer.ScopeShown);
    }
    scope->Feed(block.data(), 1000);
    const QImage off = scope->grab().toImage();
    EXPECT_TRUE(RowsWithColor(off, scope->WaveColor(), 0, h).empty());
    EXPECT_TRUE(RowsWithColor(off, scope->RightWaveColor(), 0, h).empty());
    QTest::mouseClick(scope, Qt::LeftButton);
    EXPECT_TRUE(Settings.Bool("Scope Enabled"));

    // The oscilloscope notice copies the mixer's last block into the scope.
    scope->Clear();
    Window->Mixer.SetBlockSize(256, false);
    Window->Notice(NoticeScope);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope->Frames() == 256; }, 2000));

    // A skin's "ScopeCol" colours it (colours as 0x00BBGGRR).
    TSkin skin;
    skin.ScopeCol = {0x000000, 0x202020, 0x0000ff, 0x00ff00};
    Window->ApplySkin(skin);
    EXPECT_EQ(scope->WaveColor(), QColor(255, 0, 0));
    EXPECT_EQ(scope->RightWaveColor(), QColor(0, 255, 0));
}

TEST_F(GuiFixture, GridModeButtonsAndTheVAndPKeysAgree) {
    QAbstractButton* wheels = Window->TopPanel()->GridModeButton(1);
    QAbstractButton* pitch = Window->TopPanel()->GridModeButton(2);
    auto shown = [&] { return Window->ShownGridMode(); };
    QTest::keyPress(Window.get(), Qt::Key_V);
    EXPECT_TRUE(wheels->isChecked());
    EXPECT_FALSE(pitch->isChecked());
    EXPECT_EQ(shown(), 1);
    QTest::keyRelease(Window.get(), Qt::Key_V);
    EXPECT_FALSE(wheels->isChecked());
    EXPECT_EQ(shown(), 0);

    QTest::mouseClick(pitch, Qt::LeftButton);
    EXPECT_EQ(Window->ShownGridMode(), 2);
    EXPECT_EQ(shown(), 2);
    QTest::mouseClick(wheels, Qt::LeftButton);  // exclusive
    EXPECT_EQ(shown(), 1);
    EXPECT_FALSE(pitch->isChecked());
    QTest::mouseClick(wheels, Qt::LeftButton);  // the down one returns to steps only
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(wheels->isChecked());
    QTest::keyPress(Window.get(), Qt::Key_P);
    EXPECT_TRUE(pitch->isChecked());
    QTest::keyRelease(Window.get(), Qt::Key_P);
}


// Each value control reports a user's change once through the base's valueChanged, with the new
// value, and ends the gesture with released; a change made by code reports nothing.
TEST(ValueControls, UserChangesAndOnlyThoseReachTheSharedSignals) {
    struct TCase {
        const char* Name;
        std::function<ui::TValueControl*()> Make;
        std::function<void(QWidget*)> Gesture;
        int Expected;  // the value after the gesture, from 50
    };
    const int sliderStep = ui::TVerticalSlider(0, 100, 0).WheelStep();
    const TCase cases[] = {
        {"wheel", [] { return new ui::TWheel(0, 100, 0); }, [](QWidget* w) { Wheel(w, 1); }, 51},
        {"digits", [] { return new ui::TDigitDisplay(3, 0, 100); }, [](QWidget* w) { Wheel(w, 1); }, 51},
        {"up/down", [] { return new ui::TUpDown(0, 100); },
         [](QWidget* w) {
             const QPoint upper = static_cast<ui::TUpDown*>(w)->UpRect().center();
             Mouse(w, QEvent::MouseButtonPress, upper, Qt::LeftButton, Qt::LeftButton);
             Mouse(w, QEvent::MouseButtonRelease, upper, Qt::LeftButton, Qt::NoButton);
         },
         51},
        // A notch away from the user moves the slider towards its top: the minimum.
        {"slider", [] { return new ui::TVerticalSlider(0, 100, 0); }, [](QWidget* w) { Wheel(w, 1); }, 50 - sliderStep},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<ui::TValueControl> control(c.Make());
        QSignalSpy changed(control.get(), &ui::TValueControl::valueChanged);
        QSignalSpy released(control.get(), &ui::TValueControl::released);
        // SetValue belongs to each control (they clamp differently).
        if (auto* wheel = dynamic_cast<ui::TWheel*>(control.get())) wheel->SetValue(50);
        if (auto* digits = dynamic_cast<ui::TDigitDisplay*>(control.get())) digits->SetValue(50);
        if (auto* counter = dynamic_cast<ui::TUpDown*>(control.get())) counter->SetValue(50);
        if (auto* slider = dynamic_cast<ui::TVerticalSlider*>(control.get())) slider->SetValue(50);
        EXPECT_EQ(control->Value(), 50);
        EXPECT_EQ(changed.count(), 0);
        c.Gesture(control.get());
        EXPECT_EQ(control->Value(), c.Expected);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toInt(), c.Expected);
        EXPECT_EQ(released.count(), 1);
    }
}

} // namespace
} // namespace pulsaro::test
