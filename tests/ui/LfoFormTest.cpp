/*
 * Tests the LFO tool of the event editors. The form writes an LFO wave into the song's automation
 * as soon as it opens, and every control change regenerates the wave over the previous one.
 * Closing the form simplifies the events, and the whole session is one undo step. The fixture
 * points an event edit view at channel 0's volume, takes the view's limits from ParamRange, and
 * seeds automation events inside and around the filled range. Expected repeats the generation on a
 * fresh TCtrlRecChannel built from the starting events, so the tests compare against an
 * independent computation instead of fixed event lists.
 */
#include <QButtonGroup>
#include <QGroupBox>
#include <QTimer>
#include <QToolButton>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "automation/Lfo.h"
#include "editors/EventEditView.h"
#include "editors/LFOForm.h"
#include "song/ParamAccess.h"
#include "song/RecChannel.h"
#include "ui/Wheel.h"

namespace pulsaro::test {

namespace {

// One drag over a wheel by `pixels`, downwards when negative.
void DragBy(QWidget* wheel, int pixels) {
    // A press at the centre, moves every 3 pixels, and a release at the full offset. For -30, sign
    // is -1 and the moves go to c+(0,3) through c+(0,30), all downwards.
    const QPoint c = wheel->rect().center();
    const int sign = pixels < 0 ? -1 : 1;
    Mouse(wheel, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    // sign * pixels is the absolute distance, so 12 gives moves at 3, 6, 9 and 12, while a drag of
    // under 3 pixels sends no move at all.
    for (int dy = 3; dy <= sign * pixels; dy += 3) Mouse(wheel, QEvent::MouseMove, c - QPoint(0, sign * dy), Qt::NoButton, Qt::LeftButton);
    Mouse(wheel, QEvent::MouseButtonRelease, c - QPoint(0, pixels), Qt::LeftButton, Qt::NoButton);
}

class LfoFormTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        View = std::make_unique<TEventEditView>(Window->Session, Shared);
        View->Target = ChannelParam(0, SubVolume);
        // The view's minimum and maximum come from the song's range for the target, and the form's
        // default settings are derived from them.
        const auto range = ParamRange(Song(), View->Target);
        ASSERT_TRUE(range);
        View->Minimum = range->Min;
        View->Maximum = range->Max;
        // Counts notifications, so the tests can check when the view was told about changes.
        View->Changed = [this] { ++ChangedCalls; };
        // Events of the target before, inside and after the range, and of another target.
        Song().Automation = {{0, View->Target, 10}, {200, Other, 5}, {200, View->Target, 20}, {5000, View->Target, 30}};
        // The seeding is not an undo step, so each later Undo restores exactly the events seeded
        // here.
        Song().History.Clear();
    }
    void TearDown() override {
        View.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    // The events a generation with `settings` over [from, to) makes of `before`.
    std::vector<TRecEvent> Expected(const std::vector<TRecEvent>& before, int32_t from, int32_t to,
                                    const TLfoSettings& settings, bool simplified) {
        TCtrlRecChannel events;
        events.Assign(before);
        // Starts from the events before any generation, so matching this result shows that
        // regeneration replaced the previous wave instead of adding to it.
        GenerateLfo(events, View->Target, from, to, View->Minimum, View->Maximum, false, settings);
        if (simplified) events.Simplify();
        return events.ToVector();
    }

    // An event of another channel's pan at tick 200, inside the filled range, which must survive
    // every generation.
    static constexpr TParamId Other = ChannelParam(1, SubPan);
    TEventEditShared Shared;
    std::unique_ptr<TEventEditView> View;
    int ChangedCalls = 0;
};

TEST_F(LfoFormTest, OpeningFillsTheSelectionOrFourBarsAtOnce) {
    // One pattern's length in ticks; with no selection, the form fills four of them.
    const int32_t bar = Song().TicksPerPattern();
    struct Case {
        int32_t First, Last;      // the view's selection
        int32_t From, To;         // the range filled
    } const cases[] = {{-1, -1, 0, 4 * bar}, {96, 480, 96, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.First);
        View->SelectionFirst = c.First;
        View->SelectionLast = c.Last;
        const std::vector<TRecEvent> before = Song().Automation.ToVector();
        TLFOForm form(*View);
        EXPECT_EQ(form.windowTitle(), "Events - LFO");
        EXPECT_EQ(form.From(), c.From);
        EXPECT_EQ(form.To(), c.To);
        EXPECT_EQ(View->SelectionFirst, c.From);
        EXPECT_EQ(View->SelectionLast, c.To);
        EXPECT_EQ(form.Settings(), TLfoSettings::Defaults(View->Minimum, View->Maximum));
        EXPECT_TRUE(form.ChangedEvents());
        EXPECT_EQ(Song().Automation.ToVector(), Expected(before, c.From, c.To, form.Settings(), false));
        EXPECT_TRUE(Song().Modified);
        form.reject();
        // Even after reject, the generated wave stays in the song as an undo step, and undoing it
        // brings back the seeded events.
        ASSERT_TRUE(Window->Session.Undo());
        EXPECT_EQ(Song().Automation.ToVector(), before);
    }
}

TEST_F(LfoFormTest, EveryChangeRegeneratesOverThePreviousWave) {
    const std::vector<TRecEvent> before = Song().Automation.ToVector();
    TLFOForm form(*View);
    const int32_t from = form.From(), to = form.To();
    const std::vector<TRecEvent> first = Song().Automation.ToVector();

    DragBy(form.Wheel(false, TLFOForm::Speed), 12);
    // A 12-pixel drag, which is four moves, on the start speed wheel must raise the speed above
    // 1800.
    EXPECT_GT(form.Settings().StartSpeed, 1800);
    const std::vector<TRecEvent> faster = Song().Automation.ToVector();
    EXPECT_NE(faster, first);
    EXPECT_EQ(faster, Expected(before, from, to, form.Settings(), false));

    // Back and forth: only the last wave is left.
    DragBy(form.Wheel(false, TLFOForm::Range), 30);
    DragBy(form.Wheel(false, TLFOForm::Range), -30);
    form.ShapeButtons()->button(TLfoSettings::Square)->click();
    EXPECT_EQ(form.Settings().Shape, TLfoSettings::Square);
    DragBy(form.PhaseWheel(), 15);
    EXPECT_GT(form.Settings().Phase, 0);
    // After several range drags, a shape change and a phase drag, the automation equals one
    // generation from the seeded events with the final settings only.
    EXPECT_EQ(Song().Automation.ToVector(), Expected(before, from, to, form.Settings(), false));

    // The end wheels count only while "Use ending" is checked.
    ASSERT_FALSE(form.Wheel(true, TLFOForm::Value)->isEnabled());
    const std::vector<TRecEvent> plain = Song().Automation.ToVector();
    form.EndBox()->setChecked(true);
    EXPECT_TRUE(form.Wheel(true, TLFOForm::Value)->isEnabled());
    // Once the ending is enabled, its wheel changes the wave, and the settings record that the
    // ending is in use.
    DragBy(form.Wheel(true, TLFOForm::Value), 30);
    EXPECT_TRUE(form.Settings().UseEnding);
    EXPECT_NE(Song().Automation.ToVector(), plain);
    EXPECT_EQ(Song().Automation.ToVector(), Expected(before, from, to, form.Settings(), false));
    EXPECT_GT(ChangedCalls, 0);
    form.reject();
}

TEST_F(LfoFormTest, ClosingSimplifiesAndTheSessionIsOneUndoStep) {
    const std::vector<TRecEvent> before = Song().Automation.ToVector();
    TLfoSettings last;
    {
        TLFOForm form(*View);
        DragBy(form.Wheel(false, TLFOForm::Speed), 20);
        form.ShapeButtons()->button(TLfoSettings::Triangle)->click();
        form.EndBox()->setChecked(true);
        DragBy(form.Wheel(true, TLFOForm::Range), 20);
        last = form.Settings();
        // Still one event per tick until closing.
        EXPECT_EQ(Song().Automation.ToVector(), Expected(before, 0, form.To(), last, false));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The counter is reset so that the check after close counts only the closing notification.
        ChangedCalls = 0;
        form.close();
        EXPECT_EQ(ChangedCalls, 1);
    }
    const std::vector<TRecEvent> simplified = Expected(before, 0, 4 * Song().TicksPerPattern(), last, true);
    EXPECT_EQ(Song().Automation.ToVector(), simplified);
    // Simplifying must actually drop events, so the closed result has fewer events than the raw
    // generation.
    EXPECT_LT(simplified.size(), Expected(before, 0, 4 * Song().TicksPerPattern(), last, false).size());

    ASSERT_TRUE(Window->Session.Undo());
    EXPECT_EQ(Song().Automation.ToVector(), before);
    // The opening wave, every regeneration and the simplification together make a single undo
    // step.
    EXPECT_FALSE(Song().History.CanUndo());
    ASSERT_TRUE(Window->Session.Redo());
    EXPECT_EQ(Song().Automation.ToVector(), simplified);
}

TEST_F(LfoFormTest, TheToolRunsModallyOnEventEditorsOnly) {
    bool seen = false;
    // The single shot runs inside the modal event loop that RunLfoTool starts. It finds the form
    // as the active modal widget, drags once and leaves with Escape.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TLFOForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        DragBy(form->Wheel(false, TLFOForm::Value), 20);
        QTest::keyClick(form, Qt::Key_Escape);
    });
    const std::vector<TRecEvent> before = Song().Automation.ToVector();
    EXPECT_TRUE(RunLfoTool(*View, Window.get()));
    EXPECT_TRUE(seen);
    // Escape ends the tool, but the wave made by the drag stays in the song.
    EXPECT_NE(Song().Automation.ToVector(), before);
    EXPECT_FALSE(Song().History.CanRedo());
    ASSERT_TRUE(Window->Session.Undo());
    EXPECT_EQ(Song().Automation.ToVector(), before);

    View->Kind = TEventEditView::PianoRoll;
    // On a piano roll the tool does not run, returns false and leaves the automation alone.
    EXPECT_FALSE(RunLfoTool(*View, Window.get()));
    EXPECT_EQ(Song().Automation.ToVector(), before);
}

TEST_F(LfoFormTest, Screenshot) {
    // A fixed base colour is set so that the screenshots compare the same from run to run.
    View->Base = QColor::fromHsl(77, 102, 191);
    TLFOForm form(*View);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.grab().save(PULSARO_TEST_OUTPUT "/lfo-form-plain.png"));
    form.EndBox()->setChecked(true);
    EXPECT_TRUE(form.grab().save(PULSARO_TEST_OUTPUT "/lfo-form.png"));
    form.close();
}

} // namespace

} // namespace pulsaro::test
