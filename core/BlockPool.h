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

class BlockPool {
public:
    explicit constexpr BlockPool(size_t blockSize) : blockSize(blockSize) {}

    // A block of the pool's size, kept or new; null when the heap refuses.
    void *take();
    // The block goes back to the pool, or to the heap when the pool is full.
    void give(void *block);
    // Every kept block goes back to the heap (JS_Destroy).
    void releaseAll();

    static constexpr int32_t KEPT_LIMIT = 256;

private:
    struct FreeBlock {
        FreeBlock *next;
    };
    FreeBlock *kept = nullptr;
    int32_t keptCount = 0;
    size_t blockSize;
};

// The pools of the slot, object and array records, emptied by JS_Destroy.
extern BlockPool slotBlocks;
extern BlockPool objectBlocks;
extern BlockPool arrayBlocks;
void releasePooledBlocks();
