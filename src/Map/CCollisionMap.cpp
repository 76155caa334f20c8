/*
 * Turns the bodies on a map into a grid of blocked cells, groups free cells into regions and
 * answers queries on both, with path densities kept beside them. The order of a rebuild matters:
 * Reset sizes and clears the grid, UpdatePhysical blocks cells, and UpdateRegions comes last
 * because it generates the regions from the blocked cells and then indexes them by block and slot.
 * Queries by cell or rectangle check the grid's edges before they index, since At does not.
 */
#include "Map/CCollisionMap.h"

#include "Map/SearchTools/CDynamicRegionsGenerator.h"
#include "Map/SearchTools/CPathFinder.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero of a value held inside the int range first.
int Trunc(float v)
{
    // NaN does not equal itself and becomes 0 here. The clamp comes before the cast because
    // converting a float outside the int range is undefined.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

} // namespace

CCollisionMap::~CCollisionMap()
{
    ClearRegions();
}

void CCollisionMap::ClearRegions()
{
    for (CCellRegion* region : mRegions)
        delete region;
    mRegions.clear();
    mBlockRegionStart.clear();
    mBlockRegions.clear();
}

void CCollisionMap::CDensities::Reset(const Vector2<int>& size)
{
    // Rounds up, so a partly filled patch at the edge still has a slot: 100 cells give (100 + 63)
    // >> 6 = 2 patches.
    mColumns = (size.x + PATCH - 1) >> PATCH_SHIFT;
    const int rows = (size.y + PATCH - 1) >> PATCH_SHIFT;
    mPatches.clear();
    mPatches.resize(static_cast<size_t>(mColumns) * static_cast<size_t>(rows));
    mPatches.shrink_to_fit();
    mHeld = 0;
}

void CCollisionMap::CDensities::Add(int x, int y, int delta)
{
    if (delta == 0)
        return;
    std::unique_ptr<SPatch>& patch = mPatches[PatchOf(x, y)];
    if (!patch) {
        patch = std::make_unique<SPatch>();
        ++mHeld;
    }
    int& value = patch->mValues[InPatch(x, y)];
    const bool wasZero = value == 0;
    value += delta;
    // The count changes only when the value reaches or leaves 0: from 0 to 5 adds 1, from 5 to 10
    // adds nothing, from 5 to 0 takes 1 away.
    patch->mNonZero += (value == 0 ? 0 : 1) - (wasZero ? 0 : 1);
    if (patch->mNonZero == 0) {
        patch.reset();
        --mHeld;
    }
}

void CCollisionMap::Reset(const Vector2<int>& cells, const Vector2<int>& mapSize)
{
    mSize = Vector2<int>(std::max(cells.x, 0), std::max(cells.y, 0));
    mMapSize = mapSize;
    // A side of 400 cells over 100 tiles gives 4 cells per unit and a cell size of 0.25. A zero
    // side gives 0 for both instead of a division by zero.
    mCellsPerUnit = Vector2<float>(mapSize.x > 0 ? static_cast<float>(mSize.x) / static_cast<float>(mapSize.x) : 0.f,
                                   mapSize.y > 0 ? static_cast<float>(mSize.y) / static_cast<float>(mapSize.y) : 0.f);
    mCellSize = Vector2<float>(mCellsPerUnit.x != 0.f ? 1.f / mCellsPerUnit.x : 0.f,
                               mCellsPerUnit.y != 0.f ? 1.f / mCellsPerUnit.y : 0.f);
    const size_t count = static_cast<size_t>(mSize.x) * static_cast<size_t>(mSize.y);
    // A smaller map's grid gives the larger one's room back.
    if (mCells.capacity() > count)
        CCellGrid().swap(mCells);
    // Fresh cells have slot 0, so GetRegionByCell returns null from here until UpdateRegions has
    // run.
    mCells.assign(count, CCell());
    mDensities.Reset(mSize);
    ++mBuild;
}

Vector2<int> CCollisionMap::GetCellByCoords(const Vector2<float>& position) const
{
    // The inner max keeps the upper bound from falling to -1 on an empty grid, as clamp needs its
    // bounds in order.
    const int x = std::clamp(Trunc(position.x * mCellsPerUnit.x), 0, std::max(mSize.x - 1, 0));
    const int y = std::clamp(Trunc(position.y * mCellsPerUnit.y), 0, std::max(mSize.y - 1, 0));
    return Vector2<int>(x, y);
}

Vector2<float> CCollisionMap::GetCoordsByCell(const Vector2<int>& cell) const
{
    return Vector2<float>(static_cast<float>(cell.x) * mCellSize.x, static_cast<float>(cell.y) * mCellSize.y);
}

Vector2<int> CCollisionMap::ConvertSizeToCells(const Vector2<float>& size) const
{
    return Vector2<int>(mCellSize.x != 0.f ? Trunc(size.x / mCellSize.x) : 0,
                        mCellSize.y != 0.f ? Trunc(size.y / mCellSize.y) : 0);
}

bool CCollisionMap::GetCollisionByCell(const Vector2<int>& cell) const
{
    return !Inside(cell) || At(cell.x, cell.y).mBlocked;
}

bool CCollisionMap::GetCollisionByRect(const Vector2<int>& first, const Vector2<int>& last) const
{
    if (last.x < first.x || last.y < first.y)
        return false;
    // A walker reaching past the edge of the map collides with the edge.
    if (!Inside(first) || !Inside(last))
        return true;
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            if (At(x, y).mBlocked)
                return true;
        }
    }
    return false;
}

int CCollisionMap::GetDensityByCell(const Vector2<int>& cell) const
{
    if (!Inside(cell))
        return BLOCKED_DENSITY;
    return At(cell.x, cell.y).mBlocked ? BLOCKED_DENSITY : mDensities.Get(cell.x, cell.y);
}

int CCollisionMap::GetDensityByRect(const Vector2<int>& first, const Vector2<int>& last) const
{
    if (last.x < first.x || last.y < first.y)
        return 0;
    if (!Inside(first) || !Inside(last))
        return BLOCKED_DENSITY;
    long long sum = 0;
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            if (At(x, y).mBlocked)
                return BLOCKED_DENSITY;
            sum += mDensities.Get(x, y);
        }
    }
    // The sum is kept in 64 bits and capped one below BLOCKED_DENSITY, so a crowded but free
    // rectangle is not mistaken for a blocked one.
    return static_cast<int>(std::min<long long>(sum, BLOCKED_DENSITY - 1));
}

CCellRegion* CCollisionMap::GetRegionByCell(const Vector2<int>& cell) const
{
    if (!Inside(cell))
        return nullptr;
    const int slot = At(cell.x, cell.y).mRegionSlot;
    const size_t block = BlockOf(cell.x, cell.y);
    // The start table has one entry more than there are blocks and is empty when there are no
    // regions; this test covers both cases before entry block + 1 is read.
    if (slot == 0 || block + 1 >= mBlockRegionStart.size())
        return nullptr;
    const size_t index = mBlockRegionStart[block] + static_cast<size_t>(slot - 1);
    return index < mBlockRegionStart[block + 1] ? mBlockRegions[index] : nullptr;
}

// Cells under several waypoints get delta for each: waypoints (3,3) and (4,3) with size 2 x 1 add
// twice to cell (4,3). A removal must therefore pass the same waypoints and size as the addition,
// on the same build of the grid, to undo it.
int CCollisionMap::ModifyPath(const std::vector<Vector2<int>>& waypoints, const Vector2<int>& size, int delta)
{
    for (const Vector2<int>& w : waypoints) {
        const int x0 = std::max(w.x, 0);
        const int y0 = std::max(w.y, 0);
        const int x1 = std::min(w.x + size.x, mSize.x);
        const int y1 = std::min(w.y + size.y, mSize.y);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                mDensities.Add(x, y, delta);
        }
    }
    return static_cast<int>(waypoints.size());
}

void CCollisionMap::UpdatePhysical(const CSceneBody* physical, bool blocked)
{
    if (!physical || !(physical->GetCategory() & PATH_BLOCKERS) || mMapSize.x <= 0 || mMapSize.y <= 0 || mCells.empty())
        return;
    const Vector2<float>& p = physical->GetPosition();
    const Vector2<float>& s = physical->GetRectSize();
    // 0.49, not 0.5: an object that fills whole tiles exactly does not touch its neighbours' cells.
    const float sx = static_cast<float>(mSize.x) / static_cast<float>(mMapSize.x);
    const float sy = static_cast<float>(mSize.y) / static_cast<float>(mMapSize.y);
    // At 4 cells per tile, a body of size 1 centred on 2.5 runs from 8.04 to 11.96 and takes cells
    // 8 to 11; with 0.5 the right edge would be 12, in the next tile.
    const int left = std::clamp(Trunc((p.x - 0.49f * s.x) * sx), 0, mSize.x - 1);
    const int right = std::clamp(Trunc((p.x + 0.49f * s.x) * sx), 0, mSize.x - 1);
    const int top = std::clamp(Trunc((p.y - 0.49f * s.y) * sy), 0, mSize.y - 1);
    const int bottom = std::clamp(Trunc((p.y + 0.49f * s.y) * sy), 0, mSize.y - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            At(x, y).mBlocked = blocked;
    }
}

void CCollisionMap::UpdateRegions()
{
    ClearRegions();
    Map::CDynamicRegionsGenerator generator(mSize, Vector2<int>(REGION_BLOCK, REGION_BLOCK));
    generator.GenerateRegions(mCells, mRegions);
    if (mRegions.empty())
        return;
    // The regions by block and slot: the slot of a region is that of its first cell. Counted per block first, then
    // each region put in its place.
    const size_t blocks = BlockOf(mSize.x - 1, mSize.y - 1) + 1;
    mBlockRegionStart.assign(blocks + 1, 0);
    for (const CCellRegion* region : mRegions) {
        const Vector2<int> first = region->GetFirstCell();
        ++mBlockRegionStart[BlockOf(first.x, first.y) + 1];
    }
    // Running sums turn the counts into starts: counts of 2, 0 and 3 give 0, 2, 2, 5, so block b
    // owns the entries from its start up to that of b + 1.
    for (size_t b = 0; b < blocks; ++b)
        mBlockRegionStart[b + 1] += mBlockRegionStart[b];
    mBlockRegions.assign(mRegions.size(), nullptr);
    for (CCellRegion* region : mRegions) {
        const Vector2<int> first = region->GetFirstCell();
        // Slots count from 1, hence the minus 1: slot 2 of a block starting at 5 goes to entry 6.
        const size_t at = mBlockRegionStart[BlockOf(first.x, first.y)] + At(first.x, first.y).mRegionSlot - 1;
        mBlockRegions[at] = region;
    }
}

bool CCollisionMap::FindPath(const Vector2<float>& from, const Vector2<float>& to, const Vector2<float>& size,
                             CPath** path)
{
    CPathFinder finder(this);
    return finder.FindPath(from, to, size, path);
}
