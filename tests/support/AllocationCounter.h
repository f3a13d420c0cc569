#pragma once
// Counts heap allocations while a test watches: link AllocationCounter.cpp into the test program
// (it replaces the global allocation functions), set Watching, run the code, check Allocations.
#include <atomic>

namespace pulsaro::test {
extern std::atomic<bool> Watching;
extern std::atomic<long> Allocations;
} // namespace pulsaro::test
