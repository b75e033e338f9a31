#pragma once

#include <cstddef>

namespace engine {

// Small blocks kept for reuse. What a world makes and deletes by the hundred (scene objects,
// behaviours, the blocks handles share, listener lists) goes back to a free list of its size
// rather than to the general heap, and is taken from there again. The lists are per thread, so
// worlds stepping side by side never share one; a block given back on another thread joins that
// thread's lists. The pool takes its blocks from the heap a chunk at a time and keeps them for the
// whole run, so what the busiest scene needed stays at hand. Blocks of more than kLargest bytes
// come from the heap and go back to it as usual.
namespace BlockPool {

inline constexpr std::size_t kLargest = 1024;

// A block of at least `size` bytes, aligned for any ordinary object.
void* Take(std::size_t size);
// Gives back a block that Take returned for the same size.
void Give(void* block, std::size_t size) noexcept;

}  // namespace BlockPool

// An allocator over the pool, for what the standard library makes one at a time (the control
// blocks of allocate_shared).
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(BlockPool::Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept {
        BlockPool::Give(block, count * sizeof(T));
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
