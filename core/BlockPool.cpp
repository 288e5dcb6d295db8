/*
 * Recycles fixed-size memory in two ways. A block pool threads its free blocks into a last-in,
 * first-out list through their own first bytes, and goes to the heap when that list is empty or
 * full. A cell pool carves chunks into cells and lists just the chunks that can still hand one
 * out, so taking looks no further than the list's head.
 */
#include "core/BlockPool.h"

#include <cstring>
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
    // The link to the next kept block lies inside the poisoned memory, so it can be read only
    // after this.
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
    // Comes last, since the link written above is in the block itself.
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

CellPool::Chunk *CellPool::newChunk() {
    Chunk *chunk = spare;
    if (chunk != nullptr) {
        spare = nullptr;
    } else {
        chunk = static_cast<Chunk *>(allocateObject(CHUNK_SIZE));
        if (chunk == nullptr) return nullptr;
    }
    chunk->previous = nullptr;
    chunk->next = withRoom;
    if (withRoom != nullptr) withRoom->previous = chunk;
    withRoom = chunk;
    // A reused spare chunk still has its old free list; dropping it and zeroing carved makes its
    // cells be cut afresh from the first.
    chunk->given = nullptr;
    chunk->used = 0;
    chunk->carved = 0;
    return chunk;
}

void CellPool::unlinkFromRoom(Chunk *chunk) {
    if (chunk->previous != nullptr) chunk->previous->next = chunk->next;
    else withRoom = chunk->next;
    if (chunk->next != nullptr) chunk->next->previous = chunk->previous;
}

void *CellPool::take() {
    if (KEPT_BLOCKS_POISONED) return allocateObject(cellSize);
    Chunk *chunk = withRoom;
    if (chunk == nullptr && (chunk = newChunk()) == nullptr) return nullptr;
    void *cell = chunk->given;
    if (cell != nullptr) {
        chunk->given = chunk->given->next;
    } else {
        // With no cell given back, carved equals used, which is below cellsPerChunk in a listed
        // chunk, so the place is inside it. With 8-byte pointers, 32-byte cells start at offsets
        // 40, 80 and so on, 101 to a chunk.
        char *place = reinterpret_cast<char *>(chunk) + FIRST_CELL + size_t(chunk->carved++) * stride;
        memcpy(place - CELL_HEADER, &chunk, sizeof chunk);
        cell = place;
    }
    if (++chunk->used == cellsPerChunk) unlinkFromRoom(chunk);
    return cell;
}

void CellPool::give(void *cell) {
    if (cell == nullptr) return;
    if (KEPT_BLOCKS_POISONED) return freeObject(cell, cellSize);
    Chunk *chunk;
    memcpy(&chunk, static_cast<char *>(cell) - CELL_HEADER, sizeof chunk);
    // Read before the count drops: a full chunk is in no list and must be linked again, even if it
    // is then emptied and unlinked below.
    bool wasFull = chunk->used == cellsPerChunk;
    FreeCell *freed = static_cast<FreeCell *>(cell);
    freed->next = chunk->given;
    chunk->given = freed;
    --chunk->used;
    if (wasFull) {
        chunk->previous = nullptr;
        chunk->next = withRoom;
        if (withRoom != nullptr) withRoom->previous = chunk;
        withRoom = chunk;
    }
    if (chunk->used != 0) return;
    unlinkFromRoom(chunk);
    if (spare == nullptr) spare = chunk;
    else freeObject(chunk, CHUNK_SIZE);
}

void CellPool::releaseSpare() {
    freeObject(spare, CHUNK_SIZE);
    spare = nullptr;
}

void releasePooledBlocks() {
    releaseSpareArguments();  // their blocks, and their slots', go back to the pools first
    slotBlocks.releaseAll();
    objectBlocks.releaseAll();
    arrayBlocks.releaseAll();
    numberCells.releaseSpare();
}
