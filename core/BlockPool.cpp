#include "core/BlockPool.h"

#include <new>

#include "core/ArrayObject.h"
#include "core/Memory.h"

#ifdef ZEMJS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

void poison(void *block, size_t size) {
#ifdef ZEMJS_ASAN
    ASAN_POISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

void unpoison(void *block, size_t size) {
#ifdef ZEMJS_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace

void *BlockPool::takeOther() {
    FreeBlock *block = kept;
    if (block == nullptr) return allocateObject(blockSize);
    unpoison(block, blockSize);
    kept = block->next;
    --keptCount;
    return block;
}

void BlockPool::giveOther(void *block) {
    if (block == nullptr) return;
    if (keptCount == KEPT_LIMIT) {
        freeObject(block, blockSize);
        return;
    }
    FreeBlock *freed = static_cast<FreeBlock *>(block);
    freed->next = kept;
    kept = freed;
    ++keptCount;
    poison(block, blockSize);
}

void BlockPool::releaseAll() {
    while (FreeBlock *block = kept) {
        unpoison(block, blockSize);
        kept = block->next;
        freeObject(block, blockSize);
    }
    keptCount = 0;
}

void releasePooledBlocks() {
    releaseSpareArguments();  // their blocks, and their slots', go back to the pools first
    slotBlocks.releaseAll();
    objectBlocks.releaseAll();
    arrayBlocks.releaseAll();
}
