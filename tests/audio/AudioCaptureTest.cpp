#include <gtest/gtest.h>

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/RecordTake.h"
#include "platform/AudioCapture.h"

using namespace pulsaro;

namespace {

constexpr double kTone = 1000.0;      // Hz
constexpr double kAmplitude = 0.5;    // of full scale
constexpr double kPi = 3.14159265358979323846;

// A JACK client of the test's own playing a sine tone on two output ports.
class TTone {
  public:
    TTone() {
        jack_status_t status{};
        Client = jack_client_open("pulsaro-tone", JackNoStartServer, &status);
        if (!Client) return;
        Out[0] = jack_port_register(Client, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        Out[1] = jack_port_register(Client, "out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(Client, &TTone::Process, this);
        jack_activate(Client);
    }
    ~TTone() {
        if (Client) jack_client_close(Client);
    }
    bool Ok() const { return Client != nullptr; }
    // Connects the tone to the recorder's input ports; true when both were connected.
    bool ConnectTo(const std::string& client) {
        const char** ports = jack_get_ports(Client, ("^" + client + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                            JackPortIsInput);
        if (!ports) return false;
        int n = 0;
        for (; ports[n] && n < 2; ++n)
            if (jack_connect(Client, jack_port_name(Out[n]), ports[n]) != 0) break;
        jack_free(ports);
        return n == 2;
    }

  private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<TTone*>(arg);
        auto* l = static_cast<float*>(jack_port_get_buffer(self->Out[0], frames));
        auto* r = static_cast<float*>(jack_port_get_buffer(self->Out[1], frames));
        for (jack_nframes_t i = 0; i < frames; ++i, ++self->Frame) {
            const float v = static_cast<float>(kAmplitude * std::sin(2 * kPi * kTone * self->Frame / 44100.0));
            l[i] = v;
            r[i] = -v;
        }
        return 0;
    }
    jack_client_t* Client = nullptr;
    jack_port_t* Out[2] = {};
    uint64_t Frame = 0;
};

} // namespace

TEST(AudioCapture, AThreeSecondTakeRecordsTheToneAtTheInput) {
    TAudioCapture capture;
    TRecordTake take;
    take.Begin(3);
    const std::string error = capture.Start(take.CaptureBytes() / TRecordTake::kFrameBytes);
    ASSERT_EQ(error, "");
    EXPECT_EQ(capture.Name().rfind("JACK: ", 0), 0u) << capture.Name();
    TTone tone;
    ASSERT_TRUE(tone.Ok());
    ASSERT_TRUE(tone.ConnectTo(TAudioCapture::kClientName));

    // The position grows while the take runs, and capturing ends by itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int32_t seenMidway = 0;
    while (capture.Capturing() && std::chrono::steady_clock::now() < until) {
        const int32_t n = capture.Recorded();
        if (n > 0 && n < capture.TotalFrames()) seenMidway = n;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(seenMidway, 0);
    ASSERT_FALSE(capture.Capturing());
    ASSERT_EQ(capture.Recorded(), 132300);
    take.Finish(capture.Frames(), capture.Recorded());
    capture.Close();
    ASSERT_EQ(take.RawTake().Length, 132300);
    EXPECT_EQ(take.Trimmed().Length, 132300);

    // The last two seconds (the connection is made after the start): the tone's frequency from its
    // rising zero crossings, its peak, and the right channel as the left one inverted.
    const int16_t* f = take.RawTake().Frames();
    int crossings = 0, peak = 0, mismatches = 0;
    for (int32_t i = 44100 + 1; i < 132300; ++i) {
        if (f[2 * (i - 1)] < 0 && f[2 * i] >= 0) ++crossings;
        peak = std::max(peak, std::abs(static_cast<int>(f[2 * i])));
        if (std::abs(f[2 * i] + f[2 * i + 1]) > 2) ++mismatches;
    }
    EXPECT_NEAR(crossings, 2000, 4);
    EXPECT_NEAR(peak, 16384, 200);
    EXPECT_EQ(mismatches, 0);
}
