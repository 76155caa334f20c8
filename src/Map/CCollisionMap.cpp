#include "Map/CCollisionMap.h"

#include "Map/SearchTools/CDynamicRegionsGenerator.h"
#include "Map/SearchTools/CPathFinder.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero of a value held inside the int range first.
int Trunc(float v)
{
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
}

void CCollisionMap::Reset(const Vector2<int>& cells, const Vector2<int>& mapSize)
{
    mSize = Vector2<int>(std::max(cells.x, 0), std::max(cells.y, 0));
    mMapSize = mapSize;
    mCellsPerUnit = Vector2<float>(mapSize.x > 0 ? static_cast<float>(mSize.x) / static_cast<float>(mapSize.x) : 0.f,
                                   mapSize.y > 0 ? static_cast<float>(mSize.y) / static_cast<float>(mapSize.y) : 0.f);
    mCellSize = Vector2<float>(mCellsPerUnit.x != 0.f ? 1.f / mCellsPerUnit.x : 0.f,
                               mCellsPerUnit.y != 0.f ? 1.f / mCellsPerUnit.y : 0.f);
    mCells.assign(static_cast<size_t>(mSize.x) * static_cast<size_t>(mSize.y), CCell());
    ++mBuild;
}

Vector2<int> CCollisionMap::GetCellByCoords(const Vector2<float>& position) const
{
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
    const CCell& c = At(cell.x, cell.y);
    return c.mBlocked ? BLOCKED_DENSITY : c.mDensity;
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
            const CCell& c = At(x, y);
            if (c.mBlocked)
                return BLOCKED_DENSITY;
            sum += c.mDensity;
        }
    }
    return static_cast<int>(std::min<long long>(sum, BLOCKED_DENSITY - 1));
}

CCellRegion* CCollisionMap::GetRegionByCell(const Vector2<int>& cell) const
{
    if (!Inside(cell) || mRegions.empty())
        return nullptr;
    const int id = At(cell.x, cell.y).mRegionId;
    // The ids of one generation run on without gaps, so the region is found by its offset.
    const long long index = static_cast<long long>(id) - mRegions.front()->GetRegionID();
    if (id == 0 || index < 0 || index >= static_cast<long long>(mRegions.size()))
        return nullptr;
    CCellRegion* region = mRegions[static_cast<size_t>(index)];
    return region->GetRegionID() == id ? region : nullptr;
}

int CCollisionMap::ModifyPath(const std::vector<Vector2<int>>& waypoints, const Vector2<int>& size, int delta)
{
    for (const Vector2<int>& w : waypoints) {
        const int x0 = std::max(w.x, 0);
        const int y0 = std::max(w.y, 0);
        const int x1 = std::min(w.x + size.x, mSize.x);
        const int y1 = std::min(w.y + size.y, mSize.y);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                At(x, y).mDensity += delta;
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
}

bool CCollisionMap::FindPath(const Vector2<float>& from, const Vector2<float>& to, const Vector2<float>& size,
                             CPath** path)
{
    CPathFinder finder(this);
    return finder.FindPath(from, to, size, path);
}
