/*
 * Replaces the global new and delete operators so that each request adds to two running totals
 * before it reaches the C heap. Plain and aligned requests have a helper each, and every delete
 * ends in free. Nothing resets the totals, so a caller reads them before and after a stretch of
 * code and subtracts.
 */
#include "CountingAllocator.hpp"

#include <cstdlib>
#include <new>

namespace {
// Per thread: the music stream and Mesa have threads of their own, and what they allocate
// meanwhile is not the update step's.
thread_local std::size_t allocationCount = 0;
thread_local std::size_t allocationBytes = 0;

// Counts before allocating, so a failed request is counted too; null goes back to the operator,
// which throws or returns it.
void* allocate(std::size_t size) {
    ++allocationCount;
    allocationBytes += size;
    // malloc(0) may return null, which operator new would take for exhausted memory.
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocationCount;
    allocationBytes += size;
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
} // namespace

namespace allocations {
std::size_t count() {
    return allocationCount;
}
std::size_t bytes() {
    return allocationBytes;
}
} // namespace allocations

void* operator new(std::size_t size) {
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding keeps an array request counted once.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* memory = allocateAligned(size, alignment))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}

// free accepts null and memory from either helper, so the sizes and alignments passed below can be
// ignored.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
