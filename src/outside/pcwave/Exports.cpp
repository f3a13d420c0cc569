// The one export of libpcwave.so: read, check, render and write a Percoda script.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "PercodaPublic.h"
#include "Render.h"
#include "Script.h"
#include "WaveWriter.h"

namespace {

enum class ReadStatus { Ok, CannotRead, TooLarge };

// Reads at most MaxScriptBytes + 1 bytes, so a huge file costs nothing and is known to be too
// large. Only regular files: a FIFO or a device would block or never end.
ReadStatus ReadScript(const char* path, std::string& text) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadStatus::CannotRead;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::CannotRead;
    }
    text.resize(percoda::MaxScriptBytes + 1);
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadStatus::CannotRead;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return got > percoda::MaxScriptBytes ? ReadStatus::TooLarge : ReadStatus::Ok;
}

} // namespace

PCWAVE_API int32_t pcwave(const char* script, const char* wave, void* /*window*/) {
    if (script == nullptr || *script == '\0') return PercodaCannotRead;
    std::string text;
    switch (ReadScript(script, text)) {
    case ReadStatus::CannotRead: return PercodaCannotRead;
    case ReadStatus::TooLarge: return PercodaBadScript;
    case ReadStatus::Ok: break;
    }
    percoda::TScript parsed;
    const percoda::TParseResult result = percoda::ParseScript(text, parsed);
    if (result.Status == percoda::ParseStatus::TooNew) return PercodaTooOld;
    if (result.Status != percoda::ParseStatus::Ok) return PercodaBadScript;
    if (wave == nullptr || *wave == '\0') return PercodaCannotWrite;
    try {
        const std::vector<float> frames = percoda::RenderScript(parsed);
        return percoda::WriteWaveAtomically(wave, frames) ? PercodaDone : PercodaCannotWrite;
    } catch (...) {
        // Out of memory: nothing may escape into the C caller.
        return PercodaCannotWrite;
    }
}
