/*
 * Tests how skins are read and found. ParseSkinConfig fills a TSkin from config text, and LoadSkin
 * picks a skin folder. FindSkinFile then looks for each image in that skin, then its AltSkin, then
 * Default. The parse tests run a table of texts, each into a fresh TSkin, so a field left at its
 * default shows that a line was rejected. The lookup tests build a Skins tree in a temporary
 * folder and record every message the loader shows, so the compatibility warning can be counted
 * per load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "skin/Skin.h"
#include "support/RecordingUI.h"
#include "support/TempDir.h"
#include "ui/Theme.h"

namespace pulsaro {
namespace {

namespace fs = std::filesystem;

// One row of the parse table: the text and the TSkin values expected after parsing it into a
// default TSkin.
struct TConfigCase {
    const char* Name;
    std::string Text;
    int NotesShown, Version;
    uint32_t GraphCol1;  // second step-row colour; 0xffffffff: no GraphCol at all
    int GridX;           // ChanBtns pair 4, x
};

// Builds the long runs that push one line past kSkinConfigMaxLine or the whole text past
// kSkinConfigMaxBytes.
std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

TEST(SkinConfig, ParsesTableOfTexts) {
    // How the cases read. "good" keeps pair 4 of ChanBtns, (198, 2), so x is 198. A leading '
    // comments out a line, and a key with no '=' or an empty value is ignored. Zero, negative and
    // too-large step counts keep the default of 16, but 5000 is clamped to 256. Both 0x and $ are
    // hex, so $20 gives 32 steps. The explicit length 27 keeps the NUL, which spoils the Version
    // line but not the line after it.
    const TConfigCase cases[] = {
        {"good", "Version=2\r\nnNotesShown=32\r\nGraphCol=1,$00FF00,3,4,5,6,7,8\r\nChanBtns=4,0,54,0,76,0,178,0,198,2\r\n",
         32, 2, 0x00ff00, 198},
        {"empty", "", 16, 0, 0xffffffff, 0},
        {"comments and blank values", "'Version=2\nnNotesShown=\nVersion\n=5\nGraphCol=\n", 16, 0, 0xffffffff, 0},
        {"garbage numbers", "Version=two\nnNotesShown=many\nGraphCol=red,green\nChanBtns=a,b,c", 16, 0, 0, 0},
        {"out of range", "Version=-1\nnNotesShown=999999999999999999999\nGraphCol=1,$1000000\n", 16, -1, 0, 0},
        {"zero and negative steps", "nNotesShown=0\nnNotesShown=-5\nVersion=2", 16, 2, 0xffffffff, 0},
        {"large step count is bounded", "nNotesShown=5000\n", 256, 0, 0xffffffff, 0},
        {"hex forms", "Version=0x2\nnNotesShown=$20\nGraphCol=0,0x00abcdef\n", 32, 2, 0xabcdef, 0},
        {"missing pairs count 0", "ChanBtns=1,2,3\nVersion=2", 16, 2, 0xffffffff, 0},
        {"overlong line is skipped", "nNotesShown=" + Repeat('1', kSkinConfigMaxLine) + "\nVersion=2\n", 16, 2, 0xffffffff, 0},
        {"nul bytes", std::string("Version=2\0x\nnNotesShown=24\n", 27), 24, 0, 0xffffffff, 0},
        {"text past the size bound is not read",
         "'" + Repeat('x', 100) + "\n" + Repeat('\n', kSkinConfigMaxBytes) + "Version=2\n", 16, 0, 0xffffffff, 0},
    };
    for (const TConfigCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh TSkin per case, so each row starts from the values the "empty" case pins down:
        // 16 steps, version 0, no GraphCol, ChanBtns at zero.
        TSkin skin;
        ParseSkinConfig(c.Text, skin);
        EXPECT_EQ(skin.NotesShown, c.NotesShown);
        EXPECT_EQ(skin.Version, c.Version);
        // Any accepted GraphCol line, even "red,green", yields exactly eight entries; an empty or
        // absent one leaves the list empty.
        if (c.GraphCol1 == 0xffffffff) {
            EXPECT_TRUE(skin.GraphCol.empty());
        } else {
            ASSERT_EQ(skin.GraphCol.size(), 8u);
            EXPECT_EQ(skin.GraphCol[1], c.GraphCol1);
        }
        EXPECT_EQ(skin.ChanBtns[4][0], c.GridX);
    }
}

// Covers the non-numeric line kinds: a plain string that keeps its spaces, a font split at commas
// with spaces trimmed, a yes flag, and fixed-length lists.
TEST(SkinConfig, ReadsListsFontsAndControlPlaces) {
    TSkin skin;
    ParseSkinConfig("AltSkin=Dark\nHint=Hello there\nTitleFont=Arial, $FFFFFF, 11\nScopeFX=yes\n"
                    "ChanBtns=1,2,3\nDefHole=1,2,3,4,5\nMenuSep=4,x,6\nPlayBtn=10,20\nGridsScroller=1,2,300,12\n"
                    "SBCol=1,2\n",
                    skin);
    EXPECT_EQ(skin.AltSkin, "Dark");
    EXPECT_EQ(skin.Hint, "Hello there");
    ASSERT_EQ(skin.Fonts.count("TitleFont"), 1u);
    EXPECT_EQ(skin.Fonts["TitleFont"].Name, "Arial");
    EXPECT_EQ(skin.Fonts["TitleFont"].Color, 0xffffffu);
    EXPECT_EQ(skin.Fonts["TitleFont"].Height, 11);
    EXPECT_TRUE(skin.ScopeFX);
    EXPECT_TRUE(skin.HasChanBtns);
    EXPECT_EQ(skin.ChanBtns[0][0], 1);
    EXPECT_EQ(skin.ChanBtns[0][1], 2);
    EXPECT_EQ(skin.ChanBtns[1][0], 3);
    EXPECT_EQ(skin.ChanBtns[1][1], 0);
    // DefHole keeps four values, and the fifth is dropped.
    EXPECT_EQ(skin.DefHole, (std::vector<int>{1, 2, 3, 4}));
    // An unreadable item becomes 0 without ending the list.
    EXPECT_EQ(skin.MenuSep, (std::vector<int>{4, 0, 6}));
    // SBCol is padded with zeros to eight entries.
    EXPECT_EQ(skin.SBCol, (std::vector<uint32_t>{1, 2, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(skin.Controls.count("PlayBtn"), 1u);
    EXPECT_EQ(skin.Controls["PlayBtn"].Left, 10);
    EXPECT_EQ(skin.Controls["PlayBtn"].Top, 20);
    // With only Left and Top given, Width stays -1.
    EXPECT_EQ(skin.Controls["PlayBtn"].Width, -1);
    EXPECT_EQ(skin.Controls["GridsScroller"].Width, 300);
    EXPECT_EQ(skin.Controls["GridsScroller"].Height, 12);
}

// Twice the allowed number of distinct control names goes in, and exactly kSkinMaxControls are
// kept.
TEST(SkinConfig, ControlCountIsBounded) {
    std::string text;
    for (size_t i = 0; i < 2 * kSkinMaxControls; ++i) text += "Control" + std::to_string(i) + "=1,2\n";
    TSkin skin;
    ParseSkinConfig(text, skin);
    EXPECT_EQ(skin.Controls.size(), kSkinMaxControls);
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The recorded form of the warning shown for a skin whose config gives version 1 or no version.
constexpr const char* kWarning = "Warning|This skin is not compatible with this version of Pulsaro...";

TEST(SkinLookup, FallsBackToAltSkinThenDefault) {
    test::TTempDir dir;
    const fs::path skins = dir.Path / "Skins";
    // Tree used below: Default (version 2, 20 steps, back and PosLed), Alt (images only), Mine
    // (version 1, AltSkin Alt, 24 steps), Bare (no config) and Unversioned (8 steps, no Version).
    WriteText(skins / "Default" / "config.txt", "Version=2\nnNotesShown=20\n");
    WriteText(skins / "Default" / "back.bmp", "d");
    WriteText(skins / "Default" / "PosLed.bmp", "d");
    WriteText(skins / "Alt" / "PosLed.bmp", "a");
    WriteText(skins / "Alt" / "NoteBtn.bmp", "a");
    WriteText(skins / "Mine" / "config.txt", "Version=1\nAltSkin=Alt\nnNotesShown=24\n");
    WriteText(skins / "Mine" / "NoteBtn.bmp", "m");
    WriteText(skins / "Bare" / "NoteBtn.bmp", "b");
    WriteText(skins / "Unversioned" / "config.txt", "nNotesShown=8\n");

    struct TCase {
        const char* Name;
        std::string Used;
        int NotesShown;
        bool Warned;
    };
    const TCase cases[] = {
        {"Mine", "Mine", 24, true},          // version 1: still used, after the warning
        {"Default", "Default", 20, false},
        {"Missing", "Default", 20, false},   // no such folder
        {"../Skins/Mine", "Default", 20, false},  // not a plain folder name
        {"", "Default", 20, false},
        {"Bare", "Bare", 20, false},         // no config.txt: Default's
        {"Unversioned", "Unversioned", 8, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TRecordingUI ui;
        // A recorder per case, so the message check sees only this load.
        const TSkin skin = LoadSkin(skins.string(), c.Name, ui);
        EXPECT_EQ(skin.Name, c.Used);
        EXPECT_EQ(skin.NotesShown, c.NotesShown);
        EXPECT_EQ(ui.Messages, c.Warned ? std::vector<std::string>{kWarning} : std::vector<std::string>{});
    }

    test::TRecordingUI ui;
    const TSkin mine = LoadSkin(skins.string(), "Mine", ui);
    // Lookup order traced: NoteBtn exists in Mine and Alt, so Mine's wins. PosLed exists in Alt
    // and Default, so Alt's wins. back.bmp exists only in Default, and Keyb is found nowhere,
    // giving "".
    const auto find = [&](const std::string& file) { return FindSkinFile(skins.string(), mine.Name, mine.AltSkin, file); };
    EXPECT_EQ(find("NoteBtn.bmp"), (skins / "Mine" / "NoteBtn.bmp").string());
    EXPECT_EQ(find("PosLed.bmp"), (skins / "Alt" / "PosLed.bmp").string());
    EXPECT_EQ(find("back.bmp"), (skins / "Default" / "back.bmp").string());
    EXPECT_EQ(find("Keyb.bmp"), "");
    // An AltSkin that climbs out of the skins folder is not followed.
    WriteText(dir.Path / "Outside" / "Keyb.bmp", "o");
    EXPECT_EQ(FindSkinFile(skins.string(), "Mine", "../Outside", "Keyb.bmp"), "");
}

TEST(SkinLookup, NoSkinsAtAllKeepsTheBuiltInLook) {
    test::TTempDir dir;
    test::TRecordingUI ui;
    const TSkin skin = LoadSkin(dir / "Skins", "Default", ui);
    EXPECT_EQ(skin.NotesShown, TSkin::kDefaultNotesShown);
    EXPECT_TRUE(skin.GraphCol.empty());
    EXPECT_TRUE(ui.Messages.empty());
}

// The shipped Default skin is current and matches the built-in colours.
TEST(SkinLookup, ShippedDefaultSkinMatchesTheBuiltInLook) {
    test::TRecordingUI ui;
    // Reads the skins folder named by the PULSARO_TEST_SOURCE_SKINS macro, which must load with no
    // warning.
    const TSkin skin = LoadSkin(PULSARO_TEST_SOURCE_SKINS, "Default", ui);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(skin.Version, TSkin::kVersion);
    EXPECT_EQ(skin.NotesShown, 16);
    ASSERT_EQ(skin.GraphCol.size(), 8u);
    // Each GraphCol entry goes through ui::ColorFromBgr before it is compared with RowColor for
    // the same row.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ui::ColorFromBgr(static_cast<int32_t>(skin.GraphCol[i])), ui::RowColor(i)) << i;
}

} // namespace
} // namespace pulsaro
