// The playlist window's paint cost: a 512-bar song with 200 patterns, scrolled one bar and
// repainted each frame, as the cells alone and as the whole window (grid, headings, ruler). Runs
// on the offscreen platform when there is no display. Each figure is also given as a ratio of
// the 4 ms frame target (below 1 = within it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <chrono>

#include "editors/PLForm.h"
#include "editors/PlaylistGrid.h"
#include "editors/PlaylistPaint.h"
#include "engine/Engine.h"
#include "song/Song.h"

using namespace pulsaro;

namespace {

constexpr double kFrameTargetSeconds = 0.004;
constexpr int kPatterns = 200;

// Every bar holds patterns in runs of varied length, about a fifth of the 200 at a time.
void ArrangeBigSong(TSong& song) {
    for (int p = 1; p <= kPatterns; ++p) {
        const int run = 2 + p % 7, gap = 1 + (p * 5) % 11;
        for (int bar = p % 13; bar < kPlaylistCells; bar += run + gap)
            for (int b = bar; b < std::min(bar + run, kPlaylistCells); ++b)
                song.Playlist[b].push_back(static_cast<uint16_t>(p));
    }
    song.PlaylistSelection = {100, 20, 140, 60};
}

// The cells of a 1600 x 900 pixel view, a bar further each frame.
void PaintCellsScrolling(benchmark::State& state) {
    TSong song;
    ArrangeBigSong(song);
    TPlaylistLook look;
    look.Play.Bar = 50;
    QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
    const int bars = image.width() / kPlaylistCellWidth + 1, rows = image.height() / kPlaylistCellHeight + 1;
    int first = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QPainter painter(&image);
        const QRect cells(first, 0, bars, rows);
        PaintPlaylistCells(painter, song, look, cells, QPoint(-first * kPlaylistCellWidth, 0));
        first = (first + 1) % (kPlaylistCells - bars);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cells"] = double(bars * rows);
    state.counters["ratio_to_4ms"] = seconds / double(state.iterations()) / kFrameTargetSeconds;
}
BENCHMARK(PaintCellsScrolling)->Unit(benchmark::kMillisecond);

// The whole window at 1600 x 900, scrolled a bar and rendered each frame.
void RepaintWindowScrolling(benchmark::State& state) {
    TSong song;
    ArrangeBigSong(song);
    TEngine engine(song);
    TEditClipboard clipboard;
    TPLForm form(song, engine, clipboard);
    form.resize(1600, 900);
    form.show();
    QCoreApplication::processEvents();
    QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* scroll = form.Grid()->horizontalScrollBar();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scroll->setValue((scroll->value() + 1) % scroll->maximum());
        QPainter painter(&image);
        form.render(&painter);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ratio_to_4ms"] = seconds / double(state.iterations()) / kFrameTargetSeconds;
}
BENCHMARK(RepaintWindowScrolling)->Unit(benchmark::kMillisecond);

} // namespace
