// core/BlockPool.h: free lists for the records a call makes and frees every time (the
// property slot of each argument, the arguments array, the locals object). A freed
// block is kept, up to a fixed number, for the next record of its class instead of
// going back to the heap; construction and destruction are as before, only the memory
// is reused. New blocks come from the one allocation routine (core/Memory.h), and a
// kept block stays counted against the memory budget. Under AddressSanitizer a kept block is poisoned, so a use after free is
// still reported. Beside them, the chunks the number cells are cut from (CellPool).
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

// Cells of one small size, many to a chunk, for the records made in the largest
// numbers (the number cells: one per array element). Each cell is preceded by its
// chunk's address, which takes the place of the heap's own header, and cells are
// packed on 8-byte boundaries: a 32-byte cell takes 40 bytes instead of the heap's
// 48, and is made and freed without the heap's work. A chunk is a page: chunks
// aligned to their size would save the address but cost the heap far more in the
// gaps around them. A chunk's cells are handed out in address order the first time.
// A chunk whose cells are all back goes to the heap, but for one kept empty, so that
// a count that rises and falls across a chunk's edge does not make and free one each
// time. Under AddressSanitizer each cell is a block of the heap of its own.
class CellPool {
public:
    explicit constexpr CellPool(size_t cellSize)
        : stride((CELL_HEADER + cellSize + CELL_ALIGNMENT - 1) / CELL_ALIGNMENT * CELL_ALIGNMENT),
          cellsPerChunk(int32_t((CHUNK_SIZE - FIRST_CELL) / stride)),
          cellSize(cellSize) {}

    // A cell, or null when memory is refused.
    void *take();
    void give(void *cell);
    // The empty chunk kept goes back to the heap (JS_Destroy); a chunk with a cell
    // still out stays.
    void releaseSpare();

    static constexpr size_t CHUNK_SIZE = 4096;

private:
    struct FreeCell {
        FreeCell *next;
    };
    struct Chunk {
        Chunk *previous;  // in the list of chunks with room, while it is in it
        Chunk *next;
        FreeCell *given;  // cells given back, last first
        int32_t used;     // cells out
        int32_t carved;   // cells handed out at least once: the first carved of the chunk
    };
    // A cell's chunk address sits just before it, and the cell itself on an 8-byte
    // boundary, which is all its records need (the heap's 16 would make a 32-byte
    // cell cost 48 again).
    static constexpr size_t CELL_HEADER = sizeof(Chunk *);
    static constexpr size_t CELL_ALIGNMENT = 8;
    static constexpr size_t FIRST_CELL =
        (sizeof(Chunk) + CELL_ALIGNMENT - 1) / CELL_ALIGNMENT * CELL_ALIGNMENT + CELL_HEADER;

    Chunk *newChunk();
    void unlinkFromRoom(Chunk *chunk);
    Chunk *withRoom = nullptr;  // chunks with a cell to hand out, a two-way list
    Chunk *spare = nullptr;     // an empty chunk, in no list
    size_t stride;              // from one cell to the next, header included
    int32_t cellsPerChunk;
    size_t cellSize;
};

// The pools of the slot, object and array records and of the number cells, emptied
// by JS_Destroy.
extern BlockPool slotBlocks;
extern BlockPool objectBlocks;
extern BlockPool arrayBlocks;
extern CellPool numberCells;
void releasePooledBlocks();
