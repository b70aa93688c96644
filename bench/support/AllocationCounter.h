#pragma once
// Counts heap allocations made by the whole program: link AllocationCounter.cpp into a
// benchmark and read allocations() around the code under test.

#include <cstdint>

namespace bench {
std::uint64_t allocations();
// Those of the calling thread only (a frame's, without the background threads' of the kits).
std::uint64_t threadAllocations();
}
