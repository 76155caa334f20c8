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
    if (mGrid && mGrid->GetBuild() == mGridBuild)
        mGrid->RemovePath(mCells, mSize);
}

bool CPath::GetWaypoint(int i, Vector2<int>& cell) const
{
    if (i < 0 || i >= Length())
        return false;
    cell = mCells[static_cast<size_t>(i)];
    return true;
}

bool CPath::GetNextWaypoint(Vector2<int>& cell)
{
    return GetWaypoint(static_cast<int>(mCursor++), cell);
}
