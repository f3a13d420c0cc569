#pragma once
#include <vector>

namespace pulsaro {

struct TWindowRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TWindowRect&) const = default;
};

// The program's windows as "Arrange windows" sees them. The main window always takes part;
// every other window takes part only while it exists.
struct TArrangeInput {
    int ScreenWidth = 0, ScreenHeight = 0;
    TWindowRect Main;          // its width and height stay
    bool MainActivated = true; // false during start-up, before the window was first activated
    // The sample browser, docked against the main window's left edge.
    bool HasBrowser = false, BrowserVisible = false, BrowserFolded = false;
    // The playlist; PlaylistBorder is what its frame adds to its width.
    bool HasPlaylist = false, PlaylistVisible = false;
    int PlaylistBorder = 0;
    // The heights of the event editors that are not rolled up, in their order; their frames add
    // EditorBorder to the client width.
    std::vector<int> EditorHeights;
    int EditorBorder = 0;
    // The channel settings window's size when it exists.
    bool HasChannelSettings = false;
    int ChannelSettingsWidth = 0, ChannelSettingsHeight = 0;
};

struct TArrangeResult {
    TWindowRect Main, Browser, Playlist, ChannelSettings;
    std::vector<TWindowRect> Editors; // outer rectangles, the client width being Width - EditorBorder
};

constexpr int kArrangedBrowserWidth = 144;

// "Arrange windows" > "&Horizontally" (vertical = false) or "&Vertically".
TArrangeResult ArrangeWindows(const TArrangeInput& in, bool vertical);

} // namespace pulsaro
