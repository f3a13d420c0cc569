// The sample browser inside the program: the View menu's "&Sample browser", the setting that
// remembers it, and a sample found in a search folder loaded into the selected channel with Enter.
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <filesystem>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/SampleListForm.h"
#include "engine/WaveWriter.h"

namespace pulsaro::test {
namespace {

QAction* BrowserItem(TMainWindow& window) {
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == "&View") return MenuItem(menu->menu(), "&Sample browser");
    return nullptr;
}

TEST_F(GuiFixture, SampleBrowserOpensFromTheViewMenuAndIsRemembered) {
    QAction* item = BrowserItem(*Window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Window->SampleBrowser(), nullptr);  // made at its first showing
    item->trigger();
    TSampleListForm* browser = Window->SampleBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    EXPECT_TRUE(Settings.Bool("SmpList"));
    // The tree starts with the program's own samples and ends with the loop projects.
    ASSERT_GT(browser->Tree()->topLevelItemCount(), 0);
    QTRY_VERIFY(!browser->Scanning());
    bool loops = false;
    for (int i = 0; i < browser->Tree()->topLevelItemCount(); ++i)
        loops |= browser->Tree()->topLevelItem(i)->text(0) == " QXP loop files";
    EXPECT_TRUE(loops);

    // Closing the window is unticking the item.
    browser->close();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(Settings.Bool("SmpList"));
    // The width the user dragged to is kept.
    item->trigger();
    browser->DragEdgeTo(200);
    EXPECT_EQ(Settings.Int("SmpList_Width"), 200);
    // At start-up the browser comes back when it was open.
    Window.reset();
    Window = std::make_unique<TMainWindow>(Settings, Dir.filePath("Pulsaro.conf"));
    Window->StartUp();
    Window->show();
    Window->RestoreSampleBrowser();
    ASSERT_NE(Window->SampleBrowser(), nullptr);
    EXPECT_TRUE(Window->SampleBrowser()->isVisible());
    EXPECT_EQ(Window->SampleBrowser()->UnfoldedWidth(), 200);
}

TEST_F(GuiFixture, EnterLoadsASearchFolderSampleIntoTheSelectedChannel) {
    namespace fs = std::filesystem;
    const fs::path folder = TempPath("My kicks");
    fs::create_directories(folder);
    TWAVSample wave;
    wave.Allocate(2000);
    wave.Length = 2000;
    ASSERT_EQ(SaveSampleAsWAV(&wave, (folder / "Deep kick.wav").string()), 0);
    Settings.SearchDirs[0] = JoinCommaText({folder.string() + "/", "Kicks"});
    ASSERT_GE(Window->Song.ChannelCount(), 3);
    for (int i = 0; i < Window->Song.ChannelCount(); ++i) Window->Song.Channel(i).Selected = i == 2;
    const std::string before = Window->Song.Channel(2).SampleFile;

    Window->ShowSampleBrowser(true);
    TSampleListForm* browser = Window->SampleBrowser();
    ASSERT_NE(browser, nullptr);
    TSampleItem* kicks = browser->FindItem(folder.string());
    ASSERT_NE(kicks, nullptr);
    EXPECT_EQ(kicks->text(0), " Kicks");
    kicks->setExpanded(true);
    QTRY_VERIFY(browser->FindItem((folder / "Deep kick.wav").string()) != nullptr);
    TSampleItem* kick = browser->FindItem((folder / "Deep kick.wav").string());
    browser->Tree()->setCurrentItem(kick);
    browser->Tree()->setFocus();
    QTest::keyClick(browser->Tree(), Qt::Key_Return);

    TChannel& channel = Window->Song.Channel(2);
    EXPECT_EQ(fs::path(channel.SampleFile).filename(), "Deep kick.wav");
    EXPECT_EQ(channel.Sample.Length, 2000);
    EXPECT_TRUE(Window->Song.Channel(0).SampleFile != channel.SampleFile);
    // The picture of the browser beside the main window.
    QTRY_COMPARE(browser->width(), browser->UnfoldedWidth());
    const QPixmap left = browser->grab(), right = Window->grab();
    QPixmap both(left.width() + right.width() - 1, std::max(left.height(), right.height()));
    both.fill(Qt::black);
    {
        QPainter p(&both);
        p.drawPixmap(0, 0, left);
        p.drawPixmap(left.width() - 1, 0, right);
    }
    EXPECT_TRUE(both.save(PULSARO_TEST_OUTPUT "/sample-browser.png"));

    // The user's own load: one undo step brings the old sample back.
    ASSERT_TRUE(Window->Session.Undo());
    EXPECT_EQ(Window->Song.Channel(2).SampleFile, before);
}

} // namespace
} // namespace pulsaro::test
