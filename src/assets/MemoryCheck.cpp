#include "MemoryCheck.hpp"

#include <sys/mman.h>

bool memoryShort(std::size_t bytes) {
    // Address space reserved and given back at once, never touched or committed: what a limit on
    // it (as launchers and `prlimit --as` set) lets the decoder and the GL driver have. Cheaper
    // than a malloc, which the sanitizer build would also poison and quarantine.
    void* room =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return true;
    munmap(room, bytes);
    return false;
}
