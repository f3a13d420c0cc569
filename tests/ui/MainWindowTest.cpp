/*
 * Drives the main window through real mouse, key, drag and socket input. It covers the template
 * song and its rows, step editing in both mouse modes, the step value wheel, and pattern selection
 * and shortcuts. It also covers opening, saving and packaging projects, dropped files, handing
 * files between program copies, and the File, Tools and Help menus. The helpers turn a channel and
 * step into a point on that row's cells widget, so clicks go through the same hit testing as a
 * user's. SetStep edits the song directly and closes the history, so the next gesture is its own
 * undo step. Message boxes are answered in advance, and file and folder choosers are replaced by
 * lambdas.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include <QDir>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "mainwindow/ChannelRow.h"
#include "app/SingleInstance.h"
#include "mainwindow/StepCells.h"
#include "song/ChannelCommands.h"
#include "song/PatternCommands.h"
#include "song/ProjectFile.h"
#include "song/SampleSearch.h"
#include "ui/HintBar.h"
#include "ui/DigitDisplay.h"
#include "ui/PatternPad.h"
#include "ui/UpDown.h"
#include "ui/Wheel.h"

namespace pulsaro::test {
namespace {

QPoint StepPoint(TMainWindow& window, int channel, int step) {
    // The point is the centre of the step's cell, in the coordinates of that row's cells widget,
    // which receives the events.
    return window.RowsWidget()->Row(channel)->Cells()->CellRect(step).center();
}

// A press and a release at the same point: the press reports the button as held, and the release
// reports no button held.
void Click(TMainWindow& window, int channel, int step, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* cells = window.RowsWidget()->Row(channel)->Cells();
    const QPoint at = StepPoint(window, channel, step);
    Mouse(cells, QEvent::MouseButtonPress, at, button, button, modifiers);
    Mouse(cells, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

bool StepOn(TMainWindow& window, int channel, int step) {
    // Reads only the song's current pattern.
    return window.Song.Channel(channel).Steps.IsStepOn(window.Song.CurrentPattern, step);
}

void SetStep(TMainWindow& window, int channel, int step, bool on) {
    window.Song.SetStepOn(window.Song.Channel(channel), window.Song.CurrentPattern, step, on);
    // Closing the history group keeps this setup change out of the undo step of the gesture that
    // follows, so Undo returns exactly to this state.
    window.Song.History.Close();
}

// A mono 16-bit wave file of `frames` frames of a small square wave.
void WriteWave(const std::string& path, int frames, uint32_t rate = 44100) {
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4), u32(o, 36 + frames * 2), o.write("WAVEfmt ", 8), u32(o, 16);
    u16(o, 1), u16(o, 1), u32(o, rate), u32(o, rate * 2), u16(o, 2), u16(o, 16);
    o.write("data", 4), u32(o, frames * 2);
    // The sign flips every 50 frames: frames 0 to 49 are -8000, 50 to 99 are +8000, and so on.
    for (int i = 0; i < frames; ++i) u16(o, (i / 50) % 2 ? 8000 : uint16_t(-8000));
}

// The whole file, or "" when it cannot be read.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields an empty range, which gives the "" promised above.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GuiFixture, StartsWithTheTemplateSongAndNoAudioDevice) {
    TSong& song = Window->Song;
    // The template has four channels, and each gets its own row with its name on the row's name
    // button.
    ASSERT_EQ(song.ChannelCount(), 4);
    const char* names[] = {"Kick", "Snare", "Hat", "Clap"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(song.Channel(i).Name, names[i]);
        ASSERT_NE(Window->RowsWidget()->Row(i), nullptr);
        EXPECT_EQ(Window->RowsWidget()->Row(i)->NameButton()->text().toStdString(), names[i]);
        EXPECT_TRUE(Window->RowsWidget()->Row(i)->Cells()->isVisible());
    }
    // The template's sample scripts were rendered into the channels.
    EXPECT_GT(song.Channel(0).Sample.Length, 0);
    EXPECT_EQ(std::filesystem::path(Window->CurrentFile()).filename(), "untitled.qxp");
    EXPECT_TRUE(Window->Caption().isEmpty());
    EXPECT_EQ(Window->windowTitle(), "Pulsaro");
    EXPECT_FALSE(song.Modified);
    // The test machine has no audio device, and the hint bar reports that.
    EXPECT_TRUE(Window->HintBar()->Text().contains("No audio output")) << Window->HintBar()->Text().toStdString();
    // Only the last row carries the position LEDs.
    EXPECT_TRUE(Window->RowsWidget()->Row(3)->Cells()->HasLeds());
    EXPECT_FALSE(Window->RowsWidget()->Row(0)->Cells()->HasLeds());
}

TEST_F(GuiFixture, TheDrumKitsMenuLoadsAKitAsTheNewTemplate) {
    QMenu* kits = Window->DrumKitMenu();
    QStringList captions;
    for (QAction* a : kits->actions()) captions << a->text();
    // The program's own kits, then the Hydrogen section.
    EXPECT_EQ(captions, (QStringList{"Club basic", "Empty", "", "Hydrogen kits", "Open Hydrogen kit..."}));
    kits->actions().at(1)->trigger();
    // Loading a kit stores its file as the "DrumKit" setting, but the current file stays the
    // untitled one.
    EXPECT_EQ(std::filesystem::path(Settings.String("DrumKit")).filename(), "Empty.qxp");
    EXPECT_EQ(Window->HintBar()->Text(), "Empty kit loaded");
    for (int i = 0; i < Window->Song.ChannelCount(); ++i) EXPECT_TRUE(Window->Song.Channel(i).Name.empty()) << i;
    EXPECT_EQ(std::filesystem::path(Window->CurrentFile()).filename(), "untitled.qxp");
}

TEST_F(GuiFixture, StepClicksFollowTheMouseMode) {
    struct TCase {
        bool bothButtons, startOn;
        Qt::MouseButton button;
        bool endOn;
    } cases[] = {
        {false, false, Qt::LeftButton, true},   // toggles
        {false, true, Qt::LeftButton, false},
        {false, true, Qt::RightButton, true},   // the right button opens the value wheel instead
        {true, false, Qt::LeftButton, true},    // left paints on
        {true, true, Qt::LeftButton, true},
        {true, true, Qt::RightButton, false},   // right paints off
        {true, false, Qt::RightButton, false},
    };
    for (const TCase& c : cases) {
        // The bool becomes 0 or 1, the two mouse modes the cases cover.
        Settings.SetInt("Mouse Use", c.bothButtons);
        // Every case starts from its own step state, so the outcomes don't depend on the case
        // before.
        SetStep(*Window, 2, 5, c.startOn);
        Click(*Window, 2, 5, c.button);
        EXPECT_EQ(StepOn(*Window, 2, 5), c.endOn)
            << "both buttons " << c.bothButtons << ", start " << c.startOn << ", button " << c.button;
    }
    // A stroke selects its channel exclusively.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Window->Song.Channel(i).Selected, i == 2);
}

TEST_F(GuiFixture, AStrokeFromAnOnStepSwitchesEveryTouchedStepOffAsOneUndoStep) {
    Settings.SetInt("Mouse Use", 0);
    const bool before[] = {true, false, true, false};
    for (int s = 0; s < 4; ++s) SetStep(*Window, 1, 8 + s, before[s]);
    SetStep(*Window, 1, 12, true);
    QWidget* cells = Window->RowsWidget()->Row(1)->Cells();
    // The stroke starts on an on step, 8, so the whole stroke switches off, and steps 9 and 11,
    // which were already off, stay off.
    Mouse(cells, QEvent::MouseButtonPress, StepPoint(*Window, 1, 8), Qt::LeftButton, Qt::LeftButton);
    for (int s = 9; s < 12; ++s) Mouse(cells, QEvent::MouseMove, StepPoint(*Window, 1, s), Qt::NoButton, Qt::LeftButton);
    // Leaving the row touches nothing.
    Mouse(cells, QEvent::MouseMove, StepPoint(*Window, 1, 12) + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    Mouse(cells, QEvent::MouseButtonRelease, StepPoint(*Window, 1, 11), Qt::LeftButton, Qt::NoButton);
    for (int s = 8; s < 12; ++s) EXPECT_FALSE(StepOn(*Window, 1, s)) << s;
    EXPECT_TRUE(StepOn(*Window, 1, 12));
    EXPECT_TRUE(Window->Song.Modified);

    QAction* undo = MenuAction(Window->menuBar(), "&Undo");
    ASSERT_NE(undo, nullptr);
    // The Undo action's shortcut is Ctrl+Alt+Z.
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Alt+Z"));
    undo->trigger();
    // A single Undo restores all four steps, so the stroke was one undo step.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(StepOn(*Window, 1, 8 + s), before[s]) << s;
    MenuAction(Window->menuBar(), "&Redo")->trigger();
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(StepOn(*Window, 1, 8 + s)) << s;
}

TEST_F(GuiFixture, AltSilencesTheStepsItSetsOn) {
    Settings.SetInt("Mouse Use", 1);
    SetStep(*Window, 0, 6, false);
    Click(*Window, 0, 6, Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(StepOn(*Window, 0, 6));
    // An Alt click switches the step on and leaves 0 in value row 1 of that step.
    EXPECT_EQ(Window->Song.Channel(0).Steps.GetStep(Window->Song.CurrentPattern, 6, 1), 0);
}

// A raw value of one row of a step in the current pattern.
uint8_t StepValue(TMainWindow& window, int channel, int step, int row) {
    return window.Song.Channel(channel).Steps.GetStep(window.Song.CurrentPattern, step, row);
}

TEST_F(GuiFixture, TheStepValueWheelMovesTheSelectedChannelsAndClips) {
    Settings.SetInt("Mouse Use", 0);
    TSong& song = Window->Song;
    const int start[4] = {100, 20, 120, 50};
    for (int c = 0; c < 4; ++c) {
        song.SetStep(song.Channel(c), song.CurrentPattern, 3, RowVol, uint8_t(start[c]));
        // Channels 0 to 2 are selected and channel 3 is not, so the wheel must change only the
        // first three.
        song.Channel(c).Selected = c < 3;
    }
    song.History.Close();
    // The right button on the lower half of step 3 of channel 1 turns "Vol".
    QWidget* cells = Window->RowsWidget()->Row(1)->Cells();
    // 20 pixels down in the cell is its lower half, which turns the "Vol" row.
    const QPoint at = Window->RowsWidget()->Row(1)->Cells()->CellRect(3).topLeft() + QPoint(8, 20);
    Mouse(cells, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    Mouse(cells, QEvent::MouseMove, at - QPoint(0, 15), Qt::NoButton, Qt::RightButton);  // up: +16
    EXPECT_EQ(StepValue(*Window, 0, 3, RowVol), 116);
    EXPECT_EQ(StepValue(*Window, 1, 3, RowVol), 36);
    // 120 + 16 = 136 is clipped to 128.
    EXPECT_EQ(StepValue(*Window, 2, 3, RowVol), 128);  // clipped
    EXPECT_EQ(StepValue(*Window, 3, 3, RowVol), 50);   // not selected
    // The hint shows the value of the clicked channel only.
    EXPECT_EQ(Window->HintBar()->Text(), "Vol 36/128");
    // The second move applies -36 to the current values: 116 becomes 80 and 36 becomes 0. The
    // clipped 128 becomes 92, not 120 - 20 = 100, so the clip is kept.
    Mouse(cells, QEvent::MouseMove, at + QPoint(0, 45), Qt::NoButton, Qt::RightButton);  // down to 0: -36
    Mouse(cells, QEvent::MouseButtonRelease, at + QPoint(0, 45), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(StepValue(*Window, 0, 3, RowVol), 80);
    EXPECT_EQ(StepValue(*Window, 1, 3, RowVol), 0);
    EXPECT_EQ(StepValue(*Window, 2, 3, RowVol), 92);
    // One gesture, one undo step.
    MenuAction(Window->menuBar(), "&Undo")->trigger();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(StepValue(*Window, c, 3, RowVol), start[c]) << c;

    // With Ctrl the upper wheel ("Pan") moves all 64 steps, also those past the pattern length.
    QWidget* last = Window->RowsWidget()->Row(3)->Cells();
    // 5 pixels from the top of the cell is its upper half, which turns the "Pan" row.
    const QPoint top = Window->RowsWidget()->Row(3)->Cells()->CellRect(0).topLeft() + QPoint(8, 5);
    Mouse(last, QEvent::MouseButtonPress, top, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
    Mouse(last, QEvent::MouseMove, top - QPoint(0, 15), Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
    Mouse(last, QEvent::MouseButtonRelease, top - QPoint(0, 15), Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
    for (int s : {0, 15, 40, 63}) EXPECT_EQ(StepValue(*Window, 3, s, RowPan), 64 + 16) << s;
    // The press with Ctrl selected channel 3 alone, so channel 0's pan stays at 64.
    EXPECT_EQ(StepValue(*Window, 0, 40, RowPan), 64);  // the click selected channel 3 alone
}

TEST_F(GuiFixture, HoldingVTurnsTheWheelsOfOnStepsInsteadOfSwitchingThem) {
    Settings.SetInt("Mouse Use", 1);
    SetStep(*Window, 2, 4, true);
    SetStep(*Window, 2, 5, false);
    // The key stays held until the keyRelease below, so every click in between is made with V
    // down.
    QTest::keyPress(Window.get(), Qt::Key_V);
    QWidget* cells = Window->RowsWidget()->Row(2)->Cells();
    const QPoint upper = Window->RowsWidget()->Row(2)->Cells()->CellRect(4).topLeft() + QPoint(8, 5);
    Mouse(cells, QEvent::MouseButtonPress, upper, Qt::LeftButton, Qt::LeftButton);
    // Moving 15 pixels down turns the pan of the on step down by 16 and leaves the step on.
    Mouse(cells, QEvent::MouseMove, upper + QPoint(0, 15), Qt::NoButton, Qt::LeftButton);
    Mouse(cells, QEvent::MouseButtonRelease, upper + QPoint(0, 15), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(StepOn(*Window, 2, 4));
    EXPECT_EQ(StepValue(*Window, 2, 4, RowPan), 64 - 16);
    // The hint gives the pan as a percentage to the left.
    EXPECT_EQ(Window->HintBar()->Text(), "25% left");
    Click(*Window, 2, 5);  // an off step is still switched on
    EXPECT_TRUE(StepOn(*Window, 2, 5));
    QTest::keyRelease(Window.get(), Qt::Key_V);
    // In mode 1 without V, a right click paints the step off.
    Click(*Window, 2, 4, Qt::RightButton);  // without V the right button paints off again
    EXPECT_FALSE(StepOn(*Window, 2, 4));
}

TEST_F(GuiFixture, LongPatternsScrollAndClicksMapToScrolledSteps) {
    Settings.SetInt("Mouse Use", 0);
    // At 16 steps there is no scroller; it appears only once the pattern is longer.
    EXPECT_TRUE(Window->StepScroller()->isHidden());
    MenuAction(Window->menuBar(), "&64 notes per pattern")->trigger();
    ASSERT_EQ(Window->Song.NotesPerPattern, 64);
    QScrollBar* scroll = Window->StepScroller();
    EXPECT_FALSE(scroll->isHidden());
    EXPECT_EQ(scroll->minimum(), 0);
    // The scroller runs from 0 to 48 for a 64-step pattern.
    EXPECT_EQ(scroll->maximum(), 48);
    scroll->setValue(20);
    SetStep(*Window, 0, 20, false);
    SetStep(*Window, 0, 0, false);
    // The first cell on screen is step 20 now.
    QWidget* cells = Window->RowsWidget()->Row(0)->Cells();
    // The centre of the leftmost cell on screen, which with the scroller at 20 is step 20, not
    // step 0.
    const QPoint firstCell(TStepCells::kCellWidth / 2, TStepCells::kCellHeight / 2);
    Mouse(cells, QEvent::MouseButtonPress, firstCell, Qt::LeftButton, Qt::LeftButton);
    Mouse(cells, QEvent::MouseButtonRelease, firstCell, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(StepOn(*Window, 0, 20));
    EXPECT_FALSE(StepOn(*Window, 0, 0));
}

TEST_F(GuiFixture, PatternPadAndNumberSelectThePattern) {
    ui::TPatternPad* pad = Window->TopPanel()->Pad();
    // A click on the pad's cell 7 selects pattern 7, and the digits and the lit pad cell follow.
    QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, pad->CellRect(7).center());
    EXPECT_EQ(Window->Song.CurrentPattern, 7);
    EXPECT_EQ(Window->TopPanel()->PatternDigits()->Value(), 7);
    EXPECT_EQ(pad->Lit(), 7);
    // The pad's layout is a numeric keypad: 7 on the top left, 3 on the bottom right.
    EXPECT_LT(pad->CellRect(7).y(), pad->CellRect(1).y());
    EXPECT_GT(pad->CellRect(3).x(), pad->CellRect(1).x());
    ui::TUpDown* counter = Window->TopPanel()->PatternUpDown();
    // Three clicks on the up arrow go from pattern 7 to 10.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(counter, Qt::LeftButton, Qt::NoModifier, counter->UpRect().center());
    EXPECT_EQ(Window->Song.CurrentPattern, 10);
    // The pad has cells only for 0 to 9, so pattern 10 lights 0, which is blank.
    EXPECT_EQ(pad->Lit(), 0);  // blank beyond 9
}

TEST_F(GuiFixture, KeysMuteChannelsAndSpaceStartsAndStops) {
    Window->activateWindow();
    Window->setFocus();
    // Key 1 mutes the first channel, index 0.
    QTest::keyClick(Window.get(), Qt::Key_1);
    EXPECT_FALSE(Window->Song.Channel(0).On);
    // The row's mute button is checked only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window->RowsWidget()->Row(0)->MuteButton()->isChecked());
    QTest::keyClick(Window.get(), Qt::Key_1);
    EXPECT_TRUE(Window->Song.Channel(0).On);
    // Ctrl with 2 solos the second channel: index 1 alone stays on.
    QTest::keyClick(Window.get(), Qt::Key_2, Qt::ControlModifier);  // solo channel 2
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Window->Song.Channel(i).On, i == 1) << i;

    // Space toggles playing, and the play button's checked state follows the engine.
    QTest::keyClick(Window.get(), Qt::Key_Space);
    EXPECT_TRUE(Window->TopPanel()->PlayButton()->isChecked());
    EXPECT_TRUE(Window->Engine.Playing);
    QTest::keyClick(Window.get(), Qt::Key_Space);
    EXPECT_FALSE(Window->TopPanel()->PlayButton()->isChecked());
    EXPECT_FALSE(Window->Engine.Playing);
    // A right click on the play button toggles it too.
    QTest::mouseClick(Window->TopPanel()->PlayButton(), Qt::RightButton);
    EXPECT_TRUE(Window->Engine.Playing);
    QTest::mouseClick(Window->TopPanel()->PlayButton(), Qt::RightButton);
    EXPECT_FALSE(Window->Engine.Playing);
}

TEST_F(GuiFixture, OpensTheDemoSongWithItsChannels) {
    ASSERT_TRUE(Window->OpenProject(DemoSong()));
    TSong& song = Window->Song;
    EXPECT_EQ(song.ChannelCount(), 11);
    for (int i = 0; i < song.ChannelCount(); ++i) {
        ASSERT_NE(Window->RowsWidget()->Row(i), nullptr) << i;
        // Each row's button shows the channel's display name.
        EXPECT_EQ(Window->RowsWidget()->Row(i)->NameButton()->text().toStdString(), song.Channel(i).DisplayName());
        // Every sample, script and preset of the demo was found and rendered.
        if (!song.Channel(i).IsKestrel()) {
            EXPECT_GT(song.Channel(i).Sample.Length, 0) << song.Channel(i).SampleFile;
        }
    }
    // The caption is the song's title, or the file name when the title is empty.
    EXPECT_EQ(Window->Caption(), QString::fromStdString(song.Title.empty() ? "Pulsaro demo.qxp" : song.Title));
    ASSERT_FALSE(Window->RecentFiles().empty());
    EXPECT_EQ(std::filesystem::path(Window->RecentFiles().front()).filename(), "Pulsaro demo.qxp");
    EXPECT_FALSE(song.Modified);
    // A file that is not there leaves the song alone and says so.
    AnswerNextMessage(QMessageBox::Ok);
    EXPECT_FALSE(Window->OpenProject(TempPath("missing.qxp")));
    // The failed open keeps the demo song's 11 channels.
    EXPECT_EQ(song.ChannelCount(), 11);
}

TEST_F(GuiFixture, SavingWritesAFileThatLoadsBackEqual) {
    Settings.SetInt("Mouse Use", 0);
    const bool was = StepOn(*Window, 3, 13);
    Click(*Window, 3, 13);
    ASSERT_NE(StepOn(*Window, 3, 13), was);
    ASSERT_TRUE(Window->Song.Modified);
    const std::string file = TempPath("saved.qxp");
    ASSERT_TRUE(Window->SaveProjectAs(file));
    EXPECT_FALSE(Window->Song.Modified);
    EXPECT_EQ(Window->CurrentFile(), file);
    // Like after opening, the caption is the title or else the file name.
    EXPECT_EQ(Window->Caption().toStdString(), Window->Song.Title.empty() ? "saved.qxp" : Window->Song.Title);
    TSong loaded;
    TSampleSearch search;
    search.SamplesFolder = SamplesFolder();
    TProjectLoadOptions options;
    options.Search = &search;
    options.KeepMissingSamples = true;
    // The file is loaded into a separate song with its own sample search, so the check does not
    // rely on the window's state.
    ASSERT_EQ(LoadProject(loaded, file, options), ProjectLoaded);
    // Both songs must serialise to identical data, which compares every part of the song at once.
    EXPECT_EQ(SaveProjectData(loaded), SaveProjectData(Window->Song));
    EXPECT_NE(loaded.Channel(3).Steps.IsStepOn(loaded.CurrentPattern, 13), was);
}

TEST_F(GuiFixture, TheUnsavedChangesQuestionCanCancelNew) {
    Settings.SetInt("Mouse Use", 0);
    SetStep(*Window, 0, 1, false);
    Click(*Window, 0, 1);
    ASSERT_TRUE(Window->Song.Modified);
    // Cancel on the unsaved-changes question stops NewSong and leaves the step and the modified
    // flag as they were.
    AnswerNextMessage(QMessageBox::Cancel);
    EXPECT_FALSE(Window->NewSong());
    EXPECT_TRUE(StepOn(*Window, 0, 1));
    EXPECT_TRUE(Window->Song.Modified);
    // Answering No discards the changes and loads the template again.
    AnswerNextMessage(QMessageBox::No);
    EXPECT_TRUE(Window->NewSong());
    EXPECT_FALSE(StepOn(*Window, 0, 1));  // the template again
    EXPECT_FALSE(Window->Song.Modified);
}

TEST_F(GuiFixture, DroppedWavesGoIntoTheRowUnderThePointerAndNewChannels) {
    const std::string a = TempPath("first.wav"), b = TempPath("second.wav"), c = TempPath("third.wav");
    WriteWave(a, 4410), WriteWave(b, 2205), WriteWave(c, 1000);
    // The first file replaces channel 1's sample. The second gets a new channel inserted at 2,
    // named after the file without its extension, so there are 5 channels.
    Window->DropFiles({a, b}, 1);
    TSong& song = Window->Song;
    ASSERT_EQ(song.ChannelCount(), 5);
    EXPECT_EQ(std::filesystem::path(song.Channel(1).SampleFile).filename(), "first.wav");
    EXPECT_EQ(song.Channel(1).Sample.Length, 4410);
    EXPECT_EQ(std::filesystem::path(song.Channel(2).SampleFile).filename(), "second.wav");
    EXPECT_EQ(song.Channel(2).Name, "second");
    EXPECT_EQ(song.Channel(3).Name, "Hat");  // moved down by the new channel

    // A real drop on the window lands in the row under the pointer.
    QCoreApplication::processEvents();
    TChannelRow* row = Window->RowsWidget()->Row(4);
    ASSERT_NE(row, nullptr);
    // The point (8, 8) of the row's cells lies in step 0, which is where the drop lands.
    const QPoint at = row->Cells()->mapTo(Window.get(), QPoint(8, 8));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(c))});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    // The window accepts a drag that carries a local file URL.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &move);
    const bool stepWasOn = song.Channel(4).Steps.IsStepOn(song.CurrentPattern, 0);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    // A drop on an existing row replaces that row's sample and adds no channel.
    EXPECT_EQ(song.ChannelCount(), 5);
    EXPECT_EQ(std::filesystem::path(song.Channel(4).SampleFile).filename(), "third.wav");
    // The drop landed on step 0: that step is clicked too.
    EXPECT_NE(song.Channel(4).Steps.IsStepOn(song.CurrentPattern, 0), stepWasOn);
}

TEST_F(GuiFixture, AKestrelPresetDroppedOnAnEmptySampleChannelMakesItAKestrelChannel) {
    const std::string preset = (std::filesystem::path(ProgramFolder()) / "Samples" / "Kestrel Presets" / "Acid line.kst").string();
    TSong& song = Window->Song;
    song.AddChannel();
    const int empty = song.ChannelCount() - 1;
    Window->DropFiles({preset}, empty);
    EXPECT_TRUE(song.Channel(empty).IsKestrel());
    // rfind with position 0 can only match at the start, so this checks that the name begins with
    // "Kestrel #".
    EXPECT_EQ(song.Channel(empty).Name.rfind("Kestrel #", 0), 0u) << song.Channel(empty).Name;
    // A channel that has a sample stays a sample channel.
    ASSERT_FALSE(song.Channel(0).SampleFile.empty());
    Window->DropFiles({preset}, 0);
    // The preset is not applied to a channel that already has a sample file.
    EXPECT_FALSE(song.Channel(0).IsKestrel());
}

TEST_F(GuiFixture, ASecondCopyHandsItsFilesToTheFirst) {
    // The process id makes the server name unique to this test process.
    const QString server = QString("pulsaro-test-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(Window->ListenForInstances(server));
    // A sample goes into the selected channel.
    const std::string wave = TempPath("handed.wav");
    WriteWave(wave, 3000);
    // A handed sample goes into the selected channel, here 2.
    Window->Song.Select(2);
    ASSERT_TRUE(SendToRunningInstance(server, InstanceSample, QString::fromStdString(wave)));
    // The handover arrives through the event loop, so the check waits until it is processed.
    QTRY_COMPARE(Window->Song.Channel(2).Sample.Length, 3000);
    EXPECT_EQ(Window->HintBar()->Text(), "Received handed.wav");
    // A project opens (after the question, which an unmodified song skips).
    Window->Song.Modified = false;
    ASSERT_TRUE(SendToRunningInstance(server, InstanceProject, QString::fromStdString(DemoSong())));
    QTRY_COMPARE(Window->Song.ChannelCount(), 11);
    EXPECT_EQ(Window->CurrentFile(), DemoSong());
    // Other files are not opened as projects.
    ASSERT_TRUE(SendToRunningInstance(server, InstanceProject, QString::fromStdString(wave)));
    // A handed wave file is not opened as a project, and waiting a while shows that nothing
    // happened.
    QTest::qWait(100);
    EXPECT_EQ(Window->CurrentFile(), DemoSong());
}

// A project handed over while the song has unsaved changes: the sender has gone while the
// question is still open; the window lives on and opens the file once the question is answered.
TEST_F(GuiFixture, AProjectHandedOverToAModifiedSongOpensAfterTheQuestion) {
    const QString server = QString("pulsaro-test-modified-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(Window->ListenForInstances(server));
    SetStep(*Window, 0, 5, !StepOn(*Window, 0, 5));
    ASSERT_TRUE(Window->Song.Modified);
    ASSERT_NE(Window->CurrentFile(), DemoSong());
    // The question is answered with No after 300 ms, while the window's event loop is running and
    // the question is open.
    QTimer::singleShot(300, [] { AnswerNextMessage(QMessageBox::No); });
    // Written on the sender thread and read here, so it is atomic.
    std::atomic<bool> sent = false;
    {
        // The second copy's side, on its own thread so that this one keeps serving the window.
        std::jthread sender([&] { sent = SendToRunningInstance(server, InstanceProject, QString::fromStdString(DemoSong())); });
        // The QTRY macros keep processing events while they wait, which lets the window read the
        // handed file.
        QTRY_VERIFY_WITH_TIMEOUT(sent.load(), 5000);
    }
    // The file opens only after the question is answered, which happens after the sender is gone.
    QTRY_COMPARE_WITH_TIMEOUT(Window->CurrentFile(), DemoSong(), 5000);
    EXPECT_EQ(Window->Song.ChannelCount(), 11);
    EXPECT_FALSE(Window->Song.Modified);
}

// A second copy started without files finds the first one answering on the socket and leaves
// it alone; a socket left behind by a copy that crashed is taken over.
TEST_F(GuiFixture, OnlyAStaleInstanceSocketIsReplaced) {
    const QString server = QString("pulsaro-test-second-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(Window->ListenForInstances(server));
    {
        TInstanceServer second;
        // A second server cannot listen on a name that a live server answers on.
        EXPECT_FALSE(second.Listen(server));
    }
    Window->Song.Modified = false;
    // The first server still answers after the second one's failed attempt.
    ASSERT_TRUE(SendToRunningInstance(server, InstanceProject, QString::fromStdString(DemoSong())));
    QTRY_COMPARE(Window->CurrentFile(), DemoSong());

    // A stale socket file: bound, never listened on, its owner gone.
    const QString stale = QString("pulsaro-test-stale-%1").arg(QCoreApplication::applicationPid());
    // A socket file in the temp folder under the name used below, bound but never listened on,
    // then closed and left behind.
    const std::string path = (QDir::tempPath() + "/" + stale).toStdString();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address is zero-initialised and at most size-1 bytes are copied, so the path stays
    // zero-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    TInstanceServer taker;
    // Listening on the name of a socket that nobody answers on succeeds.
    EXPECT_TRUE(taker.Listen(stale));
}

// "Save" of a song opened from a zipped package never writes a project over the package: it asks
// for a name, proposing the packed project's name beside the zip.
TEST_F(GuiFixture, ASongFromAZippedPackageSavesBesideIt) {
    const std::string zip = TempPath("pack.zip");
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    Window->LoopPackageCommand(zip);
    const std::string packed = FileBytes(zip);
    // A zip file starts with the "PK\x03\x04" local header signature.
    ASSERT_EQ(packed.substr(0, 4), std::string("PK\x03\x04", 4));
    ASSERT_TRUE(Window->OpenProject(zip, false));

    std::vector<QString> proposed;
    std::string answer;
    // Each proposed name is recorded, and the chooser returns whatever the current case set in
    // answer.
    Window->ChooseSaveFile = [&](const QString&, const QString& name, const QString&, QString*) {
        proposed.push_back(name);
        return QString::fromStdString(answer);
    };
    struct TCase {
        std::string answer;
        bool saved;
    } cases[] = {{"", false}, {zip, false}, {TempPath("beside"), true}};
    for (const TCase& c : cases) {
        // Each case first changes the song, so Save has something to save.
        SetStep(*Window, 0, 5, !StepOn(*Window, 0, 5));
        answer = c.answer;
        // Only the refused zip path shows a message, which is answered here.
        if (!c.answer.empty() && !c.saved) AnswerNextMessage(QMessageBox::Ok); // the refusal
        EXPECT_EQ(Window->Save(), c.saved) << c.answer;
        // No case may change the package.
        EXPECT_EQ(FileBytes(zip), packed) << c.answer;
    }
    ASSERT_EQ(proposed.size(), 3u);
    // The first proposal is the packed project's file name, in the zip's folder.
    EXPECT_EQ(proposed[0].toStdString(), TempPath("Pulsaro demo.qxp"));
    EXPECT_EQ(Window->CurrentFile(), TempPath("beside.qxp"));
    EXPECT_FALSE(Window->Song.Modified);
    // From now on "Save" writes the new project without asking.
    SetStep(*Window, 0, 6, !StepOn(*Window, 0, 6));
    EXPECT_TRUE(Window->Save());
    // The project is now an ordinary file, so Save no longer calls the chooser.
    EXPECT_EQ(proposed.size(), 3u);
}

// "Save as" writes the type of the chosen filter; a name typed without extension gets its one.
TEST_F(GuiFixture, SaveAsWritesEachTypeAndAddsItsExtension) {
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    QString typed, type;
    // The chooser reports the filter of the current case and returns the name typed for it.
    Window->ChooseSaveFile = [&](const QString&, const QString&, const QString& filters, QString* filter) {
        EXPECT_TRUE(filters.contains(type)) << filters.toStdString();
        if (filter) *filter = type;
        return typed;
    };
    struct TCase {
        const char* typed;
        const char* filter;
        const char* written;
        std::string magic;
    } cases[] = {
        {"song", "Pulsaro songs (*.qxp)", "song.qxp", ""},
        {"tune", "MIDI file (*.mid)", "tune.mid", "MThd"},
        {"pack", "Zipped loop package (*.zip)", "pack.zip", std::string("PK\x03\x04", 4)},
        {"named.mid", "Pulsaro songs (*.qxp)", "named.mid", "MThd"}, // the typed extension wins
    };
    for (const TCase& c : cases) {
        typed = QString::fromStdString(TempPath(c.typed));
        type = c.filter;
        Window->SaveAsCommand();
        const std::string bytes = FileBytes(TempPath(c.written));
        ASSERT_FALSE(bytes.empty()) << c.written;
        // The .qxp case has an empty magic, so for it only a non-empty file is required.
        EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.written;
    }
    // The current file is the .qxp that was saved, not the later MIDI or zip files.
    EXPECT_EQ(Window->CurrentFile(), TempPath("song.qxp"));
}

// "Zipped loop package..." asks the unsaved-changes question instead of saving over the file.
TEST_F(GuiFixture, TheLoopPackageAsksBeforeSaving) {
    const std::string project = TempPath("mine.qxp");
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    ASSERT_TRUE(Window->SaveProjectAs(project));
    const std::string saved = FileBytes(project);
    SetStep(*Window, 0, 5, !StepOn(*Window, 0, 5));
    QString proposed;
    Window->ChooseSaveFile = [&](const QString&, const QString& name, const QString&, QString*) {
        proposed = name;
        return QString::fromStdString(TempPath("out"));
    };
    // Cancel on the question ends the command before the chooser is asked, so no zip is written.
    AnswerNextMessage(QMessageBox::Cancel);
    Window->LoopPackageCommand();
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(TempPath("out.zip")));
    // Answering No goes on without saving the project, and the chooser proposes the project's name
    // with .zip in the same folder.
    AnswerNextMessage(QMessageBox::No);
    Window->LoopPackageCommand();
    EXPECT_EQ(proposed.toStdString(), TempPath("mine.zip"));
    // The project file is left exactly as saved, and the song stays modified.
    EXPECT_EQ(FileBytes(project), saved);
    EXPECT_TRUE(Window->Song.Modified);
    // The returned name gets .zip added, and the file begins like a zip.
    EXPECT_EQ(FileBytes(TempPath("out.zip")).substr(0, 2), "PK");
}

// "&Twice slower" in the tempo menu shows whether it is on.
TEST_F(GuiFixture, TwiceSlowerShowsItsCheckMark) {
    QAction* twice = nullptr;
    for (QAction* a : Window->TopPanel()->TempoDigits()->actions())
        if (a->text() == "&Twice slower") twice = a;
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice->isCheckable());
    // The first trigger switches the mode on, the second off, and the check mark follows the song
    // each time.
    for (bool on : {true, false}) {
        twice->trigger();
        EXPECT_EQ(Window->Song.TwiceSlower, on);
        EXPECT_EQ(twice->isChecked(), on);
    }
}

// "Go to next empty" selects the pattern as the pattern controls do: with auto-zip on, the
// channels zipped for the old pattern open again on an empty one.
TEST_F(GuiFixture, GoToNextEmptyFollowsThePatternSelectionRules) {
    // Auto-zip is on, so selecting a pattern zips the channels that have no steps in it.
    Settings.SetInt("AutoZipBox", 1);
    for (int c = 1; c < Window->Song.ChannelCount(); ++c)
        for (int step = 0; step < 16; ++step) Window->Song.SetStepOn(Window->Song.Channel(c), 1, step, false);
    // Only channel 0 has a step in pattern 1, so the other channels are zipped there.
    Window->Song.SetStepOn(Window->Song.Channel(0), 1, 0, true);
    Window->SelectPatternNumber(1);
    ASSERT_TRUE(Window->Song.Channel(1).Zipped);
    // The pattern name box that follows is cancelled.
    QTimer::singleShot(200, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QAction* next = MenuAction(Window->menuBar(), "&Go to next empty");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->shortcut(), QKeySequence("F4"));
    next->trigger();
    // The command goes to pattern 2 and opens channel 1 again, as selecting the pattern by hand
    // would.
    EXPECT_EQ(Window->Song.CurrentPattern, 2);
    EXPECT_FALSE(Window->Song.Channel(1).Zipped);
    EXPECT_EQ(Window->HintBar()->Text().toStdString().find("Pattern 2") != std::string::npos, true)
        << Window->HintBar()->Text().toStdString();
}

// Up and Down step over zipped channels and scroll the selected row into view.
TEST_F(GuiFixture, UpAndDownSkipZippedChannelsAndScrollToTheSelection) {
    TSong& song = Window->Song;
    while (song.ChannelCount() < 24) AddChannelCommand(song, false);
    // The rows are rebuilt before the last channel is zipped and again after.
    Window->RefreshNow();
    song.SetZipped(song.Channel(23), true);
    Window->RefreshNow();
    song.Select(0);
    QScrollArea* area = Window->RowsScrollArea();
    area->verticalScrollBar()->setValue(0);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    // A row counts as shown only when it fits entirely inside the scroll area's viewport.
    auto shown = [&](int channel) {
        const QWidget* row = Window->RowsWidget()->Row(channel);
        const int top = row->mapTo(area->viewport(), QPoint(0, 0)).y();
        return top >= 0 && top + row->height() <= area->viewport()->height();
    };
    // With the view at the top, row 22 starts out of view, so the check after the key press proves
    // it was scrolled.
    ASSERT_FALSE(shown(22));
    QTest::keyClick(Window.get(), Qt::Key_Up); // wraps past the zipped last channel
    EXPECT_TRUE(song.Channel(22).Selected);
    EXPECT_FALSE(song.Channel(23).Selected);
    EXPECT_TRUE(shown(22));
    QTest::keyClick(Window.get(), Qt::Key_Down); // over the zipped one, back to the first
    EXPECT_TRUE(song.Channel(0).Selected);
    EXPECT_TRUE(shown(0));
}

TEST_F(GuiFixture, TheHintBarExplainsTheControlUnderTheMouse) {
    // The hint shown with no control under the mouse, which a Leave must bring back.
    const QString programHint = Window->HintBar()->Text();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(Window->TopPanel()->PlayButton(), &enter);
    EXPECT_EQ(Window->HintBar()->Text(), "Start playing (Space)");
    QApplication::sendEvent(Window->TopPanel()->PlayButton(), &leave);
    EXPECT_EQ(Window->HintBar()->Text(), programHint);
    // Turning a channel wheel shows its value through the core's hint.
    QWidget* pan = Window->RowsWidget()->Row(0)->PanWheel();
    const QPoint centre = pan->rect().center();
    Mouse(pan, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // A drag of 40 pixels down on the pan wheel turns the pan below the centre value of 64, to the
    // left.
    Mouse(pan, QEvent::MouseMove, centre + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    Mouse(pan, QEvent::MouseButtonRelease, centre + QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_LT(Window->Song.Channel(0).Pan, 64);
    EXPECT_TRUE(Window->HintBar()->Text().contains("left")) << Window->HintBar()->Text().toStdString();
}

TEST_F(GuiFixture, ClosingWritesTheSettings) {
    ASSERT_TRUE(Window->OpenProject(DemoSong()));
    Settings.SetInt("Mouse Use", 0);
    ASSERT_TRUE(Window->close());
    // The settings are written to Pulsaro.conf in the fixture's folder, under the "QX SETTINGS"
    // group.
    QSettings store(Dir.filePath("Pulsaro.conf"), QSettings::IniFormat);
    EXPECT_EQ(store.value("QX SETTINGS/Mouse Use").toString(), "0");
    // The demo song opened above heads the recent file list.
    EXPECT_EQ(store.value("QX SETTINGS/Last Opened 0").toString().toStdString(), DemoSong());
}

TEST_F(GuiFixture, ScreenshotOfTheDemoSong) {
    ASSERT_TRUE(Window->OpenProject(DemoSong()));
    // The height is fixed, so screenshots from different runs have the same size.
    Window->resize(Window->width(), 560);
    QCoreApplication::processEvents();
    const QImage shot = Window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 400);
    EXPECT_TRUE(shot.save(PULSARO_TEST_OUTPUT "/main-window.png"));
}

// Loads the "Empty" kit: channels without sample files.
void LoadEmptyKit(TMainWindow& window) {
    // The ASSERT returns from this helper only, so callers go on even if the kit was not found.
    QAction* empty = MenuAction(window.DrumKitMenu(), "Empty");
    ASSERT_NE(empty, nullptr);
    empty->trigger();
}

// Counts every entry of the folder, files and folders alike.
int FileCount(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST_F(GuiFixture, TheSampleMenusAreEnabledExactlyWhileAChannelHasASampleFile) {
    QAction* collect = Window->CollectSamplesAction();
    QAction* click = Window->ClickMarkedAction();
    ASSERT_NE(collect, nullptr);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(collect->text(), "&Collect samples...");
    EXPECT_EQ(click->text(), "&Click marked samples...");
    LoadEmptyKit(*Window);
    EXPECT_FALSE(collect->isEnabled());
    EXPECT_FALSE(click->isEnabled());
    const std::string wave = TempPath("one.wav");
    WriteWave(wave, 1000);
    Window->DropFiles({wave}, 0);
    EXPECT_TRUE(collect->isEnabled());
    EXPECT_TRUE(click->isEnabled());
    // Loading a kit made it the template, so the new song again has no sample files.
    ASSERT_TRUE(Window->NewSong(false));  // the Empty kit is now the template
    EXPECT_FALSE(collect->isEnabled());
    EXPECT_FALSE(click->isEnabled());
}

// A dropped wave file below the lowest sample rate is refused with a message box that names the
// file and the reason; the row stays silent.
TEST_F(GuiFixture, ASampleRefusedForItsRateSaysWhyInAMessageBox) {
    LoadEmptyKit(*Window);
    const std::string low = TempPath("low.wav");
    // 80 frames at 800 Hz, below the 1000 Hz the program accepts.
    WriteWave(low, 80, 800);
    QString caption, text;
    // The caption and text of the box are captured, so the message can be checked word for word.
    AnswerNextMessage(QMessageBox::Ok, &caption, &text);
    Window->DropFiles({low}, 0);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text.toStdString(),
              "Cannot load " + low + ": its sample rate of 800 Hz is below the lowest a sample may have (1000 Hz).");
    // The refused sample leaves the channel without sample data.
    EXPECT_EQ(Window->Song.Channel(0).Sample.Data, nullptr);
}

TEST_F(GuiFixture, CollectAndClickMarkedSamplesWriteIntoTheChosenFolder) {
    LoadEmptyKit(*Window);
    const std::string wave = TempPath("shared.wav");
    WriteWave(wave, 1000);
    Window->DropFiles({wave}, 0);
    // The same file in two channels, so each export must write it only once.
    Window->DropFiles({wave}, 1);
    ASSERT_EQ(std::filesystem::path(Window->Song.Channel(1).SampleFile).filename(), "shared.wav");

    struct TCase {
        QString menu, title;
        std::string folder;
    } cases[] = {
        {"&Collect samples...", "Collect samples", TempPath("collected")},
        {"&Click marked samples...", "Save click marked samples", TempPath("marked")},
    };
    for (const TCase& c : cases) {
        std::filesystem::create_directory(c.folder);
        QString title, text, start;
        // Records what the dialog was asked to show and returns the case's folder as if chosen.
        Window->ChooseFolder = [&](const QString& t, const QString& x, const QString& s) {
            title = t, text = x, start = s;
            return QString::fromStdString(c.folder);
        };
        QAction* action = MenuAction(Window->FileMenu(), c.menu);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, "Copy the 1 samples this project uses to...");
        // The dialog starts in the folder of the current project file.
        EXPECT_EQ(start.toStdString(), std::filesystem::path(Window->CurrentFile()).parent_path().string());
        // Both channels use the one sample: one file.
        EXPECT_EQ(FileCount(c.folder), 1) << c.folder;
        const auto written = std::filesystem::path(c.folder) / "shared.wav";
        ASSERT_TRUE(std::filesystem::exists(written)) << c.folder;
        EXPECT_TRUE(Window->HintBar()->Text().contains(QString::fromStdString(c.folder))) << Window->HintBar()->Text().toStdString();
    }
    // The copy is the file itself; the click-marked one adds the markers around the sample.
    EXPECT_EQ(std::filesystem::file_size(TempPath("collected/shared.wav")), std::filesystem::file_size(wave));
    // The click-marked copy is larger than the original by more than 8192 bytes.
    EXPECT_GT(std::filesystem::file_size(TempPath("marked/shared.wav")), std::filesystem::file_size(wave) + 4096 * 2);

    // A cancelled dialog does nothing.
    Window->ChooseFolder = [](const QString&, const QString&, const QString&) { return QString(); };
    // The earlier copy is removed, so a count of 0 proves the cancelled dialog wrote nothing.
    std::filesystem::remove(TempPath("collected/shared.wav"));
    Window->CollectSamplesAction()->trigger();
    EXPECT_EQ(FileCount(TempPath("collected")), 0);
}

TEST_F(GuiFixture, MidiExportGoesToAFileAndToTheClipboard) {
    QString proposed;
    const std::string out = TempPath("song.mid");
    Window->ChooseMidiFile = [&](const QString& name) {
        proposed = name;
        return QString::fromStdString(out);
    };
    QAction* file = MenuAction(Window->FileMenu(), "&MIDI file...");
    ASSERT_NE(file, nullptr);
    file->trigger();
    // The proposed name is the song's file name with .mid.
    EXPECT_EQ(std::filesystem::path(proposed.toStdString()).filename(), "untitled.mid");
    std::ifstream in(out, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    // A MIDI file starts with the "MThd" header chunk.
    EXPECT_EQ(std::string(head, 4), "MThd");

    QGuiApplication::clipboard()->clear();
    QAction* clip = MenuAction(Window->FileMenu(), "E&xport to MIDI clipboard");
    ASSERT_NE(clip, nullptr);
    clip->trigger();
    // The clipboard gets the MIDI data under the audio/midi type.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat("audio/midi"));
    EXPECT_TRUE(data->data("audio/midi").startsWith("MThd"));
}

TEST_F(GuiFixture, TheToolsMenuHoldsTheNamedEntries) {
    // With no named tools, the Tools menu is hidden.
    EXPECT_FALSE(Window->ToolsMenu()->menuAction()->isVisible());  // no entries
    Settings.Tools[1] = {"Editor", "/bin/true", 0};
    // An entry with no name is left out of the menu even though it has a program.
    Settings.Tools[4] = {"", "/bin/unnamed", 0};
    Settings.Tools[5] = {"Quickwell", "/bin/true", 0};
    Window->BuildToolsMenu();
    QStringList captions;
    for (QAction* a : Window->ToolsMenu()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Editor", "Quickwell"}));
    // The second entry, the tool at index 5, has Ctrl+F as its shortcut.
    EXPECT_EQ(Window->ToolsMenu()->actions().at(1)->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_TRUE(Window->ToolsMenu()->menuAction()->isVisible());
    // Launching a program that exists returns true.
    EXPECT_TRUE(Window->LaunchTool(1));
    // A program that does not exist is reported.
    Settings.Tools[1].FileName = TempPath("missing-program");
    AnswerNextMessage(QMessageBox::Ok);
    // A program that cannot be found is reported in a message box, and LaunchTool returns false.
    EXPECT_FALSE(Window->LaunchTool(1));
}

TEST_F(GuiFixture, TheHelpMenuOffersTheWebShortcuts) {
    const std::string folder = TempPath("About");
    std::filesystem::create_directory(folder);
    // The menu caption is the shortcut file's name without its extension.
    std::ofstream(folder + "/Home page.url") << "[InternetShortcut]\nURL=https://example.org/\n";
    std::ofstream(folder + "/Local.url") << "[InternetShortcut]\nURL=file:///etc/passwd\n";
    Window->BuildHelpMenu(folder);
    QStringList captions;
    for (QAction* a : Window->HelpMenu()->actions()) captions << a->text();
    // Only the https shortcut is offered; the one with a file URL is left out.
    EXPECT_EQ(captions, (QStringList{"Home page"}));
    EXPECT_TRUE(Window->HelpMenu()->menuAction()->isVisible());
    Window->BuildHelpMenu(TempPath("nothing-here"));
    // A folder with no shortcuts hides the Help menu.
    EXPECT_FALSE(Window->HelpMenu()->menuAction()->isVisible());
}

} // namespace
} // namespace pulsaro::test
