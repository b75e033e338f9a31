#include "engine/BlockPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FUZZBOLT_POISON_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZBOLT_POISON_BLOCKS 1
#endif
#endif

#ifdef FUZZBOLT_POISON_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

namespace engine::BlockPool {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kSizes = kLargest / kStep;
// A list that runs dry takes a chunk of about this many bytes from the heap, cut into blocks.
constexpr std::size_t kChunkBytes = 8192;

struct FreeBlock {
    FreeBlock* next;
};

// Chunks stay for the whole run, chained from `chunks`, so a block may go back to any thread's
// lists and no leak check takes them for lost.
struct alignas(alignof(std::max_align_t)) Chunk {
    Chunk* previous;
};
std::atomic<Chunk*> chunks{nullptr};

// The free lists of this thread, by size: list i holds blocks of (i + 1) * kStep bytes.
thread_local std::array<FreeBlock*, kSizes> lists{};

// Blocks waiting in a list are out of bounds for everyone until they are taken again.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef FUZZBOLT_POISON_BLOCKS
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef FUZZBOLT_POISON_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

// The list of a size, counted from 0 for 1 to 16 bytes.
std::size_t SizeIndex(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kStep;
}

// Cuts a new chunk into blocks of list `index`: the first for the caller, the rest to the list.
void* Refill(std::size_t index) {
    const std::size_t size = (index + 1) * kStep;
    const std::size_t count = std::max<std::size_t>(1, (kChunkBytes - sizeof(Chunk)) / size);
    auto* raw = static_cast<unsigned char*>(::operator new(sizeof(Chunk) + count * size));
    Chunk* chunk = new (raw) Chunk{chunks.load(std::memory_order_relaxed)};
    while (!chunks.compare_exchange_weak(chunk->previous, chunk, std::memory_order_release,
                                         std::memory_order_relaxed)) {
    }
    unsigned char* first = raw + sizeof(Chunk);
    for (std::size_t i = count; i-- > 1;) {
        auto* block = reinterpret_cast<FreeBlock*>(first + i * size);
        block->next = lists[index];
        lists[index] = block;
        Poison(block, size);
    }
    return first;
}

}  // namespace

void* Take(std::size_t size) {
    if (size > kLargest)
        return ::operator new(size);
    const std::size_t index = SizeIndex(size);
    FreeBlock* block = lists[index];
    if (!block)
        return Refill(index);
    Unpoison(block, (index + 1) * kStep);
    lists[index] = block->next;
    return block;
}

void Give(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = SizeIndex(size);
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = lists[index];
    lists[index] = freed;
    Poison(freed, (index + 1) * kStep);
}

}  // namespace engine::BlockPool
