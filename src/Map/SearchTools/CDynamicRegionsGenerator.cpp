/*
 * Splits the grid's free cells into regions by scanning for an unmarked cell and flooding from it.
 * Cells met across a block border wait in a queue per block, so one flood goes on through block
 * after block, and each queue taken up makes one region. A fill also leaves its id with the blocks
 * it spilled into, and regions made there later link back to it. The cells' slots double as
 * visited marks, so a cell whose slot is not zero on entry is passed over.
 */
#include "Map/SearchTools/CDynamicRegionsGenerator.h"

#include "Utils/LoadProgress.h"

#include <algorithm>
#include <utility>

namespace Map {

namespace {

const Vector2<int> DIRECTIONS[] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

} // namespace

// A side of 0 would be divided by in PositionToRegion, so it becomes 1; a side of 30 becomes 22.
CDynamicRegionsGenerator::CDynamicRegionsGenerator(const Vector2<int>& gridSize, const Vector2<int>& blockSize)
    : mGridSize(gridSize),
      mBlockSize(Vector2<int>(std::clamp(blockSize.x, 1, MAX_BLOCK_SIDE), std::clamp(blockSize.y, 1, MAX_BLOCK_SIDE)))
{
}

void CDynamicRegionsGenerator::GenerateRegions(CCellGrid& cells, std::vector<CCellRegion*>& regions)
{
    mCells = &cells;
    mRegions = &regions;
    mCursor = Vector2<int>(0, 0);
    mPending.clear();
    mSpareQueues.clear();
    mLinks.clear();
    mSlotsUsed.clear();
    mById.clear();
    // After seven regions of an earlier map the ids start at 8, and id 10 lies at index 2 of
    // mById.
    mFirstId = mLastRegionID + 1;
    mBlockOfColumn.clear();
    mFirstBlockOfRow.clear();
    if (mGridSize.x > 0 && mGridSize.y > 0) {
        // The last cell has the highest block index: a 25 x 25 grid in blocks of 10 gives 2 * 3 +
        // 2 = 8, so nine entries.
        mLinks.resize(static_cast<size_t>(PositionToRegion(mGridSize - Vector2<int>(1, 1))) + 1);
        mSlotsUsed.resize(mLinks.size(), 0);
        for (int x = 0; x < mGridSize.x; ++x)
            mBlockOfColumn.push_back(PositionToRegion(Vector2<int>(x, 0)));
        for (int y = 0; y < mGridSize.y; ++y)
            mFirstBlockOfRow.push_back(PositionToRegion(Vector2<int>(0, y)));
    }
    // A cell list that does not match the grid size gets no regions, since row-major indices would
    // miss cells or overrun it.
    if (cells.size() == static_cast<size_t>(std::max(mGridSize.x, 0)) * static_cast<size_t>(std::max(mGridSize.y, 0))) {
        for (;;) {
            const Vector2<int> start = FindNextStartingPoint();
            if (start.x < 0)
                break;
            // Cells before the start are blocked or marked and stay so, so the scan need not go
            // back.
            mCursor = start;
            LoadProgress::Tick();
            FillRegion(start);
        }
    }
    mCells = nullptr;
    mRegions = nullptr;
    mSpareQueues.clear();
    mLinks.clear();
    mSlotsUsed.clear();
    mById.clear();
}

int CDynamicRegionsGenerator::PositionToRegion(const Vector2<int>& cell) const
{
    return (cell.y / mBlockSize.y) * (mGridSize.x / mBlockSize.x + 1) + cell.x / mBlockSize.x;
}

Vector2<int> CDynamicRegionsGenerator::FindNextStartingPoint()
{
    for (int y = mCursor.y; y < mGridSize.y; ++y) {
        for (int x = (y == mCursor.y ? mCursor.x : 0); x < mGridSize.x; ++x) {
            const CCell& cell = (*mCells)[static_cast<size_t>(y * mGridSize.x + x)];
            if (!cell.mBlocked && cell.mRegionSlot == 0)
                return Vector2<int>(x, y);
        }
    }
    return Vector2<int>(-1, -1);
}

CDynamicRegionsGenerator::SQueue& CDynamicRegionsGenerator::PendingQueue(int block)
{
    const auto [it, added] = mPending.try_emplace(block);
    if (added && !mSpareQueues.empty()) {
        it->second.mCells.swap(mSpareQueues.back());
        mSpareQueues.pop_back();
    }
    return it->second;
}

void CDynamicRegionsGenerator::FillRegion(const Vector2<int>& start)
{
    PendingQueue(PositionToRegion(start)).mCells.push_back(start);
    while (!mPending.empty()) {
        // The map is ordered, so this is the lowest waiting block. Only a fill of that block marks
        // its cells, so those queued are still unmarked and no region comes out empty.
        const auto first = mPending.begin();
        const int block = first->first;
        ++mLastRegionID;
        CCellRegion* region = CreateRegion(block, mLastRegionID);
        const std::uint8_t slot = ++mSlotsUsed[static_cast<size_t>(block)];
        // A fill stays inside its block.
        region->Reserve(static_cast<size_t>(mBlockSize.x) * static_cast<size_t>(mBlockSize.y));
        // Map nodes stay where they are while others are added, so the queue can be held across ProcessPoint,
        // which may append to this very block.
        SQueue& queue = first->second;
        mFilling = &queue;
        while (queue.mHead < queue.mCells.size()) {
            // Taken by value, since ProcessPoint may grow this very list and move its cells.
            const Vector2<int> p = queue.mCells[queue.mHead++];
            // Several neighbours can queue a cell before it is marked; the later copies are
            // dropped here.
            if (!ShouldBeVisited(p))
                continue;
            // A cell is added once only: it is marked with its region at once.
            region->AddNewCell(p);
            CellAt(p).mRegionSlot = slot & CCollisionMap::MAX_BLOCK_REGIONS;
            for (const Vector2<int>& d : DIRECTIONS)
                ProcessPoint(p, block, d);
        }
        mFilling = nullptr;
        // Only the region's target is kept of its cells: the largest map has a hundred and sixty thousand blocks.
        region->Seal();
        // Clearing keeps the room for the next queue; the map entry goes last because queue refers
        // into it.
        queue.mCells.clear();
        mSpareQueues.push_back(std::move(queue.mCells));
        mPending.erase(first);
    }
}

void CDynamicRegionsGenerator::ProcessPoint(const Vector2<int>& cell, int fromBlock, const Vector2<int>& direction)
{
    const Vector2<int> q = cell + direction;
    if (!ShouldBeVisited(q))
        return;
    // With blocks of 10 on a width of 25, cell (23, 12) lies in block 3 + 2 = 5. The bounds test
    // above must come first, as both coordinates are indices here.
    const int block = mFirstBlockOfRow[static_cast<size_t>(q.y)] + mBlockOfColumn[static_cast<size_t>(q.x)];
    if (block == fromBlock) {
        mFilling->mCells.push_back(q);
        return;
    }
    PendingQueue(block).mCells.push_back(q);
    std::vector<int>& ids = mLinks[static_cast<size_t>(block)];
    // A fill can cross into a block at many cells but leaves its id there once.
    if (std::find(ids.begin(), ids.end(), mLastRegionID) == ids.end())
        ids.push_back(mLastRegionID);
}

CCellRegion* CDynamicRegionsGenerator::CreateRegion(int block, int id)
{
    CCellRegion* region = FindRegion(id);
    if (!region) {
        region = new CCellRegion(id);
        mRegions->push_back(region);
        if (id >= mFirstId) {
            const size_t slot = static_cast<size_t>(id - mFirstId);
            if (mById.size() <= slot)
                mById.resize(slot + 1, nullptr);
            mById[slot] = region;
        }
    }
    GenerateLinks(block, region);
    return region;
}

void CDynamicRegionsGenerator::GenerateLinks(int block, CCellRegion* region)
{
    if (block < 0 || static_cast<size_t>(block) >= mLinks.size())
        return;
    // The ids were left by earlier fills, so their regions exist already.
    for (const int id : mLinks[static_cast<size_t>(block)])
        region->AddNeighbour(FindRegion(id));
}

CCellRegion* CDynamicRegionsGenerator::FindRegion(int id) const
{
    if (id < mFirstId || static_cast<size_t>(id - mFirstId) >= mById.size())
        return nullptr;
    return mById[static_cast<size_t>(id - mFirstId)];
}

bool CDynamicRegionsGenerator::ShouldBeVisited(const Vector2<int>& cell) const
{
    if (cell.x < 0 || cell.y < 0 || cell.x >= mGridSize.x || cell.y >= mGridSize.y)
        return false;
    const CCell& c = (*mCells)[static_cast<size_t>(cell.y * mGridSize.x + cell.x)];
    return !c.mBlocked && c.mRegionSlot == 0;
}

} // namespace Map
