/*
 * Keeps a newest-first list of sample paths capped at kMaxFiles, with lookup by exact string and a
 * file-name form for display.
 */
#include "song/RecentSamples.h"

#include <algorithm>

namespace pulsaro {

int TRecentSamples::Add(const std::string& path) {
    if (path.empty()) return -1;
    if (const int at = IndexOf(path); at >= 0) return at;
    // New paths go to the front; the resize then drops the oldest one when a sixth arrives.
    Paths.insert(Paths.begin(), path);
    if (Paths.size() > kMaxFiles) Paths.resize(kMaxFiles);
    return 0;
}

int TRecentSamples::IndexOf(const std::string& path) const {
    const auto it = std::find(Paths.begin(), Paths.end(), path);
    return it == Paths.end() ? -1 : static_cast<int>(it - Paths.begin());
}

std::string TRecentSamples::DisplayName(const std::string& path) {
    // Stored names may still carry the old separators.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace pulsaro
