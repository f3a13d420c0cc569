/*
 * Replaces files without leaving them half written. WriteFileAtomically writes, flushes and
 * renames one temporary file. RenameTogether moves a batch of finished temporaries into place and
 * undoes its renames when one fails. Both report raw errno values and, on success, sync the parent
 * folders so the new names survive a crash.
 */
#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace pulsaro {

bool WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](int err) {
        if (error) *error = std::strerror(err);
        return false;
    };
    const fs::path target(fileName);
    // A bare file name has an empty parent, so the current folder stands in for both the temporary
    // file and the folder sync.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "." + std::string&&.
        std::string name(1, '.');
        name += target.filename().string();
        name += '.';
        name += std::to_string(::getpid());
        name += '.';
        name += std::to_string(counter++);
        name += ".tmp";
        temp = (folder / name).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash retries; on any other error errno still holds the reason that fail
        // reports below.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(errno);
    int err = 0;
    size_t done = 0;
    while (err == 0 && done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        // A zero-byte write counts as EIO, which stops the loop from spinning on a write that
        // makes no progress.
        if (put <= 0) err = put < 0 ? errno : EIO;
        else done += static_cast<size_t>(put);
    }
    struct stat st;
    // The mode is copied only when a target already exists; a new file keeps 0666 less the umask.
    if (err == 0 && ::stat(fileName.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0) err = errno;
    // The data is flushed before the rename, so the name never points at unflushed bytes; the
    // first error is the one kept.
    if (::fsync(fd) != 0 && err == 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), fileName.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return fail(err);
    }
    // Make the rename itself durable; a failure here no longer endangers either version.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int RenameTogether(const std::vector<TPendingRename>& files, size_t* failed) {
    // What each done rename left behind, for the way back.
    enum TDone { Created, Exchanged, Replaced };
    std::vector<TDone> done;
    done.reserve(files.size());
    int err = 0;
    for (const TPendingRename& f : files) {
        struct stat st;
        // lstat does not follow links, so a symbolic link counts as existing but not as a regular
        // file, and it is replaced by a plain rename.
        const bool existed = ::lstat(f.Target.c_str(), &st) == 0;
        // Swapped, the old file stays under the temporary name until every rename has worked.
        if (files.size() > 1 && existed && S_ISREG(st.st_mode) &&
            ::renameat2(AT_FDCWD, f.Temporary.c_str(), AT_FDCWD, f.Target.c_str(), RENAME_EXCHANGE) == 0) {
            done.push_back(Exchanged);
            continue;
        }
        if (::rename(f.Temporary.c_str(), f.Target.c_str()) != 0) {
            err = errno;
            break;
        }
        done.push_back(existed ? Replaced : Created);
    }
    if (err != 0) {
        // done.size() is the index of the entry whose rename just failed.
        if (failed) *failed = done.size();
        // Undone newest first. An exchange is swapped back and the new file, now under the
        // temporary name, is deleted; a created target is removed; a plain replacement stays.
        for (size_t i = done.size(); i-- > 0;) {
            const TPendingRename& f = files[i];
            if (done[i] == Exchanged &&
                ::renameat2(AT_FDCWD, f.Temporary.c_str(), AT_FDCWD, f.Target.c_str(), RENAME_EXCHANGE) == 0)
                ::unlink(f.Temporary.c_str());
            else if (done[i] == Created)
                ::unlink(f.Target.c_str());
        }
        // Covers the failed entry, whose temporary file still exists, and every entry never tried.
        for (size_t i = done.size(); i < files.size(); ++i) ::unlink(files[i].Temporary.c_str());
        return err;
    }
    // After a full success the temporary names of exchanged entries hold the old files, so these
    // are deleted.
    for (size_t i = 0; i < files.size(); ++i)
        if (done[i] == Exchanged) ::unlink(files[i].Temporary.c_str());
    // Make the renames durable; a failure here no longer endangers either version.
    std::set<std::string> folders;
    for (const TPendingRename& f : files) {
        const std::filesystem::path folder = std::filesystem::path(f.Target).parent_path();
        // The set syncs each folder once, even when several targets share it.
        folders.insert(folder.empty() ? std::string(".") : folder.string());
    }
    for (const std::string& folder : folders) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return 0;
}

} // namespace pulsaro
