#pragma once

#include <cstddef>

namespace Bench {

// Heap allocations made by this program so far (global operator new, every form), for benchmarks
// that report allocations per operation.
std::size_t AllocationCount();

} // namespace Bench
