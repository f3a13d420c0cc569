// Renders every script of the Percoda kit: reading and rendering in memory (the synthesis), and
// through the library's entry with the wave files written. Reports x real time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tests/support/TempDir.h"
#include "PercodaPublic.h"
#include "Render.h"
#include "Script.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KitScripts() {
    std::vector<fs::path> scripts;
    // Only the kit folder's top level is read, in directory order. A missing folder makes the
    // iterator throw.
    for (const auto& e : fs::directory_iterator(PERCODA_KIT_DIR))
        if (e.path().extension() == ".px") scripts.push_back(e.path());
    return scripts;
}

void BM_PercodaKitSynthesis(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const fs::path& p : KitScripts()) {
        std::ifstream in(p, std::ios::binary);
        // The texts are read whole before timing, so the loop times only parsing and rendering.
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    double seconds = 0.0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            percoda::TScript script;
            if (percoda::ParseScript(text, script).Status != percoda::ParseStatus::Ok) {
                state.SkipWithError("a kit script does not parse");
                // The first script that fails ends the benchmark and leaves its counter unset.
                return;
            }
            const std::vector<float> frames = percoda::RenderScript(script);
            benchmark::DoNotOptimize(frames.data());
            // The frames are interleaved stereo, so half the floats give the number of frames.
            seconds += static_cast<double>(frames.size() / 2) / percoda::SampleRate;
        }
    }
    // The rate counter divides the accumulated audio seconds by elapsed time, giving a multiple of
    // real time.
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PercodaKitSynthesis)->Unit(benchmark::kMillisecond);

void BM_PercodaKitToFiles(benchmark::State& state) {
    pulsaro::test::TTempDir dir;
    const std::vector<fs::path> scripts = KitScripts();
    double seconds = 0.0;
    for (auto _ : state) {
        for (const fs::path& p : scripts) {
            // Each iteration overwrites the same file in the temporary folder.
            const std::string wave = dir / (p.stem().string() + ".WAV");
            if (pcwave(p.c_str(), wave.c_str(), nullptr) != PercodaDone) {
                state.SkipWithError("a kit script does not render");
                return;
            }
            // The 44-byte header is subtracted, then 4 bytes per 16-bit stereo frame: 88,244 bytes
            // give 22,050 frames.
            seconds += static_cast<double>(fs::file_size(wave) - 44) / 4 / percoda::SampleRate;
        }
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PercodaKitToFiles)->Unit(benchmark::kMillisecond);

} // namespace
