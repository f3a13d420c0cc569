// The main of the editor window benchmarks: a QApplication (off screen without a display) with the
// program's theme before any benchmark runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "ui/Theme.h"

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    pulsaro::ui::ApplyTheme(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
