/*
 * Turns a chain of parents into a list of cells from the start on, and keeps their density in the
 * grid for as long as the path lives.
 */
#include "Map/SearchTools/CPath.h"

#include "Map/CCollisionMap.h"
#include "Map/SearchTools/CWaypoint.h"

#include <algorithm>

CPath::CPath() = default;

CPath::CPath(CCollisionMap* grid, const Vector2<int>& size, const CWaypointCell* last) : mGrid(grid), mSize(size)
{
    for (const CWaypoint* w = last; w;) {
        const auto* cell = dynamic_cast<const CWaypointCell*>(w);
        if (!cell)
            break;
        mCells.push_back(cell->GetCell());
        w = w->mParent;
    }
    std::reverse(mCells.begin(), mCells.end());
    if (mGrid) {
        mGridBuild = mGrid->GetBuild();
        mGrid->AddPath(mCells, mSize);
    }
}

CPath::~CPath()
{
    // The grid is asked for its build, so it must outlive the path. RemovePath gets the same cells
    // and size that AddPath got.
    if (mGrid && mGrid->GetBuild() == mGridBuild)
        mGrid->RemovePath(mCells, mSize);
}

Vector2<int> CPath::GetWaypoint(int i) const
{
    // A negative index becomes one far past the end, which at() refuses as well.
    return mCells.at(static_cast<size_t>(i));
}

Vector2<int> CPath::GetNextWaypoint()
{
    return GetWaypoint(static_cast<int>(mCursor++));
}
