#include "MemoryCheck.hpp"

#include <cstdlib>

bool memoryShort(std::size_t bytes) {
    // Volatile, so that the compiler cannot drop the pair and take the answer for granted.
    void* volatile room = std::malloc(bytes);
    const bool isShort = room == nullptr;
    std::free(room);
    return isShort;
}
