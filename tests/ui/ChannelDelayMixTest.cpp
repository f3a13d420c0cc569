// The "DELAY" and "MIX" pages of the channel settings on the real main window's song.
#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>
#include <functional>
#include <utility>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/ChannelChoiceList.h"
#include "editors/ChannelDelayPage.h"
#include "editors/ChannelMixPage.h"
#include "song/ChannelCommands.h"
#include "song/ParamAccess.h"
#include "ui/HintBar.h"
#include "ui/Wheel.h"

namespace pulsaro::test {

namespace {

// Shows the second sample channel of the window's song on a delay page and a mix page. The song
// has at least four sample channels plus one channel added with `true` (Bass), which the tests
// call a Kestrel channel and which the mix page does not offer.
class ChannelDelayMixTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        while (Song().SampleChannels.size() < 4) AddChannelCommand(Song(), false);
        // The loop above adds sample channels until four exist, so SampleChannels[3] is always
        // there for the mix tests.
        Bass = AddChannelCommand(Song(), true).Index;
        Shown = Song().SampleChannels[1]->Index;
        // Clears the history so adding the channels is not an undo step that the tests could take
        // back.
        Song().History.Clear();
        // Both pages work on the window's session, so their edits go to Window->Song and its
        // history.
        Delay = std::make_unique<TChannelDelayPage>(Window->Session);
        Mix = std::make_unique<TChannelMixPage>(Window->Session);
        Delay->SetChannel(Shown);
        Mix->SetChannel(Shown);
        Delay->show();
        Mix->show();
        // The pages must be exposed before mouse events and grabs can work on them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Delay.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Mix.get()));
    }
    void TearDown() override {
        // The pages are destroyed before the base TearDown removes the window whose session they
        // use.
        Delay.reset();
        Mix.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    TChannel& Channel() { return Song().Channel(Shown); }
    // A drag of the slider's knob through several values, let go at `to`.
    static void DragSlider(QSlider* slider, int to) {
        slider->setSliderDown(true);
        // Each step moves k/4 of the remaining distance from the current value, so the last step
        // reaches `to` exactly. From 144 toward 300 the values are 183, 241, 285 and 300, all
        // while the slider is held down.
        for (int k = 1; k <= 4; ++k) slider->setValue(slider->value() + (to - slider->value()) * k / 4);
        slider->setSliderDown(false);
    }
    // Finds the row by the channel index stored under Qt::UserRole, not by its position, and
    // clicks its centre inside the viewport.
    static void Click(TChannelChoiceList* list, int channel, Qt::MouseButton button) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toInt() != channel) continue;
            const QPoint at = list->visualItemRect(list->item(i)).center();
            Mouse(list->viewport(), QEvent::MouseButtonPress, at, button, button);
            Mouse(list->viewport(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
            return;
        }
        ADD_FAILURE() << "channel " << channel << " is not listed";
    }
    static std::vector<int> Listed(TChannelChoiceList* list) {
        std::vector<int> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->data(Qt::UserRole).toInt());
        return out;
    }
    // Runs `gesture` and checks that it changed the field to what the control shows, as one undo
    // step that Undo takes back (the control following on Refresh).
    void ExpectOneStep(const std::function<void()>& gesture, const std::function<int()>& field,
                       const std::function<int()>& shown) {
        // Clearing first lets CanUndo after the single Undo prove that the gesture made exactly
        // one step.
        Song().History.Clear();
        Song().Modified = false;
        const int before = field();
        int edits = 0;
        // Counts the delay page's edited signals during the gesture only; the connection is
        // removed right after it.
        const auto counter = QObject::connect(Delay.get(), &TChannelDelayPage::edited, [&] { ++edits; });
        gesture();
        QObject::disconnect(counter);
        EXPECT_NE(field(), before);
        EXPECT_EQ(field(), shown());
        EXPECT_TRUE(Song().Modified);
        EXPECT_GE(edits, 1);
        ASSERT_TRUE(Song().History.Undo(Song()));
        EXPECT_FALSE(Song().History.CanUndo());
        EXPECT_EQ(field(), before);
        // Undo changes only the song; the control shows the old value only after Refresh refills
        // it.
        Delay->Refresh();
        EXPECT_EQ(shown(), before);
    }

    // Channel indices, -1 until SetUp fills them.
    int Shown = -1, Bass = -1;
    std::unique_ptr<TChannelDelayPage> Delay;
    std::unique_ptr<TChannelMixPage> Mix;
};

TEST_F(ChannelDelayMixTest, EveryDelayControlEditsItsFieldAsOneUndoStep) {
    TChannel& c = Channel();
    // Fixed start values so every gesture changes something: setValue(7) differs from 4 echoes,
    // and with flags at 0 each checkbox click sets its bit.
    c.DelayEchoes = 4, c.DelayTime = 144, c.Shift = 6, c.DelayFlags = 0;
    Delay->Refresh();
    const struct {
        const char* Name;
        std::function<void()> Gesture;
        std::function<int()> Field, Shown;
        const char* Hint = "";  // the hint bar's text after the gesture, when the page writes it
    } cases[] = {
        {"Delay feedback", [&] { DragUp(Delay->Wheel(SubDelayFeedback), 30); }, [&] { return c.DelayFeedback; },
         [&] { return Delay->Wheel(SubDelayFeedback)->Value(); }},
        {"Delay panning", [&] { DragUp(Delay->Wheel(SubDelayPan), 30); }, [&] { return c.DelayPan; },
         [&] { return Delay->Wheel(SubDelayPan)->Value(); }},
        {"Delay pitch", [&] { DragUp(Delay->Wheel(SubDelayPitch), 30); }, [&] { return c.DelayPitch; },
         [&] { return Delay->Wheel(SubDelayPitch)->Value(); }},
        {"Delay resonance", [&] { DragUp(Delay->Wheel(SubDelayResonance), 30); }, [&] { return c.DelayResonance; },
         [&] { return Delay->Wheel(SubDelayResonance)->Value(); }},
        {"Delay cutoff", [&] { DragUp(Delay->Wheel(SubDelayCutoff), 30); }, [&] { return c.DelayCutoff; },
         [&] { return Delay->Wheel(SubDelayCutoff)->Value(); }},
        {"Delay number of echoes", [&] { Delay->Echoes()->setValue(7); }, [&] { return c.DelayEchoes; },
         [&] { return Delay->Echoes()->value(); }},
        {"Delay steps", [&] { DragSlider(Delay->DelaySteps(), 300); }, [&] { return c.DelayTime; },
         [&] { return Delay->DelaySteps()->value(); }, "Delay steps 6:12"},
        {"Shift", [&] { DragSlider(Delay->Shift(), 30); }, [&] { return c.Shift; },
         [&] { return Delay->Shift()->value(); }, "Shift 0:30"},
        {"Shuffled", [&] { Delay->Shuffled()->click(); }, [&] { return c.DelayFlags; },
         [&] { return Delay->Shuffled()->isChecked() ? kDelayShuffled : 0; }},
        {"Ping pong", [&] { Delay->PingPong()->click(); }, [&] { return c.DelayFlags; },
         [&] { return Delay->PingPong()->isChecked() ? kDelayPingPong : 0; }},
    };
    // ExpectOneStep undoes each case, so every gesture starts from the values set above.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        ExpectOneStep(k.Gesture, k.Field, k.Shown);
        // An empty Hint skips the hint bar check.
        if (*k.Hint) {
            EXPECT_EQ(Window->HintBar()->Text(), k.Hint);
        }
    }

    // Both flags together keep each other.
    Delay->Shuffled()->click();
    Delay->PingPong()->click();
    // Each click flips only its own bit, so the flags combine, and the third click then clears
    // Shuffled alone.
    EXPECT_EQ(c.DelayFlags, kDelayShuffled | kDelayPingPong);
    Delay->Shuffled()->click();
    EXPECT_EQ(c.DelayFlags, kDelayPingPong);

    // Fills from another channel change nothing.
    Song().History.Clear();
    Song().Modified = false;
    // Switching to another channel and back only refills the controls: no undo step, no modified
    // flag, and the values shown are the shown channel's again.
    Delay->SetChannel(Song().SampleChannels[2]->Index);
    Delay->SetChannel(Shown);
    EXPECT_FALSE(Song().History.CanUndo());
    EXPECT_FALSE(Song().Modified);
    EXPECT_TRUE(Delay->PingPong()->isChecked());
    EXPECT_EQ(Delay->Shift()->value(), c.Shift);
    EXPECT_TRUE(Delay->grab().save(PULSARO_TEST_OUTPUT "/channel-delay-page.png"));
}

TEST_F(ChannelDelayMixTest, EchoesOutsideOneToNineAreShownAndStoredAtTheNearestEnd) {
    const struct {
        const char* Typed;
        int Stored;
    } cases[] = {{"0", 1}, {"12", 9}, {"5", 5}, {"9", 9}, {"1", 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Typed);
        QSpinBox* box = Delay->Echoes();
        // Ctrl+A selects the box's text so the typed digits replace it, and Return commits them.
        // "0" ends as 1 and "12" as 9.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, k.Typed);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(Channel().DelayEchoes, k.Stored);
        EXPECT_EQ(box->value(), k.Stored);
        EXPECT_EQ(box->text(), QString::number(k.Stored));
    }
}

TEST_F(ChannelDelayMixTest, AWheelMovedWhileRecordingLeavesEventsAndControlsFollowTheShownChannelOnly) {
    TAutomation& automation = Window->Automation;
    // The heard position comes from the test, not from the MIDI clock of a song that is not playing.
    TAudibleClock* clock = std::exchange(automation.Clock, nullptr);
    automation.UpdateRecordState(true, true, true);
    ASSERT_EQ(automation.RecordState(), TAutomation::Recording);
    const TParamId feedback = ChannelParam(Shown, SubDelayFeedback);
    const int before = Channel().DelayFeedback;
    // The first drag is stamped at tick 96 and the second at tick 192.
    automation.AudibleTick = 96;
    DragUp(Delay->Wheel(SubDelayFeedback), 15);
    automation.AudibleTick = 192;
    DragUp(Delay->Wheel(SubDelayFeedback), 15);
    automation.UpdateRecordState(true, false, true);  // stopping merges the pass
    automation.Clock = clock;

    std::vector<TRecEvent> events;
    for (const TRecEvent& e : Song().Automation)
        if (e.Target == feedback) events.push_back(e);
    ASSERT_GE(events.size(), 3u);  // the value before the pass, then the two drags
    // The pass starts with the value the parameter had before recording, at time 0.
    EXPECT_EQ(events.front().Time, 0);
    EXPECT_EQ(events.front().Value, before);
    EXPECT_EQ(events.back().Time, 192);
    EXPECT_EQ(events.back().Value, Channel().DelayFeedback);
    EXPECT_GT(Channel().DelayFeedback, before);

    // Played back (or remote controlled) values move the controls of the shown channel.
    const struct {
        int Sub, Value;
        std::function<int()> Shown;
    } moves[] = {
        {SubDelayPitch, 200, [&] { return Delay->Wheel(SubDelayPitch)->Value(); }},
        {SubDelayEchoes, 3, [&] { return Delay->Echoes()->value(); }},
        {SubDelayTime, 500, [&] { return Delay->DelaySteps()->value(); }},
        {SubShift, 17, [&] { return Delay->Shift()->value(); }},
    };
    // Cleared so the check at the end shows that MoveControl adds no undo step.
    Song().History.Clear();
    for (const auto& m : moves) {
        SCOPED_TRACE(m.Sub);
        const int before = m.Shown();
        // SampleChannels[0] is not the shown channel (that is [1]), so its value must leave the
        // control as it was.
        Delay->MoveControl(ChannelParam(Song().SampleChannels[0]->Index, m.Sub), m.Value);
        EXPECT_EQ(m.Shown(), before);
        Delay->MoveControl(ChannelParam(Shown, m.Sub), m.Value);
        EXPECT_EQ(m.Shown(), m.Value);
    }
    EXPECT_FALSE(Song().History.CanUndo());  // moving controls edits nothing
}

TEST_F(ChannelDelayMixTest, MixWithListsTheSampleChannelsAndAClickIsOneUndoStep) {
    std::vector<int> samples;
    for (const TChannel* c : Song().SampleChannels) samples.push_back(c->Index);
    EXPECT_EQ(Listed(Mix->MixWith()), samples);  // the Kestrel channel is not offered
    EXPECT_EQ(Mix->MixWith()->item(0)->text(), QString::fromStdString(Song().SampleChoiceName(0)));
    ASSERT_EQ(Mix->MixWith()->SelectedData(), std::vector<int>{Shown});  // a new channel mixes with itself

    // The fourth sample channel, which exists because of SetUp and differs from Shown.
    const int other = samples[3];
    Click(Mix->MixWith(), other, Qt::LeftButton);
    EXPECT_EQ(Channel().MixWith, other);
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_FALSE(Song().History.CanUndo());
    EXPECT_EQ(Channel().MixWith, Shown);
    // Undo changes only the song; the selection shows Shown again only after Refresh.
    Mix->Refresh();
    EXPECT_EQ(Mix->MixWith()->SelectedData(), std::vector<int>{Shown});

    // Both lists follow a changed channel list when filled again.
    AddChannelCommand(Song(), false);
    // The channel added above appears in both lists only after Refresh, one row more each.
    Mix->Refresh();
    EXPECT_EQ(Mix->MixWith()->count(), static_cast<int>(samples.size()) + 1);
    EXPECT_EQ(Mix->RandomWith()->count(), static_cast<int>(samples.size()) + 1);
    // A Kestrel channel shows nothing to choose.
    Mix->SetChannel(Bass);
    // The Bass channel's page lists nothing and is disabled.
    EXPECT_EQ(Mix->MixWith()->count(), 0);
    EXPECT_FALSE(Mix->isEnabled());
}

TEST_F(ChannelDelayMixTest, RandomWithRightClickTogglesAndTheChannelComesFirst) {
    const int first = Song().SampleChannels[0]->Index, third = Song().SampleChannels[3]->Index;
    const struct {
        int Clicked;
        std::vector<int32_t> Field;
    } steps[] = {
        {third, {Shown, third}},
        {first, {Shown, first, third}},  // list order after the channel itself
        {third, {Shown, first}},         // a second right click turns it off
        {Shown, {Shown, first}},         // the channel's own entry is no choice
    };
    // The steps build on each other, since Redo puts each one back. The channel's own index always
    // comes first, and a step that leaves the field unchanged skips the undo check.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Clicked);
        Song().History.Clear();
        const std::vector<int32_t> before = Channel().RandomWith;
        Click(Mix->RandomWith(), s.Clicked, Qt::RightButton);
        EXPECT_EQ(Channel().RandomWith, s.Field);
        if (before == s.Field) continue;
        ASSERT_TRUE(Song().History.Undo(Song()));
        EXPECT_FALSE(Song().History.CanUndo());
        EXPECT_EQ(Channel().RandomWith, before);
        ASSERT_TRUE(Song().History.Redo(Song()));
    }
    Mix->Refresh();
    // The selection shows the chosen channels without the channel's own leading entry, so the
    // field {Shown, first} shows as {first}.
    EXPECT_EQ(Mix->RandomWith()->SelectedData(), std::vector<int>{first});

    EXPECT_TRUE(Mix->grab().save(PULSARO_TEST_OUTPUT "/channel-mix-page.png"));
}

} // namespace

} // namespace pulsaro::test
