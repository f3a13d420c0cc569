// MIDI through real ports on the private JACK server: exact bytes out, remote control in, the
// master clock against the audio clock, and a slave following an outside clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "../engine/EngineFixture.h"
#include "automation/Automation.h"
#include "engine/Mixer.h"
#include "platform/Texts.h"
#include "midi/Midi.h"
#include "song/MixerLock.h"
#include "JackMidi.h"
#include "../support/SequencerRead.h"

using namespace pulsaro;
using namespace pulsaro::test;
using namespace std::chrono_literals;

namespace {

// The GUI thread's side of the driver's notices: the test thread plays the GUI.
struct TThreadUI : TUserInterface {
    std::atomic<bool> InputWaiting{false};
    std::mutex Lock;
    std::deque<bool> Transport;
    std::vector<std::string> Messages;
    void MidiInputWaiting() override { InputWaiting.store(true); }
    void SlaveTransport(bool playing) override {
        std::lock_guard lock(Lock);
        Transport.push_back(playing);
    }
    TAnswer Message(const std::string& m, TButtons) override {
        Messages.push_back(FilledText(m));
        return AnswerOk;
    }
};

std::string In(const char* port) { return std::string("JACK: ") + TJackMidi::kName + ":" + port; }

struct MidiJackTest : ::testing::Test {
    TThreadUI UI;
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine, UI};
    TAutomation Automation{Song};
    TMidi Midi{Engine, Mixer, Automation, UI};
    TJackMidi Jack;

    void SetUp() override {
        ASSERT_TRUE(Jack.Ok()) << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
        Song.UI = &UI;
    }
    // Plays the GUI thread: carries out the slave's transport notices as they come.
    void PumpTransport() {
        for (;;) {
            bool playing;
            {
                std::lock_guard lock(UI.Lock);
                if (UI.Transport.empty()) return;
                playing = UI.Transport.front();
                UI.Transport.pop_front();
            }
            Midi.SlaveTransport(playing);
        }
    }
    static std::vector<TJackMidi::TEvent> OnPort(const std::vector<TJackMidi::TEvent>& all, int port) {
        std::vector<TJackMidi::TEvent> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const auto& e) { return e.Port == port; });
        return out;
    }
};

TEST_F(MidiJackTest, DeviceListsShowTheServersPorts) {
    const auto outputs = MidiOutputList();
    const auto inputs = MidiInputList();
    EXPECT_EQ(outputs.front(), kMidiOwnPort);
    EXPECT_EQ(outputs.back(), "(none)");
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), In("notes")), outputs.end());
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), In("out")), inputs.end());
    EXPECT_EQ(inputs.back(), "(none)");
}

TEST_F(MidiJackTest, OutputBytesArriveExactly) {
    ASSERT_TRUE(Midi.OpenOutputPort(Midi.MIDIOut, In("notes")));
    TChannel& c = Song.Channel(0);
    c.MidiBank = 5;
    c.MidiPatch = 10;
    c.Pan = 128;
    Midi.SendChannelSetup(c);
    Midi.Panic();
    ASSERT_TRUE(TJackMidi::WaitUntil([&] { return Jack.Events().size() >= 19; }));
    std::this_thread::sleep_for(50ms);
    const auto events = Jack.Events();
    ASSERT_EQ(events.size(), 19u);
    const std::vector<std::vector<uint8_t>> first = {{0xB9, 0, 5}, {0xC9, 10}, {0xB9, 10, 127}};
    for (size_t i = 0; i < events.size(); ++i) {
        const std::vector<uint8_t> bytes(events[i].Bytes, events[i].Bytes + events[i].Size);
        const std::vector<uint8_t> expected =
            i < 3 ? first[i] : std::vector<uint8_t>{static_cast<uint8_t>(0xB0 + i - 3), 120, 0};
        EXPECT_EQ(bytes, expected) << "message " << i;
    }
    // Our own port: other programs connect to it.
    ASSERT_TRUE(Midi.OpenOutputPort(Midi.MIDIOutSync, kMidiOwnPort)) << (UI.Messages.empty() ? "" : UI.Messages.back());
    ASSERT_TRUE(Jack.ConnectFrom("sync out$", 0));
    Jack.Clear();
    Midi.MIDIOutSync.SendShort(0xFA, 0, 0);
    ASSERT_TRUE(TJackMidi::WaitUntil([&] { return !Jack.Events().empty(); }));
    EXPECT_EQ(Jack.Events()[0].Size, 1);
    EXPECT_EQ(Jack.Events()[0].Bytes[0], 0xFA);
}

TEST_F(MidiJackTest, RemoteControllerMovesTheMappedParameter) {
    ASSERT_TRUE(Midi.OpenInputPort(Midi.MidiIn, In("out")));
    Midi.RemoteMap.Entries.push_back({RemoteKey(0, 7), RemoteKey(0, 7), kParamMainVolume});
    Midi.RemoteMap.Entries.push_back({RemoteKey(0, 10), RemoteKey(0, 10), SubPan});
    Song.Select(2);
    const uint32_t t = Jack.Now() + 256;
    Jack.Schedule(t, {0xB0, 7, 0x7F});
    Jack.Schedule(t, {0xB0, 10, 0});
    Jack.Schedule(t + 10, {0xC0, 5});
    ASSERT_TRUE(TJackMidi::WaitUntil([&] { return UI.InputWaiting.load(); }));
    std::this_thread::sleep_for(50ms); // all three arrive in one cycle; let the driver deliver them
    Midi.HandleMidiInput();
    EXPECT_EQ(Song.MainVolume, 160);
    EXPECT_EQ(Song.Channel(2).Pan, 0);
    EXPECT_EQ(Midi.SelectedChannel(), 1) << "program change 5 of 4 channels";
}

TEST_F(MidiJackTest, MasterSendsClockAtTheSongTempoWithStepNotes) {
    Mixer.Settings.BlockLength = 2048;
    ASSERT_EQ(Mixer.OpenAudio(), "");
    ASSERT_TRUE(Midi.OpenOutputPort(Midi.MIDIOut, In("notes")));
    Midi.MidiOutputEnabled = true;
    Midi.SetSync(true, In("sync"), "");
    ASSERT_EQ(Midi.Clock.SyncMode.load(), SyncMaster);
    ASSERT_TRUE(Midi.MIDIOutSync.IsOpen());
    TChannel& c = Song.Channel(0);
    c.MidiNote = 36;
    for (int s : {0, 4, 8, 12})
        Song.SetStepOn(c, 1, s, true);
    std::this_thread::sleep_for(200ms);
    Jack.Clear();
    const int xruns = Jack.Xruns.load();
    const int32_t underruns = Mixer.UnderrunCount();
    Engine.StartPlayback(); // 140 bpm: a clock every 787.5 frames
    std::this_thread::sleep_for(2500ms);
    Engine.StopPlayback();
    std::this_thread::sleep_for(100ms);
    const auto all = Jack.Events();
    const auto sync = OnPort(all, 0);
    ASSERT_GE(sync.size(), 3u);
    EXPECT_EQ(sync[0].Bytes[0], 0xF2) << "song position first";
    EXPECT_EQ(sync[0].Bytes[1], 0);
    EXPECT_EQ(sync[1].Bytes[0], 0xFA) << "then Start, before the first clock";
    EXPECT_EQ(sync.back().Bytes[0], 0xFC) << "Stop last";
    std::vector<uint32_t> clocks;
    int stops = 0;
    for (const auto& e : sync) {
        if (e.Bytes[0] == 0xF8) clocks.push_back(e.Frame);
        stops += e.Bytes[0] == 0xFC;
    }
    EXPECT_EQ(stops, 1);
    ASSERT_GT(clocks.size(), 100u);
    EXPECT_LE(static_cast<int32_t>(sync[1].Frame - clocks[0]), 0);
    const TTiming clock = Timing(clocks);
    // A missed cycle or an output underrun moves the audible clock against the server's, and MIDI
    // follows what is heard: the exact figures only hold for a clean run.
    const bool clean = Jack.Xruns.load() == xruns && Mixer.UnderrunCount() == underruns;
    if (clean) {
        EXPECT_NEAR(clock.Spacing, 787.5, 1.0);
        // Every clock sits on its own frame (787.5 rounds to 787 or 788); sending each one when
        // the 1 ms poll notices it would put it at the start of a 128-frame cycle instead.
        EXPECT_LE(clock.MedianError, 2.0);
    }
    // Step notes: one note on steps 0, 4, 8, 12, i.e. with clocks 0, 24, 48...
    std::vector<uint32_t> notes;
    for (const auto& e : OnPort(all, 1))
        if ((e.Bytes[0] & 0xF0) == 0x90) notes.push_back(e.Frame);
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes.size(), (clocks.size() + 23) / 24);
    for (size_t k = 0; k < notes.size() && 24 * k < clocks.size(); ++k)
        EXPECT_NEAR(static_cast<double>(static_cast<int32_t>(notes[k] - clocks[24 * k])), 0.0, 128.0) << "note " << k;
    const TTiming step = Timing(notes);
    if (clean) {
        EXPECT_NEAR(step.Spacing, 4 * 4725.0, 4.0);
    } else {
        std::printf("(%d xruns, %d output underruns during the run) ", Jack.Xruns.load() - xruns,
                    static_cast<int>(Mixer.UnderrunCount() - underruns));
    }
    std::printf("MIDI clock against the audio clock: spacing %.2f frames (787.5 wanted), jitter %.2f ms max; "
                "step notes %.2f ms max\n",
                clock.Spacing, clock.MaxError / 44.1, step.MaxError / 44.1);
    RecordProperty("ClockJitterMs", std::to_string(clock.MaxError / 44.1));
}

TEST_F(MidiJackTest, WithoutWaveOutputTheClockThreadIsTheSequencer) {
    Midi.SetOutputsEnabled(false, true);
    ASSERT_TRUE(Midi.OpenOutputPort(Midi.MIDIOut, In("notes")));
    TChannel& c = Song.Channel(0);
    c.MidiNote = 36;
    for (int s = 0; s < 16; ++s) {
        Song.SetStepOn(c, 1, s, true);
        Song.SetStep(c, 1, s, RowKey, static_cast<uint8_t>(40 + s));
    }
    Jack.Clear();
    const int xruns = Jack.Xruns.load();
    const auto started = std::chrono::steady_clock::now();
    Engine.StartPlayback();
    ASSERT_TRUE(Midi.Clock.ClockRunning());
    std::this_thread::sleep_for(1500ms); // 14 steps at 140 bpm
    Engine.StopPlayback();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(Midi.Clock.ClockRunning());
    std::vector<TJackMidi::TEvent> notes;
    for (const auto& e : OnPort(Jack.Events(), 1))
        if ((e.Bytes[0] & 0xF0) == 0x90) notes.push_back(e);
    ASSERT_GE(notes.size(), 10u);
    std::vector<uint32_t> frames;
    for (size_t k = 0; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k].Bytes[1], 40 + static_cast<int>(k % 16) + 36 - 60) << "step " << k;
        frames.push_back(notes[k].Frame);
    }
    // The song follows the system clock: one step per 4725 samples of it, step 0 at the start,
    // and the notes due within the clock's lead (two 128-frame periods and 10 ms) sent by the stop.
    EXPECT_NEAR(static_cast<double>(notes.size()), std::floor((seconds * 44100 + 2 * 128 + 441) / 4725) + 1, 1.0);
    // The server's clock (the dummy backend sleeps) may differ from it by a fraction of a percent,
    // more when it misses cycles.
    const TTiming step = Timing(frames);
    if (Jack.Xruns.load() == xruns) {
        EXPECT_NEAR(step.Spacing, 4725.0, 4725.0 * 0.005);
    }
    EXPECT_EQ(test::Seq(Engine).CurrentStep, static_cast<int32_t>(notes.size() - 1) % 16);
    std::printf("Step notes without wave output (system clock): spacing %.2f frames (4725 wanted), jitter %.2f ms max\n",
                step.Spacing, step.MaxError / 44.1);
}

TEST_F(MidiJackTest, SlaveFollowsAnOutsideClock) {
    Midi.SetOutputsEnabled(false, true);
    ASSERT_TRUE(Midi.OpenOutputPort(Midi.MIDIOut, In("notes")));
    Midi.SetSync(true, "", In("out"));
    ASSERT_EQ(Midi.Clock.SyncMode.load(), SyncSlave);
    ASSERT_TRUE(Midi.MidiInSync.IsOpen());
    TChannel& c = Song.Channel(0);
    c.MidiNote = 36;
    for (int s = 0; s < 16; ++s) {
        Song.SetStepOn(c, 1, s, true);
        Song.SetStep(c, 1, s, RowKey, static_cast<uint8_t>(40 + s));
    }
    // 120 bpm: a clock every 918.75 frames; Start, 96 clocks (16 steps), Stop, 24 more clocks.
    const uint32_t t0 = Jack.Now() + 4410;
    Jack.Schedule(t0, {0xFA});
    for (int i = 1; i <= 96; ++i)
        Jack.Schedule(t0 + static_cast<uint32_t>(std::lround(i * 918.75)), {0xF8});
    const uint32_t stop = t0 + static_cast<uint32_t>(std::lround(96.5 * 918.75));
    Jack.Schedule(stop, {0xFC});
    for (int i = 97; i <= 120; ++i)
        Jack.Schedule(t0 + static_cast<uint32_t>(std::lround(i * 918.75)), {0xF8});
    const uint32_t end = t0 + static_cast<uint32_t>(121 * 918.75);
    bool sawPlaying = false;
    while (static_cast<int32_t>(Jack.Now() - end) < 0) {
        PumpTransport();
        sawPlaying = sawPlaying || Engine.Playing;
        std::this_thread::sleep_for(1ms);
    }
    PumpTransport();
    EXPECT_TRUE(sawPlaying);
    EXPECT_FALSE(Engine.Playing) << "Stop stops the song";
    std::vector<TJackMidi::TEvent> notes;
    for (const auto& e : OnPort(Jack.Events(), 1))
        if ((e.Bytes[0] & 0xF0) == 0x90) notes.push_back(e);
    ASSERT_EQ(notes.size(), 16u) << "one step per six clocks, none after Stop";
    std::vector<uint32_t> frames;
    for (size_t k = 0; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k].Bytes[1], 40 + static_cast<int>(k) + 36 - 60) << "step " << k;
        frames.push_back(notes[k].Frame);
        // Step k follows clock 6k + 1 (the first clock after Start plays step 0).
        const uint32_t clock = t0 + static_cast<uint32_t>(std::lround((6 * k + 1) * 918.75));
        EXPECT_GE(static_cast<int32_t>(notes[k].Frame - clock), 0) << "step " << k;
        EXPECT_LT(static_cast<int32_t>(notes[k].Frame - clock), 441 + 256) << "step " << k;
    }
    EXPECT_NEAR(Timing(frames).Spacing, 6 * 918.75, 10.0);
}

} // namespace
