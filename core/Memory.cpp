#include "core/Memory.h"

#include <malloc.h>
#include <new>

#include "core/Engine.h"

namespace {

size_t bytesInUse = 0;
int64_t allocationsAsked = 0;
int64_t firstRefused = -1;  // negative: none refused on purpose
bool refusingOnward = false;

bool refusedOnPurpose(int64_t call) {
    if (firstRefused < 0) return false;
    return call == firstRefused || (refusingOnward && call > firstRefused);
}

}  // namespace

// The heap's own size of each block is what is counted, on the way in and out, so no
// size needs keeping beside the block.
void *allocateMemory(size_t size) {
    int64_t call = allocationsAsked++;
    size_t budget = engine.limits.memoryBudget;
    if (!refusedOnPurpose(call) && bytesInUse <= budget && size <= budget - bytesInUse) {
        if (void *block = ::operator new[](size != 0 ? size : 1, std::nothrow)) {
            bytesInUse += malloc_usable_size(block);
            return block;
        }
    }
    noteLimitReached(LIMIT_MEMORY);
    return nullptr;
}

// The blocks are those of new[], so that a buffer made with new char[] and handed to
// the engine (tests build chunks that way) comes back the way it went out.
void freeMemory(void *block) {
    if (block == nullptr) return;
    size_t size = malloc_usable_size(block);
    bytesInUse -= size < bytesInUse ? size : bytesInUse;
    ::operator delete[](block);
}

size_t memoryInUse() { return bytesInUse; }

void returnFreeMemory() { malloc_trim(0); }

void refuseAllocations(int64_t first, bool onward) {
    allocationsAsked = 0;
    firstRefused = first;
    refusingOnward = onward;
}

int64_t allocationsCounted() { return allocationsAsked; }
