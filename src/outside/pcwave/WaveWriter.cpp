/*
 * Converts float frames to 16-bit PCM and writes them through libsndfile into a uniquely named
 * temporary file beside the target, then renames it over the target. Any failure on the way
 * removes the temporary file, and the target is left as it was.
 */
#include "WaveWriter.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace percoda {
namespace {

// Atomic, so concurrent calls in one process never build the same name; the pid keeps names apart
// between processes.
std::atomic<unsigned> TempCounter{0};

// Creates a new file beside `path` under a name nobody uses; -1 when the folder refuses.
int CreateTemporary(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(TempCounter++);
        // 0666 with the caller's umask, like any file the program writes itself.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash retries; any other open error ends the search at once and returns -1.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

int16_t ToPcm16(float x) {
    const long v = std::lrint(static_cast<double>(x) * 32767.0);
    // Rounded, then clamped: 1.0 gives 32767, -1.0 gives -32767, and 1.5 (49150) is cut to 32767.
    return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

} // namespace

bool WriteWaveAtomically(const std::string& path, const std::vector<float>& stereo) {
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return false;

    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // With SF_TRUE, sf_close closes the descriptor too, so only the branch where opening failed
    // closes it by hand.
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    bool ok = file != nullptr;
    if (ok) {
        std::vector<int16_t> pcm(stereo.size());
        for (size_t i = 0; i < stereo.size(); ++i) pcm[i] = ToPcm16(stereo[i]);
        const auto frames = static_cast<sf_count_t>(pcm.size() / 2);
        ok = sf_writef_short(file, pcm.data(), frames) == frames;
        sf_write_sync(file);
        ok = sf_close(file) == 0 && ok;
    } else {
        ::close(fd);
    }
    // The rename runs only after a complete, closed file, so the target never holds a partial one.
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

} // namespace percoda
