#pragma once
#include <cstdint>

// Counts every global allocation of the benchmark binary, so a benchmark can report
// allocations per frame or per physics step next to its time.
namespace AllocationCounter {
uint64_t Count();
}
