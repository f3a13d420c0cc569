// The sample browser on a folder of 20,000 samples: the scan alone, and the whole window from the
// folder's expansion to its last node shown, with the longest time the window's event loop went
// without running (a 5 ms timer counts the gaps). Figures are also given as ratios of the targets:
// the folder listed within 1 s, the window never stalled for more than one 50 ms repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "editors/SampleListForm.h"
#include "import/SampleTree.h"

using namespace pulsaro;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 20000;
constexpr double kListTargetSeconds = 1.0, kStallTargetSeconds = 0.050;

// A folder of kFiles empty ".wav" files (the browser lists names; it reads no sample).
const fs::path& BigFolder() {
    static const fs::path folder = [] {
        const fs::path dir = fs::temp_directory_path() / "pulsaro-bench-browser" / "Many";
        if (!fs::exists(dir / ("Sample " + std::to_string(kFiles - 1) + ".wav"))) {
            fs::create_directories(dir);
            for (int i = 0; i < kFiles; ++i) std::ofstream(dir / ("Sample " + std::to_string(i) + ".wav"));
        }
        return dir;
    }();
    return folder;
}

void ScanFolder(benchmark::State& state) {
    const std::string folder = BigFolder().string();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TScanResult result = ScanSampleFolder(folder, nullptr, {});
        SortByCaption(result.Nodes);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.Found != kFiles) state.SkipWithError("not every file was listed");
        benchmark::DoNotOptimize(result);
    }
    state.counters["ratio_of_1s"] = seconds / double(state.iterations()) / kListTargetSeconds;
}
BENCHMARK(ScanFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void ExpandInWindow(benchmark::State& state) {
    const std::string folder = BigFolder().string();
    double total = 0, worstGap = 0;
    for (auto _ : state) {
        TSampleListHooks hooks;
        hooks.Config = [folder] {
            TSampleListConfig config;
            config.SearchFolders = {{folder, "Many"}};
            return config;
        };
        TSampleListForm form(hooks, 200);
        form.resize(200, 700);
        form.show();
        QApplication::processEvents();
        TSampleItem* root = form.FindItem(folder);
        if (!root) {
            state.SkipWithError("no root node");
            break;
        }
        QElapsedTimer clock, sinceTick;
        QTimer ticker;
        double gap = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.nsecsElapsed() / 1e9);
            sinceTick.restart();
        });
        ticker.start(5);
        clock.start();
        sinceTick.start();
        root->setExpanded(true);
        while (root->childCount() < kFiles) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::processEvents();  // the paint of the filled tree
        gap = std::max(gap, sinceTick.nsecsElapsed() / 1e9);
        total += clock.nsecsElapsed() / 1e9;
        worstGap = std::max(worstGap, gap);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["ratio_of_1s"] = total / double(state.iterations()) / kListTargetSeconds;
    state.counters["longest_stall_ms"] = worstGap * 1000;
    state.counters["stall_ratio_of_50ms"] = worstGap / kStallTargetSeconds;
}
BENCHMARK(ExpandInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
