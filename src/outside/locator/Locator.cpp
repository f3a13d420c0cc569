// liblocator.so: stand-in for the outside beat-slicing kit. ZXLocate decodes a drum loop (any
// format libsndfile reads), finds its hits with aubio's onset detection, cuts the loop at them and
// writes, into the output folder, one 16-bit wave file per slice ("<loop> 01.WAV", "<loop> 02.WAV",
// ...) and the grid file "<loop>.zgr" with the slice positions. Every file is written to a
// temporary name first and renamed only when all of them are complete, so a failure leaves no
// half-written file behind. Called on the program's GUI thread; blocks while it works.
#include <aubio/aubio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum TLocateResult : int32_t {
    LocateOk = 0,
    LocateBadArguments = 1,
    LocateUnreadable = 2,  // not a sound file libsndfile can decode
    LocateEmpty = 3,
    LocateTooLong = 4,
    LocateUnsupported = 5,  // sample rate or channel count out of range
    LocateOnsetFailed = 6,
    LocateWriteFailed = 7,
};

constexpr int kMinBars = 1, kMaxBars = 8;
// Longest loop decoded: 2^22 frames (95 s at 44.1 kHz; 8 bars at 30 bpm fit) and 2^23 samples
// over all channels, so the decoded loop stays within 32 MB.
constexpr sf_count_t kMaxFrames = sf_count_t{1} << 22;
constexpr sf_count_t kMaxSamples = sf_count_t{1} << 23;
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000, kMaxRate = 384000;
// At most this many slices; further hits stay inside the last slice. The program reads no more.
constexpr size_t kMaxSlices = 256;
// Hits closer than this to the previous cut (or to the loop's start or end) are not cut, in ms.
constexpr double kMinSliceMs = 30.0;
// Onset analysis: FFT window and hop, in frames.
constexpr uint_t kWindow = 1024, kHop = 256;

// The fixed part of the grid file.
constexpr char kSignature[11] = {'P', 'u', 'l', 's', 'a', 'r', 'o', 'G', 'r', 'i', 'd'};
constexpr int32_t kHeaderLength = 51;
constexpr int32_t kKitVersion = 1;

void PutInt32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void PutFloat64(std::string& out, double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The loop file's name without folder and extension.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Files written under temporary names; removed unless committed.
class TPendingFiles {
  public:
    ~TPendingFiles() {
        for (const auto& f : Files) ::unlink(f.Temp.c_str());
    }
    // A new empty file beside `target`; -1 when it cannot be created.
    int Create(const std::string& target) {
        std::string temp = target + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        Files.push_back({temp, target});
        ::fchmod(fd, 0644);
        return fd;
    }
    // Renames every file to its final name; false (and the rest removed) on the first failure.
    bool Commit() {
        while (!Files.empty()) {
            const TFile f = Files.front();
            if (::rename(f.Temp.c_str(), f.Target.c_str()) != 0) return false;
            Files.erase(Files.begin());
        }
        return true;
    }

  private:
    struct TFile {
        std::string Temp, Target;
    };
    std::vector<TFile> Files;
};

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

// The frames where hits begin, found by aubio on the mono mix; sorted, without the loop's start.
std::vector<uint32_t> FindOnsets(const std::vector<float>& mono, uint32_t rate, bool& ok) {
    std::vector<uint32_t> onsets;
    ok = false;
    aubio_onset_t* onset = new_aubio_onset("hfc", kWindow, kHop, rate);
    fvec_t* in = new_fvec(kHop);
    fvec_t* out = new_fvec(1);
    if (onset && in && out) {
        aubio_onset_set_minioi_ms(onset, static_cast<smpl_t>(kMinSliceMs));
        for (size_t at = 0; at < mono.size(); at += kHop) {
            for (uint_t i = 0; i < kHop; ++i) in->data[i] = at + i < mono.size() ? mono[at + i] : 0.0f;
            aubio_onset_do(onset, in, out);
            if (out->data[0] != 0) onsets.push_back(aubio_onset_get_last(onset));
        }
        ok = true;
    }
    if (out) del_fvec(out);
    if (in) del_fvec(in);
    if (onset) del_aubio_onset(onset);
    // Frees the FFT plans aubio caches; nothing of aubio is alive between calls.
    aubio_cleanup();
    return onsets;
}

// aubio places an onset up to a hop or so away from the attack. The cut goes to the attack of the
// loudest hit near it: from the window's peak back, a millisecond at a time, while the millisecond
// before stays above a quarter of the peak (noise and tones cross zero, so one frame says little);
// then to the first frame of that rise above the quiet (2 % of the peak) before it.
uint32_t RefineOnset(const std::vector<float>& mono, uint32_t onset, uint32_t rate) {
    const uint32_t reach = std::max<uint32_t>(kWindow, rate / 40);  // at least 25 ms
    const uint32_t from = onset > reach ? onset - reach : 0;
    const auto to = static_cast<uint32_t>(std::min<size_t>(mono.size(), size_t{onset} + reach));
    if (to <= from) return onset;
    float peak = 0;
    uint32_t peakAt = from;
    for (uint32_t i = from; i < to; ++i)
        if (std::fabs(mono[i]) > peak) peak = std::fabs(mono[i]), peakAt = i;
    if (peak <= 0) return onset;
    const uint32_t ms = std::max<uint32_t>(1, rate / 1000);
    auto loudBefore = [&](uint32_t at) {
        for (uint32_t i = at; i > from && i + ms > at; --i)
            if (std::fabs(mono[i - 1]) >= peak * 0.25f) return true;
        return false;
    };
    uint32_t start = peakAt;
    while (start > from && loudBefore(start)) start -= std::min(start - from, ms);
    const float quiet = peak * 0.02f;
    while (start < peakAt && std::fabs(mono[start]) <= quiet) ++start;
    while (start > from && std::fabs(mono[start - 1]) > quiet) --start;
    return start;
}

int32_t Locate(const char* loopPath, int32_t bars, const char* outputFolder) {
    if (!loopPath || !*loopPath || !outputFolder || !*outputFolder) return LocateBadArguments;
    if (bars < kMinBars || bars > kMaxBars) return LocateBadArguments;

    SF_INFO info{};
    SNDFILE* in = sf_open(loopPath, SFM_READ, &info);
    if (!in) return LocateUnreadable;
    const sf_count_t frames = info.frames;
    if (frames <= 0) {
        sf_close(in);
        return LocateEmpty;
    }
    if (frames > kMaxFrames || frames * std::max(info.channels, 1) > kMaxSamples) {
        sf_close(in);
        return LocateTooLong;
    }
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        sf_close(in);
        return LocateUnsupported;
    }
    const int channels = info.channels;
    const auto rate = static_cast<uint32_t>(info.samplerate);
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    const sf_count_t got = sf_readf_float(in, samples.data(), frames);
    sf_close(in);
    if (got <= 0) return LocateEmpty;
    const auto length = static_cast<uint32_t>(got);
    samples.resize(size_t{length} * channels);

    std::vector<float> mono(length);
    for (uint32_t f = 0; f < length; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[size_t{f} * channels + c];
        mono[f] = sum / static_cast<float>(channels);
    }

    bool ok = false;
    std::vector<uint32_t> onsets = FindOnsets(mono, rate, ok);
    if (!ok) return LocateOnsetFailed;
    for (uint32_t& o : onsets) o = RefineOnset(mono, std::min(o, length - 1), rate);
    std::sort(onsets.begin(), onsets.end());

    // The first slice always starts at 0; a cut needs room on both sides.
    const auto minGap = static_cast<uint32_t>(std::max(1.0, kMinSliceMs * rate / 1000.0));
    std::vector<uint32_t> starts{0};
    for (const uint32_t o : onsets) {
        if (starts.size() >= kMaxSlices) break;
        if (o >= starts.back() + minGap && o + minGap <= length) starts.push_back(o);
    }

    const std::string folder = std::string(outputFolder).back() == '/' ? outputFolder : std::string(outputFolder) + "/";
    const std::string base = folder + BaseName(loopPath);
    TPendingFiles pending;

    // One wave file per slice, 16-bit, with the loop's channels and rate.
    for (size_t k = 0; k < starts.size(); ++k) {
        const uint32_t begin = starts[k];
        const uint32_t end = k + 1 < starts.size() ? starts[k + 1] : length;
        char number[24];
        std::snprintf(number, sizeof number, " %02zu", k + 1);
        const int fd = pending.Create(base + number + ".WAV");
        if (fd < 0) return LocateWriteFailed;
        SF_INFO outInfo{};
        outInfo.samplerate = info.samplerate;
        outInfo.channels = channels;
        outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* out = sf_open_fd(fd, SFM_WRITE, &outInfo, SF_TRUE);
        if (!out) {
            ::close(fd);
            return LocateWriteFailed;
        }
        // Full-scale floats must not wrap around when converted to 16 bits.
        sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        const sf_count_t count = end - begin;
        const bool written = sf_writef_float(out, samples.data() + size_t{begin} * channels, count) == count;
        if (sf_close(out) != 0 || !written) return LocateWriteFailed;
    }

    // The grid file: header, slice starts and the loop's end, one empty name per slice.
    std::string grid;
    PutInt32(grid, kHeaderLength);
    grid.append(kSignature, sizeof kSignature);
    PutInt32(grid, kKitVersion);
    PutInt32(grid, static_cast<int32_t>(kHop));
    PutInt32(grid, static_cast<int32_t>(onsets.size()));
    PutInt32(grid, static_cast<int32_t>(rate));
    PutFloat64(grid, bars * 4.0 * 60.0 * rate / length);
    PutInt32(grid, 0);
    PutInt32(grid, bars);
    grid.append(8, '\0');
    grid += "Positions";
    PutInt32(grid, static_cast<int32_t>(starts.size() + 1));
    for (const uint32_t s : starts) PutInt32(grid, static_cast<int32_t>(s));
    PutInt32(grid, static_cast<int32_t>(length));
    grid += "Names";
    PutInt32(grid, static_cast<int32_t>(starts.size()));
    for (size_t k = 0; k < starts.size(); ++k) {
        PutInt32(grid, 1);
        grid.push_back('\0');
    }
    const int fd = pending.Create(base + ".zgr");
    if (fd < 0) return LocateWriteFailed;
    const bool written = WriteAll(fd, grid.data(), grid.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) return LocateWriteFailed;
    return pending.Commit() ? LocateOk : LocateWriteFailed;
}

} // namespace

// The kit's one entry: loop wave path, bars (1..8), output folder (ending in "/"), two reserved
// values (0). Returns 0 on success, non-zero on any failure.
extern "C" __attribute__((visibility("default"))) int32_t ZXLocate(const char* loopPath, int32_t bars,
                                                                   const char* outputFolder, int32_t reserved1,
                                                                   int32_t reserved2) {
    (void)reserved1, (void)reserved2;
    try {
        return Locate(loopPath, bars, outputFolder);
    } catch (...) {  // out of memory: a failure like any other, never an exception across the C boundary
        return LocateWriteFailed;
    }
}
