/*
 * Tests the channel sample page against a live GuiFixture window. Each test writes short WAV tones
 * to temporary files and loads them through the page's load button, whose file dialog is replaced
 * by a lambda. It then drives wheels, switches, number boxes, menus and the sample view with
 * synthetic mouse and wheel events. Checks read the channel back from the song, the session's file
 * search, the undo history and the engine's voices. SetUp clears the history after adding the
 * channel, so each undo check counts only the gesture under test.
 */
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QWheelEvent>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <cmath>

#include "../support/RiffBuilder.h"
#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/ChannelSamplePage.h"
#include "editors/SampleView.h"
#include "song/ChannelCommands.h"
#include "ui/HintBar.h"
#include "ui/Wheel.h"

namespace pulsaro::test {

namespace {

// At 44100 Hz this is 4410 frames; the 400-frame windows in the reverse test and the reverb tail
// check are measured against it.
constexpr int kFrames = 4410;  // 0.1 s

// A stereo tone that dies away over its length (so that reversed it grows), the right channel at
// half the left's level; with `loop`, a sampler chunk loops frames 1000..3000.
void WriteTone(const std::string& path, double hz, bool loop = false) {
    // Frames are stored as interleaved left/right pairs, so frame i's left sample sits at index 2
    // * i, which is what Peak reads.
    std::vector<int16_t> samples;
    for (int i = 0; i < kFrames; ++i) {
        // The envelope falls linearly from 24000 at frame 0 to about 5 at frame 4409; at frame
        // 2205 it is 12000, and at frame 4010 it is about 2177.
        const double v = 24000.0 * (1.0 - double(i) / kFrames) * std::sin(2 * M_PI * hz * i / 44100.0);
        samples.push_back(int16_t(std::lround(v)));
        samples.push_back(int16_t(std::lround(v / 2)));
    }
    TRiffBuilder riff;
    // Format tag 1 is plain PCM: 2 channels at 44100 Hz with 16 bits per sample.
    riff.Fmt(1, 2, 44100, 16).Data16(samples);
    // Loop points 1000 and 3000 lie inside the 4410 frames; the loop test asserts that LoopStart
    // reads back as 1000.
    if (loop) riff.Smpl(1000, 3000, 0, 0);
    WriteFile(path, riff.Build());
}

// Pixels of the view's loop-marker orange.
int LoopPixels(QWidget* view) {
    const QImage image = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison yields 0 or 1. A pixel counts only with red above 200, green strictly
            // between 140 and 200, and blue below 110.
            count += c.red() > 200 && c.green() > 140 && c.green() < 200 && c.blue() < 110;
        }
    return count;
}

// The largest magnitude of the left channel over frames [from, from + count).
int Peak(const TWAVSample& sample, int from, int count) {
    int peak = 0;
    // The loop also stops at sample.Length, so a window reaching past the end counts fewer frames
    // instead of reading beyond the data.
    for (int f = from; f < from + count && f < sample.Length; ++f) peak = std::max(peak, std::abs(int(sample.Frames()[2 * f])));
    return peak;
}

class ChannelSamplePageTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // Adding the channel goes through a command and so enters the history; the next line
        // clears it so ExpectOneUndoStep sees only the test's own gesture.
        Index = AddChannelCommand(Song(), false).Index;
        Song().History.Clear();
        // Each letter gets its own pitch, from "a" at 200 Hz up to "f" at 450 Hz in 50 Hz steps.
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) WriteTone(File(name), 200 + 50 * (name[0] - 'a'));
        WriteTone(File("loop"), 330, true);
        Page = std::make_unique<TChannelSamplePage>(Window->Session);
        // The dialog is replaced, so whatever sits in Chosen when the load button is clicked is
        // what the page receives.
        Page->AskForFiles = [this] { return Chosen; };
        Page->SetChannel(Index);
        Page->resize(760, 440);
        Page->show();
        // Later tests grab the view's pixels and send it mouse events, so the window must be
        // exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
    }
    void TearDown() override {
        // The page was built on Window->Session, so it is released before the fixture's own
        // teardown runs.
        Page.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    TChannel& Shown() { return Song().Channel(Index); }
    std::string File(const std::string& name) const { return TempPath(name + ".wav"); }
    // Loads through the page's dialog button, the dialog answering `files`.
    void LoadThroughDialog(std::vector<std::string> files) {
        Chosen = std::move(files);
        Page->LoadButton()->click();
    }
    QStringList BoxItems() const {
        QStringList items;
        for (int i = 0; i < Page->RecentBox()->count(); ++i) items << Page->RecentBox()->itemText(i);
        return items;
    }
    void Choose(const QString& item) {
        const int row = Page->RecentBox()->findText(item);
        ASSERT_GE(row, 0) << item.toStdString();
        Page->RecentBox()->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, which Qt sends only for user picks, so the
        // signal is emitted by hand to act like a choice in the box.
        emit Page->RecentBox()->activated(row);
    }
    // One undo step takes the song back to before the gesture.
    void ExpectOneUndoStep(const std::function<int()>& field, int before) {
        // CanUndo being false afterwards proves the gesture made exactly one step, because the
        // history was cleared before it.
        ASSERT_TRUE(Song().History.Undo(Song()));
        EXPECT_EQ(field(), before);
        EXPECT_FALSE(Song().History.CanUndo());
    }

    int Index = -1;
    std::vector<std::string> Chosen;
    std::unique_ptr<TChannelSamplePage> Page;
};

TEST_F(ChannelSamplePageTest, TheRecentBoxKeepsFiveFilesAndNoneRemovesTheSample) {
    EXPECT_EQ(BoxItems(), QStringList{"(none)"});
    // Six loads into a five-entry list push the oldest file, "a", out.
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) LoadThroughDialog({File(name)});
    EXPECT_EQ(BoxItems(), (QStringList{"f.wav", "e.wav", "d.wav", "c.wav", "b.wav", "(none)"}));
    EXPECT_EQ(Page->RecentBox()->currentText(), "f.wav");
    EXPECT_EQ(Window->Session.Search.Resolve(Shown().SampleFile), File("f"));
    EXPECT_EQ(Shown().Name, "f");  // loaded with the automatic name

    // The same file again is only selected; choosing an entry loads it.
    LoadThroughDialog({File("d")});
    // Reloading a file that is already listed only moves the selection and leaves the order
    // unchanged.
    EXPECT_EQ(BoxItems(), (QStringList{"f.wav", "e.wav", "d.wav", "c.wav", "b.wav", "(none)"}));
    EXPECT_EQ(Page->RecentBox()->currentText(), "d.wav");
    Choose("b.wav");
    EXPECT_EQ(Window->Session.Search.Resolve(Shown().SampleFile), File("b"));
    EXPECT_EQ(Page->RecentBox()->currentText(), "b.wav");
    EXPECT_EQ(BoxItems().size(), 6);

    // Choosing "(none)" clears both the file reference and the loaded sample data.
    Choose("(none)");
    EXPECT_TRUE(Shown().SampleFile.empty());
    EXPECT_EQ(Shown().Sample.Data, nullptr);
    EXPECT_EQ(Page->RecentBox()->currentText(), "(none)");

    // Showing a channel whose file is not listed puts it on top.
    TChannel& other = AddChannelCommand(Song(), false);
    // This loads the file straight into the channel, bypassing the page, so the box does not yet
    // list "a".
    ASSERT_TRUE(LoadChannelFile(Window->Session.LoadContext, other, File("a"), false, false));
    Page->SetChannel(other.Index);
    // "a" goes on top and the oldest entry, "b", drops off to keep five files.
    EXPECT_EQ(BoxItems(), (QStringList{"a.wav", "f.wav", "e.wav", "d.wav", "c.wav", "(none)"}));
    EXPECT_EQ(Page->RecentBox()->currentText(), "a.wav");
}

TEST_F(ChannelSamplePageTest, SeveralChosenFilesGoToTheWindowsLoader) {
    std::vector<std::string> files;
    int channel = -1;
    // The stub records the files and the channel instead of loading anything.
    Page->LoadFiles = [&](const std::vector<std::string>& f, int c) { files = f, channel = c; };
    LoadThroughDialog({File("a"), File("b"), File("c")});
    EXPECT_EQ(files, (std::vector<std::string>{File("a"), File("b"), File("c")}));
    EXPECT_EQ(channel, Index);
    // The box still records every chosen file, the last one first.
    EXPECT_EQ(BoxItems(), (QStringList{"c.wav", "b.wav", "a.wav", "(none)"}));
    // The filter offers every format the channel loader reads.
    EXPECT_EQ(TChannelSamplePage::FileFilters().front(),
              "Supported sound file (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)");
}

// Each wheel is dragged 30 pixels up. It must raise its field, mirror the new value, mark the song
// modified, rebuild the sample when Reprocesses is set, and undo in a single step; fade out is the
// one case that leaves the sample untouched.
TEST_F(ChannelSamplePageTest, WheelsEditTheirFieldAsOneUndoStep) {
    LoadThroughDialog({File("a")});
    Song().History.Clear();
    struct {
        const char* Name;
        int32_t TChannelSettings::*Field;
        bool Reprocesses;
    } const cases[] = {
        {"First effect", &TChannelSettings::Effect1, true},   {"Second effect mix", &TChannelSettings::Effect2Mix, true},
        {"Second effect sine", &TChannelSettings::Effect2Sine, true}, {"Third effect (phaser)", &TChannelSettings::Effect3, true},
        {"Stereo delay", &TChannelSettings::StereoDelay, true}, {"Resonance", &TChannelSettings::Resonance, true},
        {"Preamp", &TChannelSettings::PreAmp, true},          {"Attack", &TChannelSettings::Attack, true},
        {"Decay", &TChannelSettings::Decay, true},            {"Reverb", &TChannelSettings::Reverb, true},
        {"Fade out time", &TChannelSettings::FadeOut, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ui::TWheel* wheel = Page->Wheel(c.Name);
        ASSERT_NE(wheel, nullptr);
        const int32_t before = Shown().*c.Field;
        const auto data = Shown().Sample.Data;
        // Cleared here so the Modified check reflects this drag alone.
        Song().Modified = false;
        DragUp(wheel, 30);
        EXPECT_GT(Shown().*c.Field, before);
        EXPECT_EQ(wheel->Value(), Shown().*c.Field);
        EXPECT_TRUE(Song().Modified);
        // The drag's end rebuilt the processed sample from the new settings.
        EXPECT_EQ(Shown().Sample.Data != data, c.Reprocesses);
        ExpectOneUndoStep([&] { return Shown().*c.Field; }, before);
        // After the undo, Refresh reloads the wheel from the song, so its value must follow the
        // field back.
        Page->Refresh();
        EXPECT_EQ(wheel->Value(), before);
    }
    // The cutoff starts at its top: it turns down.
    ui::TWheel* cutoff = Page->Wheel("Cutoff");
    const QPoint centre = cutoff->rect().center();
    // Press, move and release are sent by hand because this wheel is dragged 30 pixels down, not
    // up.
    Mouse(cutoff, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    Mouse(cutoff, QEvent::MouseMove, centre + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    Mouse(cutoff, QEvent::MouseButtonRelease, centre + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_LT(Shown().Cutoff, 1024);
    // The undo restores 1024, the top the wheel started from.
    ExpectOneUndoStep([&] { return int(Shown().Cutoff); }, 1024);
}

// Each wheel is set one step below its target, and one 120-unit notch lifts it by exactly one
// step. For example, First effect at 192 reads "50%", Stereo delay at 1024 reads "50% left", and
// Fade out time at 44100 reads "1000 ms".
TEST_F(ChannelSamplePageTest, TurningAWheelShowsItsValueInTheHintBarAndUnderIt) {
    LoadThroughDialog({File("a")});
    ui::THintBar* hints = Window->HintBar();
    ASSERT_NE(hints, nullptr);
    const struct {
        const char* Name;
        int Value;
        const char *Hint, *Readout;
    } cases[] = {
        {"First effect", 192, "First effect 50%", "50%"},
        {"Third effect (phaser)", 128, "Third effect (phaser) -50%", "-50%"},
        {"Stereo delay", 1024, "Stereo delay 50% left", "50% left"},
        {"Cutoff", 512, "Cutoff 50%", "50%"},
        {"Reverb", 64, "Reverb 25%", "25%"},
        {"Fade out time", 44100, "Fade out time 1000 ms", "1000 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ui::TWheel* wheel = Page->Wheel(c.Name);
        wheel->SetValue(c.Value - 1);
        QWheelEvent up(QPointF(5, 5), wheel->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheel, &up);
        EXPECT_EQ(wheel->Value(), c.Value);
        EXPECT_EQ(hints->Text(), c.Hint);
        // The readout is taken as the first QLabel under the wheel's parent widget.
        EXPECT_EQ(wheel->parentWidget()->findChildren<QLabel*>().front()->text(), c.Readout);
    }
}

TEST_F(ChannelSamplePageTest, TheReverbIsStoredWhenTheWheelIsLetGo) {
    LoadThroughDialog({File("a")});
    ui::TWheel* reverb = Page->Wheel("Reverb");
    const QPoint c = reverb->rect().center();
    Mouse(reverb, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    // During the drag the wheel moves while the song keeps Reverb at 0.
    Mouse(reverb, QEvent::MouseMove, c - QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Shown().Reverb, 0);
    EXPECT_GT(reverb->Value(), 0);
    // Only the release stores the wheel's value into the channel.
    Mouse(reverb, QEvent::MouseButtonRelease, c - QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Shown().Reverb, reverb->Value());
    // Half a second of tail goes into the rebuilt sample.
    EXPECT_GT(Shown().Sample.Length, kFrames);
}

TEST_F(ChannelSamplePageTest, SwitchesNumbersAndMenusEditTheirFieldAsOneUndoStep) {
    LoadThroughDialog({File("a")});
    Song().History.Clear();
    TChannel& ch = Shown();
    struct {
        const char* Name;
        std::function<void()> Act;
        std::function<int()> Field;
        int Expected;
    } const cases[] = {
        {"Reverse", [&] { Page->Check("Reverse")->click(); }, [&] { return int(ch.Reverse); }, 1},
        {"Reverse stereo", [&] { Page->Check("Reverse stereo")->click(); }, [&] { return int(ch.ReverseStereo); }, 1},
        {"Fade left to right", [&] { Page->Check("Fade left to right")->click(); }, [&] { return int(ch.FadeLeftToRight); }, 1},
        {"Cut which group?", [&] { Page->Number("Cut which group?")->setValue(42); }, [&] { return int(ch.Sample.CutGroup); }, 42},
        {"Cut by which group?", [&] { Page->Number("Cut by which group?")->setValue(99); }, [&] { return int(ch.Sample.CutByGroup); }, 99},
        {"Stretch", [&] { Page->Number("Stretch to match the tempo")->setValue(300); }, [&] { return int(ch.Stretch); }, 300},
        {"Reverb type", [&] { emit Page->ReverbTypeBox()->activated(0); }, [&] { return int(ch.ReverbType); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = c.Field();
        // Guards each case, so that a field already holding the expected value cannot pass without
        // the action changing it.
        ASSERT_NE(before, c.Expected);
        c.Act();
        EXPECT_EQ(c.Field(), c.Expected);
        ExpectOneUndoStep(c.Field, before);
    }

    // "cut itself": both groups to the song's free group.
    const int free = Song().FreeCutGroup(ch);
    ASSERT_GT(free, 0);
    Page->CutItselfButton()->click();
    EXPECT_EQ(ch.Sample.CutGroup, free);
    EXPECT_EQ(ch.Sample.CutByGroup, free);
    EXPECT_EQ(Page->Number("Cut by which group?")->value(), free);
    // Both groups go back together: their sum returns to 0, its value before the click.
    ExpectOneUndoStep([&] { return int(ch.Sample.CutGroup) + int(ch.Sample.CutByGroup); }, 0);
}

TEST_F(ChannelSamplePageTest, TheStretchMenuCountsInDotsAndPatterns) {
    LoadThroughDialog({File("a")});
    // At 16 notes per pattern, "8 patterns" means 8 × 16 = 128 steps and "2 patterns" means 32,
    // while "4 dots" counts single steps.
    ASSERT_EQ(Song().NotesPerPattern, 16);
    const struct {
        const char* Item;
        int Steps;
    } cases[] = {{"8 patterns", 128}, {"4 dots", 4}, {"2 patterns", 32}, {"No stretching", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        QAction* item = MenuAction(Page->StretchMenuButton(), c.Item);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(Shown().Stretch, c.Steps);
        EXPECT_EQ(Page->Number("Stretch to match the tempo")->value(), c.Steps);
    }
}

TEST_F(ChannelSamplePageTest, ReverseRebuildsTheProcessedSampleBackwards) {
    LoadThroughDialog({File("a")});
    const TWAVSample& sample = Shown().Sample;
    // The tone dies away: loud at the start, quiet at the end.
    ASSERT_GT(Peak(sample, 0, 400), 4 * Peak(sample, kFrames - 400, 400));
    const auto forwards = sample.Data;
    Page->Check("Reverse")->click();
    // Reversing builds a new processed buffer rather than leaving the old pointer in place.
    ASSERT_NE(sample.Data, forwards);
    EXPECT_EQ(sample.Length, kFrames);
    // The frame count is unchanged, but the loud and quiet ends have swapped places.
    EXPECT_GT(Peak(sample, kFrames - 400, 400), 4 * Peak(sample, 0, 400));
}

TEST_F(ChannelSamplePageTest, LoopSwitchesNeedLoopPointsAndLoopingCutsItself) {
    QCheckBox* use = Page->Check("Use loop points");
    QCheckBox* pingPong = Page->Check("Ping pong loop");
    LoadThroughDialog({File("a")});
    // File "a" has no sampler chunk, so both loop switches stay disabled.
    EXPECT_FALSE(use->isEnabled());
    EXPECT_FALSE(pingPong->isEnabled());

    LoadThroughDialog({File("loop")});
    ASSERT_EQ(Shown().Sample.LoopStart, 1000);
    EXPECT_TRUE(use->isEnabled());
    EXPECT_TRUE(pingPong->isEnabled());
    Song().History.Clear();
    // Taken before the click, because turning looping on assigns the channel its own cut group.
    const int free = Song().FreeCutGroup(Shown());
    EXPECT_EQ(LoopPixels(Page->View()), 0);
    use->click();
    EXPECT_TRUE(Shown().Sample.UseLoopPoints);
    EXPECT_GT(LoopPixels(Page->View()), 100);  // the loop's lines and flags
    EXPECT_EQ(Shown().Sample.CutGroup, free);
    EXPECT_EQ(Shown().Sample.CutByGroup, free);
    EXPECT_EQ(Page->Number("Cut which group?")->value(), free);
    // The single undo has to restore both the switch and the cut group; their combined value was 0
    // before.
    ExpectOneUndoStep([&] { return int(Shown().Sample.UseLoopPoints) + Shown().Sample.CutGroup; }, 0);
}

// Holding the mouse on the view plays the sample through one voice, and releasing ends that
// voice's segment. A press that moves past the start-drag distance becomes a drag of the sample's
// file instead.
TEST_F(ChannelSamplePageTest, TheViewPlaysWhileHeldAndDragsTheFileOut) {
    LoadThroughDialog({File("loop")});
    Page->Check("Use loop points")->click();
    TSampleView* view = Page->View();
    TVoices& voices = Window->Engine.Voices;
    // Saved here and restored at the end, since the flag belongs to the shared engine.
    const bool wasOpen = voices.OutputOpen;
    voices.OutputOpen = true;  // no device renders: the voices stay where the view put them
    const QPoint c = view->rect().center();

    Mouse(view, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->Playing());
    ASSERT_EQ(voices.VoiceCount(), 1);
    EXPECT_EQ(voices.Voice(0).Sample, &Shown().Sample);
    // Loop points were switched on above, so the voice loops.
    EXPECT_EQ(voices.Voice(0).Looping, 1);
    // Remembered to show that the release pulls the segment end back.
    const int32_t held = voices.Voice(0).SegmentEnd;
    Mouse(view, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->Playing());
    EXPECT_LT(voices.Voice(0).SegmentEnd, held);  // released
    // Clears the voices so the drag gesture below starts with none playing.
    voices.KillAllVoices();

    // Beyond the start-drag distance the press becomes a drag of the file.
    QList<QUrl> dragged;
    // The hook takes ownership of the mime data and deletes it after reading the URLs, so no real
    // drag runs.
    view->StartDrag = [&](QMimeData* data) {
        dragged = data->urls();
        delete data;
    };
    Mouse(view, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    // Two pixels past the threshold, so the move counts as a drag.
    Mouse(view, QEvent::MouseMove, c + QPoint(QApplication::startDragDistance() + 2, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(view->Playing());
    EXPECT_EQ(dragged, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(File("loop")))});
    Mouse(view, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
    voices.KillAllVoices();
    voices.OutputOpen = wasOpen;
}

// Writes a PNG of the page with a synthetic kick drum loaded last, after two other files, so the
// recent box has entries above it.
TEST_F(ChannelSamplePageTest, Screenshot) {
    // A kick drum: a click, then a sine falling from 160 to 45 Hz that dies away; the right side
    // a little later and softer.
    std::vector<int16_t> samples;
    double phase[2] = {0, 0};
    for (int i = 0; i < 22050; ++i) {
        for (int side = 0; side < 2; ++side) {
            // The right side starts 40 frames late; the max holds t at 0 until then.
            const double t = std::max(0.0, (i - side * 40) / 44100.0);
            // The frequency is 45 + 115·e^(−30t): 160 Hz at t = 0 and about 50.7 Hz at 0.1 s.
            // Accumulating the phase keeps the sweep continuous.
            phase[side] += 2 * M_PI * (45 + 115 * std::exp(-t * 30)) / 44100.0;
            // The click lasts only the first 120 frames, fading linearly from an amplitude of 0.5.
            const double click = i < 120 ? std::sin(i * 1.7) * (1 - i / 120.0) * 0.5 : 0;
            const double v = (std::sin(phase[side]) * std::exp(-t * 7) + click) * (side ? 0.8 : 0.95);
            // The tone plus the click can exceed 1 (up to 0.95 × 1.5), so the value is clamped
            // before scaling to 32000.
            samples.push_back(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000)));
        }
    }
    const std::string kick = TempPath("Deep kick.wav");
    WriteFile(kick, TRiffBuilder().Fmt(1, 2, 44100, 16).Data16(samples).Build());
    LoadThroughDialog({File("b"), File("loop")});
    LoadThroughDialog({kick});
    EXPECT_TRUE(Page->grab().save(PULSARO_TEST_OUTPUT "/channel-sample-page.png"));
}

} // namespace

} // namespace pulsaro::test
