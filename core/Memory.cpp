#include "core/Memory.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

#include "core/Engine.h"

namespace {

size_t bytesInUse = 0;
int64_t allocationsAsked = 0;
int64_t firstRefused = -1;  // negative: none refused on purpose
bool refusingOnward = false;
constexpr size_t LARGE_BLOCK = size_t(16) << 20;

// Whether the budget has room for size more bytes, counting the request as one call.
// A refusal is noted here, so that no caller can take it for an absent value.
inline bool budgetAllows(size_t size) {
    int64_t call = allocationsAsked++;
    if (firstRefused >= 0 && (call == firstRefused || (refusingOnward && call > firstRefused))) {
        noteLimitReached(LIMIT_MEMORY);
        return false;
    }
    size_t budget = engine.limits.memoryBudget;
    if (bytesInUse <= budget && size <= budget - bytesInUse) return true;
    noteLimitReached(LIMIT_MEMORY);
    return false;
}

}  // namespace

// A buffer's size is not kept beside it: the heap's own size of the block is what is
// counted, on the way in and out.
void *allocateMemory(size_t size) {
    if (!budgetAllows(size)) return nullptr;
    void *block = ::operator new[](size != 0 ? size : 1, std::nothrow);
    if (block == nullptr) {
        noteLimitReached(LIMIT_MEMORY);
        return nullptr;
    }
    bytesInUse += malloc_usable_size(block);
    return block;
}

// The blocks are those of new[], so that a buffer made with new char[] and handed to
// the engine (tests build chunks that way) comes back the way it went out; such a
// block was never counted, so the count only goes down to 0.
void freeMemory(void *block) {
    if (block == nullptr) return;
    size_t size = malloc_usable_size(block);
    bytesInUse -= size < bytesInUse ? size : bytesInUse;
    ::operator delete[](block);
    // A block this large may come from heap space a runaway once used, which the heap
    // keeps when the block is freed; handing it back costs little next to what making
    // a text of that size cost.
    if (size >= LARGE_BLOCK) returnFreeMemory();
}

// An object's size comes back with its delete, so it is counted as asked for.
void *allocateObject(size_t size) {
    if (!budgetAllows(size)) return nullptr;
    void *block = malloc(size);
    if (block == nullptr) {
        noteLimitReached(LIMIT_MEMORY);
        return nullptr;
    }
    bytesInUse += size;
    return block;
}

void freeObject(void *block, size_t size) {
    if (block == nullptr) return;
    bytesInUse -= size < bytesInUse ? size : bytesInUse;
    free(block);
}

size_t memoryInUse() { return bytesInUse; }

void returnFreeMemory() { malloc_trim(0); }

void refuseAllocations(int64_t first, bool onward) {
    allocationsAsked = 0;
    firstRefused = first;
    refusingOnward = onward;
}

int64_t allocationsCounted() { return allocationsAsked; }
