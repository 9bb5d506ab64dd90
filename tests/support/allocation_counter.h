// Counts every heap allocation made through operator new, for tests that check a steady
// frame allocates nothing. Every test binary links allocation_counter.cpp, which replaces the
// global allocation operators; include this header to read the count.
#pragma once

#include <atomic>

namespace testsupport {
extern std::atomic<long> gAllocations;
inline long AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace testsupport
