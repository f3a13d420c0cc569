#include <QHBoxLayout>
#include <QSignalSpy>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <set>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "automation/NoteEdit.h"
#include "editors/EventEditView.h"
#include "editors/NoteRollPanel.h"
#include "song/MixerLock.h"

namespace pulsaro::test {

namespace {

constexpr int kChannel = 1;
constexpr int32_t kTarget = kChannel * 65536 + 0x3000;
constexpr int32_t kOther = 0x3000;  // channel 0's notes share the list and stay untouched

// One note of the editor's channel as the grid shows it.
struct Note {
    int32_t Start, Number, Length;
    bool HasLengthEvent;
    bool operator==(const Note&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.Start << ", " << n.Number << ", " << n.Length << (n.HasLengthEvent ? "" : ", no length event") << "}";
}

// The keyboard and the note grid side by side on a plain widget, on the main window's song, at
// one tick per pixel so that pixel columns are ticks.
class NoteRollTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_EQ(Song().TicksPerStep(), 24);
        ASSERT_GT(Song().Channel(kChannel).Sample.PlayLength, 0);
        Song().NoteEvents.Clear();
        Song().History.Clear();
        Shared.Snap = TEventSnap::Note;
        ViewHolder = std::make_unique<TEventEditView>(Window->Session, Shared);
        HostHolder = std::make_unique<QWidget>();
        TEventEditView& View = *ViewHolder;
        QWidget& Host = *HostHolder;
        View.Kind = TEventEditView::PianoRoll;
        View.Channel = kChannel;
        View.Target = kTarget;
        View.Axis = TEventTimeAxis{1, 0, Song().TicksPerStep(), Song().NotesPerPattern};
        View.PianoScroll = 600;  // note 60 at y 168
        View.Hint = [this](const QString& text) { Hint = text; };
        Keys = new TNoteKeys(View, &Host);
        Panel = new TNoteRollPanel(View, &Host);
        auto* layout = new QHBoxLayout(&Host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(Keys);
        layout->addWidget(Panel, 1);
        QObject::connect(Panel, &TNoteRollPanel::scrolled, Keys, qOverload<>(&QWidget::update));
        Host.resize(640, 320);
        Host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
    }
    void TearDown() override {
        HostHolder.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    TEventEditView& View() { return *ViewHolder; }
    QWidget& Host() { return *HostHolder; }

    // The middle of the row of `note` at `tick`.
    QPoint At(int32_t tick, int32_t note) { return {View().Axis.TickToX(tick), TNoteRows::NoteY(note, View().PianoScroll) + 5}; }
    // A left-button gesture on the grid from one point to another in a few moves.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier, int moves = 4) {
        Mouse(Panel, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        for (int i = 1; i <= moves; ++i)
            Mouse(Panel, QEvent::MouseMove, from + (to - from) * i / moves, Qt::NoButton, Qt::LeftButton, mods);
        Mouse(Panel, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    std::vector<Note> Notes() {
        std::vector<Note> notes;
        const TRecChannel& list = Song().NoteEvents;
        for (int32_t i = 0; i < list.Count; ++i)
            if (list[i].Target == kTarget)
                notes.push_back({list[i].Time, NoteOfValue(list[i].Value), NoteLength(list, i, 24), list.HasLengthEvent(i)});
        return notes;
    }
    // Runs one gesture and checks that it is exactly one undo step that brings the events back.
    void ExpectOneUndoStep(const std::function<void()>& gesture) {
        const std::vector<TRecEvent> before = Song().NoteEvents.ToVector();
        ASSERT_FALSE(Song().History.CanUndo());
        QSignalSpy edited(Panel, &TNoteRollPanel::edited);
        Song().Modified = false;
        gesture();
        EXPECT_EQ(edited.count(), 1);
        EXPECT_TRUE(Song().Modified);
        EXPECT_NE(Song().NoteEvents.ToVector(), before);
        const std::vector<TRecEvent> after = Song().NoteEvents.ToVector();
        ASSERT_TRUE(Window->Session.Undo());
        EXPECT_FALSE(Song().History.CanUndo());
        EXPECT_EQ(Song().NoteEvents.ToVector(), before);
        ASSERT_TRUE(Window->Session.Redo());
        EXPECT_EQ(Song().NoteEvents.ToVector(), after);
        Song().History.Clear();
    }
    // Channel 0's note, then ours: note 60 at 48 (velocity 90, pan 30, 48 ticks), note 64 at 96
    // without a length event.
    void TwoNotes() {
        Song().NoteEvents = {{48, kOther, NoteValue(60, 100, 64)}, {48, kOther + 16, 300},
                             {48, kTarget, NoteValue(60, 90, 30)}, {48, kTarget + 16, 48},
                             {96, kTarget, NoteValue(64, 100, 64)}};
    }

    TEventEditShared Shared;
    std::unique_ptr<TEventEditView> ViewHolder;
    std::unique_ptr<QWidget> HostHolder;
    TNoteKeys* Keys = nullptr;
    TNoteRollPanel* Panel = nullptr;
    QString Hint;
};

} // namespace

TEST_F(NoteRollTest, ANewNoteStartsAtTheSnappedTickUnderThePointer) {
    struct Case {
        TEventSnap snap;
        int32_t tick, start;
    } cases[] = {
        {TEventSnap::Note, 35, 24}, {TEventSnap::Note, 36, 48}, {TEventSnap::Note, 11, 0},
        {TEventSnap::Tick, 35, 35}, {TEventSnap::Bar, 200, 384}, {TEventSnap::Auto, 13, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        Shared.Snap = c.snap;
        ExpectOneUndoStep([&] { Drag(At(c.tick, 60), At(c.tick, 60), Qt::NoModifier, 1); });
        EXPECT_EQ(Notes(), (std::vector<Note>{{c.start, 60, 24, true}}));
        ASSERT_EQ(Song().NoteEvents.Count, 2);
        EXPECT_EQ(Song().NoteEvents[0].Value, NoteValue(60, 100, 64));
        Song().NoteEvents.Clear();
    }
}

TEST_F(NoteRollTest, DrawingThenDraggingIsOneStepThatMovesTheNewNote) {
    // Pressed at 40 (snapped 48), dragged one step right and two rows up.
    ExpectOneUndoStep([&] { Drag(At(40, 60), At(64, 60) - QPoint(0, 24)); });
    EXPECT_EQ(Notes(), (std::vector<Note>{{72, 62, 24, true}}));
}

TEST_F(NoteRollTest, MovingKeepsVelocityPanAndLengthAndFollowsTheNoteThroughTheList) {
    struct Case {
        const char* what;
        QPoint from, to;
        std::vector<Note> notes;
    } cases[] = {
        // Right by four steps in four moves, past the note at 96 (the note's index changes on
        // the way), and two rows up.
        {"past another note", At(60, 60), At(156, 60) - QPoint(0, 24), {{96, 64, 24, false}, {144, 62, 48, true}}},
        // Far left and far down: start and note stop at 0.
        {"to the corner", At(100, 64), QPoint(-300, At(100, 64).y() + 2400), {{0, 0, 24, false}, {48, 60, 48, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoNotes();
        ExpectOneUndoStep([&] { Drag(c.from, c.to); });
        EXPECT_EQ(Notes(), c.notes);
        // Velocity and pan stay with every note; channel 0's note is not touched.
        std::multiset<int32_t> upperBits;
        for (const TRecEvent& e : Song().NoteEvents)
            if (e.Target == kTarget) upperBits.insert(e.Value >> 8);
        EXPECT_EQ(upperBits, (std::multiset<int32_t>{90 + (30 << 8), 100 + (64 << 8)}));
        for (const TRecEvent& e : {TRecEvent{48, kOther, NoteValue(60, 100, 64)}, TRecEvent{48, kOther + 16, 300}})
            EXPECT_EQ(std::count(Song().NoteEvents.begin(), Song().NoteEvents.end(), e), 1);
    }
}

TEST_F(NoteRollTest, AltDragMovesACopyAndLeavesTheNote) {
    TwoNotes();
    ExpectOneUndoStep([&] { Drag(At(60, 60), At(108, 60), Qt::AltModifier); });
    EXPECT_EQ(Notes(), (std::vector<Note>{{48, 60, 48, true}, {96, 60, 48, true}, {96, 64, 24, false}}));
    int copies = 0;
    for (const TRecEvent& e : Song().NoteEvents) copies += e.Target == kTarget && e.Value == NoteValue(60, 90, 30);
    EXPECT_EQ(copies, 2);
}

TEST_F(NoteRollTest, ResizingKeepsOneTickAtLeastAndSetsTheLastUsedLength) {
    struct Case {
        const char* what;
        TEventSnap snap;
        int32_t pressTick, note, toTick;
        std::vector<Note> notes;
        int32_t lastLength;
    } cases[] = {
        // The handle is the last 10 pixels of the 48-tick note.
        {"below one tick", TEventSnap::Note, 94, 60, -100, {{48, 60, 1, true}, {96, 64, 24, false}}, 24},
        {"by ticks", TEventSnap::Tick, 87, 60, 60, {{48, 60, 21, true}, {96, 64, 24, false}}, 24},
        // A note without a length event gets one.
        {"no length event", TEventSnap::Note, 118, 64, 166, {{48, 60, 48, true}, {96, 64, 72, true}}, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoNotes();
        Shared.Snap = c.snap;
        Shared.LastNoteLength = 0;
        ASSERT_TRUE(Panel->HitTest(At(c.pressTick, c.note)).Resize);
        ExpectOneUndoStep([&] { Drag(At(c.pressTick, c.note), At(c.toTick, c.note)); });
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(Shared.LastNoteLength, c.lastLength);
    }
    // The next drawn note takes the last used length.
    Song().NoteEvents.Clear();
    Drag(At(300, 70), At(300, 70), Qt::NoModifier, 1);
    EXPECT_EQ(Notes(), (std::vector<Note>{{312, 70, 72, true}}));
}

TEST_F(NoteRollTest, TheDeleteToolRemovesEveryNotePassedWithItsLengthEvent) {
    // On row 60: two overlapping notes and one without a length; one note on row 62; channel 0's
    // note on row 60 as well.
    Song().NoteEvents = {{48, kOther, NoteValue(60, 100, 64)}, {48, kOther + 16, 300},
                         {48, kTarget, NoteValue(60, 100, 64)}, {48, kTarget + 16, 48},
                         {60, kTarget, NoteValue(60, 100, 64)}, {60, kTarget + 16, 30},
                         {60, kTarget, NoteValue(62, 100, 64)},
                         {200, kTarget, NoteValue(60, 100, 64)}};
    View().Tool = TEventEditView::Delete;
    // One fast move from left to right along row 60.
    ExpectOneUndoStep([&] { Drag(At(10, 60), At(400, 60), Qt::NoModifier, 1); });
    EXPECT_EQ(Song().NoteEvents.ToVector(), (std::vector<TRecEvent>{{48, kOther, NoteValue(60, 100, 64)},
                                                                   {48, kOther + 16, 300},
                                                                   {60, kTarget, NoteValue(62, 100, 64)}}));
}

TEST_F(NoteRollTest, HitTestFindsTheLastNoteAndItsHandleAlsoForNotesBegunLeftOfTheView) {
    View().Axis.Scroll = 480;  // x 0 is tick 480
    Song().NoteEvents = {{0, kTarget, NoteValue(60, 100, 64)}, {0, kTarget + 16, 960},
                         {400, kTarget, NoteValue(60, 100, 64)}, {400, kTarget + 16, 100},
                         {500, kTarget, NoteValue(62, 100, 64)}, {500, kTarget + 16, 2},
                         {520, kOther, NoteValue(62, 100, 64)}};
    Panel->Refresh();
    struct Case {
        int32_t tick, note, index;
        bool resize;
    } cases[] = {
        {480, 60, 2, false}, {489, 60, 2, false}, {490, 60, 2, true}, {499, 60, 2, true},  // the later note
        {500, 60, 0, false}, {950, 60, 0, true},  {960, 60, -1, false}, // the long note and its end
        {500, 62, 4, false}, {502, 62, -1, false},                      // two pixels, no handle
        {520, 62, -1, false}, {600, 61, -1, false},                     // another channel; empty row
    };
    for (const Case& c : cases) {
        const TNoteRollPanel::THit hit = Panel->HitTest(At(c.tick, c.note));
        EXPECT_EQ(hit.Index, c.index) << c.tick << " " << c.note;
        EXPECT_EQ(hit.Resize, c.resize) << c.tick << " " << c.note;
    }
    // The long note is painted from the left edge: its light colour on the dark rows.
    View().Base = QColor(200, 120, 120);
    const QImage image = Panel->grab().toImage();
    EXPECT_GT(image.pixelColor(At(730, 60)).red(), 160);
    EXPECT_LT(image.pixelColor(At(730, 61)).red(), 100);
}

TEST_F(NoteRollTest, TheWheelScrollsTheRowsAndTheHintNamesPositionAndNote) {
    QSignalSpy scrolled(Panel, &TNoteRollPanel::scrolled);
    Panel->ScrollNotes(1000);
    EXPECT_EQ(View().PianoScroll, 0);
    Panel->ScrollNotes(1);
    EXPECT_EQ(scrolled.count(), 1);  // already at the top
    const QPoint c = Panel->rect().center();
    QWheelEvent wheel(c, Panel->mapToGlobal(c), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Panel, &wheel);
    EXPECT_EQ(View().PianoScroll, 2 * TNoteRollPanel::kWheelNotes * TNoteRows::kRowHeight);
    Panel->ScrollNotes(-1000);
    EXPECT_EQ(View().PianoScroll, TNoteRows::kHeight - Panel->height());
    EXPECT_EQ(scrolled.count(), 3);

    View().PianoScroll = 600;
    Mouse(Panel, QEvent::MouseMove, At(24 * 16 + 24 + 1, 60), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Hint, "002:02:02  C5");
    Mouse(Panel, QEvent::MouseMove, At(0, 61), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Hint, "001:01:01  C#5");
}

TEST_F(NoteRollTest, DraggingOverTheKeyboardPreviewsOneNoteAtATime) {
    TVoices& voices = Window->Engine.Voices;
    voices.OutputOpen = true;  // no device renders: the voices stay as the keyboard left them
    // Voices started for `note` (by their cut tag), and how many of them were let go.
    auto noteVoices = [&](int note) {
        TMixerGuard lock(MixerLock());
        int started = 0, released = 0;
        for (int i = 0; i < voices.VoiceCount(); ++i) {
            const TMixChan& v = voices.Voice(i);
            if (v.CutTag != note - 256) continue;
            ++started;
            released += v.SegmentEnd <= int64_t{Window->Engine.Clock.BlockStart} - v.StartTime;
        }
        return std::make_pair(started, released);
    };
    const auto key = [&](int note) { return QPoint(TNoteKeys::kWidth - 4, TNoteRows::NoteY(note, View().PianoScroll) + 5); };
    Mouse(Keys, QEvent::MouseButtonPress, key(60), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(noteVoices(60), std::make_pair(1, 0));
    Mouse(Keys, QEvent::MouseMove, key(60) + QPoint(0, 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(noteVoices(60), std::make_pair(1, 0));  // the same key plays on
    Mouse(Keys, QEvent::MouseMove, key(62), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(noteVoices(60), std::make_pair(1, 1));
    EXPECT_EQ(noteVoices(62), std::make_pair(1, 0));
    EXPECT_EQ(Keys->PlayingNote(), 62);
    Mouse(Keys, QEvent::MouseButtonRelease, key(62), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(noteVoices(62), std::make_pair(1, 1));
    EXPECT_EQ(Keys->PlayingNote(), -1);
    voices.KillAllVoices();
    voices.OutputOpen = false;
}

TEST_F(NoteRollTest, Screenshot) {
    View().Axis.Zoom = 2;
    View().Base = QColor::fromHslF(77 / 360.0f, 0.4f, 0.75f);
    View().Dark = QColor(std::max(0, View().Base.red() - 48), std::max(0, View().Base.green() - 48),
                         std::max(0, View().Base.blue() - 48));
    View().SelectionFirst = 384;
    View().SelectionLast = 767;
    View().PianoScroll = 620;
    Song().NoteEvents.Clear();
    const int32_t notes[][3] = {{0, 60, 48},   {48, 63, 24},  {96, 67, 48},  {192, 60, 96},  {288, 58, 96},
                                {384, 55, 192}, {384, 62, 48}, {432, 65, 48}, {480, 67, 96}, {600, 70, 24},
                                {624, 72, 144}, {768, 60, 384}, {768, 64, 384}, {768, 67, 384}};
    for (const auto& n : notes) Song().NoteEvents.AddNote(kTarget, NoteValue(n[1], 60 + n[1] % 5 * 15, 64), n[2], n[0]);
    Panel->Refresh();
    Host().resize(760, 340);
    QApplication::processEvents();
    EXPECT_TRUE(Host().grab().save(PULSARO_TEST_OUTPUT "/piano-roll.png"));
}

} // namespace pulsaro::test
