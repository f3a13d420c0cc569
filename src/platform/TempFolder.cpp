/*
 * Makes and reuses a private temporary folder per process, empties folders and reports free space.
 * TemporaryFolder records every folder it makes in one static TMadeFolders, whose destructor
 * removes them all at normal exit. Current is reused only while the temporary base is unchanged
 * and the folder is still a directory this user owns.
 */
#include "platform/TempFolder.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

struct TMadeFolders {
    std::string Base, Current;
    std::vector<std::string> All;
    // Normal exit: every folder this process made goes, with what was unpacked into it.
    ~TMadeFolders() {
        for (const std::string& folder : All) {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    }
};

TMadeFolders& MadeFolders() {
    static TMadeFolders folders;
    return folders;
}

bool IsOwnFolder(const std::string& folder) {
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

std::string TemporaryFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    TMadeFolders& made = MadeFolders();
    // lstat in IsOwnFolder does not follow links, so a symbolic link put in place of the folder,
    // or another user's folder, is not reused and a fresh one is made.
    if (made.Base == base.string() && !made.Current.empty() && IsOwnFolder(made.Current)) return made.Current;
    std::string pattern = (base / "Pulsaro-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    made.Base = base.string();
    made.Current = pattern;
    made.All.push_back(pattern);
    return pattern;
}

long long FreeBytes(const std::string& folder) {
    struct statvfs st;
    if (::statvfs(folder.c_str(), &st) != 0) return -1;
    // f_bavail counts the blocks free to unprivileged users; times the fragment size it gives
    // bytes.
    return static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
}

bool EmptyFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    // The canonical form makes "/tmp/.." compare equal to the root, so it is refused too.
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
