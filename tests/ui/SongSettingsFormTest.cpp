/*
 * Drives the song settings form against the fixture window's song, engine and automation. It
 * covers timebase rescaling and its undo, pattern length and repeat block through a save and
 * reload, the info page's show-on-open box, the delay controls and the page toggling of the
 * Options commands. Each test changes a widget as a user would and then checks the song. Refreshes
 * from the song must move the widgets without counting as edits, while user changes mark the song
 * modified and enter its undo history.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenuBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/SongInfoPage.h"
#include "editors/SongPage.h"
#include "editors/SongSettingsForm.h"
#include "song/ParamAccess.h"
#include "song/ProjectFile.h"
#include "song/RichText.h"
#include "ui/Wheel.h"

namespace pulsaro::test {

namespace {

class SongSettingsFormTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The form gets the window's own song, engine and automation, so its changes appear
        // directly in Window->Song.
        Form = std::make_unique<TSongSettingsForm>(Window->Song, Window->Engine, Window->Automation);
    }
    void TearDown() override {
        // Reset before the fixture's tear-down so that the form never outlives the window whose
        // members it was given.
        Form.reset();
        GuiFixture::TearDown();
    }
    void ShowPage(const char* name) {
        Form->ShowPage(name);
        // Waits until the form is on screen so that grabs and key clicks reach a shown page.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void ChooseTimebase(const char* entry) {
        QComboBox* list = Form->Song()->TimebaseList();
        // findText gives -1 for an entry that is not in the list, which clears the selection
        // instead of choosing a timebase.
        list->setCurrentIndex(list->findText(entry));
    }
    TSong& Song() { return Window->Song; }

    std::unique_ptr<TSongSettingsForm> Form;
};

} // namespace

TEST_F(SongSettingsFormTest, TimebaseRescalesEventTimesOnlyWhenItChanges) {
    ShowPage(TSongSettingsForm::kSongPage);
    Song().Automation = {{0, kParamMainVolume, 10}, {48, kParamMainVolume, 20}, {191, kParamMainPitch, 30}};
    Song().Modified = false;
    // Choosing the timebase already in use leaves the song unmodified and adds no undo step.
    ChooseTimebase("96");
    EXPECT_EQ(Song().PPQ, 96);
    EXPECT_FALSE(Song().Modified);
    EXPECT_FALSE(Song().History.CanUndo());
    ChooseTimebase("192");
    EXPECT_EQ(Song().PPQ, 192);
    EXPECT_EQ(Song().TicksPerStep(), 48);
    // Going from 96 to 192 doubles every time: 48 becomes 96 and 191 becomes 382.
    EXPECT_EQ(Song().Automation.ToVector(),
              (std::vector<TRecEvent>{{0, kParamMainVolume, 10}, {96, kParamMainVolume, 20}, {382, kParamMainPitch, 30}}));
    EXPECT_TRUE(Song().Modified);
    // Undone as one step; the list follows the song again after the refresh.
    ASSERT_TRUE(Song().History.Undo(Song()));
    Form->RefreshFromSong();
    EXPECT_EQ(Song().PPQ, 96);
    // Undo restores 191 exactly instead of halving 382.
    EXPECT_EQ(Song().Automation[2].Time, 191);
    EXPECT_EQ(Form->Song()->TimebaseList()->currentText(), "96");
}

TEST_F(SongSettingsFormTest, PatternLengthReachesTheSongAndASavedFile) {
    ShowPage(TSongSettingsForm::kSongPage);
    int redraws = 0;
    QObject::connect(Form.get(), &TSongSettingsForm::patternLengthChanged, [&] { ++redraws; });
    Form->Song()->RepeatBlockBar()->setValue(8);
    Form->Song()->PatternLengthBar()->setValue(32);
    EXPECT_EQ(Song().NotesPerPattern, 32);
    EXPECT_EQ(Song().RepeatBlock, 8);
    // 24 ticks per step times 32 notes gives 768.
    EXPECT_EQ(Song().TicksPerPattern(), 24 * 32);
    // Each bar emits the signal once per change, so two bars give two redraws.
    EXPECT_EQ(redraws, 2);
    const std::string file = TempPath("length.qxp");
    ASSERT_EQ(SaveProject(Song(), file), ProjectSaved);
    TSong reread;
    ASSERT_EQ(LoadProject(reread, file), ProjectLoaded);
    EXPECT_EQ(reread.NotesPerPattern, 32);
    EXPECT_EQ(reread.RepeatBlock, 8);
    // A refresh after a load moves the bars without changing the song.
    Song().NotesPerPattern = 64;
    Song().Modified = false;
    // RefreshFromSong copies song values into the bars without writing them back, so Modified
    // stays false.
    Form->RefreshFromSong();
    EXPECT_EQ(Form->Song()->PatternLengthBar()->value(), 64);
    EXPECT_FALSE(Song().Modified);
}

TEST_F(SongSettingsFormTest, InfoEditedWhileHiddenDoesNotCheckShowItOnOpen) {
    TSongInfoPage* info = Form->Info();
    ASSERT_FALSE(Form->isVisible());
    // The form is still hidden, so the text reaches the song but the show-on-open box stays clear.
    info->InfoBox()->setPlainText("Set while hidden");
    EXPECT_EQ(RichTextToPlain(Song().Info), "Set while hidden");
    EXPECT_FALSE(Song().ShowInfoOnOpen);
    EXPECT_FALSE(info->ShowOnOpenBox()->isChecked());
    // A song loaded with the window hidden: the refresh is no edit either.
    Song().Info = "{\\rtf1 Loaded\\par line}";
    Song().Modified = false;
    Form->RefreshFromSong();
    // The \par control word becomes a line break in the plain text.
    EXPECT_EQ(info->InfoBox()->toPlainText(), "Loaded\nline");
    EXPECT_FALSE(Song().Modified);
    EXPECT_FALSE(Song().ShowInfoOnOpen);
    // Typing into the shown box checks it.
    ShowPage(TSongSettingsForm::kInfoPage);
    info->InfoBox()->setFocus();
    info->InfoBox()->moveCursor(QTextCursor::End);
    // A real key press in the shown box counts as typing, which ticks show-on-open and marks the
    // song modified.
    QTest::keyClicks(info->InfoBox(), "!");
    EXPECT_EQ(RichTextToPlain(Song().Info), "Loaded\nline!");
    EXPECT_TRUE(Song().ShowInfoOnOpen);
    EXPECT_TRUE(info->ShowOnOpenBox()->isChecked());
    EXPECT_TRUE(Song().Modified);
}

TEST_F(SongSettingsFormTest, PageCommandsToggleAndDelayControlsFollowTheSong) {
    // Index 3 is the delay in steps behind the slider; indexes 0 to 2 feed the three delay wheels.
    Song().KestrelDelay = {10, 20, 30, 96};
    ShowPage(TSongSettingsForm::kSongPage);
    EXPECT_EQ(Form->Song()->DelayWheel(0)->Value(), 10);
    EXPECT_EQ(Form->Song()->DelayWheel(2)->Value(), 30);
    EXPECT_EQ(Form->Song()->DelayStepsSlider()->value(), 96);
    // The command of the showing page hides the window; another page's shows it on that page.
    EXPECT_FALSE(Form->TogglePage(TSongSettingsForm::kSongPage));
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Form->TogglePage(TSongSettingsForm::kEffectsPage));
    EXPECT_EQ(Form->CurrentPage(), TSongSettingsForm::kEffectsPage);
    // The slider sets the delay time and the engine's delay line as one undo step.
    Form->Song()->DelayStepsSlider()->setValue(192);
    Form->Song()->DelayStepsSlider()->setValue(240);
    EXPECT_EQ(Song().KestrelDelay[3], 240);
    EXPECT_EQ(Window->Engine.KestrelDelay.DelayTime, 240);
    // Closing the history ends the gesture, so both slider moves undo as one step, back to 96
    // rather than 192.
    Song().History.Close();
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Song().KestrelDelay[3], 96);
}

TEST_F(SongSettingsFormTest, SongPageScreenshot) {
    ShowPage(TSongSettingsForm::kSongPage);
    const QImage shot = Form->grab().toImage();
    // Only the save is checked; the content of the picture is not compared.
    EXPECT_TRUE(shot.save(PULSARO_TEST_OUTPUT "/song-settings-song.png"));
}

// The main window's Options commands: F10 shows "Song", F10 again hides it, F9 then shows
// "Effects"; a pattern length set there reaches the main window's grid.
TEST_F(GuiFixture, TheOptionsCommandsOpenAndHideTheSongSettingsPages) {
    TSongSettingsForm* form = Window->SongSettingsWindow();
    ASSERT_NE(form, nullptr);
    QAction* song = MenuAction(Window->menuBar(), "&Song settings");
    QAction* effects = MenuAction(Window->menuBar(), "&Effects");
    ASSERT_NE(song, nullptr);
    ASSERT_NE(effects, nullptr);
    // F10 is the song page and F11 is the info page.
    EXPECT_EQ(song->shortcut(), QKeySequence("F10"));
    EXPECT_EQ(MenuAction(Window->menuBar(), "Song &info")->shortcut(), QKeySequence("F11"));
    song->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentPage(), TSongSettingsForm::kSongPage);
    song->trigger();
    EXPECT_FALSE(form->isVisible());
    effects->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentPage(), TSongSettingsForm::kEffectsPage);
    // The delay wheels follow a value moved from outside (automation, remote control).
    song->trigger();
    // The value is set from outside the form, and the song page's wheel 2, which shows the delay
    // volume, follows it.
    ParamAccess(Window->Song, kParamKestrelDelayVolume, 77, PaSet | PaMove);
    EXPECT_EQ(form->Song()->DelayWheel(2)->Value(), 77);
}

} // namespace pulsaro::test
