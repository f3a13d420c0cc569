#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pulsaro {

// A whole file mapped read-only, unmapped by the destructor. Opening never blocks on a FIFO and
// refuses directories. Any thread; the object itself is not shared between threads.
class TMappedFile {
public:
    enum TResult { Mapped = 0, CannotOpen = 1, CannotMap = 4 };

    TMappedFile() = default;
    ~TMappedFile() { Close(); }
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    // Opens the file for sequential reading, records its last-write time and maps all of it.
    // CannotOpen when it cannot be opened (missing, unreadable, a directory); CannotMap when it
    // opens but cannot be mapped (an empty file, a device, no address space).
    TResult Open(const std::string& fileName);
    void Close();

    const uint8_t* Data() const { return View; }
    size_t Size() const { return Bytes; }
    int64_t WriteTimeNs() const { return WriteTime; }  // ns since the epoch

private:
    const uint8_t* View = nullptr;
    size_t Bytes = 0;
    int64_t WriteTime = 0;
};

} // namespace pulsaro
