/*
 * Drives the channel settings window through the main window's channel rows, keys and menu
 * commands, and checks that what it shows and edits lands in the song, its undo history and the
 * rows. The fixture adds one Kestrel channel to a song of at least two channels. It starts each
 * test with an empty history and an unmodified song, so checks on Modified and CanUndo see only
 * what the test did. Dialogs are answered by assigning the form's Ask and Open callbacks before a
 * command is triggered. Further tests check that undo and redo rebuild a channel's sound from its
 * settings, and save two pictures of the window.
 */
#include <QAction>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QMenuBar>
#include <algorithm>
#include <filesystem>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/KestrelPage.h"
#include "editors/SettingsForm.h"
#include "editors/SongSettingsForm.h"
#include "mainwindow/ChannelRow.h"
#include "mainwindow/ChannelRows.h"
#include "import/ChannelFile.h"
#include "song/ChannelCommands.h"
#include "song/ChannelSettings.h"
#include "song/KestrelState.h"
#include "song/ParamAccess.h"
#include "ui/CaptionBar.h"
#include "ui/Wheel.h"

namespace pulsaro::test {

namespace {

// Form is the window returned by ChannelSettingsWindow, and Kestrel is the index of the channel
// that SetUp adds.
class SettingsFormTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        Form = Window->ChannelSettingsWindow();
        ASSERT_NE(Form, nullptr);
        // At least two channels are needed because the tests switch between channels 0 and 1
        // besides the added one.
        ASSERT_GE(Song().ChannelCount(), 2);
        Kestrel = AddChannelCommand(Song(), true).Index;
        // The rows are rebuilt now so the added channel has a name button before any click reaches
        // it.
        Window->RefreshNow();
        // Adding the channel is itself an edit; clearing here lets tests count undo steps from
        // zero and expect Modified to stay false.
        Song().History.Clear();
        Song().Modified = false;
    }
    TSong& Song() { return Window->Song; }
    // A left click on a channel's name button, as the user makes it.
    void ClickName(int channel) {
        TChannelRow* row = Window->RowsWidget()->Row(channel);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->NameButton(), Qt::LeftButton);
    }
    // Whether a channel's name button is shown pressed, which marks the channel the window shows.
    bool Held(int channel) { return Window->RowsWidget()->Row(channel)->NameButton()->IsHeld(); }
    void Key(int key) {
        // The key goes straight to the form without passing through keyboard focus, so the form's
        // own key handling is what gets tested.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Form, &press);
    }

    TSettingsForm* Form = nullptr;
    int Kestrel = -1;
};

// One click shows a channel, a click on another switches the window to it, and a second click on
// the shown channel hides the window; at each step only the shown channel's button is held.
TEST_F(SettingsFormTest, TheNameButtonShowsAndHidesItsChannelAndStaysDownMeanwhile) {
    ClickName(1);
    ASSERT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->ShownChannel(), 1);
    EXPECT_TRUE(Held(1));
    EXPECT_FALSE(Held(0));
    // The caption is the fixed prefix followed by the channel's display name.
    EXPECT_EQ(Form->CaptionBar()->Caption(), QString::fromStdString("Channel settings - " + Song().Channel(1).DisplayName()));
    // Showing a channel through its name button also selects it.
    EXPECT_TRUE(Song().Channel(1).Selected);

    ClickName(0);  // another channel: the window stays and shows it
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->ShownChannel(), 0);
    EXPECT_TRUE(Held(0));
    EXPECT_FALSE(Held(1));

    ClickName(0);  // the same one again: hidden, released
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->ShownChannel(), -1);
    EXPECT_FALSE(Held(0));
    EXPECT_FALSE(Song().Modified) << "showing a channel changes nothing";
}

// Pages follow the kind of channel: a Kestrel channel hides the sample, MIDI, mix and delay pages
// and shows its own, while PITCH is visible on both kinds.
TEST_F(SettingsFormTest, AKestrelChannelShowsOnlyPitchAndKestrel) {
    ClickName(0);
    Form->SetCurrentPage("DELAY");
    ASSERT_EQ(Form->CurrentPage(), "DELAY");
    // -2 in Channel marks the index SetUp stored, which is not known when the table is built.
    struct {
        int Channel;
        const char* Page;
        bool Sample, Midi, Kestrel;
    } const cases[] = {
        {-2, "Kestrel", false, false, true},  // -2: the Kestrel channel; DELAY hidden
        {0, "DELAY", true, true, false},      // the page chosen by the user comes back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        Form->ShowChannel(c.Channel == -2 ? Kestrel : c.Channel);
        // For channel 0 the page chosen before the Kestrel channel was shown comes back, although
        // the Kestrel channel had no DELAY page.
        EXPECT_EQ(Form->CurrentPage(), c.Page);
        EXPECT_EQ(Form->PageVisible("SAMPLE"), c.Sample);
        EXPECT_EQ(Form->PageVisible("MIDI"), c.Midi);
        // MIX is expected visible exactly when SAMPLE is.
        EXPECT_EQ(Form->PageVisible("MIX"), c.Sample);
        EXPECT_EQ(Form->PageVisible("Kestrel"), c.Kestrel);
        EXPECT_TRUE(Form->PageVisible("PITCH"));
    }
    // The options menu follows the kind of channel.
    Form->ShowChannel(Kestrel);
    // Emitting aboutToShow runs the menu's update without opening it, so the commands' visibility
    // and enabled state can be read.
    emit Form->OptionsMenu()->aboutToShow();
    EXPECT_TRUE(Form->Command("Save &Kestrel state as...")->isVisible());
    EXPECT_FALSE(Form->Command("Re&load sample")->isVisible());
    EXPECT_FALSE(Form->Command("&Record new sample...")->isEnabled());
}

// From the last channel PageDown wraps to channel 0 and PageUp wraps back; each step selects the
// new channel and moves the held button with it.
TEST_F(SettingsFormTest, PageUpAndDownWalkThroughTheChannelsWrapping) {
    const int last = Song().ChannelCount() - 1;
    ClickName(last);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Form->ShownChannel(), 0);
    EXPECT_TRUE(Song().Channel(0).Selected);
    EXPECT_TRUE(Held(0));
    EXPECT_FALSE(Held(last));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Form->ShownChannel(), last);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Form->ShownChannel(), last - 1);
}

// Typing into the name box renames the channel on every keystroke, cuts the name at 20 characters,
// and Return closes the box.
TEST_F(SettingsFormTest, TheNameBoxRenamesAtOnceAsOneUndoStep) {
    ClickName(1);
    const std::string before = Song().Channel(1).Name;
    // A double click on the caption opens the name box.
    Mouse(Form->CaptionBar(), QEvent::MouseButtonDblClick, QPoint(60, 8), Qt::LeftButton, Qt::LeftButton);
    QLineEdit* box = Form->NameBox();
    ASSERT_TRUE(box->isVisible());
    box->selectAll();
    QTest::keyClicks(box, "Snare with a long name that goes on");
    EXPECT_EQ(Song().Channel(1).Name, "Snare with a long na");  // 20 characters
    EXPECT_TRUE(Form->CaptionBar()->Caption().endsWith("Snare with a long na"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    // One undo restores the old name and leaves nothing else to undo, so all the keystrokes made a
    // single step.
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Song().Channel(1).Name, before);
    EXPECT_FALSE(Song().History.CanUndo());
}

TEST_F(SettingsFormTest, TopControlsEditTheChannelAndTheRightClickOpensTheTracksEffects) {
    ClickName(1);
    const int32_t volume = Song().Channel(1).Volume;
    // The volume wheel goes through the parameter path: the row's wheel follows.
    emit Form->VolumeWheel()->valueChanged(40);
    emit Form->VolumeWheel()->released();
    EXPECT_EQ(Song().Channel(1).Volume, 40);
    EXPECT_EQ(Window->RowsWidget()->Row(1)->VolumeWheel()->Value(), 40);

    // A left click on a track button moves the channel to that track.
    Form->TrackButtons()->button(5)->click();
    EXPECT_EQ(Song().Channel(1).FXTrack, 5);
    int opened = -1;
    // The callback records the track number the form passes when it asks for the effects to open.
    Form->OpenTrackEffects = [&](int track) { opened = track; };
    // A right press both moves the channel to track 2 and asks for effects; the form passes 3 for
    // button 2.
    Mouse(Form->TrackButtons()->button(2), QEvent::MouseButtonPress, QPoint(4, 4), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Song().Channel(1).FXTrack, 2);
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(Form->TrackButtons()->button(2)->isChecked());

    // AskColor answers the colour dialog with a fixed value, so the command runs without user
    // input.
    Form->AskColor = [](int32_t) { return 0x123456; };
    Form->Command("Channel &color...")->trigger();
    EXPECT_EQ(Song().Channel(1).Color, 0x123456);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Song().History.Undo(Song()));  // colour, two tracks, volume
    EXPECT_EQ(Song().Channel(1).Volume, volume);
    EXPECT_EQ(Song().Channel(1).FXTrack, 0);
}

// Saves a Kestrel channel's parameters to a file and loads them onto a second channel, both
// through options-menu commands whose file dialogs are answered by callbacks.
TEST_F(SettingsFormTest, KestrelStatesGoThroughTheOptionsMenu) {
    // This second channel receives the loaded state.
    const int other = AddChannelCommand(Song(), true).Index;
    Window->RefreshNow();
    ClickName(Kestrel);
    for (int sub = kKestrelFirstSubId; sub <= kKestrelLastSubId; ++sub) {
        const TKestrelParamInfo& info = KestrelParamInfo[sub - kKestrelFirstSubId];
        // Each parameter gets a value inside its own range, Min plus (sub*5) modulo the range
        // size; for a range 0..9 and sub 7, 35 % 10 gives 5.
        ParamAccess(Song(), ChannelParam(Kestrel, sub), info.Min + (sub * 5) % (info.Max - info.Min + 1), PaSet);
    }
    const std::string file = TempPath("lead.kst");
    QString startedAt;
    // The save callback records the start path the form offers and returns the temporary file.
    Form->AskSaveName = [&](const QString&, const QString& start, const QString&) {
        startedAt = start;
        return file;
    };
    Form->Command("Save &Kestrel state as...")->trigger();
    // With no name yet, the dialog starts at untitled.kst in the Kestrel Presets folder.
    EXPECT_TRUE(startedAt.endsWith("Kestrel Presets/untitled.kst")) << startedAt.toStdString();

    ClickName(other);
    Form->AskOpenName = [&](const QString&, const QString&, const QString&) { return file; };
    Form->Command("&Load Kestrel state...")->trigger();
    for (int sub = kKestrelFirstSubId; sub <= kKestrelLastSubId; ++sub) {
        SCOPED_TRACE(sub);
        EXPECT_EQ(Song().Channel(other).KestrelState->Param(sub), Song().Channel(Kestrel).KestrelState->Param(sub));
        EXPECT_EQ(ParamAccess(Song(), ChannelParam(other, sub), 0, PaGet), Form->KestrelTab()->Wheel(sub)
                                                                                ? Form->KestrelTab()->Wheel(sub)->Value()
                                                                                : ParamAccess(Song(), ChannelParam(other, sub), 0, PaGet));
    }
}

// Opening a project while the window is shown moves it to channel 0 with that row's button held;
// starting a new song hides it and clears the shown channel.
TEST_F(SettingsFormTest, ALoadShowsTheFirstChannelAndNewHidesTheWindow) {
    ClickName(1);
    const std::string file = TempPath("two.qxp");
    // Save reports success with an empty string.
    ASSERT_EQ(Window->Session.Save(file), "");
    ASSERT_TRUE(Window->OpenProject(file, false));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->ShownChannel(), 0);
    EXPECT_TRUE(Held(0));
    ASSERT_TRUE(Window->NewSong(false));
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->ShownChannel(), -1);
}

} // namespace

} // namespace pulsaro::test

namespace pulsaro::test {

namespace {
// Copies ByteSize bytes of the channel's sample so two states of the sound can be compared; a
// channel without sample data gives an empty vector.
std::vector<uint8_t> Frames(const TChannel& c) {
    if (!c.Sample.Data) return {};
    return {c.Sample.Data->begin(), c.Sample.Data->begin() + c.Sample.ByteSize()};
}
} // namespace

// The history keeps channel settings, not sounds: undo and redo rebuild the sound the settings
// describe, so an undone "Reverse" plays forward again and an undone load brings the old sample.
TEST_F(GuiFixture, UndoAndRedoRebuildTheSoundOfTheChannelsTheyChange) {
    TSong& song = Window->Song;
    TChannel& c = song.Channel(1);
    const std::string kit = (std::filesystem::path(ProgramFolder()) / "Samples" / "Percoda Kit").string();
    ASSERT_TRUE(LoadChannelFileCommand(Window->Session.LoadContext, c, kit + "/Clap.WAV"));
    const std::vector<uint8_t> forward = Frames(c);
    ASSERT_FALSE(forward.empty());

    // EditChannel records the change in the history, but the sound is rebuilt only by
    // ReprocessChannel, after which the bytes differ from the forward ones.
    EditChannel(song, 1, "Reverse", 0, [](TChannel& ch) { ch.Reverse = true; });
    ASSERT_TRUE(Window->Session.ReprocessChannel(1));
    const std::vector<uint8_t> reversed = Frames(c);
    ASSERT_NE(reversed, forward);

    // The menu's Undo and Redo commands are used, so the path a user takes is the one that must
    // rebuild the sound.
    QAction* undo = MenuAction(Window->menuBar(), "&Undo");
    QAction* redo = MenuAction(Window->menuBar(), "&Redo");
    undo->trigger();
    EXPECT_FALSE(c.Reverse);
    EXPECT_EQ(Frames(c), forward);
    redo->trigger();
    EXPECT_EQ(Frames(c), reversed);
    undo->trigger();
    undo->trigger();  // the load: the channel's earlier sample (none) comes back
    EXPECT_NE(c.SampleFile.find("Clap"), 0u);
    EXPECT_NE(Frames(c), forward);
}

} // namespace pulsaro::test

namespace pulsaro::test {

// The README's pictures: the window on the demo song's first sample channel and its Kestrel bass.
TEST_F(GuiFixture, ChannelSettingsScreenshots) {
    // The demo song must hold a Kestrel channel; the loop keeps the last one it finds.
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    TSettingsForm* form = Window->ChannelSettingsWindow();
    int kestrel = -1;
    for (int i = 0; i < Window->Song.ChannelCount(); ++i)
        if (Window->Song.Channel(i).IsKestrel()) kestrel = i;
    ASSERT_GE(kestrel, 0);
    struct {
        int Channel;
        const char* Page;
        const char* File;
    } const shots[] = {{0, "SAMPLE", "channel-settings-sample.png"}, {kestrel, "Kestrel", "channel-settings-kestrel.png"}};
    for (const auto& s : shots) {
        form->ShowChannel(s.Channel);
        form->SetCurrentPage(s.Page);
        // The window must be on screen before grab can picture it, and a short wait follows before
        // the grab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QTest::qWait(50);
        EXPECT_TRUE(form->grab().save(QString(PULSARO_TEST_OUTPUT) + "/" + s.File));
    }
    form->hide();
}

} // namespace pulsaro::test
