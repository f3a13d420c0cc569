/*
 * Checks saving and loading a Kestrel channel's parameter block as a file, and building an
 * oscillator shape from a channel's sample. The fixture turns channel 0 of a fresh song into a
 * Kestrel channel and gives each test its own temporary folder. Tests set parameters through
 * State(), save or load through the channel, then compare the file bytes, the restored parameters
 * or the reset voice fields.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/KestrelEngine.h"
#include "song/Song.h"

using namespace pulsaro;

namespace {

struct KestrelStateFileTest : ::testing::Test {
    TSong Song;
    // The name joins the run's random seed and the test's name, so each test of a run gets its own
    // folder; the destructor removes it.
    std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                                ("kst-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    KestrelStateFileTest() {
        std::filesystem::create_directories(Dir);
        Song.MakeKestrel(Song.Channel(0), true);
    }
    ~KestrelStateFileTest() override { std::filesystem::remove_all(Dir); }
    std::string File(const char* name) { return (Dir / name).string(); }
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Dereferences the channel's KestrelState, so only a channel that has one (channel 0 here) may
    // be passed.
    TKestrelState& State(int c = 0) { return *Song.Channel(c).KestrelState; }
};

} // namespace

TEST_F(KestrelStateFileTest, RoundTripIsTheLittleEndianParameterBlock) {
    State().Param(259) = -12;
    State().Param(274) = 100;
    State().Param(293) = 77;
    const auto saved = State().Params;
    ASSERT_EQ(SaveKestrelState(Song.Channel(0), File("a.kst")), 0);
    // 140 bytes are 35 four-byte values for parameters 259 to 293, so parameter 293 starts at byte
    // (293 - 259) * 4 = 136.
    EXPECT_EQ(std::filesystem::file_size(File("a.kst")), 140u);
    std::ifstream in(File("a.kst"), std::ios::binary);
    std::vector<uint8_t> bytes(140);
    in.read(reinterpret_cast<char*>(bytes.data()), 140);
    // The first value is parameter 259, set above, stored lowest byte first.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<uint8_t>{0xF4, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes[136], 77);
    EXPECT_FALSE(std::filesystem::exists(File("a.kst.tmp")));

    KestrelDefaults(State());
    // Voice fields away from their reset values, so the reset done by the load shows.
    State().EnvStage = 1;
    State().Osc1Phase = 1234;
    ASSERT_EQ(LoadKestrelState(Song.Channel(0), File("a.kst")), 0);
    EXPECT_EQ(State().Params, saved);
    EXPECT_EQ(State().EnvStage, 4);  // the voice is reset
    EXPECT_EQ(State().Osc1Phase, 0u);

    // Saving again replaces the file, whatever lies about under a temporary-looking name.
    std::filesystem::create_directory(File("a.kst.tmp"));
    // A folder sitting at the .tmp name must not stop the second save from writing this value.
    State().Param(274) = 5;
    ASSERT_EQ(SaveKestrelState(Song.Channel(0), File("a.kst")), 0);
    KestrelDefaults(State());
    ASSERT_EQ(LoadKestrelState(Song.Channel(0), File("a.kst")), 0);
    EXPECT_EQ(State().Param(274), 5);
}

TEST_F(KestrelStateFileTest, ShortFileChangesOnlyWholeValuesAndValuesAreClamped) {
    KestrelDefaults(State());
    const auto before = State().Params;
    // 259 = 3, 260 = 40 (clamped to 12), then two bytes of 261 (ignored).
    Write(File("short.kst"), {3, 0, 0, 0, 40, 0, 0, 0, 9, 9});
    ASSERT_EQ(LoadKestrelState(Song.Channel(0), File("short.kst")), 0);
    EXPECT_EQ(State().Param(259), 3);
    EXPECT_EQ(State().Param(260), 12);
    // From index 2 on nothing changed: the two stray bytes of a third value are not applied.
    for (int i = 2; i < kKestrelParamCount; ++i)
        EXPECT_EQ(State().Params[i], before[i]) << i;
}

TEST_F(KestrelStateFileTest, SampleChannelAndMissingFile) {
    Write(File("b.kst"), std::vector<uint8_t>(140, 1));
    // Channel 1 has no Kestrel state; the load still reports success and creates none.
    EXPECT_EQ(LoadKestrelState(Song.Channel(1), File("b.kst")), 0);
    EXPECT_FALSE(Song.Channel(1).KestrelState);

    State().EnvStage = 0;
    EXPECT_NE(LoadKestrelState(Song.Channel(0), File("missing.kst")), 0);
    EXPECT_EQ(State().EnvStage, 4);  // reset before the file was opened
    EXPECT_NE(SaveKestrelState(Song.Channel(0), File("no/such/dir.kst")), 0);
}

TEST_F(KestrelStateFileTest, CustomShapeFromTheSample) {
    TChannel& ch = Song.Channel(0);
    ch.Sample.Allocate(100);
    ch.Sample.PlayLength = 100;
    for (int i = 0; i < 100; ++i) {
        ch.Sample.Frames()[2 * i] = 16384;
        ch.Sample.Frames()[2 * i + 1] = -8192;
    }
    MakeOscShape(ch);
    ASSERT_TRUE(State().CustomShape);
    for (float v : *State().CustomShape)
        ASSERT_EQ(v, (16384 - 8192) / 65536.0f);
    ch.Sample.Clear();
    // With the sample cleared, the custom shape is dropped.
    MakeOscShape(ch);
    EXPECT_FALSE(State().CustomShape);
}
