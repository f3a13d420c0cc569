// "Render to" > "&Stems..." from the main window: the song's channels and its mix written into a
// folder beside the project, or nothing at all when cancelled.
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "GuiFixture.h"
#include "mainwindow/StemWindow.h"
#include "ui/HintBar.h"

namespace pulsaro::test {
namespace {

namespace fs = std::filesystem;

int WaveFiles(const fs::path& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) n += e.path().extension() == ".wav";
    return n;
}

TEST_F(GuiFixture, StemsOfTheSongAndItsMixGoIntoOneFolder) {
    int sounding = 0;
    for (int i = 0; i < Window->Song.ChannelCount(); ++i)
        for (int step = 0; step < Window->Song.NotesPerPattern; ++step)
            if (Window->Song.Channel(i).Steps.IsStepOn(Window->Song.CurrentPattern, step)) {
                ++sounding;
                break;
            }
    ASSERT_GT(sounding, 1);
    TStemWindow* stems = Window->RenderStemsCommand();
    ASSERT_NE(stems, nullptr);
    EXPECT_TRUE(stems->Folder().endsWith("stems"));

    // Cancelled at once: nothing is written.
    const fs::path cancelled = TempPath("cancelled");
    stems->Prepare(QString::fromStdString(cancelled.string()), {});
    ASSERT_TRUE(stems->StartRender());
    stems->CancelRender();
    QTRY_VERIFY_WITH_TIMEOUT(!stems->Rendering(), 60000);
    EXPECT_FALSE(stems->LastResult().Ok);
    EXPECT_EQ(WaveFiles(cancelled), 0);

    const fs::path folder = TempPath("Song stems");
    stems->Prepare(QString::fromStdString(folder.string()), {});
    ASSERT_TRUE(stems->StartRender());
    EXPECT_FALSE(stems->StartRender());  // one at a time
    QTRY_VERIFY_WITH_TIMEOUT(!stems->Rendering(), 60000);
    ASSERT_TRUE(stems->LastResult().Ok) << stems->LastResult().Error;
    EXPECT_TRUE(fs::exists(folder / "Mix.wav"));
    EXPECT_EQ(WaveFiles(folder), sounding + 1);
    EXPECT_TRUE(Window->HintBar()->Text().contains(QString::number(sounding)));
}

} // namespace
} // namespace pulsaro::test
