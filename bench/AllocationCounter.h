#pragma once
// Counts the heap allocations made through operator new in the benchmark program, so a
// benchmark can report how many its measured loop made (the per-frame paths should make none).
#include <cstdint>

std::uint64_t AllocationCount();
