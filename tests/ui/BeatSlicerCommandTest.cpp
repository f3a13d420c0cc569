// The "BeatSlicer" command of the main window: a loop made by sox, the three dialogs answered by
// the window's hooks, the kit of the program folder, and the song built from its grid; every
// cancelled dialog leaves the song and the folder as they were; the bars dialog itself.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "mainwindow/BarInputForm.h"
#include "mainwindow/ChannelRow.h"
#include "mainwindow/StepCells.h"
#include "platform/ProgramFolder.h"
#include "song/ProjectFile.h"

namespace pulsaro::test {
namespace {

namespace fs = std::filesystem;

// Eight 50 ms noise hits half a second apart: two bars at 120 bpm, a slice every 4 steps.
void MakeLoop(const std::string& path) {
    // The loop lasts 8 × (0.05 + 0.45) = 4 s. At 120 bpm a beat is 0.5 s, so that is two bars of
    // four beats, and each hit starts a 0.5 s slice of 22050 frames at 44100 Hz, the length the
    // first test expects within 30. The path is wrapped in single quotes for the shell, so it must
    // not contain one itself.
    const std::string command =
        "sox -D -V1 -n -r 44100 -c 2 -b 16 '" + path + "' synth 0.05 noise fade 0 0.05 0.04 pad 0 0.45 repeat 7";
    // ASSERT_EQ inside a void helper returns only from MakeLoop, so on failure the calling test
    // goes on without a loop file. The failure message prints the whole command.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Counts every entry directly in the folder, hidden files and subfolders included, without
// recursing. directory_iterator throws on a missing folder, so every caller creates the folder
// first.
int FilesIn(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

// IsStepOn's result is added as 0 or 1, so a channel with one hit among its first 32 notes gives
// 1.
int StepsOn(const TChannel& channel, int pattern, int notes) {
    int n = 0;
    for (int s = 0; s < notes; ++s) n += channel.Steps.IsStepOn(pattern, s);
    return n;
}

// Holds what the window passed to its dialog hooks, so titles and start folders can be checked.
// Asked counts the dialogs reached, which shows at which dialog a cancelled command stopped.
struct TDialogs {
    QString LoopTitle, LoopStart, LoopFilter;
    QString FolderTitle, FolderText, FolderStart;
    int Asked = 0;  // dialogs shown
};

// Answers the command's three dialogs: `loop`, `bars` and `folder` ("" / 0 = cancel).
void Answer(TMainWindow& window, TDialogs& seen, const std::string& loop, int bars, const std::string& folder) {
    // `seen` is captured by reference, so the TDialogs must outlive every command run after
    // Answer. The loop path is captured by value, and an empty string acts as a cancelled open
    // dialog.
    window.ChooseLoopFile = [&seen, loop](const QString& title, const QString& start, const QString& filter) {
        seen.LoopTitle = title, seen.LoopStart = start, seen.LoopFilter = filter, ++seen.Asked;
        return QString::fromStdString(loop);
    };
    // The comma operator counts the question and then returns `bars`. The cancel cases use 0 as a
    // cancelled bars dialog.
    window.AskLoopBars = [&seen, bars] { return ++seen.Asked, bars; };
    // Like the loop hook, this records the three texts and returns the folder, with an empty
    // string meaning cancel.
    window.ChooseFolder = [&seen, folder](const QString& title, const QString& text, const QString& start) {
        seen.FolderTitle = title, seen.FolderText = text, seen.FolderStart = start, ++seen.Asked;
        return QString::fromStdString(folder);
    };
}

// Finds the command by its menu text, ampersand included. QAction::trigger runs the slot before
// returning, so the hooks have answered every dialog by the time this returns.
void RunBeatSlicer(TMainWindow& window) {
    QAction* command = MenuAction(window.FileMenu(), "&BeatSlicer...");
    ASSERT_NE(command, nullptr);
    command->trigger();
}

// A step switched on by the user: the song is modified and has an undo step.
void EditStep(TMainWindow& window, int channel, int step) {
    // CellRect is in the cells widget's coordinates, so the mouse events go to that widget and not
    // to the window.
    QWidget* cells = window.RowsWidget()->Row(channel)->Cells();
    const QPoint at = window.RowsWidget()->Row(channel)->Cells()->CellRect(step).center();
    // The release carries Qt::NoButton as its buttons state, as Qt reports once the button is up.
    // Together with the press it makes one click on the step.
    Mouse(cells, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(cells, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

TEST_F(GuiFixture, TheBeatSlicerCommandTurnsALoopIntoANewSong) {
    Settings.SetInt("Mouse Use", 0);
    const std::string loop = TempPath("Break.wav"), folder = TempPath("slices");
    MakeLoop(loop);
    fs::create_directory(folder);
    // This edit makes the song modified, so the "New" step inside the command has to ask whether
    // to save.
    EditStep(*Window, 0, 1);
    ASSERT_TRUE(Window->Song.Modified);
    TDialogs seen;
    Answer(*Window, seen, loop, 2, folder);
    QString caption, question;
    // Queued before the command because the save question appears as a modal box during it.
    // Answering No drops the earlier edit and lets the sliced song replace it.
    AnswerNextMessage(QMessageBox::No, &caption, &question);
    RunBeatSlicer(*Window);

    EXPECT_EQ(seen.LoopTitle, "Open loop file");
    EXPECT_TRUE(seen.LoopStart.isEmpty());
    EXPECT_TRUE(seen.LoopFilter.contains("*.wav")) << seen.LoopFilter.toStdString();
    EXPECT_EQ(seen.FolderTitle, "Save sliced beat samples");
    EXPECT_EQ(seen.FolderText, "Where do you want to store the sliced beat samples?");
    // The folder dialog starts in "Sliced beats" under the samples folder, and the next check
    // requires that folder to exist by the time the dialog is shown.
    EXPECT_EQ(seen.FolderStart.toStdString(), (fs::path(SamplesFolder()) / "Sliced beats").string());
    EXPECT_TRUE(fs::is_directory(seen.FolderStart.toStdString()));
    EXPECT_EQ(caption, "Confirm");  // the question of "New", after the slicing
    EXPECT_EQ(question, "Save changes to untitled.qxp?");

    // One channel a slice, its step on where the slice begins: every 4 steps over two bars.
    TSong& song = Window->Song;
    EXPECT_EQ(song.Title, "Break");
    EXPECT_EQ(song.Tempo, 120);
    // Two bars of 16 steps give 32 notes, so each 0.5 s slice spans 4 steps and the slices start
    // at steps 0, 4, …, 28.
    EXPECT_EQ(song.NotesPerPattern, 32);
    EXPECT_FALSE(song.PlaylistMode);
    ASSERT_EQ(song.ChannelCount(), 8);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        const TChannel& channel = song.Channel(c);
        // Channel c carries slice c, so its only hit in pattern 1 is at step 4c; for example,
        // channel 3 plays at step 12.
        EXPECT_TRUE(channel.Steps.IsStepOn(1, 4 * c));
        EXPECT_EQ(StepsOn(channel, 1, 32), 1);
        // The channel names are the loop's file stem plus a counter, "Break 01" to "Break 08".
        EXPECT_EQ(channel.Name, "Break 0" + std::to_string(c + 1));
        EXPECT_NEAR(channel.Sample.Length, 22050, 30);
        ASSERT_NE(Window->RowsWidget()->Row(c), nullptr);
    }
    // The grid is written into the chosen folder under the loop's stem with ".zgr" and becomes the
    // current file, so the caption is "Break".
    EXPECT_EQ(Window->CurrentFile(), (fs::path(folder) / "Break.zgr").string());
    EXPECT_EQ(Window->Caption(), "Break");
    QCoreApplication::processEvents();
    // processEvents lets the new channel rows lay out before the window is grabbed for the
    // picture.
    EXPECT_TRUE(Window->grab().save(PULSARO_TEST_OUTPUT "/beat-sliced-song.png"));
    // Like New: not modified, nothing to undo.
    EXPECT_FALSE(song.Modified);
    EXPECT_FALSE(song.History.CanUndo());
    // A user edit afterwards is one undo step, back to the sliced song.
    EditStep(*Window, 0, 2);
    EXPECT_TRUE(song.Channel(0).Steps.IsStepOn(1, 2));
    // Undo returns to the sliced song: step 2 goes off again while slice 0's hit stays on. No
    // further undo exists because the slicing left none.
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_FALSE(song.Channel(0).Steps.IsStepOn(1, 2));
    EXPECT_TRUE(song.Channel(0).Steps.IsStepOn(1, 0));
    EXPECT_FALSE(song.History.CanUndo());

    // The next time the open dialog starts at the loop chosen before.
    Answer(*Window, seen, "", 2, folder);
    // The empty loop answer cancels at the first dialog, yet that dialog has already shown its
    // start path, which is the loop chosen in the first run.
    RunBeatSlicer(*Window);
    EXPECT_EQ(seen.LoopStart.toStdString(), loop);
}

TEST_F(GuiFixture, AGridOpenedOverChangesAsksOnceAndStartsOnTheFirstChannel) {
    Settings.SetInt("Mouse Use", 0);
    const std::string loop = TempPath("Break.wav"), folder = TempPath("slices");
    MakeLoop(loop);
    fs::create_directory(folder);
    TDialogs seen;
    Answer(*Window, seen, loop, 2, folder);
    RunBeatSlicer(*Window);
    const std::string grid = (fs::path(folder) / "Break.zgr").string();
    ASSERT_EQ(Window->CurrentFile(), grid);

    // Every question is answered "No" and counted.
    int questions = 0;
    // OpenProject asks its question in a modal box that runs its own event loop, and this 10 ms
    // timer still fires there, so it can answer No and count the question.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&questions] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++questions;
            box->button(QMessageBox::No)->click();
        }
    });
    poll.start(10);
    EditStep(*Window, 0, 1);
    // After Select(5), the loop below still expects only channel 0 selected, so opening the grid
    // must not keep the earlier selection.
    Window->Song.Select(5);
    ASSERT_TRUE(Window->OpenProject(grid));
    // Exactly one question, for the unsaved edit. The grid loaded over it has step 1 of channel 0
    // off again.
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(Window->Song.Channel(0).Steps.IsStepOn(1, 1));
    for (int c = 0; c < Window->Song.ChannelCount(); ++c) EXPECT_EQ(Window->Song.Channel(c).Selected, c == 0) << c;
}

TEST_F(GuiFixture, CancellingAnyBeatSlicerDialogChangesNothing) {
    Settings.SetInt("Mouse Use", 0);
    const std::string loop = TempPath("Loop.wav");
    MakeLoop(loop);
    EditStep(*Window, 1, 3);
    // The song's bytes before any run; every case compares against them, so a cancelled command
    // must leave the unsaved song unchanged byte for byte.
    const std::vector<uint8_t> before = SaveProjectData(Window->Song);
    struct TCase {
        const char* What;
        bool Loop;
        int Bars;
        bool Folder;
        int Asked;
        QMessageBox::StandardButton Question;  // NoButton: no question comes
        int FilesWritten;
    };
    // Asked is the number of dialogs reached before the cancel: 1, 2 or 3. The last case passes
    // all three and cancels only the save question, after the kit has already written 8 slices and
    // the grid, which makes 9 files.
    const TCase cases[] = {
        {"the loop file", false, 2, true, 1, QMessageBox::NoButton, 0},
        {"the bars", true, 0, true, 2, QMessageBox::NoButton, 0},
        {"the folder", true, 2, false, 3, QMessageBox::NoButton, 0},
        // The kit has written the slices and the grid; the song stays.
        {"the unsaved-changes question", true, 2, true, 3, QMessageBox::Cancel, 8 + 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh output folder for each case, so FilesIn counts only what that case wrote.
        const std::string folder = TempPath(std::string("out ") + c.What);
        fs::create_directory(folder);
        TDialogs seen;
        Answer(*Window, seen, c.Loop ? loop : "", c.Bars, c.Folder ? folder : "");
        QString caption;
        // Only the last case reaches a question; the others leave `caption` empty, and the next
        // check expects that.
        if (c.Question != QMessageBox::NoButton) AnswerNextMessage(c.Question, &caption);
        RunBeatSlicer(*Window);
        EXPECT_EQ(seen.Asked, c.Asked);
        EXPECT_EQ(caption, c.Question != QMessageBox::NoButton ? "Confirm" : "");
        EXPECT_EQ(SaveProjectData(Window->Song), before);
        EXPECT_TRUE(Window->Song.Modified);
        // The window stays on untitled.qxp even in the case that wrote a grid, so a cancelled
        // "New" does not switch files.
        EXPECT_EQ(fs::path(Window->CurrentFile()).filename(), "untitled.qxp");
        EXPECT_EQ(FilesIn(folder), c.FilesWritten);
    }
}

TEST_F(GuiFixture, ALoopTheKitCannotSliceGivesTheErrorAndKeepsTheSong) {
    const std::string notSound = TempPath("notes.wav"), folder = TempPath("out");
    // Text bytes under a .wav name: every dialog is answered, and the failure comes from slicing
    // itself.
    std::ofstream(notSound) << "this is not a sound file\n";
    fs::create_directory(folder);
    const std::vector<uint8_t> before = SaveProjectData(Window->Song);
    TDialogs seen;
    Answer(*Window, seen, notSound, 1, folder);
    QString caption, text;
    // The error box is answered OK before the command runs, and its caption and text are recorded
    // for the checks.
    AnswerNextMessage(QMessageBox::Ok, &caption, &text);
    RunBeatSlicer(*Window);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "Problems encountered while slicing the sound file.");
    EXPECT_EQ(SaveProjectData(Window->Song), before);
    // A failed slice writes nothing into the chosen folder.
    EXPECT_EQ(FilesIn(folder), 0);
}

// Runs `act` on the bars dialog once the window's own AskLoopBars shows it.
void WhenBarsDialogShows(std::function<void(TBarInputForm&)> act) {
    // The timer lives on the heap because it must keep running after this function returns, while
    // AskLoopBars blocks in the dialog. It stops before calling `act`, so it acts only once, and
    // deleteLater frees it. `act` is captured by value for the same reason.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<TBarInputForm*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(10);
}

TEST_F(GuiFixture, TheBarsDialogOffersOneToEightBarsFromOne) {
    struct TCase {
        const char* What;
        std::function<void(TBarInputForm&)> Act;
        int Bars;
    };
    const TCase cases[] = {
        {"OK at once", [](TBarInputForm& d) { d.OkButton()->click(); }, 1},
        {"two steps right, Enter",
         [](TBarInputForm& d) {
             QTest::keyClick(d.BarSelect(), Qt::Key_Right);
             QTest::keyClick(d.BarSelect(), Qt::Key_Right);
             QTest::keyClick(&d, Qt::Key_Return);
         },
         3},
        {"End goes to 8", [](TBarInputForm& d) {
             QTest::keyClick(d.BarSelect(), Qt::Key_End);
             EXPECT_EQ(d.BarsShown()->text(), "8 bars");
             d.OkButton()->click();
         },
         8},
        {"Escape cancels", [](TBarInputForm& d) {
             QTest::keyClick(d.BarSelect(), Qt::Key_Right);
             QTest::keyClick(&d, Qt::Key_Escape);
         },
         0},
    };
    for (const TCase& c : cases) {
        // Set up before each call, because AskLoopBars blocks in its modal dialog where the timer
        // fires. `c` is captured by reference, which holds because AskLoopBars returns before the
        // loop moves on.
        WhenBarsDialogShows([&c](TBarInputForm& d) {
            EXPECT_EQ(d.BarSelect()->minimum(), 1);
            EXPECT_EQ(d.BarSelect()->maximum(), 8);
            EXPECT_EQ(d.BarSelect()->value(), 1);
            EXPECT_EQ(d.windowTitle(), "How many bars is this loop made of?");
            EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_TRUE(d.isModal());
            c.Act(d);
        });
        // This is the window's own AskLoopBars, not a test hook. From the starting value 1, two
        // Right presses give 3, End gives the maximum 8, and Escape returns 0.
        EXPECT_EQ(Window->AskLoopBars(), c.Bars) << c.What;
    }
    // A separate dialog set to 4 bars, shown only to save its picture.
    TBarInputForm shown(Window.get());
    shown.BarSelect()->setValue(4);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    EXPECT_TRUE(shown.grab().save(PULSARO_TEST_OUTPUT "/bars-dialog.png"));
}

} // namespace
} // namespace pulsaro::test
