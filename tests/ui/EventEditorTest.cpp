/*
 * Drives the event editor windows with synthetic mouse and key events, then checks the song's
 * automation list, undo history and view state after each gesture. The fixture empties automation,
 * note events and history, builds a fresh editor manager over the main window's session, and
 * captures every key the editors pass on. Helpers turn (tick, value) pairs into panel pixels,
 * replay a press-move-release drag along a path, and filter automation by target. Most tests open
 * a form first, because the curve panel, ruler and time axis all belong to an open form.
 */
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <cmath>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/EventCurvePanel.h"
#include "editors/EventEditForm.h"
#include "editors/EventEditors.h"
#include "editors/EventRuler.h"
#include "song/ParamId.h"

namespace pulsaro::test {

namespace {

// The editor opened on this target reports a Maximum of 128, which OpenVolume checks.
constexpr int32_t kVolume = ChannelParam(0, SubVolume);  // 0..128
constexpr int32_t kPan = ChannelParam(0, SubPan);

class EventEditorTest : public GuiFixture {
  protected:
    // Each song list is emptied before the editors are built, so every test starts from an undo
    // depth of zero and the checks for a depth of exactly 1 count only the gesture under test.
    void SetUp() override {
        GuiFixture::SetUp();
        Song().Automation.Clear();
        Song().NoteEvents.Clear();
        Song().History.Clear();
        // The editors are built over the fixture's Shared settings, so a test that sets
        // Shared.Snap changes how the ruler snaps.
        Editors = std::make_unique<TEventEditors>(Window->Session, Shared, Window.get());
        // Keys the editor does not handle are recorded in Forwarded instead of reaching the main
        // window, and the key test reads that list.
        Editors->ForwardKey = [this](QKeyEvent* event) { Forwarded.push_back(event->key()); };
    }
    void TearDown() override {
        // Editors is destroyed before GuiFixture::TearDown, so its forms are gone before the
        // window they were created with.
        Editors.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }

    // The wait for exposure gives the panel its real geometry before any point is mapped. The test
    // still gets the form if a check fails, because EXPECT does not stop it.
    TEventEditForm* OpenVolume() {
        TEventEditForm* form = Editors->Open(kVolume, TEventEditView::Events, "Volume", false);
        EXPECT_TRUE(form && QTest::qWaitForWindowExposed(form));
        EXPECT_EQ(form->View().Maximum, 128);
        return form;
    }
    // The panel point of (tick, value).
    static QPoint At(TEventEditForm* form, int32_t tick, int32_t value) {
        // x comes from the view's time axis and y from the curve panel. A point is therefore valid
        // only while zoom, scroll and panel size stay as they were when it was computed.
        return {form->View().Axis.TickToX(tick), form->Curve()->YOfValue(value)};
    }
    // One drag over the panel through `path` (tick, value) points.
    static void Drag(TEventEditForm* form, Qt::MouseButton button, const std::vector<std::pair<int32_t, int32_t>>& path) {
        QWidget* panel = form->Curve();
        // The path must not be empty because path[0] and back() are both read. The button is held
        // during every move, and a move is also sent to the first point so the stroke starts
        // there.
        Mouse(panel, QEvent::MouseButtonPress, At(form, path[0].first, path[0].second), button, button);
        for (const auto& [tick, value] : path) Mouse(panel, QEvent::MouseMove, At(form, tick, value), Qt::NoButton, button);
        Mouse(panel, QEvent::MouseButtonRelease, At(form, path.back().first, path.back().second), button, Qt::NoButton);
    }
    // Events keep the automation list's own order, so callers that index by tick, such as ramp[t -
    // 100], depend on that list being sorted by time.
    std::vector<TRecEvent> EventsOf(int32_t target) {
        std::vector<TRecEvent> found;
        for (const TRecEvent& e : Song().Automation)
            if (e.Target == target) found.push_back(e);
        return found;
    }

    TEventEditShared Shared;
    std::unique_ptr<TEventEditors> Editors;
    // Key codes in the order they were forwarded; a press and its release each add an entry.
    std::vector<int> Forwarded;
};

} // namespace

TEST_F(EventEditorTest, OpeningTogglesRetargetsOrOpensANewWindow) {
    int changes = 0;
    QObject::connect(Editors.get(), &TEventEditors::openChanged, [&] { ++changes; });
    QRect saved;
    // LoadBounds gives a new window its geometry, and SaveBounds receives the geometry of a window
    // as it closes.
    Editors->LoadBounds = [] { return QRect(40, 50, 640, 300); };
    Editors->SaveBounds = [&](const QRect& r) { saved = r; };

    TEventEditForm* first = Editors->Open(kVolume, TEventEditView::Events, "Volume", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Caption(), "Events - Volume");
    EXPECT_EQ(first->geometry(), QRect(40, 50, 640, 300));
    // The default wheel of 15 gives a zoom of 2; the key test checks that zoom is always 17 minus
    // the wheel.
    EXPECT_EQ(first->ZoomWheel(), 15);
    EXPECT_EQ(first->View().Axis.Zoom, 2);
    // The same target again closes it.
    EXPECT_EQ(Editors->Open(kVolume, TEventEditView::Events, "Volume", false), nullptr);
    EXPECT_FALSE(Editors->AnyOpen());
    // Closing by reopening still saves the window's bounds.
    EXPECT_EQ(saved, QRect(40, 50, 640, 300));

    first = Editors->Open(kVolume, TEventEditView::Events, "Volume", false);
    // Another target retargets the open editor of the kind; a new window is asked for.
    EXPECT_EQ(Editors->Open(kPan, TEventEditView::Events, "", false), first);
    EXPECT_EQ(first->Target(), kPan);
    EXPECT_EQ(first->Caption(), "Events");
    EXPECT_FALSE(Editors->IsOpen(kVolume));
    // With newWindow set, a second form of the same kind opens, offset 16 pixels right and down
    // from the first.
    TEventEditForm* second = Editors->Open(kVolume, TEventEditView::Events, "Volume", true);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->pos(), first->pos() + QPoint(16, 16));
    EXPECT_EQ(Editors->Active(), second);
    // No piano roll is open: a window of that kind opens even without newWindow.
    const int32_t notes = TEventEditView::NoteTarget(1);
    TEventEditForm* piano = Editors->Open(notes, TEventEditView::PianoRoll, "Kick", false);
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->Caption(), "Piano roll - Kick");
    // A piano roll holds a notes view instead of a curve panel.
    EXPECT_EQ(piano->Curve(), nullptr);
    EXPECT_NE(piano->Notes(), nullptr);
    EXPECT_EQ(Editors->Forms().size(), 3u);
    EXPECT_TRUE(Editors->AnyOfKind(TEventEditView::PianoRoll));

    // Renumbering: the pan editor's target goes away, the volume one moves to channel 2.
    Editors->Retarget([](int32_t t) { return t == kPan ? -1 : t == kVolume ? ChannelParam(2, SubVolume) : t; });
    // A target mapped to -1 closes its form, so three forms become two.
    EXPECT_EQ(Editors->Forms().size(), 2u);
    EXPECT_TRUE(Editors->IsOpen(ChannelParam(2, SubVolume)));
    EXPECT_EQ(second->Caption(), "Events - Volume");
    // Closing a window with its close button takes it out of the list.
    piano->close();
    EXPECT_FALSE(Editors->AnyOfKind(TEventEditView::PianoRoll));
    EXPECT_EQ(changes, 7);  // open, close, open, open, open, close (retarget), close
}

// A right-button drag keeps only the press and release points: the result is a straight line
// between them, whatever the pointer did in between.
TEST_F(EventEditorTest, RightDragLeavesAStraightRampWhateverThePath) {
    TEventEditForm* form = OpenVolume();
    Song().Automation.RecordEvent(300, kVolume, 77);  // past the ramp: stays
    Song().Automation.RecordEvent(150, kPan, 5);       // another target: stays
    // The pointer wanders before, after and above the final line before it ends at (200, 128).
    Drag(form, Qt::RightButton, {{100, 0}, {60, 100}, {260, 20}, {140, 128}, {230, 64}, {200, 128}});
    std::vector<TRecEvent> ramp = EventsOf(kVolume);
    // 101 ramp events from tick 100 through 200 inclusive, plus the event at 300.
    ASSERT_EQ(ramp.size(), 102u);
    for (int32_t t = 100; t <= 200; ++t)
        EXPECT_EQ(ramp[t - 100], (TRecEvent{t, kVolume, (t - 100) * 128 / 100})) << t;
    EXPECT_EQ(ramp.back(), (TRecEvent{300, kVolume, 77}));
    EXPECT_EQ(EventsOf(kPan).size(), 1u);
    // The drag is one undo step.
    EXPECT_EQ(Song().History.Depth(), 1u);
}

TEST_F(EventEditorTest, ADrawStrokeIsOneUndoStep) {
    TEventEditForm* form = OpenVolume();
    Song().Automation.RecordEvent(40, kVolume, 90);
    const std::vector<TRecEvent> before = Song().Automation.ToVector();
    // Modified is cleared here so the later check shows that the stroke itself set it.
    Song().Modified = false;
    Drag(form, Qt::LeftButton, {{20, 10}, {40, 30}, {60, 50}, {80, 60}, {120, 60}});
    std::vector<TRecEvent> drawn = EventsOf(kVolume);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), (TRecEvent{20, kVolume, 10}));
    EXPECT_EQ(drawn.back().Value, 60);
    // Only the range is bounded, not the count, so the stroke may be thinned. The flat stretch
    // from 80 to 120 at value 60 leaves nothing after tick 80.
    for (const TRecEvent& e : drawn) EXPECT_TRUE(e.Time >= 20 && e.Time <= 80) << e.Time;  // simplified
    EXPECT_TRUE(Song().Modified);
    EXPECT_EQ(Song().History.Depth(), 1u);
    ASSERT_TRUE(Window->Session.Undo());
    // Undo restores the exact earlier list, including the event at tick 40 that lay inside the
    // stroke's range.
    EXPECT_EQ(Song().Automation.ToVector(), before);
    EXPECT_FALSE(Song().History.CanUndo());
}

TEST_F(EventEditorTest, DeleteAndInterpolateToolsActOnTheDraggedRange) {
    TEventEditForm* form = OpenVolume();
    form->SetTool(TEventEditView::Interpolate);
    Song().Automation = {{0, kVolume, 0}, {5, kPan, 3}, {10, kVolume, 100}};
    // The drag covers ticks 0..12. The line joins the existing volume events at 0 and 10, not the
    // pointer's values, so each tick gets 10 * t. The pan event at 5 is left alone.
    Drag(form, Qt::LeftButton, {{0, 0}, {6, 50}, {12, 50}});
    std::vector<TRecEvent> line = EventsOf(kVolume);
    ASSERT_EQ(line.size(), 11u);
    for (int32_t t = 0; t <= 10; ++t) EXPECT_EQ(line[t], (TRecEvent{t, kVolume, 10 * t}));
    EXPECT_EQ(EventsOf(kPan).size(), 1u);

    form->SetTool(TEventEditView::Delete);
    Song().History.Clear();
    Song().Automation = {{0, kVolume, 1}, {50, kVolume, 2}, {100, kVolume, 3}, {100, kPan, 4}, {150, kVolume, 5}};
    // The delete range covers every tick the pointer passed, 40..120, not only press to release
    // (80 to 60). It removes the volume events at 50 and 100 and keeps pan's event at 100.
    Drag(form, Qt::LeftButton, {{80, 0}, {120, 0}, {40, 0}, {60, 0}});
    EXPECT_EQ(Song().Automation.ToVector(),
              (std::vector<TRecEvent>{{0, kVolume, 1}, {100, kPan, 4}, {150, kVolume, 5}}));
    EXPECT_EQ(Song().History.Depth(), 1u);
    ASSERT_TRUE(Window->Session.Undo());
    // One undo brings back both deleted volume events, giving four again.
    EXPECT_EQ(EventsOf(kVolume).size(), 4u);
}

TEST_F(EventEditorTest, DeleteAllTakesTheTargetsEventsOnlyAndNothingInAPianoRoll) {
    QMenu menu;
    Editors->FillOptionsMenu(&menu);
    QAction* deleteAll = MenuAction(&menu, "&Delete all");
    ASSERT_NE(deleteAll, nullptr);
    EXPECT_FALSE(deleteAll->isEnabled());  // no editor
    const int32_t notes = TEventEditView::NoteTarget(0);
    Song().Automation = {{0, kVolume, 1}, {50, kPan, 2}, {90, kVolume, 3}, {90, notes, 60}};
    Song().NoteEvents = {{24, notes, 60}};
    Editors->Open(notes, TEventEditView::PianoRoll, "", false);
    // A piano roll alone does not enable the action.
    EXPECT_FALSE(deleteAll->isEnabled());
    // DeleteAll on a piano roll changes neither list and records no undo step.
    Editors->Active()->DeleteAll();
    EXPECT_EQ(Song().Automation.size(), 4u);
    EXPECT_EQ(Song().NoteEvents.size(), 1u);
    EXPECT_FALSE(Song().History.CanUndo());

    Editors->Open(kVolume, TEventEditView::Events, "Volume", false);
    ASSERT_TRUE(deleteAll->isEnabled());
    deleteAll->trigger();
    // Only kVolume events go; pan and note-target automation stay.
    EXPECT_EQ(Song().Automation.ToVector(), (std::vector<TRecEvent>{{50, kPan, 2}, {90, notes, 60}}));
    EXPECT_EQ(Song().NoteEvents.size(), 1u);
    ASSERT_TRUE(Window->Session.Undo());
    EXPECT_EQ(Song().Automation.size(), 4u);
}

TEST_F(EventEditorTest, ZoomOnSelectionFitsTheSelectionThenZoomsOut) {
    TEventEditForm* form = OpenVolume();
    QMenu menu;
    Editors->FillOptionsMenu(&menu);
    QAction* zoom = MenuAction(&menu, "&Zoom on selection");
    // Enabled with an editor, so that its key works once a selection is made; without one it
    // does nothing.
    const int32_t before = form->View().Axis.Zoom;
    // There is no selection yet, so the action leaves the zoom unchanged.
    zoom->trigger();
    EXPECT_EQ(form->View().Axis.Zoom, before);
    const int w = form->Ruler()->width();
    ASSERT_GT(w, 100);
    const TEventTimeAxis& axis = form->View().Axis;
    struct Case {
        int32_t first, last;
    };
    // The cases are a selection three panels wide, half a panel wide, and forty panels wide, which
    // must clamp at 16 ticks per pixel.
    for (const Case c : {Case{384, 384 + 3 * w}, Case{0, w / 2}, Case{5000, 5000 + 40 * w}}) {
        SCOPED_TRACE(c.first);
        Editors->SetTimeSelection(c.first, c.last);
        menu.aboutToShow();
        ASSERT_TRUE(zoom->isEnabled());
        const int32_t length = c.last - c.first;
        // fit is length / w rounded up, clamped to 1..16. For example, 3w gives (3w - 1) / w + 1 =
        // 3, w / 2 gives 1, and 40w clamps to 16.
        const int32_t fit = std::clamp((length - 1) / w + 1, 1, 16);
        const int32_t centre = c.first + length / 2;
        zoom->trigger();
        EXPECT_EQ(axis.Zoom, fit);
        EXPECT_EQ(form->ZoomWheel(), 17 - fit);
        // The view centres the selection in the w * fit ticks on screen, stopping at 0. For the
        // half-panel case the centre w / 4 is less than w / 2, so the scroll is 0.
        EXPECT_EQ(axis.Scroll, std::max(0, centre - w * fit / 2));
        EXPECT_EQ(form->TimeScroller()->value(), axis.Scroll);
        // Already at 16, a second trigger could not zoom further out, so there is nothing to
        // check.
        if (fit == 16) continue;
        zoom->trigger();  // already showing it: out to 16 ticks per pixel around it
        EXPECT_EQ(axis.Zoom, 16);
        EXPECT_EQ(axis.Scroll, std::max(0, centre - w * 8));
    }
}

TEST_F(EventEditorTest, TheRulerSelectionSnaps) {
    TEventEditForm* form = OpenVolume();
    // Wheel 16 gives a zoom of 1.
    form->SetZoomWheel(16);  // 1 tick per pixel: x is the tick
    TEventRuler* ruler = form->Ruler();
    const TEventEditView& view = form->View();
    const int y = TEventRuler::kHeight / 2;
    struct Case {
        TEventSnap snap;
        int pressX, dragX;
        int32_t first, last;
    };
    // 24 ticks a step, 384 a bar; the grid step at 1 tick per pixel is one step.
    for (const Case c : {Case{TEventSnap::Note, 35, 83, 24, 72}, Case{TEventSnap::Note, 36, 11, 0, 48},
                         Case{TEventSnap::Bar, 191, 500, 0, 384}, Case{TEventSnap::Tick, 35, 83, 35, 83},
                         Case{TEventSnap::Auto, 13, 40, 24, 48}, Case{TEventSnap::Note, 30, 35, -1, -1}}) {
        SCOPED_TRACE(c.pressX);
        Shared.Snap = c.snap;
        Mouse(ruler, QEvent::MouseButtonPress, {c.pressX, y}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        Mouse(ruler, QEvent::MouseMove, {c.dragX, y}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        Mouse(ruler, QEvent::MouseButtonRelease, {c.dragX, y}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
        EXPECT_EQ(view.SelectionFirst, c.first);
        EXPECT_EQ(view.SelectionLast, c.last);
    }
    // A double click starts one too.
    Shared.Snap = TEventSnap::Note;
    Mouse(ruler, QEvent::MouseButtonDblClick, {35, y}, Qt::LeftButton, Qt::LeftButton);
    Mouse(ruler, QEvent::MouseMove, {83, y}, Qt::NoButton, Qt::LeftButton);
    Mouse(ruler, QEvent::MouseButtonRelease, {83, y}, Qt::LeftButton, Qt::NoButton);
    // A double click without Ctrl also starts a selection.
    EXPECT_EQ(std::make_pair(view.SelectionFirst, view.SelectionLast), std::make_pair(24, 72));
    // The right button moves the nearer end; a Ctrl click in the panel goes to the ruler.
    form->SetTimeSelection(96, 192);
    // 170 is nearer 192 than 96, so the end at 192 moves; 250 snaps to 240.
    Mouse(ruler, QEvent::MouseButtonPress, {170, y}, Qt::RightButton, Qt::RightButton);
    Mouse(ruler, QEvent::MouseMove, {250, y}, Qt::NoButton, Qt::RightButton);
    Mouse(ruler, QEvent::MouseButtonRelease, {250, y}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(std::make_pair(view.SelectionFirst, view.SelectionLast), std::make_pair(96, 240));
    QWidget* panel = form->Curve();
    // The x values 100 and 20 snap to 96 and 24, and no event is drawn.
    Mouse(panel, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    Mouse(panel, QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    Mouse(panel, QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(std::make_pair(view.SelectionFirst, view.SelectionLast), std::make_pair(24, 96));
    EXPECT_TRUE(Song().Automation.empty());
    // A plain left drag moves the song position to the step under it, in playlist mode only.
    std::vector<int32_t> asked;
    bool playlist = false;
    Editors->PlaylistMode = [&] { return playlist; };
    Editors->PositionRequested = [&](int32_t tick) { asked.push_back(tick); };
    for (bool mode : {false, true}) {
        playlist = mode;
        Mouse(ruler, QEvent::MouseButtonPress, {50, y}, Qt::LeftButton, Qt::LeftButton);
        Mouse(ruler, QEvent::MouseMove, {100, y}, Qt::NoButton, Qt::LeftButton);
        Mouse(ruler, QEvent::MouseButtonRelease, {100, y}, Qt::LeftButton, Qt::NoButton);
    }
    // Only the playlist-mode pass asks for positions: the press at 50 snaps to 48 and the move to
    // 100 snaps to 96.
    EXPECT_EQ(asked, (std::vector<int32_t>{48, 96}));
}

TEST_F(EventEditorTest, KeysPickToolsAndZoomAndTheRestGoToTheMainWindow) {
    TEventEditForm* form = OpenVolume();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int tool, wheel;
    };
    for (const Case c : {Case{Qt::Key_D, {}, 1, 15}, Case{Qt::Key_I, {}, 2, 15}, Case{Qt::Key_P, {}, 0, 15},
                         Case{Qt::Key_1, {}, 0, 1}, Case{Qt::Key_Plus, Qt::KeypadModifier, 0, 2},
                         Case{Qt::Key_2, {}, 0, 9}, Case{Qt::Key_Minus, Qt::KeypadModifier, 0, 8},
                         Case{Qt::Key_3, {}, 0, 15}}) {
        QTest::keyClick(form, static_cast<Qt::Key>(c.key), c.mods);
        EXPECT_EQ(form->View().Tool, c.tool) << c.key;
        EXPECT_EQ(form->ZoomWheel(), c.wheel) << c.key;
        EXPECT_EQ(form->View().Axis.Zoom, 17 - c.wheel) << c.key;
    }
    EXPECT_TRUE(Forwarded.empty());
    QTest::keyClick(form, Qt::Key_Space);
    // Without KeypadModifier this plus key is not the zoom key, so it is forwarded.
    QTest::keyClick(form, Qt::Key_Plus);  // not the keypad's
    // Press and release of each: the main window's held keys need both.
    EXPECT_EQ(Forwarded, (std::vector<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_Plus, Qt::Key_Plus}));
}

TEST_F(EventEditorTest, Screenshot) {
    TEventEditForm* form = OpenVolume();
    form->resize(820, 330);
    QCoreApplication::processEvents();
    // A filter sweep: a rising curve with a wobble over four bars, then held.
    {
        TCtrlRecChannel& list = Song().Automation;
        // 1536 ticks is four bars of 384. The value rises from 20 toward 100 with a swing of 18
        // either way, so it stays within 2..118, inside 0..128.
        for (int32_t t = 0; t < 4 * 384; t += 6)
            list.RecordEvent(t, kVolume, static_cast<int32_t>(20 + t * 80 / 1536 + 18 * std::sin(t / 60.0)));
    }
    Editors->SetTimeSelection(384, 768);
    Editors->ShowPosition(1000);
    form->RefreshAll();
    // Fixed text keeps the saved image the same from run to run.
    form->HintLabel()->setText("002:05:01  64%");
    const QImage image = form->grab().toImage();
    EXPECT_TRUE(image.save(QDir(PULSARO_TEST_OUTPUT).filePath("event-editor.png")));
    // A column with an event is drawn in the base colour, a held value in the dark one.
    const QImage panel = form->Curve()->grab().toImage();
    // At zoom 2, pixel column 0 covers tick 0, which has an event. Column 1 covers ticks 2..3, and
    // events come only every 6 ticks, so that column shows a held value.
    EXPECT_EQ(panel.pixelColor(0, panel.height() - 1), form->View().Base);
    EXPECT_EQ(panel.pixelColor(1, panel.height() - 1), form->View().Dark);
}

} // namespace pulsaro::test
