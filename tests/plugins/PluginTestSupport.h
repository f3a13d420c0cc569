#pragma once
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "plugins/PluginError.h"
#include "plugins/PluginHost.h"
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro::test {

// The LV2 world sees the test bundle and the system's packaged plug-ins only, whatever else is
// installed for the user; set before anything creates the world.
inline const bool kLv2PathSet = [] {
    setenv("LV2_PATH", TEST_LV2_DIR ":/usr/lib/lv2", 1);
    return true;
}();

inline constexpr const char* kStereoLv2 = "urn:pulsaro:test:gain-stereo";
inline constexpr const char* kMonoLv2 = "urn:pulsaro:test:gain-mono";
inline constexpr const char* kSwhAmp = "http://plugin.org.uk/swh-plugins/amp";

// True when the program's floating-point state is as it should be after a plug-in call: round to
// nearest and no exception trapping (the test effects leave rounding upwards and traps behind).
inline bool FloatStateClean() {
    return std::fegetround() == FE_TONEAREST && fegetexcept() == 0;
}

// A song, its engine and mixer, and a plug-in host attached to them that finds the test VST
// effects by name.
struct THostFixture : ::testing::Test {
    static constexpr int32_t kBlock = 256;
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine};
    TPluginHost Host{Song};

    THostFixture() {
        Mixer.SetBlockSize(kBlock, false);
        Host.UserVstFolder = TEST_VST_DIR;
        Host.Attach(Mixer);
    }
    TDSPPlugin& Slot(int track, int slot) { return Host.Slot(track, slot); }
    // Runs the chain of `track` over interleaved stereo frames.
    std::vector<float> Process(int track, std::vector<float> buffer) {
        TMixerGuard lock(MixerLock());
        EXPECT_TRUE(Host.ProcessEffectTrack(track, buffer.data(), static_cast<int32_t>(buffer.size() / 2)));
        return buffer;
    }
};

} // namespace pulsaro::test
