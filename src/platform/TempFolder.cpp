#include "platform/TempFolder.h"

#include <cstdlib>
#include <filesystem>

namespace pulsaro {

namespace fs = std::filesystem;

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return (fs::path(tmp && *tmp ? tmp : "/tmp") / "Pulsaro").string();
}

bool CreateTemporaryFolder() {
    std::error_code ec;
    fs::create_directories(TemporaryFolder(), ec);
    return fs::is_directory(TemporaryFolder(), ec);
}

bool EmptyFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(folder, ec);
    if (ec || path == path.root_path()) return false;
    bool all = true;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        // Symbolic links are removed themselves, never followed.
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        std::error_code rm;
        // Unlinking needs write permission on the folder only, so read-only files go too.
        if (!fs::remove(it->path(), rm)) all = false;
    }
    return all && !ec;
}

} // namespace pulsaro
