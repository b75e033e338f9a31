/*
 * Checks that freed blocks are handed out again to requests of the same size class, both through
 * direct calls and through the standard allocator interface.
 */
#include "engine/BlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {
namespace {

TEST(BlockPool, ABlockGivenBackIsTakenNextBySizesOfItsListOnly) {
    void* small = BlockPool::Take(40);
    void* other = BlockPool::Take(200);
    BlockPool::Give(small, 40);
    BlockPool::Give(other, 200);
    EXPECT_EQ(BlockPool::Take(33), small) << "33 to 48 bytes share a list";
    // 49 bytes is one past the 33 to 48 class, so it must not receive the block given back with
    // size 200.
    void* larger = BlockPool::Take(49);
    EXPECT_NE(larger, other);
    EXPECT_EQ(BlockPool::Take(200), other);
    for (void* block : {small, larger, other})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    BlockPool::Give(small, 40);
    BlockPool::Give(larger, 49);
    BlockPool::Give(other, 200);

    // Beyond the largest size the pool keeps, blocks come from the heap and go back to it.
    void* huge = BlockPool::Take(BlockPool::kLargest + 1);
    BlockPool::Give(huge, BlockPool::kLargest + 1);
}

TEST(BlockPool, SharedBlocksMadeThroughItsAllocatorAreReused) {
    auto first = std::allocate_shared<int>(PoolAllocator<int>(), 7);
    const int* firstValue = first.get();
    // The first block must be released before the second allocation, or there would be nothing to
    // reuse.
    first.reset();
    auto second = std::allocate_shared<int>(PoolAllocator<int>(), 8);
    EXPECT_EQ(second.get(), firstValue);
    EXPECT_EQ(*second, 8);
}

}  // namespace
}  // namespace engine
