#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/PianoForm.h"
#include "editors/PianoGraph.h"
#include "editors/PianoKeyboards.h"
#include "editors/PianoSlides.h"
#include "song/ChannelCommands.h"
#include "song/PianoEdit.h"
#include "support/RecordingUI.h"

namespace pulsaro::test {

namespace {

using namespace piano;

// The piano window on the demo song, wired to recorders in place of the main window.
class PianoFormTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
        Song().History.Clear();
        TPianoHooks hooks;
        hooks.RowRect = [this](int) { return Row; };
        hooks.FirstVisibleStep = [] { return 0; };
        hooks.SetButtons = [this](bool keyboard, bool graph) { Buttons = {keyboard, graph}; };
        hooks.ForwardKey = [this](QKeyEvent* e) { Forwarded.push_back(e->key()); };
        hooks.StepsChanged = [this](int channel) { Repainted.push_back(channel); };
        hooks.Playing = [this] { return Playing; };
        Form = std::make_unique<TPianoForm>(Window->Session, hooks, Window.get());
        Row = QRect(Window->mapToGlobal(QPoint(120, 120)), QSize(256, 28));
    }
    void TearDown() override {
        Window->Engine.Voices.KillAllVoices();
        Window->Engine.Voices.OutputOpen = false;
        Form.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    int Key(int channel, int step) { return Song().Channel(channel).Steps.GetStep(Song().CurrentPattern, step, RowKey); }
    bool On(int channel, int step) { return Song().Channel(channel).Steps.IsStepOn(Song().CurrentPattern, step); }
    int Value(int channel, int step, int row) {
        return Song().Channel(channel).Steps.GetStep(Song().CurrentPattern, step, row);
    }
    // A sample channel of the demo with a sample to preview.
    int SampleChannel() {
        for (int i = 0; i < Song().ChannelCount(); ++i)
            if (!Song().Channel(i).IsKestrel() && Song().Channel(i).Sample.PlayLength > 0) return i;
        return -1;
    }
    void Open(int channel, bool graph) {
        Form->SetFace(graph);
        Form->ShowForChannel(channel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    // One left or right drag through the points of widget `w`.
    static void Drag(QWidget* w, Qt::MouseButton button, const std::vector<QPoint>& points,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(w, QEvent::MouseButtonPress, points.front(), button, button, modifiers);
        for (size_t i = 1; i < points.size(); ++i) Mouse(w, QEvent::MouseMove, points[i], Qt::NoButton, button, modifiers);
        Mouse(w, QEvent::MouseButtonRelease, points.back(), button, Qt::NoButton, modifiers);
    }

    QRect Row;
    std::pair<bool, bool> Buttons{false, false};
    std::vector<int> Forwarded, Repainted;
    bool Playing = false;
    std::unique_ptr<TPianoForm> Form;
};

TEST_F(PianoFormTest, FacesButtonsPlacementAndKeys) {
    const int channel = SampleChannel();
    ASSERT_GE(channel, 0);
    Open(channel, false);
    EXPECT_EQ(Buttons, std::make_pair(true, false));
    EXPECT_EQ(Form->windowTitle(), "Piano");
    EXPECT_TRUE(Form->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(Form->Channel(), channel);
    // Under the row, the first column over the first cell.
    EXPECT_EQ(Form->mapToGlobal(Form->Keyboards()->geometry().topLeft()).x(), Row.left());
    EXPECT_GT(Form->y(), Row.bottom());
    EXPECT_EQ(Form->Keyboards()->width(), 16 * 16);
    EXPECT_FALSE(Form->Slides()->isVisible());  // a sample channel has no slides

    // Near the bottom of the screen the window opens above the row.
    const QRect screen = Form->screen()->availableGeometry();
    Row.moveBottom(screen.bottom() - 10);
    Form->ShowForChannel(channel);
    EXPECT_LT(Form->y() + Form->height(), Row.top() + 1);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &key);
    EXPECT_EQ(Forwarded, std::vector<int>{Qt::Key_Space});

    Form->SetFace(true);
    EXPECT_EQ(Buttons, std::make_pair(false, true));
    EXPECT_TRUE(Form->GraphView()->isVisible());
    EXPECT_FALSE(Form->Keyboards()->isVisible());
    Form->HideFace();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Buttons, std::make_pair(false, false));
}

TEST_F(PianoFormTest, KeyboardGesturesEditTheSelectedChannelsAsOneUndoStep) {
    const int channel = SampleChannel();
    ASSERT_GE(channel, 0);
    const int other = channel == 0 ? 1 : 0;
    for (auto& c : Song().Channels) c->Selected = false;
    Song().Channel(other).Selected = true;
    Window->Engine.Voices.OutputOpen = true;  // previews go to the voice pool; nothing renders
    Open(channel, false);
    TPianoKeyboards* keys = Form->Keyboards();
    keys->SetScroll(NoteY(72) - 8);  // C6 at the top: 64..67 in view
    std::vector<std::pair<int, int>> before;
    for (int s = 3; s <= 5; ++s) before.push_back({Key(channel, s), On(channel, s)});

    // A drag over E5 in step 3, F5 in 4, G5 in 5 and back onto G5: three previews.
    const int voices = Window->Engine.Voices.VoiceCount();
    Drag(keys, Qt::LeftButton,
         {keys->KeyPosition(3, 64), keys->KeyPosition(4, 65), keys->KeyPosition(5, 67), keys->KeyPosition(5, 67)});
    for (auto [s, note] : std::vector<std::pair<int, int>>{{3, 64}, {4, 65}, {5, 67}}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Key(channel, s), note);
        EXPECT_TRUE(On(channel, s));
        EXPECT_EQ(Key(other, s), note);  // the selected channel gets the same note
        EXPECT_TRUE(On(other, s));
    }
    EXPECT_NE(std::find(Repainted.begin(), Repainted.end(), other), Repainted.end());
    const int previews = Window->Engine.Voices.VoiceCount() - voices;
    EXPECT_GE(previews, 3);
    EXPECT_EQ(Song().History.Depth(), 1u);

    // Ctrl with the right button switches nothing off and moves every note by the interval.
    Drag(keys, Qt::RightButton, {keys->KeyPosition(3, 64), keys->KeyPosition(3, 66)}, Qt::ControlModifier);
    EXPECT_EQ(Key(channel, 3), 66);
    EXPECT_EQ(Key(channel, 5), 69);
    EXPECT_TRUE(On(channel, 5));
    EXPECT_EQ(Song().History.Depth(), 2u);

    // No preview while the song plays.
    Playing = true;
    const int playingVoices = Window->Engine.Voices.VoiceCount();
    Drag(keys, Qt::LeftButton, {keys->KeyPosition(7, 60), keys->KeyPosition(8, 62)});
    EXPECT_EQ(Window->Engine.Voices.VoiceCount(), playingVoices);
    EXPECT_EQ(Key(channel, 8), 62);

    // Each gesture undoes as one step.
    ASSERT_TRUE(Song().History.Undo(Song()));
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Key(channel, 3), 64);
    ASSERT_TRUE(Song().History.Undo(Song()));
    for (int s = 3; s <= 5; ++s) {
        EXPECT_EQ(Key(channel, s), before[s - 3].first);
        EXPECT_EQ(On(channel, s), bool(before[s - 3].second));
    }

    // Hidden mid-drag (no release arrives): the next gesture still edits, as its own undo step.
    Mouse(keys, QEvent::MouseButtonPress, keys->KeyPosition(9, 60), Qt::LeftButton, Qt::LeftButton);
    Form->HideFace();
    Open(channel, false);
    const size_t depth = Song().History.Depth();
    Drag(keys, Qt::LeftButton, {keys->KeyPosition(10, 62)});
    EXPECT_EQ(Key(channel, 10), 62);
    EXPECT_EQ(Song().History.Depth(), depth + 1);

    // The hint names the note under the pointer.
    TRecordingUI hints;
    TUserInterface* ui = Song().UI;
    Song().UI = &hints;
    Mouse(keys, QEvent::MouseMove, keys->KeyPosition(2, 61), Qt::NoButton, Qt::NoButton);
    Song().UI = ui;
    ASSERT_FALSE(hints.Hints.empty());
    EXPECT_EQ(hints.Hints.back(), "|C#5");
}

TEST_F(PianoFormTest, GraphDragsAndKestrelRows) {
    const int channel = SampleChannel();
    ASSERT_GE(channel, 0);
    for (auto& c : Song().Channels) c->Selected = false;
    Open(channel, true);
    Form->Selector()->setCurrentIndex(Form->Selector()->findText("Vol"));
    ASSERT_EQ(Form->SelectedGraphRow(), RowVol);
    EXPECT_EQ(Form->Selector()->count(), 7);
    TPianoGraph* graph = Form->GraphView();

    // Left drag: each step under the pointer takes the value of its height.
    Drag(graph, Qt::LeftButton, {graph->ValuePosition(0, 30), graph->ValuePosition(1, 90)});
    EXPECT_EQ(Value(channel, 0, RowVol), 30);
    EXPECT_EQ(Value(channel, 1, RowVol), 90);
    // Right drag: a straight line from step 2 to step 6.
    Drag(graph, Qt::RightButton, {graph->ValuePosition(2, 20), graph->ValuePosition(4, 40), graph->ValuePosition(6, 100)});
    for (auto [s, v] : std::vector<std::pair<int, int>>{{2, 20}, {3, 40}, {4, 60}, {5, 80}, {6, 100}}) EXPECT_EQ(Value(channel, s, RowVol), v) << s;
    EXPECT_EQ(Song().History.Depth(), 2u);
    ASSERT_TRUE(QDir().mkpath(PULSARO_TEST_OUTPUT));
    EXPECT_TRUE(Form->grab().save(PULSARO_TEST_OUTPUT "/piano-graph.png"));

    // A Kestrel channel offers "Pitch" and "Cutoff"; "Vol" was chosen, so it shows "Cutoff".
    TChannel& kestrel = AddChannelCommand(Song(), true);
    Form->ShowForChannel(kestrel.Index);
    ASSERT_EQ(Form->Selector()->count(), 2);
    EXPECT_EQ(Form->Selector()->itemText(0), "Pitch");
    EXPECT_EQ(Form->Selector()->itemText(1), "Cutoff");
    EXPECT_EQ(Form->GraphView()->Row(), RowCutoff);
    Form->NextGraphRow();
    EXPECT_EQ(Form->GraphView()->Row(), RowPitch);
    Form->ShowForChannel(channel);
    EXPECT_EQ(Form->Selector()->count(), 7);
    EXPECT_EQ(Form->GraphView()->Row(), RowPitch);
}

TEST_F(PianoFormTest, AcidBassLineScreenshot) {
    TChannel& bass = AddChannelCommand(Song(), true);
    const int pattern = Song().CurrentPattern;
    // A one-bar acid line: notes, gaps and slides.
    const int notes[16] = {36, 36, 48, 0, 39, 36, 46, 0, 36, 43, 48, 0, 41, 36, 51, 48};
    const bool slides[16] = {false, true, false, false, false, true, false, false,
                             false, false, true, false, false, true, true, false};
    for (int s = 0; s < 16; ++s) {
        if (notes[s] == 0) continue;
        bass.Steps.SetStep(pattern, s, RowKey, uint8_t(notes[s]));
        bass.Steps.SetStep(pattern, s, RowFlags, uint8_t(kStepOnBit | (slides[s] ? kStepSlideBit : 0)));
    }
    Open(bass.Index, false);
    EXPECT_TRUE(Form->Slides()->isVisible());
    // The highest note is in view.
    EXPECT_GE(NoteY(51), Form->Keyboards()->Scroll());
    EXPECT_LE(NoteY(51) + 8, Form->Keyboards()->Scroll() + TPianoKeyboards::kViewHeight);
    // The slide strip sets and clears across a drag.
    TPianoSlides* strip = Form->Slides();
    Drag(strip, Qt::RightButton, {QPoint(1 * 16 + 8, 7), QPoint(5 * 16 + 8, 7)});
    EXPECT_EQ(Value(bass.Index, 1, RowFlags), kStepOnBit);
    EXPECT_EQ(Value(bass.Index, 5, RowFlags), kStepOnBit);
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Value(bass.Index, 5, RowFlags), kStepOnBit | kStepSlideBit);
    Form->Refresh();
    QTest::qWait(20);
    ASSERT_TRUE(QDir().mkpath(PULSARO_TEST_OUTPUT));
    EXPECT_TRUE(Form->grab().save(PULSARO_TEST_OUTPUT "/piano-keyboard.png"));
}

} // namespace

} // namespace pulsaro::test
