// Every script of the drum kit in data/Samples/Percoda Kit renders to a sound that is neither
// silent nor clipped and ends on silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PercodaLibrary.h"
#include "support/TempDir.h"

using namespace pulsaro::test;
namespace fs = std::filesystem;

TEST(PercodaKit, EveryScriptRendersAudibleAndUnclipped) {
    TPercodaLibrary lib;
    ASSERT_NE(lib.Render, nullptr);
    std::vector<fs::path> scripts;
    for (const auto& e : fs::directory_iterator(PERCODA_KIT_DIR))
        if (e.path().extension() == ".px") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    EXPECT_GE(scripts.size(), 12u);
    // The default songs use these by name.
    for (const char* name : {"Kick.px", "Snare.px", "Closed hat.px", "Open hat.px", "Clap.px"})
        EXPECT_TRUE(fs::exists(fs::path(PERCODA_KIT_DIR) / name)) << name;

    TTempDir dir;
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.filename().string());
        const std::string wave = dir / (script.stem().string() + ".WAV");
        ASSERT_EQ(lib(script.string(), wave), PercodaDone);
        TRendered w;
        ASSERT_TRUE(ReadRendered(wave, w));
        ASSERT_GT(w.Count(), 44u * 40) << "shorter than 40 ms";
        EXPECT_LE(w.Count(), 44100u * 3) << "longer than 3 s";
        EXPECT_LE(w.Peak(), 29205) << "above -1 dBFS";
        EXPECT_GE(w.Peak(), 3277) << "below -20 dBFS";
        EXPECT_GT(w.Rms(0, w.Count()), 0.01) << "RMS below -40 dBFS";
        EXPECT_LT(std::abs(w.L(w.Count() - 1)) + std::abs(w.R(w.Count() - 1)), 8) << "does not end on silence";
    }
}
