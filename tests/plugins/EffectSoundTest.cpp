// A packaged delay in the master slot of a headless session, its feedback turned through
// ParamAccess as a wheel turns it, heard in the offline render.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "PluginTestSupport.h"
#include "engine/OfflineRender.h"
#include "session/SongSession.h"
#include "song/ParamAccess.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

constexpr const char* kDelay = "http://drobilla.net/plugins/mda/Delay";
constexpr int32_t kClick = 64;  // frames

struct EffectSoundTest : ::testing::Test {
    TTempDir Dir;
    TRecordingUI UI;
    TSongSession Session{UI};
    TSong& Song = Session.Song;

    EffectSoundTest() {
        // One click at the start of the bar, nothing after it.
        ConstantSample(Song.Channel(0).Sample, kClick, 16000, 16000);
        Song.SetStepOn(Song.Channel(0), 1, 0, true);
    }
    // The left channel of one rendered bar.
    std::vector<float> Render(const std::string& name) {
        TRenderOptions o;
        o.OutputName = Dir / name;
        o.Depth = TRenderedWAVWriter::DepthFloat;
        const TRenderResult r = RenderSong(Session.Mixer, o, UI);
        EXPECT_TRUE(r.Ok) << r.Error;
        SF_INFO info{};
        SNDFILE* f = sf_open(r.WaveFile.c_str(), SFM_READ, &info);
        std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
        if (f) sf_read_float(f, frames.data(), static_cast<sf_count_t>(frames.size()));
        sf_close(f);
        std::vector<float> left;
        for (size_t i = 0; i < frames.size(); i += 2) left.push_back(frames[i]);
        return left;
    }
    // A moved wheel: the value goes through ParamAccess with the control's flags.
    void Turn(int n, float value) {
        ParamAccess(Song, PluginParam(0, 0, n), std::bit_cast<int32_t>(value), kPaSliderFlags);
    }
};

// Frames where the signal leaves silence after at least `gap` silent frames.
std::vector<size_t> Onsets(const std::vector<float>& x, size_t gap) {
    std::vector<size_t> onsets;
    size_t silent = gap;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i]) > 1e-4f) {
            if (silent >= gap) onsets.push_back(i);
            silent = 0;
        } else {
            ++silent;
        }
    }
    return onsets;
}

TEST_F(EffectSoundTest, DelayFeedbackTurnedLikeAWheelIsHeardInTheRender) {
    const std::vector<float> plain = Render("plain");
    ASSERT_GT(plain.size(), 70000u);  // one bar at 140 bpm
    ASSERT_EQ(Onsets(plain, 1000).size(), 1u);

    ASSERT_TRUE(Session.Plugins->ChooseLv2(0, 0, kDelay));
    TDSPPlugin& delay = Session.Plugins->Slot(0, 0);
    int feedback = -1, mix = -1;
    for (int n = 0; n < delay.ParamCount(); ++n) {
        if (delay.ParamName(n) == "Feedback") feedback = n;
        if (delay.ParamName(n) == "FX Mix") mix = n;
    }
    ASSERT_GE(feedback, 0);
    ASSERT_GE(mix, 0);
    Turn(mix, 0.5f);

    // Without feedback: the click and one echo, D frames later.
    Turn(feedback, 0.0f);
    EXPECT_EQ(std::bit_cast<float>(ParamAccess(Song, PluginParam(0, 0, feedback), 0, PaGet)), 0.0f);
    const std::vector<float> single = Render("single");
    const std::vector<size_t> once = Onsets(single, 1000);
    ASSERT_EQ(once.size(), 2u);
    const size_t d = once[1] - once[0];
    ASSERT_LT(3 * d, single.size());

    // Feedback up: the echo repeats every D frames, where the single echo left silence.
    Turn(feedback, 0.9f);
    EXPECT_EQ(std::bit_cast<float>(ParamAccess(Song, PluginParam(0, 0, feedback), 0, PaGet)), 0.9f);
    const std::vector<float> repeated = Render("repeated");
    ASSERT_EQ(repeated.size(), single.size());
    auto energy = [d](const std::vector<float>& x, size_t at) {
        double e = 0;
        for (size_t i = at; i < at + d / 2 && i < x.size(); ++i) e += x[i] * x[i];
        return e;
    };
    EXPECT_EQ(energy(single, once[0] + 2 * d), 0.0);
    EXPECT_GT(energy(repeated, once[0] + 2 * d), 1e-3);
    EXPECT_GT(energy(repeated, once[0] + 3 * d), 1e-4);
    const std::vector<size_t> echoes = Onsets(repeated, d / 2);
    ASSERT_GE(echoes.size(), 3u);
    for (size_t k = 1; k < 3; ++k) EXPECT_NEAR(static_cast<double>(echoes[k] - echoes[k - 1]), d, 2.0) << k;

    // Switched off, the slot leaves the render as it was without the effect.
    Session.Plugins->SetEnabled(0, 0, false);
    EXPECT_EQ(Render("off"), plain);
    EXPECT_NE(repeated, plain);
}

} // namespace
