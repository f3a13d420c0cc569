/*
 * Tests the main window's channel rows: where the skin places their controls, where the position
 * LEDs go, and how mouse gestures on rows and name buttons select, play, scroll or turn wheels. It
 * also covers the keypad playlist keys, the Humanize dialog and auto-zip on pattern change. Tests
 * use the plain GuiFixture window with its four channels. Menu options are toggled through
 * SetCheckItem so that their handlers run. Modal dialogs are answered by a polling timer set up
 * before the dialog opens. Reads of engine voices and sequencer position are done under the mixer
 * lock.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "mainwindow/ChannelRow.h"
#include "mainwindow/HumanizeBox.h"
#include "engine/SamplePreview.h"
#include "skin/Skin.h"
#include "mainwindow/StepCells.h"
#include "song/ChannelCommands.h"
#include "song/MixerLock.h"
#include "song/PatternCommands.h"
#include "song/Playlist.h"
#include "ui/HintBar.h"
#include "ui/LargeWheel.h"

namespace pulsaro::test {
namespace {

// Sets a check item of the menus to `on` as a click on it would.
void SetCheckItem(TMainWindow& window, const QString& text, bool on) {
    // MenuAction finds the menu item by its caption; a missing item fails the test through the
    // assertion below.
    QAction* a = MenuAction(window.menuBar(), text);
    ASSERT_NE(a, nullptr) << text.toStdString();
    // trigger() toggles a checkable action, so setting the opposite state first always ends at
    // `on` and runs the item's handler even if it already was `on`.
    a->setChecked(!on);
    a->trigger();
}

// Positions of the six row controls, relative to the row.
struct TRowLayout {
    QPoint pan, volume, mute, name, select, grid;
};

TRowLayout LayoutOf(const TChannelRow& row) {
    return {row.PanWheel()->pos(), row.VolumeWheel()->pos(), row.MuteButton()->pos(),
            row.NameButton()->pos(), row.SelectButton()->pos(), row.Cells()->pos()};
}

// The skin's ChanBtns offsets place the controls. With fewer steps the grid and the controls left
// of it shift right by the freed width, and a select button right of the grid shifts left.
TEST_F(GuiFixture, RowsFollowTheSkinOffsetsAndCompactAroundShortPatterns) {
    TSong& song = Window->Song;
    struct TCase {
        const char* skin;  // "" = the built-in placement
        int notes;
        TRowLayout expected;  // inside the row; the controls sit 2, 3, 2 and 6 pixels below their offsets
    } cases[] = {
        {"", 16, {{4, 2}, {28, 2}, {54, 3}, {76, 2}, {178, 6}, {198, 0}}},
        // Eight of 16 steps: the grid moves right by 64, the strip with it.
        {"", 8, {{68, 2}, {92, 2}, {118, 3}, {140, 2}, {242, 6}, {262, 0}}},
        {"ChanBtns=10,1,60,2,90,3,480,4,220,5", 16, {{10, 3}, {34, 3}, {60, 5}, {90, 5}, {480, 10}, {220, 5}}},
        // The select button right of the grid moves left.
        {"ChanBtns=10,1,60,2,90,3,480,4,220,5", 8, {{74, 3}, {98, 3}, {124, 5}, {154, 5}, {416, 10}, {284, 5}}},
        // Offsets from a hostile file are kept within what a row can show.
        {"ChanBtns=99999,0,54,0,76,-40,178,999,198,0", 16, {{4096, 2}, {4120, 2}, {54, 3}, {76, 2}, {178, 262}, {198, 0}}},
    };
    // Each case applies a fresh skin; a skin string of "" gives the built-in placement.
    for (const TCase& c : cases) {
        TSkin skin;
        ParseSkinConfig(std::string("Version=2\n") + c.skin, skin);
        Window->ApplySkin(skin);
        // Steps are 8 pixels wide, so 8 of 16 steps free 8 * 8 = 64 pixels; the grid moves from
        // 198 to 262.
        SetNotesPerPattern(song, c.notes);
        Window->RefreshNow();
        const std::string what = std::string(c.skin) + ", " + std::to_string(c.notes) + " steps";
        ASSERT_NE(Window->RowsWidget()->Row(0), nullptr);
        const TRowLayout got = LayoutOf(*Window->RowsWidget()->Row(0));
        EXPECT_EQ(got.pan, c.expected.pan) << what;
        EXPECT_EQ(got.volume, c.expected.volume) << what;
        EXPECT_EQ(got.mute, c.expected.mute) << what;
        EXPECT_EQ(got.name, c.expected.name) << what;
        EXPECT_EQ(got.select, c.expected.select) << what;
        EXPECT_EQ(got.grid, c.expected.grid) << what;
        // In the hostile case, x 99999 ends at 4096 and y -40 at 0 + 2. A select y of 999 ends at
        // 262, that is 256 plus the usual 6.
        EXPECT_EQ(Window->RowsWidget()->Row(0)->Cells()->width(), c.notes * TStepCells::kCellWidth) << what;
        // Rows 27 pixels high and 3 apart from a top of 20; the last one carries the 19-pixel LEDs;
        // the rows widget ends 14 pixels below it.
        const int gridY = c.expected.grid.y();
        // With the skin's grid offset of 5, rows start at 20, 52, 84 and 116, each 5 + 27 + 3
        // pixels further down.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Window->RowsWidget()->Row(i)->y(), 20 + i * (gridY + 27 + 3)) << what << ", row " << i;
        EXPECT_EQ(Window->RowsWidget()->Row(3)->GridBottom(), gridY + 46) << what;
        EXPECT_EQ(Window->RowsWidget()->Row(0)->parentWidget()->height(), Window->RowsWidget()->Row(3)->y() + gridY + 46 + 14) << what;
    }
}

// Zipping channels 0 and 3 leaves rows 1 and 2 as the first and last open rows. Two menu options
// decide which open row carries the LED strip, and whether it sits over or under the steps.
TEST_F(GuiFixture, PositionLedsGoOnTheFirstOrLastOpenRowOrOnEvery) {
    TSong& song = Window->Song;
    song.SetZipped(song.Channel(0), true);
    song.SetZipped(song.Channel(3), true);
    Window->RefreshNow();
    using L = TStepCells::TLedPlace;
    struct TCase {
        bool over, everyRow;
        L row1, row2;
    } cases[] = {
        {false, false, TStepCells::NoLeds, TStepCells::LedsBelow},  // the last open channel
        {true, false, TStepCells::LedsAbove, TStepCells::NoLeds},   // the first open channel
        {false, true, TStepCells::LedsBelow, TStepCells::LedsBelow},
        {true, true, TStepCells::LedsAbove, TStepCells::LedsAbove},
    };
    for (const TCase& c : cases) {
        SetCheckItem(*Window, "&Position leds over knobs", c.over);
        SetCheckItem(*Window, "Position leds", c.everyRow);
        // Both options are stored in the settings. "Minimized" is the inverse of LEDs on every
        // row.
        EXPECT_EQ(Settings.Bool("LedsOver"), c.over);
        EXPECT_EQ(Settings.Bool("Minimized"), !c.everyRow);
        const L got[2] = {Window->RowsWidget()->Row(1)->Cells()->Leds(), Window->RowsWidget()->Row(2)->Cells()->Leds()};
        EXPECT_EQ(got[0], c.row1) << "over " << c.over << ", every row " << c.everyRow;
        EXPECT_EQ(got[1], c.row2) << "over " << c.over << ", every row " << c.everyRow;
        for (int i : {1, 2}) {
            // Steps below an LED strip above them; the strip stays level with the steps.
            const TChannelRow* row = Window->RowsWidget()->Row(i);
            // An LED strip above pushes the steps down by 19 pixels and the name button along with
            // them. Any strip makes the grid 46 pixels tall instead of 27.
            const int cellsTop = row->Cells()->Leds() == TStepCells::LedsAbove ? 19 : 0;
            EXPECT_EQ(row->Cells()->CellRect(0).y(), cellsTop);
            EXPECT_EQ(row->NameButton()->y(), cellsTop + 2);
            EXPECT_EQ(row->GridBottom(), row->Cells()->HasLeds() ? 46 : 27);
        }
    }
    // A click lands on the step under the pointer below the LED strip.
    Settings.SetInt("Mouse Use", 0);
    TStepCells* cells = Window->RowsWidget()->Row(1)->Cells();
    song.SetStepOn(song.Channel(1), song.CurrentPattern, 2, false);
    const QPoint onStep = cells->CellRect(2).center();
    Mouse(cells, QEvent::MouseButtonPress, onStep, Qt::LeftButton, Qt::LeftButton);
    Mouse(cells, QEvent::MouseButtonRelease, onStep, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(song.Channel(1).Steps.IsStepOn(song.CurrentPattern, 2));
    // A point 5 pixels from the top lies in the LED strip and maps to no step.
    EXPECT_EQ(cells->StepAt(QPoint(onStep.x(), 5)), -1);  // on the LEDs
}

// A middle-button drag over the steps scrolls the rows so that they follow the pointer. It stops
// with the release and never toggles a step.
TEST_F(GuiFixture, MiddleDragOnTheStepsScrollsTheRows) {
    TSong& song = Window->Song;
    // A window lower than its rows: it must not grow to show them all.
    Settings.SetInt("Auto Maximize", 0);
    for (int i = 0; i < 16; ++i) AddChannelCommand(song, false);
    Window->RefreshNow();
    Window->resize(Window->width(), 300);
    QCoreApplication::processEvents();
    ASSERT_NE(Window->findChild<QScrollArea*>(), nullptr);
    QScrollBar* bar = Window->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 60);
    bar->setValue(0);
    const bool before = song.Channel(0).Steps.IsStepOn(song.CurrentPattern, 1);
    TStepCells* cells = Window->RowsWidget()->Row(0)->Cells();
    // The pointer on the screen: the cells move under it while the rows scroll.
    const QPoint at = cells->mapToGlobal(cells->CellRect(1).center());
    auto mouse = [cells](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, cells->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(cells, &event);
    };
    mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    mouse(QEvent::MouseMove, at - QPoint(0, 50), Qt::NoButton, Qt::MiddleButton);
    // Dragging 50 pixels up from a scroll value of 0 gives 50. Moving back to 30 pixels above the
    // start gives 30, so the value tracks the offset from the press.
    EXPECT_EQ(bar->value(), 50);  // dragged up: the rows follow the pointer
    mouse(QEvent::MouseMove, at - QPoint(0, 30), Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(bar->value(), 30);
    mouse(QEvent::MouseButtonRelease, at - QPoint(0, 30), Qt::MiddleButton, Qt::NoButton);
    // After the release, moves no longer scroll.
    mouse(QEvent::MouseMove, at + QPoint(0, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(bar->value(), 30);
    EXPECT_EQ(song.Channel(0).Steps.IsStepOn(song.CurrentPattern, 1), before);  // no step touched
}

// Covers the four uses of the name button: a left click selects one channel and shows its
// settings, Ctrl plays the sample once, a right click opens the line menu, and a right click on a
// zipped channel unzips it.
TEST_F(GuiFixture, TheNameButtonSelectsPlaysOnceOpensTheLineMenuAndUnzips) {
    TSong& song = Window->Song;
    std::vector<int> shown;
    // Replaces the settings hook so the test can record which channel it was called for.
    Window->ToggleChannelSettings = [&](int channel) { shown.push_back(channel); };
    song.Channel(0).Selected = song.Channel(1).Selected = true;
    QTest::mouseClick(Window->RowsWidget()->Row(2)->NameButton(), Qt::LeftButton);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(song.Channel(i).Selected, i == 2) << i;
    EXPECT_EQ(shown, std::vector<int>{2});

    // Ctrl + click plays the sample once, unlooped, and only with an open output.
    TVoices& voices = Window->Engine.Voices;
    TWAVSample& sample = song.Channel(0).Sample;
    ASSERT_GT(sample.PlayLength, 100);
    sample.SetLoop(10, 50);
    sample.UseLoopPoints = true;
    QTest::mouseClick(Window->RowsWidget()->Row(0)->NameButton(), Qt::LeftButton, Qt::ControlModifier);
    // With the output closed, nothing plays.
    EXPECT_EQ(voices.VoiceCount(), 0);
    voices.OutputOpen = true;
    QTest::mouseClick(Window->RowsWidget()->Row(0)->NameButton(), Qt::LeftButton, Qt::ControlModifier);
    {
        // The voice list is read under the mixer lock.
        TMixerGuard lock(MixerLock());
        ASSERT_EQ(voices.VoiceCount(), 1);
        EXPECT_EQ(voices.Voice(0).Sample, &sample);
        EXPECT_EQ(voices.Voice(0).Looping, 0);
    }
    // Playing without the loop leaves the sample's own loop setting on.
    EXPECT_TRUE(sample.UseLoopPoints);
    EXPECT_EQ(shown.size(), 1u);  // neither selects nor shows the settings
    EXPECT_TRUE(song.Channel(2).Selected);
    // Nothing plays for a Kestrel channel or a channel without a sample.
    song.MakeKestrel(song.Channel(3), false);
    // PlaySampleOnce returns false and plays nothing in three cases: a channel made Kestrel, a
    // channel with no sample, and an open output turned off.
    EXPECT_FALSE(PlaySampleOnce(Window->Engine, song.Channel(3)));
    TChannel& empty = song.AddChannel();
    EXPECT_FALSE(PlaySampleOnce(Window->Engine, empty));
    voices.KillAllVoices();
    voices.OutputOpen = false;
    EXPECT_FALSE(PlaySampleOnce(Window->Engine, song.Channel(0)));

    // A right click opens the line menu on that channel alone.
    Window->RefreshNow();
    QTest::mouseClick(Window->RowsWidget()->Row(1)->NameButton(), Qt::RightButton);
    for (int i = 0; i < song.ChannelCount(); ++i) EXPECT_EQ(song.Channel(i).Selected, i == 1) << i;
    QMenu* menu = Window->LineMenu();
    EXPECT_TRUE(menu->isVisible());
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    for (const char* item : {"&Clone channel", "&Delete channel...", "&Humanize...", "&Paste"})
        EXPECT_TRUE(captions.contains(item)) << item;
    // "&Paste" waits for a copy.
    QAction* pasteItem = menu->actions().at(int(captions.indexOf("&Paste")));
    EXPECT_FALSE(pasteItem->isEnabled());
    menu->actions().at(int(captions.indexOf("&Copy")))->trigger();
    EXPECT_TRUE(pasteItem->isEnabled());
    menu->hide();

    // A right click on a zipped channel's small button unzips it.
    song.SetZipped(song.Channel(1), true);
    Window->RefreshNow();
    // A zipped channel has no row; it is shown as a small row button outside any TChannelRow.
    ASSERT_EQ(Window->RowsWidget()->Row(1), nullptr);
    TRowButton* zipped = nullptr;
    for (TRowButton* b : Window->findChildren<TRowButton*>())
        if (!qobject_cast<TChannelRow*>(b->parentWidget()) && b->isVisible()) zipped = b;
    ASSERT_NE(zipped, nullptr);
    QTest::mouseClick(zipped, Qt::RightButton);
    EXPECT_FALSE(song.Channel(1).Zipped);
    EXPECT_NE(Window->RowsWidget()->Row(1), nullptr);
}

// A long name is cut to the longest start that fits the button less 14 pixels, and an empty name
// shows "SET".
TEST_F(GuiFixture, TheNameIsCutToFitAndAnEmptyOneShowsSet) {
    TSong& song = Window->Song;
    song.SetName(song.Channel(0), "A channel name far too long for its little button");
    song.SetName(song.Channel(1), "");
    Window->RefreshNow();
    TRowButton* name = Window->RowsWidget()->Row(0)->NameButton();
    const QString shown = name->ShownText();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(QString::fromStdString(song.Channel(0).Name).startsWith(shown));
    EXPECT_LE(name->fontMetrics().horizontalAdvance(shown), name->width() - 14);
    // One more character of the name would no longer fit, so the cut is as long as it can be.
    EXPECT_GT(name->fontMetrics().horizontalAdvance(shown + song.Channel(0).Name[size_t(shown.size())]),
              name->width() - 14);
    EXPECT_EQ(Window->RowsWidget()->Row(1)->NameButton()->ShownText(), "SET");
}

// Pressing a strip wheel opens a large wheel centred over it. Dragging turns both wheels, and
// releasing closes the large one and leaves one undoable change. With Alt held, the small wheel
// turns on its own.
TEST_F(GuiFixture, AClickOnAStripWheelTurnsTheLargeWheel) {
    TSong& song = Window->Song;
    TChannelRow* row = Window->RowsWidget()->Row(1);
    ui::TWheel* volume = row->VolumeWheel();
    const int before = song.Channel(1).Volume;
    ASSERT_GT(before, 40);
    const QPoint at = volume->rect().center();
    Mouse(volume, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    ui::TLargeWheel* large = row->LargeWheel();
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(large->isVisible());
    EXPECT_GT(large->width(), volume->width());
    // Centred over the small wheel.
    EXPECT_EQ(large->mapToGlobal(large->rect().center()), volume->mapToGlobal(volume->rect().center()));
    // Moves go on from the small wheel: 30 pixels down turn the full range by a quarter.
    Mouse(volume, QEvent::MouseMove, at + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    // 30 pixels down turn the value by 32, a quarter of the full range, so the range is 128.
    EXPECT_EQ(song.Channel(1).Volume, before - 32);
    EXPECT_EQ(large->Value(), before - 32);
    EXPECT_EQ(volume->Value(), before - 32);  // the small wheel follows
    Mouse(volume, QEvent::MouseButtonRelease, at + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    // The release closes the large wheel; Undo from the menu then restores the volume.
    EXPECT_EQ(row->LargeWheel(), nullptr);
    EXPECT_TRUE(song.Modified);
    MenuAction(Window->menuBar(), "&Undo")->trigger();
    EXPECT_EQ(song.Channel(1).Volume, before);

    // With Alt the small wheel turns itself.
    ui::TWheel* pan = row->PanWheel();
    const int pan0 = song.Channel(1).Pan;
    Mouse(pan, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(row->LargeWheel(), nullptr);
    Mouse(pan, QEvent::MouseMove, at - QPoint(0, 15), Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    Mouse(pan, QEvent::MouseButtonRelease, at - QPoint(0, 15), Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    // Alt dragging 15 pixels up turns the pan by 16, the same rate as the large wheel.
    EXPECT_EQ(song.Channel(1).Pan, pan0 + 16);
}

// In playlist mode, keypad * steps to the next bar of the playlist and wraps to 0 after the last,
// and / steps back and stays at 0.
TEST_F(GuiFixture, KeypadStarAndSlashStepThroughThePlaylist) {
    TSong& song = Window->Song;
    // Bars 0, 1 and 2 each get a cell, so the list has three entries.
    for (int bar = 0; bar < 3; ++bar) SetPlaylistCell(song, bar, 1, true);
    auto key = [&](Qt::Key k) { QTest::keyClick(Window.get(), k, Qt::KeypadModifier); };
    auto position = [&] {
        TMixerGuard lock(MixerLock());
        // The sequencer position is read under the mixer lock.
        return Window->Engine.Sequencer().SongPosition;
    };
    Window->SetPlaylistMode(true);
    ASSERT_EQ(position(), 0);
    // The sequence is 0 -> 1 -> 2, wraps to 0, stays at 0 on /, goes to 1, then returns to 0.
    const int steps[][2] = {{Qt::Key_Asterisk, 1}, {Qt::Key_Asterisk, 2}, {Qt::Key_Asterisk, 0},  // past the end: the marker
                            {Qt::Key_Slash, 0}, {Qt::Key_Asterisk, 1}, {Qt::Key_Slash, 0}};
    for (const auto& s : steps) {
        key(Qt::Key(s[0]));
        EXPECT_EQ(position(), s[1]) << (s[0] == Qt::Key_Asterisk ? "*" : "/");
    }
    // In pattern mode they do nothing.
    Window->SetPlaylistMode(false);
    // In pattern mode, the position before the key must equal the one after it.
    const int pattern = position();
    key(Qt::Key_Asterisk);
    EXPECT_EQ(position(), pattern);
}

// Runs `check` on the Humanize box once it is shown, then presses `button`.
void WhenHumanizeShows(std::function<void(THumanizeBox&)> check, QDialogButtonBox::StandardButton button) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check, button] {
        auto* box = qobject_cast<THumanizeBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll->stop();
        poll->deleteLater();
        check(*box);
        box->findChild<QDialogButtonBox*>()->button(button)->click();
    });
    poll->start(10);
}

// Alt+H opens Humanize on the selected channel. Only the chosen destinations change, by the chosen
// amount. The amount is kept for next time, the toggles are not, and Cancel leaves the steps
// alone.
TEST_F(GuiFixture, HumanizeAsksForAmountAndDestinations) {
    TSong& song = Window->Song;
    const int pattern = song.CurrentPattern;
    TChannel& c = song.Channel(1);
    song.SetStepOn(c, pattern, 0, true);
    song.SetStep(c, pattern, 0, RowVol, 100);
    // Closes the history step holding this setup, so that Humanize records its own.
    song.History.Close();
    song.Select(1);
    QAction* humanize = MenuAction(Window->menuBar(), "&Humanize...");
    ASSERT_NE(humanize, nullptr);
    EXPECT_EQ(humanize->shortcut(), QKeySequence("Alt+H"));
    // Reads the pan, volume, pitch and mix values of step 0 on the humanized channel.
    auto values = [&] {
        return std::vector<int>{c.Steps.GetStep(pattern, 0, RowPan), c.Steps.GetStep(pattern, 0, RowVol),
                                c.Steps.GetStep(pattern, 0, RowPitch), c.Steps.GetStep(pattern, 0, RowMix)};
    };
    const std::vector<int> start = values();

    // The box opens with 25 % on "Pan" and "Volume"; here only "Pitch" at 100 %.
    WhenHumanizeShows([](THumanizeBox& box) {
        EXPECT_EQ(box.Amount()->Value(), 25);
        EXPECT_TRUE(box.PanToggle()->isChecked());
        EXPECT_TRUE(box.VolumeToggle()->isChecked());
        EXPECT_FALSE(box.PitchToggle()->isChecked());
        EXPECT_FALSE(box.MixToggle()->isChecked());
        box.Amount()->SetValue(100);
        box.PanToggle()->setChecked(false);
        box.VolumeToggle()->setChecked(false);
        box.PitchToggle()->setChecked(true);
    }, QDialogButtonBox::Ok);
    // A fixed seed makes the random changes the same on every run.
    SharedRandom().SetSeed(3);
    Window->activateWindow();
    // The window must be active for the Alt+H key click to reach its shortcut.
    QApplication::setActiveWindow(Window.get());
    QCoreApplication::processEvents();
    QTest::keyClick(Window.get(), Qt::Key_H, Qt::AltModifier);
    std::vector<int> after = values();
    EXPECT_EQ(after[0], start[0]);
    EXPECT_EQ(after[1], start[1]);
    // Only the pitch destination was on, so only the pitch value differs.
    EXPECT_NE(after[2], start[2]);
    EXPECT_EQ(after[3], start[3]);

    // The amount stays, the toggles are set back; Cancel changes nothing.
    WhenHumanizeShows([](THumanizeBox& box) {
        EXPECT_EQ(box.Amount()->Value(), 100);
        EXPECT_TRUE(box.PanToggle()->isChecked());
        EXPECT_FALSE(box.PitchToggle()->isChecked());
    }, QDialogButtonBox::Cancel);
    humanize->trigger();
    EXPECT_EQ(values(), after);
}

// With the auto-zip option on, switching pattern zips every channel without steps in the new
// pattern and names the pattern in the hint bar. With the option off, no channel is zipped.
TEST_F(GuiFixture, AutoZipOnPatternChangeIsAnOption) {
    TSong& song = Window->Song;
    // Only channel 2 has a step in pattern 5, so it alone stays open after the switch.
    song.SetStepOn(song.Channel(2), 5, 0, true);
    song.History.Close();
    SetCheckItem(*Window, "Auto zip empty channels", true);
    EXPECT_TRUE(Settings.Bool("AutoZipBox"));
    // Keypad 5 selects pattern 5.
    QTest::keyClick(Window.get(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(song.CurrentPattern, 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(song.Channel(i).Zipped, i != 2) << i;
    EXPECT_TRUE(Window->HintBar()->Text().contains("Pattern 5")) << Window->HintBar()->Text().toStdString();
    SetCheckItem(*Window, "Auto zip empty channels", false);
    // Unzips what the first switch zipped, so the second switch starts from all channels open.
    UnzipAll(song);
    QTest::keyClick(Window.get(), Qt::Key_6, Qt::KeypadModifier);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(song.Channel(i).Zipped) << i;
}

} // namespace
} // namespace pulsaro::test
