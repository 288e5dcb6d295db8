// core/BlockPool.h: free lists for the records a call makes and frees every time (the
// property slot of each argument, the arguments array, the locals object). A freed
// block is kept, up to a fixed number, for the next record of its class instead of
// going back to the heap; construction and destruction are as before, only the memory
// is reused. New blocks come from the one allocation routine (core/Memory.h), and a
// kept block stays counted against the memory budget. Under AddressSanitizer a kept block is poisoned, so a use after free is
// still reported.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZEMJS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMJS_ASAN 1
#endif
#endif

#ifdef ZEMJS_ASAN
inline constexpr bool KEPT_BLOCKS_POISONED = true;
#else
inline constexpr bool KEPT_BLOCKS_POISONED = false;
#endif

class BlockPool {
public:
    explicit constexpr BlockPool(size_t blockSize) : blockSize(blockSize) {}

    // A block of the pool's size, kept or new; null when the heap refuses. Inline up
    // to the kept block: a call takes several and gives them back.
    void *take() {
        FreeBlock *block = kept;
        if (KEPT_BLOCKS_POISONED || block == nullptr) return takeOther();
        kept = block->next;
        --keptCount;
        return block;
    }
    // The block goes back to the pool, or to the heap when the pool is full.
    void give(void *block) {
        if (KEPT_BLOCKS_POISONED || block == nullptr || keptCount == KEPT_LIMIT) return giveOther(block);
        FreeBlock *freed = static_cast<FreeBlock *>(block);
        freed->next = kept;
        kept = freed;
        ++keptCount;
    }
    // Every kept block goes back to the heap (JS_Destroy).
    void releaseAll();

    static constexpr int32_t KEPT_LIMIT = 256;

private:
    struct FreeBlock {
        FreeBlock *next;
    };
    // take and give past the inline part, and every call under AddressSanitizer.
    void *takeOther();
    void giveOther(void *block);
    FreeBlock *kept = nullptr;
    int32_t keptCount = 0;
    size_t blockSize;
};

// The pools of the slot, object and array records, emptied by JS_Destroy.
extern BlockPool slotBlocks;
extern BlockPool objectBlocks;
extern BlockPool arrayBlocks;
void releasePooledBlocks();
