// The desktop program's speed: start-up to a shown main window with the demo song, and one
// repaint of the step grid with 64 channels. Runs on the offscreen platform when there is no
// display, so `make bench` needs none; the painting is the same raster painting either way.
// Each figure is also given as a ratio of its target (below 1 = within it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "mainwindow/ChannelRows.h"
#include "mainwindow/MainWindow.h"
#include "app/Settings.h"
#include "skin/Skin.h"
#include "platform/OutsideLibrary.h"
#include "platform/ProgramFolder.h"
#include "song/MixerLock.h"
#include "ui/Theme.h"

using namespace pulsaro;

namespace {

constexpr double kStartUpTargetSeconds = 1.0;
constexpr double kRepaintTargetSeconds = 0.004;

std::string DemoSong() { return (std::filesystem::path(ProgramFolder()) / "Loops" / "Pulsaro demo.qxp").string(); }

// What the program does from the window's creation to its first show with the demo song.
void StartUpWithDemoSong(benchmark::State& state) {
    QTemporaryDir dir;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TSettings settings;
        {
            TMainWindow window(settings, dir.filePath("Pulsaro.conf"));
            window.SetRemoteMapFolder(dir.path().toStdString());
            window.StartUp();
            window.ApplySkin(LoadSkin(SkinsFolder(), settings.String("Skin"), window));
            window.show();
            if (!QTest::qWaitForWindowExposed(&window) || !window.OpenProject(DemoSong(), false)) {
                state.SkipWithError("the window did not show the demo song");
                return;
            }
            QCoreApplication::processEvents();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            total += seconds;
            window.Song.Modified = false;
        }
        QCoreApplication::processEvents();
    }
    state.counters["ratio_to_1s"] = total / double(state.iterations()) / kStartUpTargetSeconds;
}
BENCHMARK(StartUpWithDemoSong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Paints every row of a 64-channel song (strip controls and 16 steps each, many steps on).
void RepaintGridOf64Channels(benchmark::State& state) {
    QTemporaryDir dir;
    TSettings settings;
    TMainWindow window(settings, dir.filePath("Pulsaro.conf"));
    window.SetRemoteMapFolder(dir.path().toStdString());
    window.StartUp();
    {
        TMixerGuard lock(MixerLock());
        while (window.Song.ChannelCount() < 64) window.Song.AddChannel();
        for (int c = 0; c < 64; ++c) {
            TStepBlock& block = *window.Song.Channel(c).Steps.AllocBlock(window.Song.CurrentPattern);
            for (int step = 0; step < kStepsPerRow; ++step)
                block[StepIndex(step, RowFlags)] = (step + c) % 3 == 0;
        }
    }
    window.show();
    window.RefreshNow();
    QWidget* grid = window.RowsWidget();
    QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QPainter painter(&image);
        grid->render(&painter);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["rows"] = double(window.Song.ChannelCount());
    state.counters["ratio_to_4ms"] = seconds / double(state.iterations()) / kRepaintTargetSeconds;
    window.Song.Modified = false;
}
BENCHMARK(RepaintGridOf64Channels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("PULSARO_HOME", PULSARO_BENCH_PROGRAM_FOLDER, 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    TOutsideLibrary::SetFolder(PULSARO_BENCH_PROGRAM_FOLDER);
    QApplication app(argc, argv);
    ui::ApplyTheme(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
