// "Save modified sample as...": the name it proposes and the file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "engine/WaveFile.h"
#include "session/ModifiedSample.h"
#include "session/SongSession.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

void Touch(const std::string& file) { std::ofstream(file) << "x"; }

struct ModifiedSampleTest : ::testing::Test {
    TTempDir Dir;
    TRecordingUI UI;
    TSongSession Session{UI, false};
    TSong& Song = Session.Song;
    int Index = Song.AddChannel().Index;
};

TEST_F(ModifiedSampleTest, TheProposedNameTakesTheFirstFreeNumberFromTwo) {
    struct {
        const char* Sample;
        std::vector<const char*> Present;
        const char* Proposed;
    } const cases[] = {
        {"kick.wav", {}, "kick_2.wav"},
        {"kick.wav", {"kick_2.wav", "kick_3.wav"}, "kick_4.wav"},
        {"kick.wav", {"kick_3.wav"}, "kick_2.wav"},          // the smallest free, not after the largest
        {"Snare.Hit.XI", {"Snare.Hit_2.wav"}, "Snare.Hit_3.wav"},  // only the last extension goes
        {"kick.wav", {"kick_2.WAV"}, "kick_2.wav"},          // names differ in case on this system
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sample);
        TTempDir folder;
        for (const char* name : c.Present) Touch(folder / name);
        EXPECT_EQ(ModifiedSampleName(folder / c.Sample), folder / c.Proposed);
    }

    // A dangling link is a name taken as well.
    TTempDir folder;
    fs::create_symlink(folder / "gone.wav", folder / "loop_2.wav");
    EXPECT_EQ(ModifiedSampleName(folder / "loop.wav"), folder / "loop_3.wav");
}

TEST_F(ModifiedSampleTest, TheChannelsProcessedSampleIsWrittenBesideItsFile) {
    TChannel& channel = Song.Channel(Index);
    EXPECT_EQ(ModifiedSampleName(Session, Index), "");  // no sample yet
    std::string error;
    EXPECT_NE(SaveModifiedSample(Session, Index, Dir / "none.wav", &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(Dir / "none.wav"));

    channel.SampleFile = Dir / "beat.wav";
    Touch(Dir / "beat.wav");
    Touch(Dir / "beat_2.wav");
    channel.Sample.Allocate(300);
    for (int i = 0; i < 600; ++i) channel.Sample.Frames()[i] = static_cast<int16_t>(i * 37 - 9000);
    const std::string name = ModifiedSampleName(Session, Index);
    ASSERT_EQ(name, Dir / "beat_3.wav");
    ASSERT_EQ(SaveModifiedSample(Session, Index, name, &error), 0) << error;

    TWAVSample back;
    ASSERT_EQ(LoadWAV(name, back), LoadOk);
    ASSERT_EQ(back.Length, 300);
    EXPECT_TRUE(std::equal(back.Frames(), back.Frames() + 600, channel.Sample.Frames()));
    // Nothing but the new file joins the folder, no temporary one.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path), fs::directory_iterator()), 3);
}

} // namespace
