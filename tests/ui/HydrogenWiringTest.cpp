// Hydrogen kits and songs from the main window: the DrumKits menu lists the installed kits and
// starts a new song from one, and a Hydrogen song dropped on the window opens as a song that is
// saved under a project name of its own.
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GuiFixture.h"
#include "ui/HintBar.h"

namespace pulsaro::test {
namespace {

namespace fs = std::filesystem;
const fs::path kHydrogenData = "/usr/share/hydrogen/data";

int InstrumentsIn(const fs::path& xml) {
    std::ifstream in(xml);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    int n = 0;
    for (size_t at = s.find("<instrument>"); at != std::string::npos; at = s.find("<instrument>", at + 1)) ++n;
    return n;
}

TEST_F(GuiFixture, HydrogenKitFromTheDrumKitsMenuStartsANewSong) {
    QMenu* installed = Window->DrumKitMenu()->findChild<QMenu*>("hydrogenKits");
    ASSERT_NE(installed, nullptr);
    emit installed->aboutToShow();
    QAction* rock = nullptr;
    for (QAction* a : installed->actions())
        if (a->text() == "GMRockKit") rock = a;
    ASSERT_NE(rock, nullptr) << "hydrogen-drumkits installs GMRockKit";
    EXPECT_GE(installed->actions().size(), 16);

    Window->Song.Modified = false;
    rock->trigger();
    const fs::path xml = kHydrogenData / "drumkits" / "GMRockKit" / "drumkit.xml";
    ASSERT_EQ(Window->Song.ChannelCount(), InstrumentsIn(xml));
    EXPECT_EQ(Window->Song.Channel(0).Name, "Kick");
    for (int i = 0; i < Window->Song.ChannelCount(); ++i)
        EXPECT_FALSE(Window->Song.Channel(i).SampleFile.empty()) << Window->Song.Channel(i).Name;
    EXPECT_FALSE(Window->Song.Modified);
    EXPECT_EQ(fs::path(Window->CurrentFile()).filename(), "untitled.qxp");
    // Its velocity layers can't all come along, and the window says so.
    EXPECT_TRUE(Window->HintBar()->Text().contains("Not carried over")) << Window->HintBar()->Text().toStdString();
    EXPECT_TRUE(Window->grab().save(PULSARO_TEST_OUTPUT "/hydrogen-kit.png"));

    // The kit is now the kit of a new song, as the program's own kits are.
    EXPECT_EQ(Settings.String("DrumKit"), xml.string());
    Window->Song.Channel(0).Name = "changed";
    Window->NewSong(false);
    EXPECT_EQ(Window->Song.ChannelCount(), InstrumentsIn(xml));
    EXPECT_EQ(Window->Song.Channel(0).Name, "Kick");
}

TEST_F(GuiFixture, HydrogenSongDroppedOnTheWindowOpensAndSavesAsAProject) {
    const fs::path song = kHydrogenData / "demo_songs" / "GM_kit_Jazzy.h2song";
    ASSERT_TRUE(fs::exists(song));
    Window->Song.Modified = false;
    Window->DropFiles({song.string()}, 0, -1);
    EXPECT_EQ(Window->CurrentFile(), song.string());
    EXPECT_GT(Window->Song.ChannelCount(), 8);
    EXPECT_TRUE(Window->Song.PlaylistMode);
    EXPECT_EQ(Window->Song.Tempo, 100);  // its notes all fit 16ths: the tempo stays
    EXPECT_EQ(Window->windowTitle().toStdString(), "Jazzy - Pulsaro");
    // Saving never writes our format over the Hydrogen song: it proposes a project beside it.
    EXPECT_EQ(Window->Session.ProposedProjectName(), (kHydrogenData / "demo_songs" / "GM_kit_Jazzy.qxp").string());
}

} // namespace
} // namespace pulsaro::test
