/*
 * Drives the channel MIDI page and pitch page of a shown channel through real widget gestures and
 * checks what each one stores, sends or plays. A fixture loads a generated square wave into
 * channel 0, clears the undo history, and shows both pages on that channel. Each edit is checked
 * through ExpectOneUndoStep, which compares a snapshot of the channel's fields before, during and
 * after one Undo. The MIDI tests swap the output for a recording sink. The pitch tests count
 * engine voices tagged with a key's note, and re-render Synthora presets to read what the effect
 * cache was rendered with.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QWheelEvent>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/ChannelMidiPage.h"
#include "editors/ChannelPitchPage.h"
#include "editors/NoteGrid.h"
#include "editors/PitchKeyboard.h"
#include "engine/WaveWriter.h"
#include "import/ChannelFile.h"
#include "midi/Midi.h"
#include "midi/MidiFixture.h"
#include "song/ChannelCommands.h"
#include "ui/Wheel.h"

namespace pulsaro::test {

namespace {

// Builds ProgramFolder()/Samples/Synthora/<name>, the path of a preset file shipped with the
// program.
std::string SynthoraPreset(const char* name) {
    return (std::filesystem::path(ProgramFolder()) / "Samples" / "Synthora" / name).string();
}

// Each test starts with channel 0 holding the square wave, an empty history, Modified cleared, and
// both pages shown on channel 0. The members are used from within the TEST_F bodies only.
class ChannelMidiPitchTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // Channel 0 plays a short square wave of its own.
        Wave = TempPath("square.wav");
        TWAVSample square;
        square.Allocate(4000);
        square.Length = 4000;
        auto* frames = reinterpret_cast<int16_t*>(square.Data->data());
        // Writes 2 * 4000 int16 values that flip sign every 100 values: values 0..99 are -6000,
        // values 100..199 are +6000, and so on.
        for (int i = 0; i < 2 * 4000; ++i) frames[i] = (i / 100) % 2 ? 6000 : -6000;
        ASSERT_EQ(SaveSampleAsWAV(&square, Wave), 0);
        ASSERT_TRUE(Load(0, Wave));
        // Loading the file leaves history and a modified flag behind; clearing both lets
        // ExpectOneUndoStep assert that nothing is undoable yet.
        Song().History.Clear();
        Song().Modified = false;

        // Both pages take the window's session, so they must be destroyed before the fixture tears
        // the window down, as TearDown does.
        MidiPage = std::make_unique<TChannelMidiPage>(Session());
        PitchPage = std::make_unique<TChannelPitchPage>(Session());
        MidiPage->SetChannel(0);
        PitchPage->SetChannel(0);
        MidiPage->show();
        PitchPage->show();
        // Key and mouse tests need the pitch page mapped on screen before they run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(PitchPage.get()));
    }
    // Pages go first because they refer to the window. Voices are killed and output closed because
    // some tests open it to let voices start.
    void TearDown() override {
        MidiPage.reset();
        PitchPage.reset();
        Engine().Voices.KillAllVoices();
        Engine().Voices.OutputOpen = false;
        GuiFixture::TearDown();
    }
    TSongSession& Session() { return Window->Session; }
    TSong& Song() { return Window->Song; }
    TEngine& Engine() { return Window->Engine; }
    TChannel& Ch(int index = 0) { return Song().Channel(index); }
    bool Load(int channel, const std::string& file) {
        return LoadChannelFile(Session().LoadContext, Ch(channel), file, false, false);
    }
    // A press and release at the same point, both with the left button.
    void Click(QWidget* w, QPoint at) {
        Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // One notch of the mouse wheel over `w` (up: +1).
    void Notch(QWidget* w, int notches) {
        // Sends the wheel event at the widget's centre with an angle delta of 120 per notch, so
        // notches = -1 scrolls one step down.
        const QPointF c = QRectF(w->rect()).center();
        QWheelEvent event(c, w->mapToGlobal(c), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }
    // Returns whether the pitch page claimed the key; a key it does not handle returns false and
    // is left for the window.
    bool Key(QEvent::Type type, int key, quint32 scan, bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, scan, 0, 0, QString(), repeat);
        return PitchPage->HandleKey(&event, type == QEvent::KeyPress);
    }
    // The engine's voices started by the key of `note` (their cut tag), and how many of them were
    // let go (their sound ends by now).
    std::pair<int, int> NoteVoices(int note) {
        int started = 0, released = 0;
        for (int i = 0; i < Engine().Voices.VoiceCount(); ++i) {
            const TMixChan& v = Engine().Voices.Voice(i);
            // Voices started by a key carry note - 256 as their cut tag, so note 54 matches tag
            // -202.
            if (v.CutTag != note - 256) continue;
            ++started;
            // A voice counts as let go once its segment ends at or before the time elapsed since
            // it started.
            if (v.SegmentEnd <= int64_t{Engine().Clock.BlockStart} - v.StartTime) ++released;
        }
        return {started, released};
    }
    // A gesture changed exactly one undo step's worth: the channel differs, Undo brings it back.
    template <typename Snapshot>
    void ExpectOneUndoStep(const char* what, Snapshot snapshot, const std::function<void()>& gesture) {
        SCOPED_TRACE(what);
        // Requires an empty history, so exactly one Undo afterwards must both restore the snapshot
        // and leave nothing more to undo.
        ASSERT_FALSE(Song().History.CanUndo());
        const auto before = snapshot();
        Song().Modified = false;
        gesture();
        EXPECT_NE(snapshot(), before);
        EXPECT_TRUE(Song().Modified);
        ASSERT_TRUE(Song().History.Undo(Song()));
        EXPECT_FALSE(Song().History.CanUndo()) << "more than one step";
        EXPECT_EQ(snapshot(), before);
    }

    std::string Wave;
    std::unique_ptr<TChannelMidiPage> MidiPage;
    std::unique_ptr<TChannelPitchPage> PitchPage;
};

// For every MIDI control, one gesture must change the channel's MIDI fields as a single undo step,
// touch only the shown channel, and be shown again after Undo.
TEST_F(ChannelMidiPitchTest, EveryMidiControlEditsItsFieldAsOneUndoStep) {
    auto fields = [this] {
        const TChannel& c = Ch();
        return std::make_tuple(c.MidiChannel, int{c.MidiNote}, int{c.MidiPatch}, int{c.MidiBank}, c.MidiControllers);
    };
    // A known note of 40 lets the check after each Undo prove that the page shows the restored
    // value, not a default.
    Ch().MidiNote = 40;
    MidiPage->Refresh();
    const struct {
        const char* What;
        std::function<void()> Gesture;
        std::function<bool()> Stored;
    } cases[] = {
        {"channel list", [&] { MidiPage->ChannelList()->setCurrentRow(5); }, [&] { return Ch().MidiChannel == 5; }},
        {"note grid", [&] { Click(MidiPage->Grid(), MidiPage->Grid()->CellRect(61).center()); },
         [&] { return Ch().MidiNote == 61; }},
        {"note box", [&] { MidiPage->NoteBox()->setValue(-1); }, [&] { return Ch().MidiNote == -1; }},
        {"patch", [&] { MidiPage->PatchBox()->setValue(12); }, [&] { return Ch().MidiPatch == 12; }},
        {"bank", [&] { MidiPage->BankBox()->setValue(127); }, [&] { return Ch().MidiBank == 127; }},
        {"controller value", [&] {
             MidiPage->ControllerBox()->setValue(7);
             MidiPage->ControllerValueBox()->setValue(90);
         },
         [&] { return Ch().MidiControllers[7] == 90; }},
    };
    // The cases run in order on one channel. Each is undone before the next, so each starts from
    // note 40, with patch, bank and controllers untouched.
    for (const auto& c : cases) {
        ExpectOneUndoStep(c.What, fields, [&] {
            c.Gesture();
            EXPECT_TRUE(c.Stored());
            // Channel 1 is expected to keep MIDI channel 9 whatever the gesture set on channel 0.
            EXPECT_EQ(Ch(1).MidiChannel, 9);  // only the shown channel
        });
        // The page shows the restored value again.
        MidiPage->Refresh();
        // Patch and controller value read back as -1, the value these boxes hold when nothing is
        // set.
        EXPECT_EQ(MidiPage->ChannelList()->currentRow(), Ch().MidiChannel);
        EXPECT_EQ(MidiPage->NoteBox()->value(), 40);
        EXPECT_EQ(MidiPage->PatchBox()->value(), -1);
        EXPECT_EQ(MidiPage->ControllerValueBox()->value(), -1);
    }
    // Showing a channel is not an edit.
    Song().Modified = false;
    // Switching the shown channel away and back refreshes every control; none of that may record a
    // step or mark the song modified.
    MidiPage->SetChannel(1);
    MidiPage->SetChannel(0);
    EXPECT_FALSE(Song().History.CanUndo());
    EXPECT_FALSE(Song().Modified);
}

TEST_F(ChannelMidiPitchTest, TheNoteLabelNamesTheNoteAndTheGridMarksIt) {
    const struct {
        int Note;
        const char* Label;
    } cases[] = {{60, "Note (C5)"}, {-1, "Note (none)"}, {61, "Note (C#5)"}, {0, "Note (C0)"}, {127, "Note (G10)"}, {59, "Note (B4)"}};
    // The label's octave is note / 12 and the name is note % 12: 61 gives C#5, 59 gives B4, and
    // 127 gives octave 10 with remainder 7, G10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Note);
        Ch().MidiNote = static_cast<int8_t>(c.Note);
        MidiPage->SetChannel(0);
        EXPECT_EQ(MidiPage->NoteLabel()->text().toStdString(), c.Label);
        EXPECT_EQ(MidiPage->Grid()->Note(), c.Note);
        EXPECT_EQ(MidiPage->NoteBox()->value(), c.Note);
    }
    // A click on the grid names its note at once; the grid has 8 columns.
    Click(MidiPage->Grid(), MidiPage->Grid()->CellRect(8 * 5 + 3).center());
    // Cell 8 * 5 + 3 = 43 is row 5, column 3. Note 43 is 43 / 12 = 3 with remainder 7, so G3.
    EXPECT_EQ(Ch().MidiNote, 43);
    EXPECT_EQ(MidiPage->NoteLabel()->text(), "Note (G3)");
    const size_t steps = Song().History.Depth();
    Click(MidiPage->Grid(), MidiPage->Grid()->CellRect(43).center());  // the same note: no step
    EXPECT_EQ(Song().History.Depth(), steps);
    EXPECT_EQ(MidiPage->Grid()->NoteAt(MidiPage->Grid()->CellRect(7).center()), 7);
    // Cells 8 through 15 form the second row of the 8-column grid, so they share a top.
    EXPECT_EQ(MidiPage->Grid()->CellRect(8).top(), MidiPage->Grid()->CellRect(15).top());
}

// The value box shows the value of the controller number currently chosen. Setting a value stores
// it under that number, and -1 stands for not sent.
TEST_F(ChannelMidiPitchTest, EachControllerNumberKeepsItsOwnValue) {
    QSpinBox* number = MidiPage->ControllerBox();
    QSpinBox* value = MidiPage->ControllerValueBox();
    number->setValue(7);
    value->setValue(90);
    number->setValue(10);
    EXPECT_EQ(value->value(), -1);  // not set yet
    EXPECT_EQ(value->text(), "not sent");
    value->setValue(20);
    number->setValue(7);
    EXPECT_EQ(value->value(), 90);
    EXPECT_EQ(Ch().MidiControllers[7], 90);
    EXPECT_EQ(Ch().MidiControllers[10], 20);
    // Only controllers 7 and 10 were set, so 126 entries still hold -1; with every other entry
    // unset, that means 128 controllers in all.
    EXPECT_EQ(std::count(Ch().MidiControllers.begin(), Ch().MidiControllers.end(), -1), 126);
    // Choosing a number changes nothing; another channel shows its own values.
    EXPECT_EQ(Song().History.Depth(), 2u);
    MidiPage->SetChannel(1);
    EXPECT_EQ(value->value(), -1);
}

// While MIDI output is enabled, patch, bank and controller edits are sent to the channel at once.
// With output off they are only stored.
TEST_F(ChannelMidiPitchTest, PatchBankAndControllerValuesGoOutAtOnceWhileMidiOutputIsOn) {
    ASSERT_NE(Window->Midi, nullptr);
    TMidi& midi = *Window->Midi;
    // The sink records each message sent through NoteOut, so the test can compare them with the
    // expected byte lists.
    TRecordingSink sink;
    midi.NoteOut = &sink;
    struct TRestore {  // the window outlives the sink
        TMidi& Midi;
        ~TRestore() {
            Midi.NoteOut = &Midi.MIDIOut;
            Midi.MidiOutputEnabled = false;
        }
    } restore{midi};
    // Every expected message is built for this MIDI channel.
    Ch().MidiChannel = 2;
    MidiPage->Refresh();
    // Chosen once up front, so the controller cases below set the value of controller 7.
    MidiPage->ControllerBox()->setValue(7);

    const struct {
        const char* What;
        bool On;
        int Pan;
        std::function<void()> Gesture;
        std::vector<TBytes> Sent;
    } cases[] = {
        {"patch", true, 64, [&] { MidiPage->PatchBox()->setValue(12); }, {{0xC2, 12}}},
        {"bank, with the patch and a pan", true, 100, [&] { MidiPage->BankBox()->setValue(5); },
         {{0xB2, 0, 5}, {0xC2, 12}, {0xB2, 10, 100}}},
        {"patch none, then bank none", true, 64, [&] {
             MidiPage->PatchBox()->setValue(-1);
             MidiPage->BankBox()->setValue(-1);
         },
         {{0xB2, 0, 5}}},
        {"controller value", true, 64, [&] { MidiPage->ControllerValueBox()->setValue(90); }, {{0xB2, 7, 90}}},
        {"controller not sent", true, 64, [&] { MidiPage->ControllerValueBox()->setValue(-1); }, {}},
        {"output off", false, 64, [&] {
             MidiPage->PatchBox()->setValue(3);
             MidiPage->ControllerValueBox()->setValue(4);
         },
         {}},
    };
    // State carries across cases: the patch of 12 set in the first case is still set when the bank
    // changes, so it is sent again with the bank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Pan is set before each gesture so that the bank case can carry the pan of 100 in its
        // messages.
        midi.MidiOutputEnabled = c.On;
        Ch().Pan = c.Pan;
        sink.Sent.clear();
        c.Gesture();
        EXPECT_EQ(sink.Sent, c.Sent);
    }
}

// Each pitch control, whether checkbox, fine-tune wheel dragged or notched, white or black key, or
// the default button, must be exactly one undo step on the pitch fields.
TEST_F(ChannelMidiPitchTest, EveryPitchControlEditsItsFieldAsOneUndoStep) {
    auto fields = [this] {
        const TChannel& c = Ch();
        return std::make_tuple(c.Pitchable, c.Sample.FineTune, c.Sample.RootNote, c.RootCents);
    };
    // Root 62 is not the default of 60, so the default button also changes something;
    // UpdateRootCents brings RootCents in line with it.
    Ch().Sample.RootNote = 62;
    Ch().UpdateRootCents();
    PitchPage->Refresh();
    TPitchKeyboard* keys = PitchPage->Keyboard();
    const struct {
        const char* What;
        std::function<void()> Gesture;
    } cases[] = {
        {"pitchable", [&] { PitchPage->PitchableBox()->click(); }},
        {"fine tune drag", [&] { DragUp(PitchPage->FineTuneWheel(), 30); }},
        {"fine tune notch", [&] { Notch(PitchPage->FineTuneWheel(), -1); }},
        {"white key", [&] { Click(keys, keys->KeyRect(64).center()); }},
        {"black key", [&] { Click(keys, keys->KeyRect(49).center()); }},
        {"default", [&] { PitchPage->DefaultButton()->click(); }},
    };
    // Every gesture is undone, so each one starts from root 62 with the original fine tune.
    for (const auto& c : cases) ExpectOneUndoStep(c.What, fields, c.Gesture);

    // What each gesture stored, with the root recomputed from the note and the fine tune.
    DragUp(PitchPage->FineTuneWheel(), 30);
    const int fine = Ch().Sample.FineTune;
    EXPECT_GT(fine, 0);
    EXPECT_EQ(PitchPage->FineTuneWheel()->Value(), fine);
    // RootCents is the root note times 100 minus the fine tune: for a fine tune of 12 that is 6200
    // - 12 = 6188.
    EXPECT_EQ(Ch().RootCents, 62 * 100 - fine);
    // Key 49 is 49 / 12 = 4 with remainder 1, so C#4, and the root becomes 4900 - fine.
    Click(keys, keys->KeyRect(49).center());
    EXPECT_EQ(Ch().Sample.RootNote, 49);
    EXPECT_EQ(Ch().RootCents, 4900 - fine);
    EXPECT_EQ(keys->Note(), 49);
    EXPECT_EQ(PitchPage->NoteLabel()->text(), "C#4");
    // The default root is 60, named C5. The fine tune is kept, so RootCents is 6000 - fine.
    PitchPage->DefaultButton()->click();
    EXPECT_EQ(Ch().Sample.RootNote, 60);
    EXPECT_EQ(PitchPage->NoteLabel()->text(), "C5");
    EXPECT_EQ(Ch().RootCents, 6000 - fine);
}

// Keys of the letter row play notes while held, and only auto-repeat-free presses and releases
// start or stop them. Enter plays the whole sample once.
TEST_F(ChannelMidiPitchTest, TheLetterRowFromQPlaysNotesWhileHeld) {
    // Scan codes as X11 gives them (set-1 code + 8) count over the key, whatever the layout.
    const struct {
        int Key;
        quint32 Scan;
        int Note;
    } keys[] = {{Qt::Key_Q, 24, 54}, {Qt::Key_BracketRight, 35, 65}, {Qt::Key_A, 24, 54}, {Qt::Key_Q, 38, -1},
                {Qt::Key_W, 0, 55}, {Qt::Key_BracketRight, 0, 65}, {Qt::Key_A, 0, -1}, {Qt::Key_1, 15, -1}};
    // With a nonzero scan code the scan decides: A at Q's scan gives Q's note 54, and Q at another
    // scan gives none. With scan 0 the key itself decides, so W gives 55.
    for (const auto& k : keys) {
        QKeyEvent event(QEvent::KeyPress, k.Key, Qt::NoModifier, k.Scan, 0, 0);
        EXPECT_EQ(TChannelPitchPage::KeyRowNote(&event), k.Note) << k.Key << " " << k.Scan;
    }

    Engine().Voices.OutputOpen = true;  // voices start; nothing renders them away
    // Q starts one voice tagged with note 54, which is not yet let go.
    EXPECT_TRUE(Key(QEvent::KeyPress, Qt::Key_Q, 24));
    EXPECT_EQ(NoteVoices(54), std::make_pair(1, 0));
    EXPECT_TRUE(Key(QEvent::KeyRelease, Qt::Key_Q, 24, true));  // auto-repeat: still held
    // A repeated press while the key is held does not start a second voice.
    EXPECT_TRUE(Key(QEvent::KeyPress, Qt::Key_Q, 24, true));
    EXPECT_EQ(NoteVoices(54), std::make_pair(1, 0));
    EXPECT_TRUE(Key(QEvent::KeyPress, Qt::Key_E, 26));
    EXPECT_EQ(NoteVoices(56), std::make_pair(1, 0));
    // Releasing Q lets go of its voice only; E's note keeps sounding.
    EXPECT_TRUE(Key(QEvent::KeyRelease, Qt::Key_Q, 24));
    EXPECT_EQ(NoteVoices(54), std::make_pair(1, 1));
    EXPECT_EQ(NoteVoices(56), std::make_pair(1, 0));
    EXPECT_FALSE(Key(QEvent::KeyPress, Qt::Key_A, 38));  // not the row: the window's key
    // Hiding the page lets go of what is held.
    PitchPage->hide();
    EXPECT_EQ(NoteVoices(56), std::make_pair(1, 1));

    // Enter plays the sample once, without its loop even when it loops.
    Engine().Voices.KillAllVoices();
    Ch().Sample.SetLoop(1000, 3000);
    Ch().Sample.UseLoopPoints = true;
    // Return plays once through a voice whose Looping is 0. The channel's loop setting stays on,
    // and nothing is recorded for undo.
    EXPECT_TRUE(Key(QEvent::KeyPress, Qt::Key_Return, 36));
    ASSERT_EQ(Engine().Voices.VoiceCount(), 1);
    EXPECT_EQ(Engine().Voices.Voice(0).Looping, 0);
    EXPECT_TRUE(Ch().Sample.UseLoopPoints);
    EXPECT_FALSE(Song().History.CanUndo());
}

// The Synthora group and keyboard tab show only for a channel loaded from a preset. Keys, the
// default button, riff tempo and Use riff each re-render the preset.
TEST_F(ChannelMidiPitchTest, SynthoraControlsShowOnlyForAPresetAndRenderItAgain) {
    AddChannelCommand(Song(), true);
    // The channel added at the end is named kestrel here; it is checked to show no Synthora
    // controls.
    const int kestrel = Song().ChannelCount() - 1;
    ASSERT_TRUE(Load(1, SynthoraPreset("BassRiff.SYN")));
    const struct {
        int Channel;
        bool Synthora;
    } shown[] = {{0, false}, {kestrel, false}, {1, true}, {-1, false}};
    // Channel -1 shows no channel at all: the page is disabled. Every SetChannel returns to
    // keyboard tab 0.
    for (const auto& s : shown) {
        SCOPED_TRACE(s.Channel);
        PitchPage->SetChannel(s.Channel);
        EXPECT_EQ(PitchPage->SynthoraGroup()->isVisible(), s.Synthora);
        EXPECT_EQ(PitchPage->KeyboardTabs()->isTabVisible(1), s.Synthora);
        EXPECT_EQ(PitchPage->KeyboardTabs()->currentIndex(), 0);
        EXPECT_EQ(PitchPage->isEnabled(), s.Channel >= 0);
    }

    // The preset's note: a key renders it anew, the same key again renders nothing.
    PitchPage->SetChannel(1);
    // Loading the preset left steps behind; ExpectOneUndoStep needs an empty history later.
    Song().History.Clear();
    ASSERT_GT(Ch(1).RiffBars, 0);
    EXPECT_TRUE(PitchPage->UseRiffBox()->isEnabled());
    EXPECT_EQ(PitchPage->RiffTempoWheel()->Value(), Ch(1).RiffTempo);
    const int rootNote = Ch(1).Sample.RootNote;
    // Tab 1 is the preset's note keyboard. With no note chosen it marks no key and reads
    // "Default".
    PitchPage->KeyboardTabs()->setCurrentIndex(1);
    EXPECT_EQ(PitchPage->NoteLabel()->text(), "Default");
    EXPECT_EQ(PitchPage->Keyboard()->Note(), -1);
    TPitchKeyboard* keys = PitchPage->Keyboard();
    Click(keys, keys->KeyRect(48).center());
    EXPECT_EQ(Ch(1).SynthoraNote, 48);
    // The effect cache records the note the last render used, which shows the key re-rendered the
    // preset.
    EXPECT_EQ(Session().Effects.Cache.SynthoraNote, 48);  // rendered with it
    EXPECT_EQ(Ch(1).Sample.RootNote, rootNote);            // the middle note stays
    EXPECT_EQ(PitchPage->NoteLabel()->text(), "C4");
    EXPECT_EQ(Song().History.Depth(), 1u);
    // Clicking the note already chosen records nothing.
    Click(keys, keys->KeyRect(48).center());
    EXPECT_EQ(Song().History.Depth(), 1u);
    PitchPage->DefaultButton()->click();
    EXPECT_EQ(Ch(1).SynthoraNote, -1);
    EXPECT_EQ(PitchPage->NoteLabel()->text(), "Default");
    EXPECT_EQ(Session().Effects.Cache.SynthoraNote, -1);

    // The tempo is written when the wheel is let go; "Use riff" renders without the riff.
    const int tempo = Ch(1).RiffTempo;
    Song().History.Clear();
    // One notch of 3 steps is one undo step, and Undo puts the tempo back, so the notch is
    // repeated below to check the value stored.
    ExpectOneUndoStep("riff tempo", [&] { return Ch(1).RiffTempo; }, [&] { Notch(PitchPage->RiffTempoWheel(), 3); });
    PitchPage->Refresh();
    // After Undo the tempo is back at its start, so this notch yields tempo + 3.
    Notch(PitchPage->RiffTempoWheel(), 3);
    EXPECT_EQ(Ch(1).RiffTempo, tempo + 3);
    EXPECT_EQ(Session().Effects.Cache.RiffTempo, tempo + 3);
    Song().History.Clear();
    const int withRiff = Ch(1).Sample.Length;
    // Toggled once inside the undo check and once more after Undo, so UseRiff ends turned off.
    ExpectOneUndoStep("use riff", [&] { return Ch(1).UseRiff; }, [&] { PitchPage->UseRiffBox()->click(); });
    PitchPage->Refresh();
    PitchPage->UseRiffBox()->click();
    EXPECT_FALSE(Ch(1).UseRiff);
    EXPECT_FALSE(Session().Effects.Cache.UseRiff);
    // Rendering without the riff changes the sample's length.
    EXPECT_NE(Ch(1).Sample.Length, withRiff);

    // A preset without a riff leaves the box disabled.
    ASSERT_TRUE(Load(1, SynthoraPreset("TomHit.SYN")));
    PitchPage->SetChannel(1);
    EXPECT_EQ(Ch(1).RiffBars, 0);
    EXPECT_FALSE(PitchPage->UseRiffBox()->isEnabled());
}

// Fills both pages with non-default values and saves a picture of each into the test output
// folder.
TEST_F(ChannelMidiPitchTest, Screenshots) {
    Ch().MidiNote = 38;
    Ch().MidiPatch = 12;
    Ch().MidiControllers[0] = 5;
    MidiPage->Refresh();
    MidiPage->resize(620, 330);
    ASSERT_TRUE(Load(1, SynthoraPreset("BassRiff.SYN")));
    Ch(1).SynthoraNote = 45;
    PitchPage->SetChannel(1);
    PitchPage->KeyboardTabs()->setCurrentIndex(1);
    PitchPage->resize(620, 330);
    // Gives the pages time to lay out and paint before they are grabbed.
    QTest::qWait(20);
    EXPECT_TRUE(MidiPage->grab().save(PULSARO_TEST_OUTPUT "/channel-midi-page.png"));
    EXPECT_TRUE(PitchPage->grab().save(PULSARO_TEST_OUTPUT "/channel-pitch-page.png"));
}

} // namespace

} // namespace pulsaro::test
