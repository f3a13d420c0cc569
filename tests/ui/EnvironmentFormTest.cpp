#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>

#include "GuiFixture.h"
#include "mainwindow/CpuGauge.h"
#include "mainwindow/EnvDirectoriesPage.h"
#include "mainwindow/EnvGeneralPage.h"
#include "mainwindow/EnvMidiPage.h"
#include "mainwindow/EnvWavePage.h"
#include "mainwindow/EnvironmentForm.h"
#include "midi/Midi.h"
#include "platform/ProgramFolder.h"

namespace pulsaro::test {

namespace {

using Strings = std::vector<std::string>;

// Answers every message box that appears with Ok and keeps its caption and text; stops with
// the test (a box that never comes leaves nothing behind).
class MessageWatch {
  public:
    MessageWatch() {
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Messages.push_back(box->windowTitle() + "|" + box->text());
                box->button(QMessageBox::Ok)->click();
            }
        });
        Poll.start(10);
    }
    QStringList Messages;

  private:
    QTimer Poll;
};

class EnvironmentFormTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        Form = std::make_unique<TMIDIForm>(Window->Session, Settings);
        // Devices as on a machine with a sound server and a synth; an output is chosen, so no
        // closing warning unless a test asks for one.
        Form->Hooks.AudioDevices = [] { return Strings{"JACK: system", "ALSA: default", "(none)"}; };
        Form->Hooks.MidiOutputs = [] { return Strings{"Pulsaro (own port)", "ALSA: Synth input port", "(none)"}; };
        Form->Hooks.MidiInputs = [] { return Strings{"ALSA: USB MIDI keyboard", "(none)"}; };
        Settings.SetInt("DS Driver", 0);
        Form->Hooks.ChooseFolder = [this](const QString& title, const QString&, const QString& start) {
            Dialogs.push_back({title, start, Form->isVisible()});
            return Chosen;
        };
        Form->Hooks.SearchFoldersChanged = [this] { ++BrowserRefreshes; };
    }
    void TearDown() override {
        Form.reset();
        GuiFixture::TearDown();
    }
    void ShowPage(const char* name) {
        Form->ShowPage(name);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    QString MakeFolder(const QString& name) {
        QDir(Dir.path()).mkpath(name);
        return Dir.filePath(name);
    }
    TEnvDirectoriesPage* Directories() { return Form->Directories(); }
    const Strings& SearchFolders() { return Window->Session.Search.SearchFolders; }

    struct Dialog {
        QString Title, Start;
        bool FormVisible;
    };
    std::vector<Dialog> Dialogs;
    QString Chosen;
    int BrowserRefreshes = 0;
    std::unique_ptr<TMIDIForm> Form;
};

} // namespace

// Typing a folder into a cell changes neither the settings nor the search folders nor the
// browser until the window closes; then all three follow.
TEST_F(EnvironmentFormTest, AFolderTypedIntoTheGridWaitsForTheWindowToClose) {
    ShowPage(TMIDIForm::kDirectoriesPage);
    const Strings before = SearchFolders();
    const QString typed = MakeFolder("Typed");
    Directories()->Grid()->item(0, 0)->setText(typed);
    Directories()->Grid()->item(0, 1)->setText("My loops");
    EXPECT_EQ(SearchFolders(), before);
    EXPECT_EQ(Settings.SearchDirs[0], "");
    EXPECT_EQ(BrowserRefreshes, 0);
    Form->close();
    EXPECT_EQ(SearchFolders(), (Strings{SamplesFolder(), typed.toStdString()}));
    EXPECT_EQ(Settings.SearchDirs[0], JoinCommaText({typed.toStdString(), "My loops"}));
    EXPECT_EQ(BrowserRefreshes, 1);
    // Shown again, the grid comes from the settings; closing without edits rebuilds nothing.
    ShowPage(TMIDIForm::kDirectoriesPage);
    EXPECT_EQ(Directories()->Grid()->item(0, 1)->text(), "My loops");
    Form->close();
    EXPECT_EQ(BrowserRefreshes, 1);
}

// A double click on row 3 (rows 1 and 2 empty) asks for that row's folder; the choice fills the
// row with the folder and its name and takes effect at once.
TEST_F(EnvironmentFormTest, AFolderChosenForRowThreeFollowsTheSamplesFolder) {
    ShowPage(TMIDIForm::kDirectoriesPage);
    Chosen = MakeFolder("Drums/Breaks");
    QTableWidget* grid = Directories()->Grid();
    // As the window system delivers it: a click, then the second press as a double click.
    const QPoint cell = grid->visualItemRect(grid->item(2, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Title, "Change browser directory");
    EXPECT_EQ(Dialogs[0].Start, "");
    const std::string folder = Chosen.toStdString() + "/";
    EXPECT_EQ(SearchFolders(), (Strings{SamplesFolder(), folder}));
    EXPECT_EQ(grid->item(2, 1)->text(), "Breaks");
    EXPECT_EQ(Settings.SearchDirs, (Strings{"", "", JoinCommaText({folder, "Breaks"}), "", "", "", "", "", "", ""}));
    EXPECT_EQ(BrowserRefreshes, 1);
    EXPECT_FALSE(Directories()->HandEdited());
    // The browse button asks for the current row's folder, starting in it; a cancel changes nothing.
    Chosen.clear();
    grid->setCurrentCell(2, 0);
    Directories()->GridBrowseButton()->click();
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[1].Start.toStdString(), folder);
    EXPECT_EQ(BrowserRefreshes, 1);
}

// The VST folder dialog hides the window while it is open (no closing: no folder rebuild); the
// choice becomes the setting with a trailing slash and the plug-in menu is told.
TEST_F(EnvironmentFormTest, TheVstFolderIsChosenWithTheWindowHidden) {
    ShowPage(TMIDIForm::kDirectoriesPage);
    int menuResets = 0;
    Form->Hooks.VstFolderChanged = [&] { ++menuResets; };
    Chosen = MakeFolder("Effects");
    Directories()->VstBrowseButton()->click();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Title, "Select a directory");
    EXPECT_FALSE(Dialogs[0].FormVisible);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Settings.String("VST Plugins"), Chosen.toStdString() + "/");
    EXPECT_EQ(Directories()->VstFolderLine()->text(), Chosen + "/");
    EXPECT_EQ(menuResets, 1);
    EXPECT_EQ(BrowserRefreshes, 0);
}

// The slider's first position is "Auto" (the block follows the device; closed, the length for
// systems other than JACK); a position in milliseconds becomes the mixer's block length in frames
// (at least the real-time minimum) and is kept under Auto. Shown again, the slider follows the
// block length.
TEST_F(EnvironmentFormTest, TheBufferSliderSetsTheMixersBlockLength) {
    ShowPage(TMIDIForm::kWavePage);
    TEnvWavePage* wave = Form->Wave();
    EXPECT_EQ(wave->BufferSlider()->value(), TEnvWavePage::kAutoBufferPosition);
    EXPECT_EQ(wave->BufferSlider()->minimum(), TEnvWavePage::kAutoBufferPosition);
    EXPECT_EQ(wave->BufferCaption()->text(), "Buffer length (Auto)");
    struct Case {
        int Ms, Frames;
    };
    for (const Case c : {Case{100, 4410}, Case{500, 22050}, Case{0, TMixer::kMinRealTimeBlock}}) {
        SCOPED_TRACE(c.Ms);
        wave->BufferSlider()->setValue(c.Ms);
        EXPECT_EQ(wave->BufferCaption()->text(), QString("Buffer length (%1ms)").arg(c.Ms));
        EXPECT_EQ(Window->Mixer.Settings.BlockLength, c.Frames);
        EXPECT_EQ(Window->Engine.BlockSize(), c.Frames);
        EXPECT_EQ(Settings.Int("Buffer Length"), c.Frames);
        EXPECT_FALSE(Settings.Bool("Buffer Auto"));
    }
    wave->BufferSlider()->setValue(TEnvWavePage::kAutoBufferPosition);
    EXPECT_EQ(wave->BufferCaption()->text(), "Buffer length (Auto)");
    EXPECT_EQ(Window->Mixer.Settings.BlockLength, TMixer::kAutoBlock);
    EXPECT_EQ(Window->Engine.BlockSize(), TMixer::kAutoOtherBlock);
    EXPECT_TRUE(Settings.Bool("Buffer Auto"));
    EXPECT_EQ(Settings.Int("Buffer Length"), TMixer::kMinRealTimeBlock);
    Form->hide();
    Window->Mixer.SetBlockSize(13230, true);
    Window->Mixer.Settings.BlockLength = 13230;
    ShowPage(TMIDIForm::kWavePage);
    EXPECT_EQ(wave->BufferSlider()->value(), 300);
    EXPECT_EQ(wave->FormatLabel()->text(), "(not opened)");
}

// Each switch of the "General" and "Wave" pages writes its setting both ways; those with a live
// object or a main-window action reach it too.
TEST_F(EnvironmentFormTest, EverySwitchWritesItsSetting) {
    int layouts = 0, browsers = 0;
    Form->Hooks.LayOutRows = [&] { ++layouts; };
    Form->Hooks.RebuildSampleBrowser = [&] { ++browsers; };
    TEngine& engine = Window->Engine;
    TMixer& mixer = Window->Mixer;
    ShowPage(TMIDIForm::kGeneralPage);
    TEnvGeneralPage* general = Form->General();
    TEnvWavePage* wave = Form->Wave();
    struct Case {
        QCheckBox* Box;
        const char* Setting;
        std::function<bool()> Live;  // the live value that follows, if any
        int* Calls;                  // the main-window action called on each change, if any
    };
    const Case cases[] = {
        {general->Box("&Easy move"), "Easy Move", nullptr, nullptr},
        {general->Box("Auto &maximize window"), "Auto Maximize", nullptr, nullptr},
        {general->Box("S&top at screen bottom"), "Stop At Bottom", nullptr, nullptr},
        {general->Box("Always full height"), "Always Full Height", nullptr, nullptr},
        {general->Box("&Startup splash screen"), "Splash Screen", nullptr, nullptr},
        {general->Box("&Use both mouse buttons"), "Mouse Use", nullptr, nullptr},
        {general->Box("&Position leds over knobs"), "LedsOver", nullptr, &layouts},
        {general->Box("No &dir in sample browser"), "NoDir", nullptr, &browsers},
        {general->Box("Auto zip empty channels"), "AutoZipBox", nullptr, nullptr},
        {general->Box("Auto scroll long patterns"), "AutoScrollBox", nullptr, nullptr},
        {general->Box("&Preview in open dialog"), "Preview WAV", nullptr, nullptr},
        {general->Box("Auto set channel &name"), "Adjust Channel Name",
         [&] { return Window->Session.LoadContext.AutoSetChannelName; }, nullptr},
        {general->Box("Auto close audio &output"), "Close DS", nullptr, nullptr},
        {wave->PollingBox(), "PollBox", [&] { return mixer.Settings.UsePolling; }, nullptr},
        {wave->HardwareBufferBox(), "HardBufBox", nullptr, nullptr},
        {wave->InterpolationBox(), "Interpolation", [&] { return engine.Voices.InterpolationMode != 0; }, nullptr},
        {wave->ClickRemovalBox(), "Click Removal", [&] { return engine.Voices.ClickRemoval; }, nullptr},
        {wave->SurroundBox(), "Surround", [&] { return mixer.Settings.SurroundEffect; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setting);
        ASSERT_NE(c.Box, nullptr);
        const bool before = Settings.Bool(c.Setting);
        EXPECT_EQ(c.Box->isChecked(), before);
        const int calls = c.Calls ? *c.Calls : 0;
        for (const bool on : {!before, before}) {
            c.Box->click();
            EXPECT_EQ(Settings.Bool(c.Setting), on);
            if (c.Live) {
                EXPECT_EQ(c.Live(), on);
            }
        }
        if (c.Calls) {
            EXPECT_EQ(*c.Calls, calls + 2);
        }
    }
}

// Closing warns exactly when neither an audio device nor a MIDI output is chosen.
TEST_F(EnvironmentFormTest, ClosingWarnsOnlyWithoutAnyOutput) {
    struct Case {
        int Audio, Midi;  // list entries; 2 is "(none)" in both
        bool Warns;
    };
    for (const Case c : {Case{2, 2, true}, Case{0, 2, false}, Case{2, 1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.Audio << " " << c.Midi);
        ShowPage(TMIDIForm::kMidiPage);
        Form->Wave()->DeviceList()->setCurrentIndex(c.Audio);
        Form->Midi()->OutputList()->setCurrentIndex(c.Midi);
        MessageWatch watch;
        Form->close();
        QTest::qWait(50);
        EXPECT_EQ(watch.Messages, c.Warns ? QStringList{"Warning|You didn't select any output (MIDI or DirectSound) "
                                                        "device.\nDont be surprised if you don't hear anything..."}
                                          : QStringList{});
    }
}

// A device chosen while its function is off is only stored; with MIDI output on, the port is
// reopened on it at once (the test synth does not exist, so the attempt ends in the port's error).
TEST_F(EnvironmentFormTest, AMidiOutputIsOpenedOnlyWhileMidiOutputIsOn) {
    TMidi& midi = *Window->Midi;
    ASSERT_FALSE(midi.MidiOutputEnabled);
    ShowPage(TMIDIForm::kMidiPage);
    TEnvMidiPage* page = Form->Midi();
    {
        MessageWatch watch;
        page->OutputList()->setCurrentIndex(1);
        page->MasterSyncList()->setCurrentIndex(1);
        page->SlaveSyncList()->setCurrentIndex(0);
        QTest::qWait(50);
        EXPECT_TRUE(watch.Messages.isEmpty());
    }
    // "Output Device" is stored one below its list entry.
    EXPECT_EQ(Settings.Int("Output Device"), 0);
    EXPECT_EQ(Settings.Int("Sync Output Device"), 1);
    EXPECT_EQ(Settings.Int("Sync Input Device"), 0);
    EXPECT_FALSE(midi.MIDIOut.IsOpen());
    EXPECT_FALSE(midi.MIDIOutSync.IsOpen());
    EXPECT_FALSE(midi.MidiInSync.IsOpen());

    midi.SetOutputsEnabled(true, true);
    MessageWatch watch;
    page->OutputList()->setCurrentIndex(2);
    page->OutputList()->setCurrentIndex(1);
    QTest::qWait(50);
    ASSERT_EQ(watch.Messages.size(), 1);
    EXPECT_TRUE(watch.Messages[0].startsWith("Error|")) << watch.Messages[0].toStdString();
    EXPECT_FALSE(midi.MIDIOut.IsOpen());
    midi.SetOutputsEnabled(true, false);
}

// The MIDI page's options reach the MIDI object and the settings; shown again, the lists select
// the stored devices.
TEST_F(EnvironmentFormTest, MidiOptionsReachTheMidiObject) {
    TMidi& midi = *Window->Midi;
    ShowPage(TMIDIForm::kMidiPage);
    TEnvMidiPage* page = Form->Midi();
    page->BankSelectList()->setCurrentIndex(1);
    page->SyncDelayBox()->setValue(120);
    page->AutoAcceptBox()->click();
    {
        // "MIDI remote control" is on: the input is reopened on the keyboard, which is not there.
        MessageWatch watch;
        page->RemoteInputList()->setCurrentIndex(0);
        QTest::qWait(50);
        ASSERT_EQ(watch.Messages.size(), 1);
        EXPECT_TRUE(watch.Messages[0].startsWith("Error|"));
    }
    EXPECT_EQ(midi.BankSelectMethod, 1);
    EXPECT_EQ(midi.Clock.SyncDelayMs, 120);
    EXPECT_FALSE(midi.AutoAcceptController);
    EXPECT_EQ(Settings.Int("Bank Select Method"), 1);
    EXPECT_EQ(Settings.Int("Sync Delay"), 120);
    EXPECT_FALSE(Settings.Bool("AutoRemoteBox"));
    EXPECT_EQ(Settings.Int("Input Device"), 0);
    Form->hide();
    ShowPage(TMIDIForm::kMidiPage);
    EXPECT_EQ(page->RemoteInputList()->currentText(), "ALSA: USB MIDI keyboard");
    EXPECT_EQ(page->OutputList()->currentText(), "(none)");
    EXPECT_EQ(page->SyncDelayBox()->value(), 120);
}

// "Sync to JACK transport" is stored as chosen; with no JACK server the client cannot open, which
// is said once, and the list still shows the choice.
TEST_F(EnvironmentFormTest, JackTransportChoiceIsStoredAndAFailedOpenIsReported) {
    TMidi& midi = *Window->Midi;
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    const std::string before = server ? server : "";
    setenv("JACK_DEFAULT_SERVER", "pulsaro-no-such-server", 1);
    ShowPage(TMIDIForm::kMidiPage);
    TEnvMidiPage* page = Form->Midi();
    ASSERT_EQ(page->JackTransportList()->currentIndex(), 0);
    {
        MessageWatch watch;
        page->JackTransportList()->setCurrentIndex(1);
        QTest::qWait(50);
        ASSERT_EQ(watch.Messages.size(), 1);
        EXPECT_TRUE(watch.Messages[0].startsWith("Error|")) << watch.Messages[0].toStdString();
    }
    EXPECT_EQ(Settings.Int("JACK Transport"), 1);
    EXPECT_EQ(midi.JackSync.Mode(), TJackSyncMode::Off);
    Form->hide();
    ShowPage(TMIDIForm::kMidiPage);
    EXPECT_EQ(page->JackTransportList()->currentIndex(), 1);
    page->JackTransportList()->setCurrentIndex(0);
    EXPECT_EQ(Settings.Int("JACK Transport"), 0);
    if (server) setenv("JACK_DEFAULT_SERVER", before.c_str(), 1);
    else unsetenv("JACK_DEFAULT_SERVER");
}

// The gauge's refresh switches between 500 ms and 100 ms on a click and runs only while shown.
TEST_F(EnvironmentFormTest, TheCpuGaugeSwitchesItsRefreshOnAClick) {
    ShowPage(TMIDIForm::kWavePage);
    TCpuGauge* gauge = Form->Wave()->Gauge();
    EXPECT_EQ(gauge->Interval(), TCpuGauge::kSlowMs);
    QTest::mouseClick(gauge, Qt::LeftButton);
    EXPECT_EQ(gauge->Interval(), TCpuGauge::kFastMs);
    QTest::mouseClick(gauge, Qt::LeftButton);
    EXPECT_EQ(gauge->Interval(), TCpuGauge::kSlowMs);
    EXPECT_TRUE(gauge->findChild<QTimer*>()->isActive());
    Form->hide();
    EXPECT_FALSE(gauge->findChild<QTimer*>()->isActive());
}

TEST_F(EnvironmentFormTest, PageScreenshots) {
    Settings.SearchDirs[0] = JoinCommaText({"/home/musician/Samples/Breaks/", "Breaks"});
    Settings.SearchDirs[1] = JoinCommaText({"/home/musician/Samples/Vinyl kicks/", "Vinyl kicks"});
    Settings.SetInt("Output Device", 0);
    Settings.SetInt("Input Device", 0);
    for (const char* page : {TMIDIForm::kMidiPage, TMIDIForm::kWavePage, TMIDIForm::kGeneralPage,
                             TMIDIForm::kDirectoriesPage}) {
        SCOPED_TRACE(page);
        ShowPage(page);
        const QImage shot = Form->grab().toImage();
        EXPECT_TRUE(shot.save(QString(PULSARO_TEST_OUTPUT "/environment-%1.png").arg(QString(page).toLower())));
    }
}

} // namespace pulsaro::test
