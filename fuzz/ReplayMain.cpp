// Runs a fuzz target without libFuzzer: every file in the given folders, then deterministic
// mutations of each (truncations, byte flips, length fields set to extremes). A crash or a
// sanitizer report fails the run; the exit status is 0 otherwise.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const std::vector<uint8_t>& input) {
    // A copy of exactly the input's size, so reading past the end is caught by the sanitizer.
    std::vector<uint8_t> exact(input);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

void Mutations(const std::vector<uint8_t>& seed) {
    uint32_t state = 0x9E3779B9u ^ static_cast<uint32_t>(seed.size());
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 64)
        Run(std::vector<uint8_t>(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(cut)));
    if (seed.empty()) return;
    const uint8_t extremes[] = {0x00, 0x7F, 0x80, 0xFF};
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> m(seed);
        const int flips = 1 + static_cast<int>(next() % 4);
        for (int f = 0; f < flips; ++f) {
            const size_t at = next() % m.size();
            m[at] = (next() & 1) ? extremes[next() % 4] : static_cast<uint8_t>(next());
        }
        Run(m);
    }
}

} // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int a = 1; a < argc; ++a) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[a], ec)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Run(seed);
            Mutations(seed);
            ++files;
        }
    }
    Run({});
    std::printf("replayed %d seed files with mutations\n", files);
    return 0;
}
