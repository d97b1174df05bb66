#pragma once
#include <cstdint>

// Every global allocation of the test program, counted (its own file, so that the
// compiler never sees new and delete side by side).
uint64_t AllocationsSoFar();
