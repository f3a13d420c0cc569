// The main window under a session manager (the test plays the manager over OSC): an edit is
// reported dirty and a save clean, and closing the window hides it without a question.
#include <QApplication>
#include <chrono>
#include <filesystem>

#include "GuiFixture.h"
#include "mainwindow/NsmSession.h"
#include "support/NsmManager.h"

namespace pulsaro::test {
namespace {

using namespace std::chrono_literals;

// Runs the window's events until the manager got a message on `path` (at most ten seconds).
std::optional<TNsmManager::TMessage> Await(TNsmManager& manager, const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (auto m = manager.Next(path, 0ms)) return m;
        QTest::qWait(20);
    }
    return std::nullopt;
}

using NsmWindow = GuiFixture;

TEST_F(NsmWindow, ReportsEditsAndHidesOnClose) {
    TNsmManager manager;
    auto* nsm = new TNsmSession(*Window);
    ASSERT_EQ(nsm->Start(manager.Url(), "pulsaro"), "");
    ASSERT_TRUE(manager.Next("/nsm/server/announce"));
    const std::filesystem::path prefix = TempPath("session/Pulsaro.nUI");
    manager.Open(prefix.string(), "Pulsaro", "Pulsaro.nUI");
    const auto opened = Await(manager, "/reply");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->String(0), "/nsm/client/open");
    EXPECT_TRUE(Await(manager, "/nsm/client/is_clean"));
    EXPECT_TRUE(Await(manager, "/nsm/client/gui_is_shown"));

    // A step set on the grid makes the song dirty; the session's save makes it clean.
    Window->Song.SetStepOn(Window->Song.Channel(0), Window->Song.CurrentPattern, 3, true);
    EXPECT_TRUE(Await(manager, "/nsm/client/is_dirty"));
    manager.Send("/nsm/client/save");
    const auto saved = Await(manager, "/reply");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->String(0), "/nsm/client/save");
    EXPECT_TRUE(Await(manager, "/nsm/client/is_clean"));
    EXPECT_FALSE(Window->Song.Modified);
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "Pulsaro.nUI.qxp"));

    // Closed with unsaved changes, the window hides without asking and the program goes on.
    Window->Song.SetStepOn(Window->Song.Channel(0), Window->Song.CurrentPattern, 4, true);
    EXPECT_TRUE(Await(manager, "/nsm/client/is_dirty"));
    Window->close();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_TRUE(Await(manager, "/nsm/client/gui_is_hidden"));
    EXPECT_FALSE(QApplication::activeModalWidget());
    manager.Send("/nsm/client/show_optional_gui");
    EXPECT_TRUE(Await(manager, "/nsm/client/gui_is_shown"));
    EXPECT_TRUE(Window->isVisible());
}

} // namespace
} // namespace pulsaro::test
