#pragma once
// Divides the free cells of the collision grid into cell regions after every map load: flood fills that stay
// inside one block of cells each (10 x 10 as the grid uses it), taking blocks in the order of their index, with
// regions linked whenever a fill queued a cell of another block. The collision grid builds one for each
// generation, hands it its cells and an empty region list, and drops it afterwards; the grid owns the regions.
// Region ids run on over the whole run (1, 2, 3, ...) and are never reused. A cell is marked with its region's slot
// in the block (the block's first region made is 1, its second 2...), which the grid turns back into the region.

#include "Map/CCollisionMap.h"
#include "Map/SearchTools/CCellRegion.h"
#include "Utils/Vector2.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Map {

class CDynamicRegionsGenerator
{
public:
    // Blocks are at most this many cells a side, so that their regions fit the cells' slots: the regions of a
    // block touch no other, so each holds a different square of 2 x 2 cells.
    static constexpr int MAX_BLOCK_SIDE = 22;
    static_assert((MAX_BLOCK_SIDE + 1) / 2 * ((MAX_BLOCK_SIDE + 1) / 2) <= CCollisionMap::MAX_BLOCK_REGIONS);

    // A block side outside 1 to MAX_BLOCK_SIDE takes the nearest of the two.
    CDynamicRegionsGenerator(const Vector2<int>& gridSize, const Vector2<int>& blockSize);

    // Writes the region slot of every free cell (row-major) and appends the new regions to the list.
    void GenerateRegions(CCellGrid& cells, std::vector<CCellRegion*>& regions);

    // The last id handed out; shared by every generation of the run.
    static inline int mLastRegionID = 0;

    // The block of a cell; each row of blocks counts one block more than the grid's width holds whole blocks.
    int PositionToRegion(const Vector2<int>& cell) const;

private:
    Vector2<int> FindNextStartingPoint();
    void FillRegion(const Vector2<int>& start);
    // fromBlock is the block of cell.
    void ProcessPoint(const Vector2<int>& cell, int fromBlock, const Vector2<int>& direction);
    CCellRegion* CreateRegion(int block, int id);
    void GenerateLinks(int block, CCellRegion* region);
    // By id through an index, not a search of the whole list.
    CCellRegion* FindRegion(int id) const;
    bool ShouldBeVisited(const Vector2<int>& cell) const;
    CCell& CellAt(const Vector2<int>& cell) { return (*mCells)[static_cast<size_t>(cell.y * mGridSize.x + cell.x)]; }

    Vector2<int> mGridSize;
    Vector2<int> mBlockSize;
    // PositionToRegion as two look-ups, for the fills: the block column of every cell column and the first block
    // of every cell row.
    std::vector<int> mBlockOfColumn;
    std::vector<int> mFirstBlockOfRow;
    Vector2<int> mCursor;
    // A first-in first-out list of cells: taken from mHead on, appended at the end.
    struct SQueue
    {
        std::vector<Vector2<int>> mCells;
        size_t mHead = 0;
    };
    // The queue of a block, new or one of the spare ones.
    SQueue& PendingQueue(int block);
    std::map<int, SQueue> mPending;
    // Emptied queues of finished blocks, kept with their room for the next ones.
    std::vector<std::vector<Vector2<int>>> mSpareQueues;
    // The queue of the block being filled.
    SQueue* mFilling = nullptr;
    // Per block (by index), the ids of the regions whose fills queued one of its cells, in the order first
    // recorded.
    std::vector<std::vector<int>> mLinks;
    // Per block, the regions made in it so far: the last slot handed out.
    std::vector<std::uint8_t> mSlotsUsed;
    // The regions of this generation by id, from mFirstId on.
    std::vector<CCellRegion*> mById;
    int mFirstId = 0;
    CCellGrid* mCells = nullptr;
    std::vector<CCellRegion*>* mRegions = nullptr;
};

} // namespace Map
