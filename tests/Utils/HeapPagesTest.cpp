// The memory of long loads: a container on the large-block allocator keeps its contents while it grows from
// small blocks (operator new) into mapped ones and shrinks back, each block handed back the way it was obtained;
// and the heap, grown in large steps during a load, holds what was put in it after the load ends.

#include "Utils/HeapPages.h"
#include "Utils/LoadProgress.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(HeapPagesTest, ContentsSurviveGrowingIntoLargeBlocksAndShrinkingBack)
{
    const LoadProgress::CScope loading;
    std::vector<int, HeapPages::CLargeAllocator<int>> cells;
    const size_t count = 3 * HeapPages::LARGE_BLOCK / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
        cells.push_back(static_cast<int>(i * 7));
        LoadProgress::Tick();
    }
    EXPECT_EQ(cells[0], 0);
    EXPECT_EQ(cells[count / 2], static_cast<int>(count / 2 * 7));
    EXPECT_EQ(cells.back(), static_cast<int>((count - 1) * 7));

    // Exactly at the boundary, and back below it.
    cells.resize(HeapPages::LARGE_BLOCK / sizeof(int));
    cells.shrink_to_fit();
    EXPECT_EQ(cells.back(), static_cast<int>((HeapPages::LARGE_BLOCK / sizeof(int) - 1) * 7));
    cells.resize(10);
    cells.shrink_to_fit();
    EXPECT_EQ(cells[9], 63);
}

TEST(HeapPagesTest, SmallAllocationsOfALoadOutliveIt)
{
    std::vector<std::unique_ptr<int[]>> blocks;
    {
        const LoadProgress::CScope loading;
        for (int i = 0; i < 200000; ++i) {
            blocks.emplace_back(new int[16]);
            blocks.back()[0] = i;
            blocks.back()[15] = -i;
            LoadProgress::Tick();
        }
    }
    // After the load the heap grows by the usual steps again; the blocks made during it are intact.
    for (int i = 0; i < 1000; ++i)
        blocks.emplace_back(new int[16]{i});
    for (int i = 0; i < 200000; i += 997) {
        EXPECT_EQ(blocks[static_cast<size_t>(i)][0], i);
        EXPECT_EQ(blocks[static_cast<size_t>(i)][15], -i);
    }
}

} // namespace
