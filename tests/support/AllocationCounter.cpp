// The replaced global allocation functions behind AllocationCounter.h.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace pulsaro::test {
// Atomic, so counts made from several threads are not lost.
std::atomic<bool> Watching{false};
std::atomic<long> Allocations{0};
} // namespace pulsaro::test

using pulsaro::test::Allocations;
using pulsaro::test::Watching;

// GCC pairs the replaced operators with malloc/free and warns about the (correct) pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Only allocations made while Watching is set are counted.
    if (Watching) ++Allocations;
    // A zero-byte request asks malloc for one byte, so a usable pointer comes back; failure throws
    // bad_alloc.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The array form forwards, so it is counted once.
void* operator new[](std::size_t n) {
    return operator new(n);
}
// Counts the same way, but returns null on failure instead of throwing.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (Watching) ++Allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
