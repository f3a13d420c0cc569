// One song session for every front end: opening over unsaved changes, beat grids, zipped
// packages and what "Save" and packing may write.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../support/GridBuilder.h"
#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "session/SongSession.h"
#include "song/OpenFile.h"
#include "song/ProjectFile.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

// The program folder of the build (its Samples hold the kit a grid song starts from), set before
// anything asks for it.
const bool kProgramFolderSet = (::setenv("PULSARO_HOME", PULSARO_PROGRAM_DIR, 1), true);

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> EntryNames(const std::string& zipFile) {
    std::vector<std::string> names;
    int error = 0;
    zip_t* z = zip_open(zipFile.c_str(), ZIP_RDONLY, &error);
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.push_back(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    return names;
}

int SelectedChannel(const TSong& song) {
    for (int c = 0; c < song.ChannelCount(); ++c)
        if (song.Channel(c).Selected) return c;
    return -1;
}

struct SongSessionTest : ::testing::Test {
    TTempDir Dir;
    TRecordingUI UI;
    TSongSession Session{UI};
    TSong& Song = Session.Song;
};

} // namespace

TEST_F(SongSessionTest, AGridOpensOverUnsavedChangesWithoutASecondQuestionOnItsFirstChannel) {
    ASSERT_TRUE(kProgramFolderSet);
    TGridBuilder grid;
    grid.Positions = {0, 8 * 5512, 16 * 5512};  // steps 0, 8 and the loop end at 120 bpm
    grid.Unnamed().Write(Dir / "groove.zgr");
    Song.Select(3);
    Song.Modified = true;  // the caller has asked already and was told "No"
    ASSERT_EQ(Session.Open(Dir / "groove.zgr"), ProjectLoaded) << ::testing::PrintToString(UI.Messages);
    EXPECT_EQ(UI.Messages, std::vector<std::string>{});
    EXPECT_EQ(Song.Title, "groove");
    EXPECT_EQ(SelectedChannel(Song), 0);
    EXPECT_FALSE(Song.Modified);
    // A grid is no project: saving proposes a project of its name, packing needs one first.
    EXPECT_EQ(Session.ProposedProjectName(), Dir / "groove.qxp");
    EXPECT_NE(Session.Package(Dir / "groove.zip"), "");
    EXPECT_FALSE(fs::exists(Dir / "groove.zip"));

    // A file that cannot be opened leaves unsaved changes marked as such.
    Song.Modified = true;
    EXPECT_NE(Session.Open(Dir / "missing.qxp"), ProjectLoaded);
    EXPECT_TRUE(Song.Modified);
    EXPECT_EQ(Session.FileName, Dir / "groove.zgr");
}

TEST_F(SongSessionTest, ASongFromAPackageIsPackedFromItsProjectAndNeverSavedOverTheZip) {
    // song.qxp packed into first.zip, then opened from there.
    Song.Title = "Packed";
    ASSERT_EQ(Session.Save(Dir / "song.qxp"), "");
    ASSERT_EQ(Session.Package(Dir / "first.zip"), "");
    ASSERT_EQ(Session.Open(Dir / "first.zip"), ProjectLoaded);
    EXPECT_EQ(Song.Title, "Packed");
    EXPECT_EQ(Session.PackagedProject, "song.qxp");
    EXPECT_EQ(Session.ProposedProjectName(), Dir / "song.qxp");

    // Packing again takes the project unpacked from the zip, not the zip itself.
    ASSERT_EQ(Session.Package(Dir / "second.zip"), "");
    EXPECT_EQ(EntryNames(Dir / "second.zip"), std::vector<std::string>{"song.qxp"});

    // "Save" onto the package is refused and leaves it whole.
    const std::string zip = Bytes(Dir / "first.zip");
    EXPECT_NE(Session.Save(Dir / "first.zip"), "");
    EXPECT_EQ(Bytes(Dir / "first.zip"), zip);
    EXPECT_EQ(Session.FileName, Dir / "first.zip");
}

TEST_F(SongSessionTest, ANewSongComesFromTheKitOrIsEmpty) {
    Song.Title = "Kit";
    Song.Tempo = 97;
    ASSERT_EQ(Session.Save(Dir / "kit.qxp"), "");
    Song.Tempo = 150;
    Song.Modified = true;
    Session.New(Dir / "kit.qxp", Dir / "untitled.qxp");
    EXPECT_EQ(Song.Tempo, 97);
    EXPECT_EQ(Session.FileName, Dir / "untitled.qxp");
    EXPECT_EQ(Session.ProjectFile, "");
    EXPECT_FALSE(Song.Modified);
    EXPECT_EQ(UI.Messages, std::vector<std::string>{});

    Session.New(Dir / "no-kit.qxp", Dir / "untitled.qxp");
    EXPECT_EQ(Song.Title, "");
    EXPECT_EQ(Song.ChannelCount(), 4);
    EXPECT_FALSE(Song.Modified);
}

// The rack refreshes its slots and closes stale windows once a song is opened or started.
TEST_F(SongSessionTest, OpeningOrStartingASongRefreshesThePluginSlots) {
    Session.New(Dir / "no-kit.qxp", "Untitled");
    EXPECT_EQ(UI.PluginSlotRefreshes, 1);
    Session.Open(Dir / "missing.qxp");
    EXPECT_EQ(UI.PluginSlotRefreshes, 2);
}
