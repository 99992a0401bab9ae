#pragma once

#include <cstddef>

// Every operator new in the benchmark process goes through a counter (CountingAllocator.cpp
// replaces the global operators), the SFML library's own included; the figures are those of
// the calling thread. malloc called from C code, such as Mesa's, is not counted.
namespace allocations {
std::size_t count();
std::size_t bytes();
} // namespace allocations
