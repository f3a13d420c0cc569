/*
 * Runs each table case on a fresh recent-sample list, checking the index the last add returns, the
 * stored order and where the oldest entry is found; a second test checks the name shown for a
 * path.
 */
#include <gtest/gtest.h>

#include "song/RecentSamples.h"

namespace pulsaro {
namespace {

using TPaths = std::vector<std::string>;

// Re-adding a listed path returns its index and leaves it in place, while an unlisted one goes on
// top at index 0 and pushes out anything past five. An empty path returns -1 and changes nothing.
TEST(RecentSamplesTest, AddsKeepFiveNewestFirstAndSelectListedOnes) {
    struct {
        const char* Name;
        TPaths Adds;
        int LastIndex;
        TPaths Expected;
    } const cases[] = {
        {"first", {"/s/a.wav"}, 0, {"/s/a.wav"}},
        {"a listed file stays in place", {"/s/a.wav", "/s/b.wav", "/s/c.wav", "/s/a.wav"}, 2,
         {"/s/c.wav", "/s/b.wav", "/s/a.wav"}},
        {"six keep the last five",
         {"/s/1.wav", "/s/2.wav", "/s/3.wav", "/s/4.wav", "/s/5.wav", "/s/6.wav"}, 0,
         {"/s/6.wav", "/s/5.wav", "/s/4.wav", "/s/3.wav", "/s/2.wav"}},
        {"the dropped file comes back on top",
         {"/s/1.wav", "/s/2.wav", "/s/3.wav", "/s/4.wav", "/s/5.wav", "/s/6.wav", "/s/1.wav"}, 0,
         {"/s/1.wav", "/s/6.wav", "/s/5.wav", "/s/4.wav", "/s/3.wav"}},
        {"same name, other folder", {"/s/a.wav", "/t/a.wav"}, 0, {"/t/a.wav", "/s/a.wav"}},
        {"no file", {"/s/a.wav", ""}, -1, {"/s/a.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecentSamples recent;
        // -2 matches no expected index, so a case whose adds never ran would fail.
        int index = -2;
        for (const std::string& path : c.Adds) index = recent.Add(path);
        EXPECT_EQ(index, c.LastIndex);
        EXPECT_EQ(recent.Files(), c.Expected);
        // The oldest entry is last, so IndexOf must give size minus one, e.g. 2 for the three-file
        // case.
        EXPECT_EQ(recent.IndexOf(c.Expected.back()), static_cast<int>(c.Expected.size()) - 1);
    }
}

TEST(RecentSamplesTest, TheBoxShowsTheFileName) {
    EXPECT_EQ(TRecentSamples::DisplayName("/home/me/Samples/Kick 1.wav"), "Kick 1.wav");
    EXPECT_EQ(TRecentSamples::DisplayName("\\DrumKits\\Snare.wav"), "Snare.wav");
    EXPECT_EQ(TRecentSamples::DisplayName("plain.wav"), "plain.wav");
}

} // namespace
} // namespace pulsaro
