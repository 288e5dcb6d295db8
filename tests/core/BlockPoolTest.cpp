#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/BlockPool.h"
#include "core/Engine.h"
#include "core/Memory.h"
#include "support/EngineFixture.h"

namespace {

using CellPoolTest = EngineTest;

constexpr size_t CELL_SIZE = 32;

// Enough cells for several chunks and a part of one more, so that cells are carved,
// given back into full and partly used chunks, and taken again across chunk edges.
constexpr int32_t CELLS = int32_t(CellPool::CHUNK_SIZE / CELL_SIZE) * 3 + 17;

void fill(void *cell, int32_t mark) { memset(cell, mark & 0xff, CELL_SIZE); }

bool holds(const void *cell, int32_t mark) {
    const unsigned char *bytes = static_cast<const unsigned char *>(cell);
    for (size_t i = 0; i < CELL_SIZE; ++i)
        if (bytes[i] != (mark & 0xff)) return false;
    return true;
}

TEST_F(CellPoolTest, CellsNeverOverlapAndAllMemoryGoesBack) {
    CellPool pool(CELL_SIZE);
    size_t before = memoryInUse();
    std::vector<void *> cells;
    // Given back in three orders: as taken, the reverse, and every third first, so
    // that chunks empty in different orders and cells are reused from the middle.
    for (int32_t order = 0; order < 3; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        while (int32_t(cells.size()) < CELLS) {
            void *cell = pool.take();
            ASSERT_NE(cell, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(cell) % 8, 0u);
            fill(cell, int32_t(cells.size()));
            cells.push_back(cell);
        }
        // Every cell still holds what was written to it: no cell, and no chunk's own
        // record, lies over another cell.
        std::vector<void *> sorted = cells;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i)
            EXPECT_GE(static_cast<char *>(sorted[i]) - static_cast<char *>(sorted[i - 1]), ptrdiff_t(CELL_SIZE));
        for (size_t i = 0; i < cells.size(); ++i) EXPECT_TRUE(holds(cells[i], int32_t(i))) << "cell " << i;

        std::vector<void *> givenOrder;
        for (size_t i = 0; i < cells.size(); ++i)
            if (order != 2 || i % 3 == 0) givenOrder.push_back(cells[i]);
        for (size_t i = 0; order == 2 && i < cells.size(); ++i)
            if (i % 3 != 0) givenOrder.push_back(cells[i]);
        if (order == 1) std::reverse(givenOrder.begin(), givenOrder.end());
        // Half back, half taken again, then all back.
        for (size_t i = 0; i < givenOrder.size() / 2; ++i) pool.give(givenOrder[i]);
        cells.assign(givenOrder.begin() + ptrdiff_t(givenOrder.size() / 2), givenOrder.end());
        for (size_t i = 0; i < cells.size(); ++i) fill(cells[i], int32_t(i));
        while (int32_t(cells.size()) < CELLS) {
            void *cell = pool.take();
            ASSERT_NE(cell, nullptr);
            fill(cell, int32_t(cells.size()));
            cells.push_back(cell);
        }
        for (size_t i = 0; i < cells.size(); ++i) EXPECT_TRUE(holds(cells[i], int32_t(i))) << "cell " << i;
        for (void *cell : cells) pool.give(cell);
        cells.clear();
        // Only the one empty chunk is kept.
        EXPECT_LE(memoryInUse(), before + CellPool::CHUNK_SIZE);
    }
    pool.releaseSpare();
    EXPECT_EQ(memoryInUse(), before);
}

TEST_F(CellPoolTest, ARefusedChunkIsNoCell) {
    CellPool pool(CELL_SIZE);
    refuseAllocations(0, true);
    void *cell = pool.take();
    refuseAllocations(-1, false);
    EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(engine.limitReached, LIMIT_MEMORY);
    // The pool works once memory is granted again.
    cell = pool.take();
    ASSERT_NE(cell, nullptr);
    pool.give(cell);
    pool.releaseSpare();
}

}  // namespace
