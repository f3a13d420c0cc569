// The sample browser's listing of a folder: which files show and how, folder descriptions,
// flattening, progress and cancelling, the width clamp and the folding frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../support/TempDir.h"
#include "import/SampleTree.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

// Parent folders are created first so nested names such as "Sub/x.wav" work.
void Touch(const std::string& path, const std::string& text = "x") {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// "caption|kind" of every node, sorted as the tree shows them.
std::vector<std::string> Listing(const TScanResult& result) {
    // The copy is sorted with the tree's own order, so the check does not depend on the order in
    // which the scan found entries. Kind is printed as its number.
    std::vector<TNodeInfo> nodes = result.Nodes;
    SortByCaption(nodes);
    std::vector<std::string> out;
    for (const TNodeInfo& n : nodes) out.push_back(n.Caption + "|" + std::to_string(n.Kind));
    return out;
}

} // namespace

TEST(SampleTree, ListingRules) {
    struct TCase {
        const char* what;
        std::vector<std::string> files;
        uint8_t fileType;
        std::vector<std::string> listed;
    };
    // Folder captions start with a blank, which sorts them first. Wave files lose their extension
    // and hide behind a script of the same stem in any case, while the other listed types keep
    // theirs. The .txt, .qxp, extensionless and .nfo files are left out of a sample folder. A
    // FileType 2 parent lists only .qxp files, in any case, plus its folders.
    const std::vector<TCase> cases = {
        {"a script hides the wave of its name", {"Kick.wav", "Kick.px", "Snare.WAV"}, 1,
         {"Kick.px|1", "Snare|1"}},
        {"the hiding ignores case", {"hat.PX", "HAT.wav"}, 1, {"hat.PX|1"}},
        {"other types keep their extension",
         {"a.xi", "b.SYN", "c.kst", "d.qpr", "e.flac", "f.ogg", "g.mp3", "h.txt", "i.qxp", "j", "k.wav.nfo"}, 1,
         {"a.xi|1", "b.SYN|1", "c.kst|1", "d.qpr|1", "e.flac|1", "f.ogg|1", "g.mp3|1"}},
        {"folders first, then files by name ignoring case", {"zeta.wav", "Alpha.wav", "Sub/x.wav", "beta.xi"}, 1,
         {" Sub|0", "Alpha|1", "beta.xi|1", "zeta|1"}},
        {"a project folder lists only projects", {"Song.qxp", "loop.QXP", "Kick.wav", "s.px", "Dir/a.qxp"}, 2,
         {" Dir|0", "loop.QXP|2", "Song.qxp|2"}},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        for (const std::string& f : c.files) Touch(dir / f);
        TNodeInfo parent;
        parent.FileType = c.fileType;
        const TScanResult result = ScanSampleFolder(dir.Path.string(), &parent, {});
        EXPECT_EQ(Listing(result), c.listed) << c.what;
        // Found counts only files, the captions without a leading blank.
        EXPECT_EQ(result.Found, static_cast<int>(std::count_if(c.listed.begin(), c.listed.end(), [](auto& s) {
                                     return s[0] != ' ';
                                 })))
            << c.what;
    }
}

TEST(SampleTree, NodesInheritFromTheirParent) {
    TTempDir dir;
    Touch(dir / "Sub/x.wav");
    Touch(dir / "y.wav");
    TNodeInfo parent;
    parent.FileType = 1;
    parent.ColIndex = 2;
    parent.Level = 1;
    // With the trailing slash, the paths are still expected to equal dir / name.
    const TScanResult result = ScanSampleFolder(dir.Path.string() + "/", &parent, {});
    ASSERT_EQ(result.Nodes.size(), 2u);
    for (const TNodeInfo& n : result.Nodes) {
        // Every child takes the parent's colour and sits one level deeper, and none is scanned
        // yet.
        EXPECT_EQ(n.ColIndex, 2);
        EXPECT_EQ(n.Level, 2);
        EXPECT_FALSE(n.Scanned);
        if (n.Kind == TNodeInfo::Folder) {
            EXPECT_EQ(n.Path, dir / "Sub");
            EXPECT_EQ(n.Indent, 18);
        } else {
            EXPECT_EQ(n.Path, dir / "y.wav");
        }
    }
    // Without a parent the folder is the first level: samples, colour 0.
    const TScanResult top = ScanSampleFolder(dir.Path.string(), nullptr, {});
    for (const TNodeInfo& n : top.Nodes) EXPECT_EQ(n.ColIndex, 0);
    EXPECT_EQ(Listing(top), (std::vector<std::string>{" Sub|0", "y|1"}));
}

TEST(SampleTree, Descriptions) {
    struct TCase {
        const char* what;
        std::string nfo;
        int language;
        std::string caption, tip;
        int colIndex, fileType;
    };
    // A folder's description is the .nfo of the same name beside it, and Name_<Language> picks its
    // caption. Without a matching key, the folder name stays, and both CRLF and LF endings are
    // read. An empty FileType= line is expected to mark project files (2). "5x", 300 and an empty
    // ColIndex all leave the colour at 0.
    const std::vector<TCase> cases = {
        {"an English name", "Name_0=Drum sounds\r\nName_3=Trommeln\r\n", 0, " Drum sounds", "", 0, 1},
        {"the German name", "Name_0=Drum sounds\nName_3=Trommeln\n", 3, " Trommeln", "", 0, 1},
        {"no name for the language", "Name_1=Tambours\n", 2, " Drums", "", 0, 1},
        {"tip, colour and project files", "Tip=Acoustic kits\nColIndex=5\nFileType=\n", 0, " Drums", "Acoustic kits", 5,
         2},
        {"a bad colour is ignored", "ColIndex=5x\nColIndex=300\nColIndex=\n", 0, " Drums", "", 0, 1},
        {"lines without a key", "garbage\n=\nName_0\n", 0, " Drums", "", 0, 1},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        fs::create_directories(dir / "Drums");
        Touch(dir / "Drums.nfo", c.nfo);
        TScanOptions options;
        options.Language = c.language;
        const TScanResult result = ScanSampleFolder(dir.Path.string(), nullptr, options);
        ASSERT_EQ(result.Nodes.size(), 1u) << c.what;
        const TNodeInfo& n = result.Nodes[0];
        EXPECT_EQ(n.Caption, c.caption) << c.what;
        EXPECT_EQ(n.Tip, c.tip) << c.what;
        EXPECT_EQ(n.ColIndex, c.colIndex) << c.what;
        EXPECT_EQ(n.FileType, c.fileType) << c.what;
    }
    // A file's name from its description has no leading blank.
    TTempDir dir;
    Touch(dir / "k.wav");
    // A description beside a file names that file and is not listed itself, since only one node is
    // expected.
    Touch(dir / "k.wav.nfo", "Name_0=Big kick\nTip=From the attic\n");
    const TScanResult result = ScanSampleFolder(dir.Path.string(), nullptr, {});
    ASSERT_EQ(result.Nodes.size(), 1u);
    EXPECT_EQ(result.Nodes[0].Caption, "Big kick");
    EXPECT_EQ(result.Nodes[0].Tip, "From the attic");
}

TEST(SampleTree, NoDirFlattensTheWholeTree) {
    TTempDir dir;
    Touch(dir / "a.wav");
    Touch(dir / "Kicks/b.wav");
    Touch(dir / "Kicks/Deep/c.px");
    Touch(dir / "Kicks/Deep/c.wav");
    Touch(dir / "Empty/readme.txt");
    // The symlink points back at the root, so a walk that followed it would never end.
    fs::create_directory_symlink(dir.Path, dir / "Kicks/loop");  // a cycle that must not be walked
    TScanOptions options;
    options.NoDir = true;
    const TScanResult result = ScanSampleFolder(dir.Path.string(), nullptr, options);
    // There are no folder nodes, c.wav stays hidden by c.px inside the subfolder, and the folder
    // with only a text file adds nothing.
    EXPECT_EQ(Listing(result), (std::vector<std::string>{"a|1", "b|1", "c.px|1"}));
    EXPECT_EQ(result.Found, 3);
}

TEST(SampleTree, ProgressEvery256EntriesAndCancel) {
    TTempDir dir;
    for (int i = 0; i < 600; ++i) Touch(dir / ("s" + std::to_string(i) + ".wav"));
    std::vector<int> calls;
    TScanOptions options;
    options.Progress = [&](int n) { calls.push_back(n); };
    const TScanResult all = ScanSampleFolder(dir.Path.string(), nullptr, options);
    // With 600 entries, progress is reported after 256 and after 512, as counts 1 and 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(all.Found, 600);
    EXPECT_EQ(ScanResultText(all), "Found 600 files");

    std::atomic<bool> cancel{false};
    options.Cancel = &cancel;
    // Cancelling from the first progress call is expected to end the scan with no files counted.
    options.Progress = [&](int) { cancel = true; };
    const TScanResult stopped = ScanSampleFolder(dir.Path.string(), nullptr, options);
    EXPECT_TRUE(stopped.Canceled);
    EXPECT_EQ(stopped.Found, 0);
    EXPECT_EQ(ScanResultText(stopped), "Search canceled");
    // A folder that does not exist yields an empty result text.
    EXPECT_EQ(ScanResultText(ScanSampleFolder(dir / "missing", nullptr, {})), "");
}

TEST(SampleTree, ProgressText) {
    // The number of dots is the count modulo 17: 16 gives sixteen dots, 17 gives none, and 18
    // gives one.
    EXPECT_EQ(ScanProgressText(1), "Looking for samples.");
    EXPECT_EQ(ScanProgressText(16), "Looking for samples................");
    EXPECT_EQ(ScanProgressText(17), "Looking for samples");
    EXPECT_EQ(ScanProgressText(18), "Looking for samples.");
}

TEST(SampleTree, WidthAndFolding) {
    // Dragged widths are expected to clamp to 13 through 300.
    for (auto [dragged, width] : std::vector<std::pair<int, int>>{{500, 300}, {5, 13}, {-40, 13}, {144, 144}, {300, 300}})
        EXPECT_EQ(ClampBrowserWidth(dragged), width) << dragged;
    EXPECT_EQ(FoldFrameWidth(0, 144), 13);
    EXPECT_EQ(FoldFrameWidth(12, 144), 144);
    // sin(pi/2 * sin(pi/4)) = 0.8956: the middle frame is already most of the way open.
    EXPECT_EQ(FoldFrameWidth(6, 113), 13 + 90);
    // The frames never shrink while opening (the last ones round to the full width).
    for (int k = 1; k <= kFoldFrames; ++k) EXPECT_GE(FoldFrameWidth(k, 300), FoldFrameWidth(k - 1, 300)) << k;
}
