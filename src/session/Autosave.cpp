#include "session/Autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/AtomicFile.h"
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSongSuffix = ".qxp";
constexpr const char* kNameSuffix = ".name";
constexpr const char* kLockSuffix = ".lock";
// A longer name file is not a file name: the song counts as untitled.
constexpr size_t kMaxNameBytes = 4096;

// True when the lock file `path` is held by a running copy. A missing file or one that cannot
// be opened has no owner.
bool LockHeld(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // lets go of the lock when it was taken
    return held;
}

// The song's own file named in a name file; "" when it is missing, too long or holds a zero byte.
std::string ReadOriginal(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    std::string name(kMaxNameBytes + 1, '\0');
    size_t got = 0;
    while (got < name.size()) {
        const ssize_t n = ::read(fd, name.data() + got, name.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    name.resize(got);
    if (got > kMaxNameBytes || name.find('\0') != std::string::npos) return {};
    return name;
}

bool IsPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

} // namespace

std::string RecoveryFolder() {
    fs::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        state = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        state = fs::path(home) / ".local" / "state";
    else
        return {};
    return (state / "Pulsaro" / "recovery").string();
}

std::vector<TRecovery> FindRecoveries(const std::string& folder) {
    std::vector<TRecovery> found;
    std::error_code ec;
    if (folder.empty()) return found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path song = it->path();
        const std::string file = song.filename().string();
        // Hidden names are the temporary files of a write that never finished.
        if (song.extension() != kSongSuffix || file.front() == '.' || !IsPlainFile(song)) continue;
        TRecovery r;
        r.Id = song.stem().string();
        const fs::path base = fs::path(folder) / r.Id;
        if (LockHeld(base.string() + kLockSuffix)) continue;
        std::error_code timeError;
        r.Written = fs::last_write_time(song, timeError);
        if (timeError) continue;
        r.SongFile = song.string();
        r.Original = ReadOriginal(base.string() + kNameSuffix);
        if (!r.Original.empty()) {
            std::error_code originalError;
            const fs::file_time_type saved = fs::last_write_time(r.Original, originalError);
            // Saved since: the recovery holds nothing newer.
            if (!originalError && saved >= r.Written) continue;
        }
        found.push_back(std::move(r));
    }
    std::sort(found.begin(), found.end(), [](const TRecovery& a, const TRecovery& b) { return a.Written > b.Written; });
    return found;
}

bool DiscardRecovery(const TRecovery& recovery) {
    const fs::path song(recovery.SongFile);
    const std::string base = (song.parent_path() / recovery.Id).string();
    bool gone = true;
    for (const std::string& path : {recovery.SongFile, base + kNameSuffix, base + kLockSuffix})
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) gone = false;
    return gone;
}

TAutosave::TAutosave(std::string folder) : Dir(std::move(folder)) {
    // Unique among the copies that ever write here: the start time and the process.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    Id = std::to_string(ms) + "-" + std::to_string(::getpid());
    if (!Dir.empty()) Writer = std::thread([this] { Run(); });
}

TAutosave::~TAutosave() {
    if (Writer.joinable()) {
        Remove();
        Flush();
        {
            std::lock_guard lock(Mutex);
            Stopping = true;
        }
        Wake.notify_all();
        Writer.join();
    }
    if (LockFd >= 0) {
        ::unlink(PathOf(kLockSuffix).c_str());
        ::close(LockFd);
    }
}

std::string TAutosave::PathOf(const char* suffix) const {
    return (fs::path(Dir) / (Id + suffix)).string();
}

std::string TAutosave::SongFile() const {
    return Dir.empty() ? std::string() : PathOf(kSongSuffix);
}

bool TAutosave::Snapshot(const TSong& song, const std::string& original) {
    if (Dir.empty()) return false;
    {
        std::lock_guard lock(Mutex);
        if (WritePending || Encoding) return false;
    }
    // The writer leaves Capture alone until WritePending is set again.
    {
        TMixerGuard lock(MixerLock());
        CaptureProject(song, Capture);
    }
    {
        std::lock_guard lock(Mutex);
        WritePending = true;
        PendingOriginal = original;
    }
    Wake.notify_all();
    return true;
}

void TAutosave::Remove() {
    if (Dir.empty()) return;
    bool dropped = false;
    {
        std::lock_guard lock(Mutex);
        // A pending write dropped: the writer never reads this capture, which lets go of its
        // step blocks here.
        dropped = WritePending;
        WritePending = false;
        RemovePending = true;
    }
    Wake.notify_all();
    if (dropped) ReleaseBlocks(Capture);
}

void TAutosave::Flush() {
    std::unique_lock lock(Mutex);
    Idle.wait(lock, [this] { return !WritePending && !RemovePending && !Working; });
}

std::string TAutosave::TakeError() {
    std::lock_guard lock(Mutex);
    return std::exchange(Error, {});
}

void TAutosave::Run() {
    std::unique_lock lock(Mutex);
    for (;;) {
        Wake.wait(lock, [this] { return Stopping || WritePending || RemovePending; });
        if (RemovePending) {
            RemovePending = false;
            Working = true;
            lock.unlock();
            RemoveFiles();
            lock.lock();
        } else if (WritePending) {
            WritePending = false;
            Working = Encoding = true;
            const std::string original = PendingOriginal;
            lock.unlock();
            EncodeProject(Capture, Bytes);
            // Shared step blocks the song would otherwise copy at its next write to them.
            ReleaseBlocks(Capture);
            lock.lock();
            Encoding = false;
            // A Remove asked for meanwhile wins: it runs next, and this write is not made.
            if (!RemovePending) {
                lock.unlock();
                WriteFiles(original);
                lock.lock();
            }
        } else {
            return;  // stopping with nothing left to do
        }
        Working = false;
        Idle.notify_all();
    }
}

bool TAutosave::LockOwnName(std::string* error) {
    if (LockFd >= 0) return true;
    std::error_code ec;
    fs::create_directories(Dir, ec);
    // The songs are the user's own business.
    ::chmod(Dir.c_str(), 0700);
    const std::string path = PathOf(kLockSuffix);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error) *error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    LockFd = fd;
    return true;
}

void TAutosave::WriteFiles(const std::string& original) {
    const size_t hash = std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
    if (Written && hash == WrittenHash && original == WrittenOriginal) return;
    std::string error;
    {
        std::lock_guard files(FileMutex);
        // The name first: a crash between the two writes leaves the older song under its own
        // name (the name changes only with the song, after a Remove).
        if (LockOwnName(&error) &&
            WriteFileAtomically(PathOf(kNameSuffix), reinterpret_cast<const uint8_t*>(original.data()), original.size(), &error) &&
            WriteFileAtomically(PathOf(kSongSuffix), Bytes.data(), Bytes.size(), &error)) {
            Written = true;
            WrittenHash = hash;
            WrittenOriginal = original;
            return;
        }
    }
    std::lock_guard lock(Mutex);
    Error = error.empty() ? std::string("?") : error;
}

void TAutosave::RemoveFiles() {
    std::lock_guard files(FileMutex);
    ::unlink(PathOf(kSongSuffix).c_str());
    ::unlink(PathOf(kNameSuffix).c_str());
    Written = false;
}

bool TAutosave::Adopt(const TRecovery& recovery) {
    if (Dir.empty()) return false;
    Flush();
    std::lock_guard files(FileMutex);
    if (!LockOwnName(nullptr)) return false;
    const fs::path base = fs::path(recovery.SongFile).parent_path() / recovery.Id;
    const std::string name = base.string() + kNameSuffix;
    // The name before the song, as the writer does; without one the song stays untitled.
    if (::rename(name.c_str(), PathOf(kNameSuffix).c_str()) != 0) ::unlink(PathOf(kNameSuffix).c_str());
    if (::rename(recovery.SongFile.c_str(), PathOf(kSongSuffix).c_str()) != 0) return false;
    ::unlink((base.string() + kLockSuffix).c_str());
    // The next snapshot is written whatever it holds.
    Written = false;
    return true;
}

} // namespace pulsaro
