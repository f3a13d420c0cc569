#include "platform/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace pulsaro {

namespace fs = std::filesystem;

std::string TemporaryFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    const fs::path folder = base / "Pulsaro";
    ::mkdir(folder.c_str(), 0700);
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
    return folder.string();
}

bool EmptyFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(folder, ec);
    if (ec || path == path.root_path()) return false;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_directory(ec2) || it->is_symlink(ec2)) files.push_back(it->path());
    }
    if (ec) return false;
    // Unlinking needs write permission on the folder only, so read-only files go too.
    bool ok = true;
    for (const fs::path& f : files) ok = ::unlink(f.c_str()) == 0 && ok;
    return ok;
}

} // namespace pulsaro
