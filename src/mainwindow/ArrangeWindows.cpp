/*
 * Computes where "Arrange windows" puts each window, as pure arithmetic on screen size and window
 * state. The main window keeps its size and goes to x 130 or -1. The playlist, cascaded event
 * editors, the channel settings window and the docked browser are placed relative to the main
 * window or the screen. Only rectangles for windows that exist are filled; the rest stay zero.
 */
#include "mainwindow/ArrangeWindows.h"

#include <algorithm>

namespace pulsaro {

namespace {
constexpr int kLeftOfBrowser = 130; // main window's left with the sample browser beside it
constexpr int kCascade = 16;        // offset between cascaded event editors
} // namespace

TArrangeResult ArrangeWindows(const TArrangeInput& in, bool vertical) {
    TArrangeResult out;
    out.Main = in.Main;
    const bool browserShown = in.HasBrowser && in.BrowserVisible && !in.BrowserFolded;
    // Before the first activation the main window gets the browser's room even when no browser is
    // shown.
    out.Main.Left = browserShown || !in.MainActivated ? kLeftOfBrowser : -1;

    if (!vertical) {
        out.Main.Top = -1;
        if (in.HasPlaylist) {
            const int left = out.Main.Left + out.Main.Width;
            // The playlist fills from the main window's right edge to the screen edge, minus its
            // frame, clamped at zero width.
            out.Playlist = {left, 0, std::max(0, in.ScreenWidth - left - in.PlaylistBorder), in.ScreenHeight};
        }
    } else {
        const int third = in.ScreenHeight / 3;
        if (in.HasPlaylist) out.Playlist = {0, 0, in.ScreenWidth, third};
        out.Main.Top = in.HasPlaylist && in.PlaylistVisible ? third : -1;
    }

    const int n = int(in.EditorHeights.size());
    for (int i = 0; i < n; ++i) {
        const int height = in.EditorHeights[i];
        // Editors stack 16 pixels apart with the last one touching the screen bottom: with 3
        // editors on a 768-pixel screen the bottoms are 736, 752 and 768.
        const int bottom = in.ScreenHeight - (n - 1 - i) * kCascade;
        const int width = in.ScreenWidth - kCascade * (n - 1) + in.EditorBorder;
        out.Editors.push_back({kCascade * i, bottom - height, width, height});
    }

    if (in.HasChannelSettings) {
        // Normally 16 pixels right of the main window, but moved left so it never passes the
        // screen's right edge.
        const int left =
            std::min(in.ScreenWidth - in.ChannelSettingsWidth, out.Main.Left + out.Main.Width + kCascade);
        out.ChannelSettings = {left, (in.ScreenHeight - in.ChannelSettingsHeight) / 2,
                               in.ChannelSettingsWidth, in.ChannelSettingsHeight};
    }

    // The browser's right edge lies one pixel inside the main window's left edge: with Left 130 it
    // starts at -13. It is placed whenever it exists and is not folded, even while hidden.
    if (in.HasBrowser && !in.BrowserFolded)
        out.Browser = {out.Main.Left - kArrangedBrowserWidth + 1, out.Main.Top, kArrangedBrowserWidth,
                       out.Main.Height};
    return out;
}

} // namespace pulsaro
