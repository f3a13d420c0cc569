/*
 * Maps a whole regular file read-only. Open opens the file without blocking, rejects directories
 * and empty or non-regular files, and records the modification time. The descriptor is closed
 * right after mmap, and only the mapping is kept.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pulsaro {

TMappedFile::TResult TMappedFile::Open(const std::string& fileName) {
    Close();
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return CannotOpen;
    }
    // This is recorded before the size check, so a CannotMap result still carries the time:
    // seconds times 10^9 plus nanoseconds.
    WriteTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return CannotMap;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const size_t size = static_cast<size_t>(st.st_size);
    // MAP_POPULATE reads the pages ahead in one go: the reader walks the whole file once.
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED) return CannotMap;
    View = static_cast<const uint8_t*>(view);
    Bytes = size;
    return Mapped;
}

void TMappedFile::Close() {
    if (View) ::munmap(const_cast<uint8_t*>(View), Bytes);
    View = nullptr;
    Bytes = 0;
}

} // namespace pulsaro
