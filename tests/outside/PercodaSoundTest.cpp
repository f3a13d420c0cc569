// What the synthesis does with the keys, measured on the rendered files: pitch and its sweep,
// the filters, envelope timing, stereo width, the peak level and drive.
#include <gtest/gtest.h>

#include "PercodaLibrary.h"
#include "support/TempDir.h"

using namespace pulsaro::test;

namespace {

constexpr size_t FramesPer10Ms = 441;

size_t Ms(double ms) { return static_cast<size_t>(ms * FramesPer10Ms / 10); }

class PercodaSound : public ::testing::Test {
protected:
    TPercodaLibrary Lib;
    TTempDir Dir;

    TRendered Render(const std::string& text) {
        TRendered w;
        WriteText(Dir / "t.px", text);
        EXPECT_EQ(Lib(Dir / "t.px", Dir / "t.WAV"), PercodaDone) << text;
        EXPECT_TRUE(ReadRendered(Dir / "t.WAV", w));
        return w;
    }
};

} // namespace

// A steady 1 kHz wave crosses zero 2000 times a second whatever its shape; a sweep ends on its
// end frequency after the sweep time and starts near its start frequency.
TEST_F(PercodaSound, PitchAndSweep) {
    ASSERT_NE(Lib.Render, nullptr);
    for (const char* wave : {"sine", "triangle"}) {
        SCOPED_TRACE(wave);
        const TRendered w = Render(std::string("percoda 1\nlength 1000\n[tone]\nfreq 1000\nenv 0:1\nwave ") + wave + "\n");
        EXPECT_NEAR(w.Crossings(0, w.Count()), 2000, 4);
    }
    for (const char* curve : {"linear", "exp", "fast"}) {
        SCOPED_TRACE(curve);
        const TRendered w = Render(std::string("percoda 1\nlength 1000\n[tone]\nfreq 2000 500\nenv 0:1\nsweep 500 ") + curve + "\n");
        EXPECT_NEAR(w.Crossings(Ms(600), Ms(1000)), 400, 3);   // 500 Hz
        EXPECT_GT(w.Crossings(0, Ms(20)), 70);                 // near 2 kHz: 80 crossings in 20 ms
    }
    // The fast curve covers most of the way early, the linear one only a fifth of it.
    const TRendered fast = Render("percoda 1\nlength 1000\n[tone]\nfreq 2000 500\nenv 0:1\nsweep 500 fast\n");
    const TRendered linear = Render("percoda 1\nlength 1000\n[tone]\nfreq 2000 500\nenv 0:1\nsweep 500 linear\n");
    EXPECT_LT(fast.Crossings(Ms(100), Ms(200)), linear.Crossings(Ms(100), Ms(200)) * 2 / 3);
}

// Zero crossings of filtered white noise follow the filter: few below a low cutoff, many above a
// high one, about twice the centre frequency through a narrow bandpass; a cutoff sweep moves them.
TEST_F(PercodaSound, NoiseFilters) {
    ASSERT_NE(Lib.Render, nullptr);
    const std::string head = "percoda 1\nlength 1000\n[noise]\nenv 0:1\n";
    EXPECT_GT(Render(head).Crossings(0, Ms(1000)), 20000);
    EXPECT_LT(Render(head + "filter lowpass\ncutoff 500\n").Crossings(0, Ms(1000)), 1500);
    EXPECT_GT(Render(head + "filter highpass\ncutoff 8000\n").Crossings(0, Ms(1000)), 18000);
    EXPECT_NEAR(Render(head + "filter bandpass\ncutoff 2000\nresonance 0.9\n").Crossings(0, Ms(1000)), 4000, 600);   // the skirts add some
    const TRendered swept = Render(head + "filter bandpass\ncutoff 500 5000\nfiltersweep 1000 exp\nresonance 0.9\n");
    EXPECT_LT(swept.Crossings(0, Ms(100)) * 4, swept.Crossings(Ms(900), Ms(1000)));
}

// Envelope points are milliseconds: a sound held at 0 until 300 ms is silent before it, and one
// that falls to 0 at 200 ms is silent after it.
TEST_F(PercodaSound, EnvelopeTiming) {
    ASSERT_NE(Lib.Render, nullptr);
    const TRendered late = Render("percoda 1\nlength 600\n[noise]\nenv 0:0 300:0 301:1 600:1\n");
    EXPECT_LT(late.Rms(0, Ms(299)), 1e-4);
    EXPECT_GT(late.Rms(Ms(305), Ms(590)), 0.2);
    const TRendered early = Render("percoda 1\nlength 600\n[tone]\nfreq 440\nenv 0:1 150:1 200:0\n");
    EXPECT_GT(early.Rms(0, Ms(150)), 0.2);
    EXPECT_LT(early.Rms(Ms(201), Ms(600)), 1e-3);   // only what the DC blocker lets ring on
    // Linear decays reach half way at half time; exponential ones are far lower there.
    const TRendered lin = Render("percoda 1\nlength 400\n[tone]\nfreq 1000\nenv 0:1 400:0 linear\n");
    const TRendered exp = Render("percoda 1\nlength 400\n[tone]\nfreq 1000\nenv 0:1 400:0 exp\n");
    EXPECT_NEAR(lin.Rms(Ms(190), Ms(210)) / lin.Rms(0, Ms(10)), 0.5, 0.05);
    EXPECT_LT(exp.Rms(Ms(190), Ms(210)) / exp.Rms(0, Ms(10)), 0.1);
}

// Without width both channels are the same; full width makes noise uncorrelated between them.
// A tone stays in the middle at any width.
TEST_F(PercodaSound, StereoWidth) {
    ASSERT_NE(Lib.Render, nullptr);
    auto correlation = [](const TRendered& w) {
        double lr = 0, ll = 0, rr = 0;
        for (size_t i = 0; i < w.Count(); ++i) {
            lr += double(w.L(i)) * w.R(i);
            ll += double(w.L(i)) * w.L(i);
            rr += double(w.R(i)) * w.R(i);
        }
        return lr / std::sqrt(ll * rr);
    };
    const TRendered narrow = Render("percoda 1\nlength 300\n[noise]\n[overtones]\npartial 1 1\npartial 2.7 1\n");
    for (size_t i = 0; i < narrow.Count(); ++i) ASSERT_EQ(narrow.L(i), narrow.R(i)) << i;
    EXPECT_LT(std::abs(correlation(Render("percoda 1\nlength 300\nwidth 1\n[noise]\n"))), 0.1);
    EXPECT_LT(correlation(Render("percoda 1\nlength 300\nwidth 1\n[overtones]\npartial 1 1\npartial 2.7 1\n")), 0.95);
    const TRendered tone = Render("percoda 1\nlength 300\nwidth 1\n[tone]\n[click]\n");
    for (size_t i = 0; i < tone.Count(); ++i) ASSERT_EQ(tone.L(i), tone.R(i)) << i;
}

// The loudest sample lands on the level key (dBFS, 32767 = 0 dBFS) whatever the mix levels, and
// drive fills the sound (more RMS at the same peak).
TEST_F(PercodaSound, PeakLevelAndDrive) {
    ASSERT_NE(Lib.Render, nullptr);
    struct {
        std::string Text;
        int Peak;
    } const cases[] = {
        {"percoda 1\n[tone]\nmix 8\n[noise]\nmix 8\n", 29204},       // -1 dBFS (the default)
        {"percoda 1\nlevel -12\n[tone]\nmix 0.01\n", 8231},
        {"percoda 1\nlevel -40\n[noise]\nfilter lowpass\ncutoff 20\n", 328},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_NEAR(Render(c.Text).Peak(), c.Peak, 1);
    }
    const TRendered silent = Render("percoda 1\n[tone]\nmix 0\n");
    EXPECT_EQ(silent.Peak(), 0);

    const std::string decay = "percoda 1\nlength 500\n[tone]\nfreq 60\nenv 0:1 500:0\n";
    const TRendered clean = Render(decay);
    const TRendered driven = Render("percoda 1\ndrive 1\n" + decay.substr(10));
    EXPECT_NEAR(driven.Peak(), clean.Peak(), 1);
    EXPECT_GT(driven.Rms(0, driven.Count()), clean.Rms(0, clean.Count()) * 1.3);
}
