// The window's automation player and recorder and its MIDI side.
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GuiFixture.h"
#include "midi/Midi.h"
#include "song/MixerLock.h"
#include "song/ProjectFile.h"
#include "song/ParamId.h"
#include "ui/Lamp.h"
#include "../support/SequencerRead.h"

namespace pulsaro::test {
namespace {

constexpr TParamId kVolume0 = 0 * 65536 + SubVolume;  // channel 0's volume

bool HasEvent(const TCtrlRecChannel& list, TParamId target, int32_t value) {
    return std::any_of(list.begin(), list.end(), [&](const TRecEvent& e) { return e.Target == target && e.Value == value; });
}

TEST_F(GuiFixture, AutomationPlaysOnTheWindowsEngine) {
    TMainWindow& w = *Window;
    ASSERT_EQ(w.Engine.Automation, static_cast<TAutomationHook*>(&w.Automation));
    ASSERT_EQ(w.Song.Recorder, static_cast<TParamRecorder*>(&w.Automation));
    ASSERT_GT(w.Song.ChannelCount(), 0);
    const int32_t level = w.Song.Channel(0).Volume == 17 ? 18 : 17;
    const int32_t at = 3 * w.Song.TicksPerStep();  // the level changes on the fourth step
    {
        TMixerGuard mixer(MixerLock());
        std::lock_guard lock(w.Automation.AutomationLock);
        w.Song.Automation.Append(at, kVolume0, level);
        w.Song.Automation.ResetCursors();
    }
    w.SetPlaylistMode(true);
    w.StartPlayback();
    // No audio device is open: the test renders the engine's blocks itself.
    bool changedEarly = false;
    {
        TMixerGuard mixer(MixerLock());
        for (int i = 0; i < 4000 && w.Engine.Sequencer().TickPosition <= at + w.Song.TicksPerStep(); ++i) {
            if (w.Engine.Sequencer().TickPosition < at && w.Song.Channel(0).Volume == level) changedEarly = true;
            w.Engine.RenderBlock(w.Engine.Clock.BlockStart + 256);
        }
    }
    EXPECT_FALSE(changedEarly);
    EXPECT_GT(test::Seq(w.Engine).TickPosition, at);
    EXPECT_EQ(w.Song.Channel(0).Volume, level);
    // The display timer moves the controls of the played values and empties the list.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard lock(w.Automation.AutomationLock);
        return w.Automation.PlayedParams.empty();
    }, 2000));
    w.StopPlayback();
}

TEST_F(GuiFixture, NewClearsTheTake) {
    TMainWindow& w = *Window;
    {
        std::lock_guard lock(w.Automation.AutomationLock);
        w.Automation.Take.Append(5, kVolume0, 10);
        w.Song.Touched.push_back(kVolume0);
    }
    ASSERT_TRUE(w.NewSong(false));
    EXPECT_TRUE(w.Automation.Take.empty());
    EXPECT_TRUE(w.Song.Touched.empty());
    EXPECT_FALSE(HasEvent(w.Song.Automation, kVolume0, 10));
    EXPECT_EQ(w.Automation.RecordState(), TAutomation::NotRecording);
}

TEST_F(GuiFixture, PositionJumpStopsRecordingOnTheNextDisplayTick) {
    TMainWindow& w = *Window;
    ASSERT_NE(w.TopPanel()->RecordButton(), nullptr);
    w.SetPlaylistMode(false);
    w.TopPanel()->RecordButton()->click();
    EXPECT_TRUE(w.IsRecording());
    EXPECT_EQ(w.Automation.RecordState(), TAutomation::NotRecording);
    w.StartPlayback();
    EXPECT_EQ(w.Automation.RecordState(), TAutomation::ArmedInPatternMode);
    w.SetPlaylistMode(true);
    ASSERT_EQ(w.Automation.RecordState(), TAutomation::Recording);
    {
        std::lock_guard lock(w.Automation.AutomationLock);
        w.Automation.Take.Append(0, kVolume0, 33);
        w.Song.Touched.push_back(kVolume0);
    }
    w.Automation.PositionJumped();
    ASSERT_EQ(w.Automation.RecordState(), TAutomation::PositionReset);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.IsPlaying(); }, 2000));
    EXPECT_FALSE(w.Engine.Playing);
    EXPECT_FALSE(w.TopPanel()->PlayButton()->isChecked());
    EXPECT_TRUE(w.IsRecording());  // only the play button is released
    // Stopping merged the pass into the song's automation.
    EXPECT_EQ(w.Automation.RecordState(), TAutomation::NotRecording);
    EXPECT_TRUE(w.Automation.Take.empty());
    EXPECT_TRUE(HasEvent(w.Song.Automation, kVolume0, 33));
}

TEST_F(GuiFixture, AJumpHeardWhileRecordingEndsThePassWithNoControlMoving) {
    // No MIDI clock runs and no control moves: the display timer itself reads the heard position,
    // which takes the jump the output has played, and the pass ends there.
    TMainWindow& w = *Window;
    w.SetPlaylistMode(true);
    w.TopPanel()->RecordButton()->click();
    w.StartPlayback();
    ASSERT_EQ(w.Automation.RecordState(), TAutomation::Recording);
    ASSERT_TRUE(w.Engine.Jumps.PushIfMoved(-1, w.Engine.SongStartSample() + 4725)); // already heard
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.IsPlaying(); }, 2000));
    EXPECT_TRUE(w.Engine.Jumps.Snapshot().empty());
    w.TopPanel()->RecordButton()->click();
}

// A sync master's Start and Stop arrive on the MIDI driver's thread: the window queues them and
// carries them out on its own thread, in order; when more arrive than the queue holds, the last
// one still counts.
TEST_F(GuiFixture, SlaveStartAndStopReachTheEngineOnTheGuiThread) {
    TMainWindow& w = *Window;
    ASSERT_NE(w.Midi, nullptr);
    std::thread([&] { w.SlaveTransport(true); }).join();
    EXPECT_FALSE(w.Engine.Playing) << "nothing is done on the driver's thread";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Engine.Playing.load(); }, 2000));
    EXPECT_TRUE(w.TopPanel()->PlayButton()->isChecked());
    std::thread([&] { w.SlaveTransport(false); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Engine.Playing.load(); }, 2000));
    EXPECT_FALSE(w.TopPanel()->PlayButton()->isChecked());

    // 101 in a row, Start first and last, while the GUI thread is busy elsewhere.
    std::thread([&] {
        for (int i = 0; i <= 100; ++i) w.SlaveTransport(i % 2 == 0);
    }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Engine.Playing.load(); }, 2000));
    QTest::qWait(100);
    EXPECT_TRUE(w.Engine.Playing);
    EXPECT_TRUE(w.TopPanel()->PlayButton()->isChecked());
    w.StopPlayback();
}

// Opening a song sends its channel setup to the MIDI output while that is on, and nothing while
// it is off.
TEST_F(GuiFixture, OpeningASongSendsItsMidiSetup) {
    struct TSink : TMidiSink {
        std::vector<std::vector<uint8_t>> Sent;
        void Send(const uint8_t* bytes, size_t size) override { Sent.emplace_back(bytes, bytes + size); }
    } sink;
    TMainWindow& w = *Window;
    ASSERT_NE(w.Midi, nullptr);
    const std::string file = TempPath("setup.qxp");
    {
        TSong song;
        song.Channel(0).MidiPatch = 10;
        song.Channel(1).MidiChannel = 1;
        song.Channel(1).MidiControllers[7] = 90;
        ASSERT_EQ(SaveProject(song, file), ProjectSaved);
    }
    w.Midi->NoteOut = &sink;
    struct TRestore { // the window outlives the sink
        TMidi& Midi;
        ~TRestore() { Midi.NoteOut = &Midi.MIDIOut; }
    } restore{*w.Midi};
    for (const bool on : {false, true}) {
        sink.Sent.clear();
        w.Midi->MidiOutputEnabled = on;
        ASSERT_TRUE(w.OpenProject(file, false));
        EXPECT_EQ(sink.Sent, on ? (std::vector<std::vector<uint8_t>>{{0xC9, 10}, {0xB1, 7, 90}})
                                : std::vector<std::vector<uint8_t>>{})
            << (on ? "MIDI output on" : "MIDI output off");
    }
}

TEST(MainWindowMidi, RemoteMapIsReadAtStartUpAndWrittenAtExit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    std::filesystem::create_directories(folder + "/Config");
    {
        std::ofstream map(folder + "/Config/MIDIRemote.map", std::ios::binary);
        map << "65543,65543,4\r\n7,134,1073741824\r\n";
    }
    TSettings settings;
    auto window = std::make_unique<TMainWindow>(settings, dir.filePath("Pulsaro.conf"));
    window->SetRemoteMapFolder(folder);
    window->StartUp();
    ASSERT_NE(window->Midi, nullptr);
    TMidi& midi = *window->Midi;
    EXPECT_EQ(window->Engine.Transport, static_cast<TTransportHook*>(&midi));
    ASSERT_EQ(midi.RemoteMap.Entries.size(), 2u);
    EXPECT_EQ(midi.RemoteMap.Entries[0], (TRemoteMapEntry{65543, 65543, 4}));
    EXPECT_EQ(midi.RemoteMap.Entries[1], (TRemoteMapEntry{7, 134, 1073741824}));
    // No device was ever chosen: every port stays closed.
    EXPECT_FALSE(midi.MIDIOut.IsOpen());
    EXPECT_FALSE(midi.MidiIn.IsOpen());
    EXPECT_FALSE(midi.MidiInSync.IsOpen());

    // Input announced on another thread is handled on the GUI thread.
    midi.Incoming.Push(TMidiMessage{0xB0, 7, 100});
    std::thread([&] { window->MidiInputWaiting(); }).join();
    EXPECT_EQ(midi.InputLight, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return midi.InputLight > 0; }, 2000));
    // The light on the panel follows and goes dark again a few display ticks later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->TopPanel()->MidiInputLamp()->State() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->TopPanel()->MidiInputLamp()->State() == 0; }, 2000));
    // The clock's beat lamp: a notice from another thread lights it on the next tick.
    midi.Clock.SyncLight = 2;
    std::thread([&] { window->Mixer.PostUINotice(NoticeSyncLamp); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->TopPanel()->SyncBeatLamp()->State() == 2; }, 2000));

    midi.RemoteMap.Entries.push_back({3, 3, 5});
    window->Song.Modified = false;  // the controller may have moved a value: no question at exit
    window->show();
    ASSERT_TRUE(window->close());
    TRemoteMap saved;
    ASSERT_TRUE(saved.Load(TMidi::RemoteMapFile(folder)));
    ASSERT_EQ(saved.Entries.size(), 3u);
    EXPECT_EQ(saved.Entries[2], (TRemoteMapEntry{3, 3, 5}));
    std::ifstream in(TMidi::RemoteMapFile(folder), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "65543,65543,4\r\n7,134,1073741824\r\n3,3,5\r\n");
    window.reset();
}

} // namespace
} // namespace pulsaro::test
