// The main window's height rules and "Arrange windows", without a window.
#include <gtest/gtest.h>

#include "mainwindow/ArrangeWindows.h"
#include "mainwindow/WindowGeometry.h"

namespace pulsaro::test {
namespace {

// Caption 20, top panels down to 100, rows 300 high, hint bar 22, work area ending at 1000:
// collapsed 123, full 423.
TWindowGeometry Geometry(bool stopAtBottom, bool alwaysFull, int scrollBar = 0) {
    TWindowGeometry g;
    g.Metrics = {20, 100, 100, 300, scrollBar, 22};
    g.Options.StopAtBottom = stopAtBottom;
    g.Options.AlwaysFullHeight = alwaysFull;
    g.WorkBottom = 1000;
    return g;
}

TEST(WindowGeometry, CollapsedAndFullHeights) {
    struct TCase {
        bool stop;
        int scrollBar, top, collapsed, full;
    } cases[] = {
        {false, 0, 0, 123, 423},   // room enough
        {false, 16, 0, 139, 439},  // the step scroll bar counts in both
        {false, 0, 800, 123, 423}, // without "stop at bottom" the window may reach below
        {true, 0, 500, 123, 423},  // fits above the work area's bottom
        {true, 0, 800, 123, 200},  // ends at the work area's bottom
        {true, 0, 950, 123, 123},  // never below the collapsed height
    };
    for (const TCase& c : cases) {
        const TWindowGeometry g = Geometry(c.stop, false, c.scrollBar);
        EXPECT_EQ(g.CollapsedHeight(), c.collapsed) << c.top;
        EXPECT_EQ(g.FullHeight(c.top), c.full) << "stop " << c.stop << ", top " << c.top;
    }
}

TEST(WindowGeometry, FittingWhenPositionedOrSized) {
    struct TCase {
        bool stop, always;
        int top, height, previousFull, expected;
    } cases[] = {
        {true, true, 0, 200, 423, 200},  // between collapsed and full: kept
        {true, true, 0, 300, 300, 423},  // was full: follows the grown full height
        {true, false, 0, 300, 300, 300}, // ... only with "always full height"
        {false, false, 0, 1000, 1 << 30, 423},
        {false, false, 0, 50, 1 << 30, 123},
        {true, false, 800, 300, 1 << 30, 200}, // cut at the work area's bottom
        {false, false, 800, 300, 1 << 30, 300},
        {true, true, 300, 423, 423, 423}, // moved up from the bottom: full again
        {true, false, 950, 300, 1 << 30, 123},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Geometry(c.stop, c.always).FitHeight(c.top, c.height, c.previousFull), c.expected)
            << "stop " << c.stop << ", always " << c.always << ", top " << c.top << ", height " << c.height;
    }
}

TEST(WindowGeometry, TopStaysOnTheScreen) {
    const TWindowGeometry g = Geometry(true, true);
    EXPECT_EQ(g.ClampTop(-500, 423), 32 - 423);  // at least 32 pixels stay visible
    EXPECT_EQ(g.ClampTop(2000, 423), 1000 - 20); // the caption stays above the work area's bottom
    EXPECT_EQ(g.ClampTop(-1, 423), -1);
    EXPECT_EQ(g.ClampTop(400, 423), 400);
}

TEST(WindowGeometry, ToggleRemembersTheHeightBeforeFull) {
    TWindowGeometry g = Geometry(false, true);
    EXPECT_EQ(g.ToggleHeight(0, 423), 123); // nothing remembered yet: collapsed
    EXPECT_EQ(g.ToggleHeight(0, 123), 423);
    EXPECT_EQ(g.ToggleHeight(0, 423), 123);
    EXPECT_EQ(g.ToggleHeight(0, 250), 423);
    EXPECT_EQ(g.ToggleHeight(0, 423), 250);
    // The rows shrank below the remembered height meanwhile: the toggle stops at full.
    EXPECT_EQ(g.ToggleHeight(0, 400), 423);
    g.Metrics.GridContent = 200;
    EXPECT_EQ(g.ToggleHeight(0, 323), 323);
}

TEST(WindowGeometry, RowsChangedWithAndWithoutAutoMaximize) {
    struct TCase {
        bool autoMaximize;
        int height, content, expected;
    } cases[] = {
        {true, 200, 300, 423},                          // maximized
        {true, 123, 300, 123},                          // a collapsed window stays collapsed
        {false, 200, 300, 200}, {false, 423, 100, 223}, // rows removed: no higher than full
        {true, 423, 100, 223},
    };
    for (const TCase& c : cases) {
        TWindowGeometry g = Geometry(false, false);
        g.Options.AutoMaximize = c.autoMaximize;
        g.Metrics.GridContent = c.content;
        EXPECT_EQ(g.RowsChangedHeight(0, c.height), c.expected) << c.autoMaximize << " " << c.height;
    }
}

TEST(ArrangeWindows, MainWindowPlace) {
    struct TCase {
        const char* name;
        bool vertical, activated, browserVisible, browserFolded, playlist, playlistVisible;
        int left, top;
    } cases[] = {
        {"start-up", false, false, false, false, false, false, 130, -1},
        {"alone", false, true, false, false, false, false, -1, -1},
        {"alone, vertically", true, true, false, false, false, false, -1, -1},
        {"beside the browser", false, true, true, false, false, false, 130, -1},
        {"browser folded", false, true, true, true, false, false, -1, -1},
        {"below the playlist", true, true, false, false, true, true, -1, 1024 / 3},
        {"playlist hidden", true, true, false, false, true, false, -1, -1},
        {"playlist beside", false, true, false, false, true, true, -1, -1},
    };
    for (const TCase& c : cases) {
        TArrangeInput in;
        in.ScreenWidth = 1280;
        in.ScreenHeight = 1024;
        in.Main = {50, 60, 400, 500};
        in.MainActivated = c.activated;
        in.HasBrowser = true;
        in.BrowserVisible = c.browserVisible;
        in.BrowserFolded = c.browserFolded;
        in.HasPlaylist = c.playlist;
        in.PlaylistVisible = c.playlistVisible;
        const TArrangeResult r = ArrangeWindows(in, c.vertical);
        EXPECT_EQ(r.Main, (TWindowRect{c.left, c.top, 400, 500})) << c.name;
    }
}

TEST(ArrangeWindows, TheOtherWindowsFollowTheMainWindow) {
    TArrangeInput in;
    in.ScreenWidth = 1280;
    in.ScreenHeight = 1024;
    in.Main = {50, 60, 400, 500};
    in.HasBrowser = in.BrowserVisible = true;
    in.HasPlaylist = in.PlaylistVisible = true;
    in.PlaylistBorder = 8;
    in.EditorHeights = {100, 200, 150};
    in.EditorBorder = 6;
    in.HasChannelSettings = true;
    in.ChannelSettingsWidth = 300;
    in.ChannelSettingsHeight = 400;

    const TArrangeResult h = ArrangeWindows(in, false);
    EXPECT_EQ(h.Browser, (TWindowRect{130 - 144 + 1, -1, 144, 500})); // overlaps the main window by one pixel
    EXPECT_EQ(h.Playlist, (TWindowRect{530, 0, 1280 - 530 - 8, 1024}));
    ASSERT_EQ(h.Editors.size(), 3u);
    const int width = 1280 - 16 * 2 + 6;
    EXPECT_EQ(h.Editors[0], (TWindowRect{0, 1024 - 32 - 100, width, 100}));
    EXPECT_EQ(h.Editors[1], (TWindowRect{16, 1024 - 16 - 200, width, 200}));
    EXPECT_EQ(h.Editors[2], (TWindowRect{32, 1024 - 150, width, 150}));
    EXPECT_EQ(h.ChannelSettings, (TWindowRect{530 + 16, 312, 300, 400}));

    in.Main.Width = 1000; // the channel settings window stays on the screen
    const TArrangeResult v = ArrangeWindows(in, true);
    EXPECT_EQ(v.Playlist, (TWindowRect{0, 0, 1280, 341}));
    EXPECT_EQ(v.Main.Top, 341);
    EXPECT_EQ(v.ChannelSettings.Left, 1280 - 300);
    EXPECT_EQ(v.Browser.Top, 341);
}

} // namespace
} // namespace pulsaro::test
