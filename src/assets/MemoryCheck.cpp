#include "MemoryCheck.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

bool memoryShort(std::size_t bytes) {
#ifdef _WIN32
    // Reserved, never committed: the address space a load would need, as on Linux.
    void* room = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
    if (!room)
        return true;
    VirtualFree(room, 0, MEM_RELEASE);
    return false;
#else
    // Address space reserved and given back at once, never touched or committed: what a limit on
    // it (as launchers and `prlimit --as` set) lets the decoder and the GL driver have. Cheaper
    // than a malloc, which the sanitizer build would also poison and quarantine.
    void* room =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return true;
    munmap(room, bytes);
    return false;
#endif
}
