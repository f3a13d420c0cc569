// The MIDI commands of the Options menu and the settings pages they share the menu with.
#include <QAction>
#include <QMenuBar>
#include <QToolButton>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "mainwindow/EnvironmentForm.h"
#include "midi/Midi.h"
#include "ui/Lamp.h"

namespace pulsaro::test {

TEST_F(GuiFixture, TheOutputSwitchesKeepOneOutputOnAndTheSyncItemFollowsThem) {
    TMainWindow& w = *Window;
    ASSERT_NE(w.Midi, nullptr);
    QAction* wave = MenuAction(w.menuBar(), "Enable wave output");
    QAction* midi = MenuAction(w.menuBar(), "Enable MIDI output");
    ASSERT_TRUE(wave && midi);
    ASSERT_TRUE(w.Midi->WaveOutputEnabled());
    ASSERT_FALSE(w.Midi->MidiOutputEnabled);
    struct {
        QAction* Item;
        bool Wave, Midi;
        const char* Sync;
    } const steps[] = {
        {midi, true, true, "S&ync as master"},
        {wave, false, true, "Sync as slave"},
        {midi, true, false, "S&ync as master"},  // MIDI off with wave off turns wave output on
        {wave, false, true, "Sync as slave"},    // and wave off turns MIDI output on
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Item->text().toStdString());
        // Wave output turned on with no device chosen says so.
        QString text;
        if (s.Wave && !w.Midi->WaveOutputEnabled()) AnswerNextMessage(QMessageBox::Ok, nullptr, &text);
        s.Item->trigger();
        if (s.Wave && !text.isNull()) {
            EXPECT_TRUE(text.contains("No wave output device")) << text.toStdString();
        }
        EXPECT_EQ(w.Midi->WaveOutputEnabled(), s.Wave);
        EXPECT_EQ(w.Midi->MidiOutputEnabled.load(), s.Midi);
        EXPECT_EQ(Settings.Bool("Use WAV"), s.Wave);
        EXPECT_EQ(Settings.Bool("Use MIDI"), s.Midi);
        EXPECT_EQ(MenuAction(w.menuBar(), s.Sync) != nullptr, true);
        EXPECT_EQ(wave->isChecked(), s.Wave);
        EXPECT_EQ(midi->isChecked(), s.Midi);
    }
}

TEST_F(GuiFixture, InSlaveModeTheStartButtonActsAsTheMastersStartAndStop) {
    TMainWindow& w = *Window;
    ASSERT_NE(w.Midi, nullptr);
    w.Midi->Clock.SyncMode = SyncSlave;
    QTest::mouseClick(w.TopPanel()->PlayButton(), Qt::LeftButton);
    EXPECT_TRUE(w.Engine.Playing.load());
    EXPECT_TRUE(w.TopPanel()->PlayButton()->isChecked());
    QTest::mouseClick(w.TopPanel()->PlayButton(), Qt::LeftButton);
    EXPECT_FALSE(w.Engine.Playing.load());
    EXPECT_FALSE(w.TopPanel()->PlayButton()->isChecked());
    w.Midi->Clock.SyncMode = SyncNone;
}

TEST_F(GuiFixture, TheSettingsCommandsShowTheirPageAndHideItWhenItShows) {
    TMIDIForm* env = Window->EnvironmentWindow();
    ASSERT_NE(env, nullptr);
    MenuAction(Window->menuBar(), "&Wave settings")->trigger();
    EXPECT_TRUE(env->isVisible());
    EXPECT_EQ(env->CurrentPage(), "Wave");
    MenuAction(Window->menuBar(), "&MIDI settings")->trigger();
    EXPECT_TRUE(env->isVisible());
    EXPECT_EQ(env->CurrentPage(), "MIDI");
    // Hidden with neither an audio device nor a MIDI output chosen: the user is warned.
    QString caption;
    AnswerNextMessage(QMessageBox::Ok, &caption);
    MenuAction(Window->menuBar(), "&MIDI settings")->trigger();
    EXPECT_FALSE(env->isVisible());
    EXPECT_EQ(caption, "Warning");
    // A port that fails to open offers the MIDI page.
    Window->ShowMidiSettings();
    EXPECT_TRUE(env->isVisible());
    EXPECT_EQ(env->CurrentPage(), "MIDI");
    AnswerNextMessage(QMessageBox::Ok);
    env->hide();
}

} // namespace pulsaro::test
