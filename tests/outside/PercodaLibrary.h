#pragma once
// Test helpers: libpcwave.so opened with dlopen as the program opens it, and the rendered wave
// files read back with libsndfile.
#include <dlfcn.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "outside/pcwave/PercodaPublic.h"

namespace pulsaro::test {

struct TPercodaLibrary {
    void* Module = nullptr;
    TPercodaRender Render = nullptr;

    TPercodaLibrary() {
        Module = dlopen(PCWAVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (Module != nullptr) Render = reinterpret_cast<TPercodaRender>(dlsym(Module, "pcwave"));
    }
    ~TPercodaLibrary() {
        if (Module != nullptr) dlclose(Module);
    }
    TPercodaLibrary(const TPercodaLibrary&) = delete;
    TPercodaLibrary& operator=(const TPercodaLibrary&) = delete;

    int32_t operator()(const std::string& script, const std::string& wave) const {
        return Render(script.c_str(), wave.c_str(), nullptr);
    }
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A rendered file as written: its format and its frames.
struct TRendered {
    int Rate = 0;
    int Channels = 0;
    int Format = 0;
    std::vector<int16_t> Frames;   // interleaved

    size_t Count() const { return Channels > 0 ? Frames.size() / static_cast<size_t>(Channels) : 0; }
    int16_t L(size_t i) const { return Frames[2 * i]; }
    int16_t R(size_t i) const { return Frames[2 * i + 1]; }

    int Peak() const {
        int peak = 0;
        for (int16_t v : Frames) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    // RMS of the left channel over frames [from, to), full scale 1.
    double Rms(size_t from, size_t to) const {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += static_cast<double>(L(i)) * L(i);
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768 : 0;
    }
    // Sign changes of the left channel over frames [from, to).
    int Crossings(size_t from, size_t to) const {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (L(i - 1) < 0) != (L(i) < 0);
        return n;
    }
};

inline bool ReadRendered(const std::string& path, TRendered& out) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (f == nullptr) return false;
    out.Rate = info.samplerate;
    out.Channels = info.channels;
    out.Format = info.format;
    out.Frames.assign(static_cast<size_t>(info.frames * info.channels), 0);
    const sf_count_t got = sf_readf_short(f, out.Frames.data(), info.frames);
    sf_close(f);
    return got == info.frames;
}

} // namespace pulsaro::test
