#include "HeapPolicy.hpp"

#include <cstdlib> // names the C library, so that __GLIBC__ tells

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // A fixed threshold also stops the library from raising it each time such a block is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
