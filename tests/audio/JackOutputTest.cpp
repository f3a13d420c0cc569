// The output device's own JACK client on the private server: its ports and connections, the
// devices it lists, the per-cycle clock, and the server changing its period while we play (the
// device alone, and the mixer following it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <jack/jack.h>

#include "../engine/EngineFixture.h"
#include "JackCapture.h"
#include "engine/Mixer.h"
#include "platform/AudioDevice.h"
#include "platform/JackClientName.h"

using namespace pulsaro;
using namespace pulsaro::test;
using namespace std::chrono_literals;

namespace {

constexpr int32_t kServerPeriod = 128; // jack-server.sh's default

std::vector<std::string> ConnectionsOf(jack_client_t* client, const std::string& port) {
    std::vector<std::string> names;
    jack_port_t* p = jack_port_by_name(client, port.c_str());
    if (!p) return names;
    const char** connections = jack_port_get_all_connections(client, p);
    for (size_t i = 0; connections && connections[i]; ++i)
        names.emplace_back(connections[i]);
    if (connections) jack_free(connections);
    return names;
}

struct JackOutputTest : ::testing::Test {
    TCapture Capture{44100 * 2};
    TAudioDevice Device;

    void SetUp() override {
        ASSERT_TRUE(Capture.Ok()) << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
    }
    // The other audio tests share the server: its period goes back whatever happened.
    void TearDown() override {
        Device.Close();
        if (Capture.Ok()) jack_set_buffer_size(Capture.Client, kServerPeriod);
    }
    // Sets the server's period and waits up to 2 s for the device to hear of it.
    bool ServerPeriod(int32_t frames) {
        if (jack_set_buffer_size(Capture.Client, static_cast<jack_nframes_t>(frames)) != 0) return false;
        for (int i = 0; i < 200 && Device.PeriodFrames() != frames; ++i)
            std::this_thread::sleep_for(10ms);
        return Device.PeriodFrames() == frames;
    }
    void Record(std::chrono::milliseconds length) {
        Capture.Record(true);
        std::this_thread::sleep_for(length);
        Capture.Record(false);
    }
};

} // namespace

// Saved connections name our ports; the chosen client's first two audio inputs receive them, and
// the default output is the sound card's client.
TEST_F(JackOutputTest, PortsKeepTheirNamesAndFeedTheChosenClient) {
    const std::string out0 = JackClientName() + ":outport 0", out1 = JackClientName() + ":outport 1";
    struct TCase {
        std::string Device, Opened, Input0, Input1;
    };
    const TCase cases[] = {
        {"JACK: system", "JACK: system", "system:playback_1", "system:playback_2"},
        {"JACK: pulsaro-capture", "JACK: pulsaro-capture", "pulsaro-capture:in_1", "pulsaro-capture:in_2"},
        {"", "JACK: system", "system:playback_1", "system:playback_2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("device \"" + c.Device + "\"");
        ASSERT_EQ(Device.Open(c.Device), "");
        EXPECT_EQ(Device.Name(), c.Opened);
        EXPECT_EQ(Device.PeriodFrames(), kServerPeriod);
        EXPECT_EQ(ConnectionsOf(Capture.Client, out0), std::vector<std::string>{c.Input0});
        EXPECT_EQ(ConnectionsOf(Capture.Client, out1), std::vector<std::string>{c.Input1});
        Device.Close();
        EXPECT_EQ(jack_port_by_name(Capture.Client, out0.c_str()), nullptr) << "the port outlives Close";
        EXPECT_EQ(Device.PeriodFrames(), 0);
    }
    const std::string error = Device.Open("JACK: no-such-client");
    EXPECT_EQ(error.rfind("Error|", 0), 0u) << error;
    EXPECT_FALSE(Device.IsOpen());
}

TEST_F(JackOutputTest, DevicesListTheServersClientsWithItsPeriod) {
    const std::vector<TAudioDeviceInfo> devices = TAudioDevice::Devices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.back().Name, "(none)");
    EXPECT_EQ(devices.back().Period, 0);
    std::vector<std::string> jack;
    for (const TAudioDeviceInfo& d : devices) {
        if (d.Name.rfind("JACK: ", 0) != 0) continue;
        jack.push_back(d.Name);
        EXPECT_EQ(d.Period, kServerPeriod) << d.Name;
    }
    // The clients with two audio inputs, the sound card first; never a client without inputs.
    ASSERT_GE(jack.size(), 2u);
    EXPECT_EQ(jack[0], "JACK: system");
    EXPECT_NE(std::find(jack.begin(), jack.end(), "JACK: pulsaro-capture"), jack.end());
    ASSERT_EQ(jack_set_buffer_size(Capture.Client, 256), 0);
    EXPECT_EQ(TAudioDevice::Devices()[0].Period, 256);
    std::vector<std::string> names;
    for (const TAudioDeviceInfo& d : TAudioDevice::Devices())
        names.push_back(d.Name);
    EXPECT_EQ(TAudioDevice::DeviceNames(), names);
}

// The ring holds its own frame numbers: what the server received at the cycle's first frame is
// the frame the clock names.
TEST_F(JackOutputTest, CycleClockPairsTheCyclesFirstFrameWithTheCursor) {
    uint32_t frame = 0;
    int32_t cursor = 0;
    EXPECT_FALSE(Device.CycleClock(frame, cursor));
    ASSERT_EQ(Device.Open("JACK: pulsaro-capture"), "");
    constexpr int32_t kRingFrames = 2 * 1024;
    Device.CreateRing(kRingFrames);
    for (int32_t i = 0; i < kRingFrames; ++i)
        Device.Ring()[2 * i] = Device.Ring()[2 * i + 1] = static_cast<int16_t>(i);
    Device.Start();
    Capture.Record(true);
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(Device.CycleClock(frame, cursor));
    std::this_thread::sleep_for(50ms);
    Capture.Record(false);
    ASSERT_GE(cursor, 0);
    ASSERT_LT(cursor, Device.RingBytes());
    EXPECT_EQ(cursor % TAudioDevice::kFrameBytes, 0);
    ASSERT_GT(Capture.Frames(), 0u);
    const size_t at = static_cast<jack_nframes_t>(frame - Capture.FirstFrame());
    ASSERT_LT(at + 1, Capture.Frames());
    EXPECT_EQ(std::lround(Capture.Left[at] * 32768.0f), cursor / TAudioDevice::kFrameBytes);
    EXPECT_EQ(std::lround(Capture.Left[at + 1] * 32768.0f), (cursor / TAudioDevice::kFrameBytes + 1) % kRingFrames);
    Device.Close();
    EXPECT_FALSE(Device.CycleClock(frame, cursor));
}

// The server's period changes while the device plays a ring of 128-frame halves: a period longer
// than a half plays silence and counts no stale halves; a shorter one plays the ring again (and,
// with nobody writing it, its halves go stale).
TEST_F(JackOutputTest, ThePeriodFollowsTheServerAndCyclesLongerThanAHalfPlaySilence) {
    ASSERT_EQ(Device.Open("JACK: pulsaro-capture"), "");
    const uint32_t changes = Device.PeriodChanges();
    Device.CreateRing(2 * 128);
    std::fill_n(Device.Ring(), 2 * 2 * 128, int16_t{1000});
    ASSERT_TRUE(ServerPeriod(256)) << "the server refused 256 frames";
    EXPECT_EQ(Device.PeriodChanges(), changes + 1);
    Device.Start();
    const int32_t stale = Device.StaleHalves();
    const int64_t played = Device.FramesPlayed();
    Record(300ms);
    EXPECT_EQ(Device.StaleHalves(), stale);
    EXPECT_GT(Device.FramesPlayed() - played, 44100 / 10);
    ASSERT_GT(Capture.Frames(), 4410u);
    EXPECT_EQ(std::count(Capture.Left.begin(), Capture.Left.begin() + static_cast<std::ptrdiff_t>(Capture.Frames()), 0.0f),
              static_cast<std::ptrdiff_t>(Capture.Frames()));

    ASSERT_TRUE(ServerPeriod(64)) << "the server refused 64 frames";
    EXPECT_EQ(Device.PeriodChanges(), changes + 2);
    Record(300ms);
    EXPECT_GT(Device.StaleHalves(), stale);
    EXPECT_NE(std::find(Capture.Left.begin(), Capture.Left.begin() + static_cast<std::ptrdiff_t>(Capture.Frames()), 1000.0f / 32768.0f),
              Capture.Left.begin() + static_cast<std::ptrdiff_t>(Capture.Frames()));
}

namespace {

// Frames at which the left channel leaves silence after at least 1000 silent frames.
std::vector<size_t> Onsets(const TCapture& capture, size_t from, size_t to) {
    std::vector<size_t> onsets;
    size_t silent = 1000;
    for (size_t i = from; i < to; ++i) {
        if (capture.Left[i] != 0.0f) {
            if (silent >= 1000) onsets.push_back(i);
            silent = 0;
        } else {
            ++silent;
        }
    }
    return onsets;
}

} // namespace

// The song plays through the mixer while the server goes 128 -> 256 -> 64 frames, the mixer polled
// as the program's loops poll it: no underrun, a ring of two blocks of the new length ("Auto": one
// period; a set length: raised to the period, never lowered below the setting), and the pattern's
// hits keep their spacing after every change.
TEST_F(JackOutputTest, TheMixerFollowsTheServersPeriodWithoutUnderruns) {
    struct TCase {
        int32_t BlockLength;
        int32_t Block256, Block64; // the block after each change
    };
    for (const TCase c : {TCase{TMixer::kAutoBlock, 256, 64}, TCase{128, 256, 256}}) {
        SCOPED_TRACE("block length " + std::to_string(c.BlockLength));
        ASSERT_EQ(jack_set_buffer_size(Capture.Client, kServerPeriod), 0);
        TCapture capture(44100 * 4);
        TSong song;
        TEngine engine(song);
        TMixer mixer(engine);
        // A 200-frame click on steps 0, 4, 8 and 12 (every 18900 frames at 140 bpm).
        ConstantSample(song.Channel(0).Sample, 200, 16000, 16000);
        for (int s : {0, 4, 8, 12})
            song.SetStepOn(song.Channel(0), 1, s, true);
        mixer.Settings.BlockLength = c.BlockLength;
        ASSERT_EQ(mixer.OpenAudio(), "");
        ASSERT_TRUE(capture.Connect());
        ASSERT_EQ(engine.BlockSize(), std::max(c.BlockLength, kServerPeriod));
        const int32_t underruns = mixer.UnderrunCount();
        const int xruns = capture.Xruns.load();
        engine.StartPlayback();
        capture.Record(true);
        // Each change, then 1.4 s of polling every 10 ms; the capture frame the change came at.
        std::vector<size_t> changedAt;
        for (const auto& [period, block] : {std::pair{256, c.Block256}, std::pair{64, c.Block64}}) {
            ASSERT_EQ(jack_set_buffer_size(Capture.Client, static_cast<jack_nframes_t>(period)), 0);
            changedAt.push_back(capture.Frames());
            for (int i = 0; i < 140; ++i) {
                mixer.FollowDevicePeriod();
                std::this_thread::sleep_for(10ms);
            }
            EXPECT_EQ(engine.BlockSize(), block) << "period " << period;
            EXPECT_EQ(mixer.OutputLatencyFrames(), 2 * block) << "period " << period;
        }
        capture.Record(false);
        engine.StopPlayback();
        mixer.CloseAudio();
        // Blocks of 64 to 256 frames (1.5 to 6 ms) may be missed on a loaded machine, as the
        // server's own cycles are: exact only on a run the server kept up with.
        const int missed = capture.Xruns.load() - xruns;
        if (missed == 0) {
            EXPECT_EQ(mixer.UnderrunCount(), underruns) << missed << " server xruns";
        }
        // The hits from 0.3 s after each change (the ring re-sized and refilled) lie 18900 frames
        // apart; a cycle the server missed shifts them by up to a period.
        const int64_t slack = 256 * static_cast<int64_t>(missed);
        changedAt.push_back(capture.Frames());
        for (size_t k = 0; k + 1 < changedAt.size(); ++k) {
            const std::vector<size_t> onsets = Onsets(capture, changedAt[k] + 13230, changedAt[k + 1]);
            ASSERT_GE(onsets.size(), 2u) << "after change " << k + 1;
            for (size_t i = 1; i < onsets.size(); ++i)
                EXPECT_NEAR(static_cast<int64_t>(onsets[i] - onsets[i - 1]), 18900, slack) << "change " << k + 1 << ", hit " << i;
        }
        std::printf("block length %d: %d underruns, %d server xruns\n", c.BlockLength, mixer.UnderrunCount() - underruns, missed);
    }
}
