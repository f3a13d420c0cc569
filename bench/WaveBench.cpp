// Loading wave files: a 44100 Hz 16-bit stereo file is a mapped copy (reported in bytes/s); a
// 48000 Hz file goes through the cubic resampler (reported as times real time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/WaveFile.h"
#include "engine/WaveWriter.h"

using namespace pulsaro;

namespace {

// A 16-bit stereo wave file of `frames` frames at `rate` Hz in the temporary folder.
std::string MakeFile(const char* name, uint32_t rate, int32_t frames) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    uint32_t noise = 1;
    for (int16_t& s : samples) s = static_cast<int16_t>((noise = noise * 1664525u + 1013904223u) >> 16);
    TRenderedWAVWriter writer;
    if (writer.Open(path, TRenderedWAVWriter::Depth16Bit, false) != 0) std::abort();
    writer.WriteBlock(samples.data(), samples.size() * 2);
    if (writer.Finish("bench", "", nullptr) != 0) std::abort();
    if (rate != 44100) {  // patch the rate into the header: same bytes, other speed
        FILE* f = std::fopen(path.c_str(), "r+b");
        const uint32_t header[2] = {rate, rate * 4};
        std::fseek(f, 24, SEEK_SET);
        std::fwrite(header, 4, 2, f);
        std::fclose(f);
    }
    return path;
}

} // namespace

static void Load44100Copy(benchmark::State& state) {
    const int32_t frames = 10 * 1000 * 1000 / 4;  // 10 MB of frames
    const std::string path = MakeFile("pulsaro-bench-44100.wav", 44100, frames);
    TWAVSample sample;
    for (auto _ : state) {
        if (LoadWAV(path, sample) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sample.Data);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(frames) * 4);
    std::filesystem::remove(path);
}
BENCHMARK(Load44100Copy)->Unit(benchmark::kMillisecond);

static void Load48000Resampled(benchmark::State& state) {
    const int32_t frames = 48000 * 10;  // 10 s
    const std::string path = MakeFile("pulsaro-bench-48000.wav", 48000, frames);
    TWAVSample sample;
    for (auto _ : state) {
        if (LoadWAV(path, sample) != 0 || sample.Length != 441000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sample.Data);
    }
    state.counters["x_realtime"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(Load48000Resampled)->Unit(benchmark::kMillisecond);
