// The temporary folder's emptying and the first-start copy of the program's content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/TempDir.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {
void Touch(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(TempFolder, EmptyingDeletesFilesDirectlyInsideOnly) {
    TTempDir dir;
    Touch(dir.Path / "a.qxp");
    Touch(dir.Path / "b.wav");
    fs::permissions(dir.Path / "b.wav", fs::perms::owner_read);  // read-only files go too
    Touch(dir.Path / "sub/kept.wav");
    fs::create_directory_symlink(dir.Path / "sub", dir.Path / "link");
    EXPECT_TRUE(EmptyFolder(dir.Path.string()));
    EXPECT_FALSE(fs::exists(dir.Path / "a.qxp"));
    EXPECT_FALSE(fs::exists(dir.Path / "b.wav"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path / "link")));  // the link itself, not its target
    EXPECT_TRUE(fs::exists(dir.Path / "sub/kept.wav"));
    // The root and an empty name are refused.
    EXPECT_FALSE(EmptyFolder("/"));
    EXPECT_FALSE(EmptyFolder("/tmp/.."));
    EXPECT_FALSE(EmptyFolder(""));
}

// Each process unpacks into a folder of its own below $TMPDIR, which nobody else can enter or
// plant a link in; it is made again when removed and when $TMPDIR changes.
TEST(TempFolder, APrivateFolderBelowTmpdir) {
    TTempDir dir;
    ::setenv("TMPDIR", dir.Path.c_str(), 1);
    const fs::path folder = TemporaryFolder();
    EXPECT_EQ(folder.parent_path(), dir.Path);
    EXPECT_EQ(folder.filename().string().rfind("Pulsaro-", 0), 0u) << folder;
    EXPECT_NE(folder.filename(), "Pulsaro");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(TemporaryFolder(), folder.string());
    fs::remove(folder);
    const fs::path again = TemporaryFolder();
    EXPECT_NE(again, folder);
    EXPECT_TRUE(fs::is_directory(again));
    TTempDir other;
    ::setenv("TMPDIR", other.Path.c_str(), 1);
    EXPECT_EQ(fs::path(TemporaryFolder()).parent_path(), other.Path);
    ::unsetenv("TMPDIR");
}

TEST(ProgramFolder, FirstStartCopiesWhatIsMissingAndKeepsTheUsersFiles) {
    TTempDir dir;
    Touch(dir.Path / "share/Samples/Kit/Kick.px", "new");
    Touch(dir.Path / "share/Loops/Demo.qxp", "demo");
    Touch(dir.Path / "home/Samples/Kit/Kick.px", "edited by the user");
    ASSERT_TRUE(FillFolder((dir.Path / "share").string(), (dir.Path / "home").string()));
    EXPECT_EQ(Read(dir.Path / "home/Samples/Kit/Kick.px"), "edited by the user");
    EXPECT_EQ(Read(dir.Path / "home/Loops/Demo.qxp"), "demo");
}
