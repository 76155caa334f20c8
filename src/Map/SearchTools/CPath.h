#pragma once
// A path found by the path search (CPathFinder): the cells from the start to the last waypoint searched, for a
// walker of a given size in cells, handed out one by one. While it exists it raises the path density of the
// collision grid under every cell it covers, so that later searches prefer other routes; its destructor takes
// the density back. The caller owns the path. A grid rebuilt for another map forgets the density of older paths,
// and such a path no longer touches it.

#include "Utils/Vector2.h"

#include <vector>

class CCollisionMap;
class CWaypointCell;

class CPath
{
public:
    // An empty path for a walker of one cell, with no grid.
    CPath();
    // The chain of cell waypoints from last back through its parents, start first; raises the grid's density.
    CPath(CCollisionMap* grid, const Vector2<int>& size, const CWaypointCell* last);
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    const Vector2<int>& GetSize() const { return mSize; }
    int Length() const { return static_cast<int>(mCells.size()); }
    const std::vector<Vector2<int>>& GetCells() const { return mCells; }
    // Cell i. An index past either end is a caller's mistake, not an outcome of input: it throws
    // std::out_of_range, which nothing catches, so the program stops as at a broken invariant.
    Vector2<int> GetWaypoint(int i) const;
    // The cell at the cursor, and the cursor moves on (also past the end, where it throws as GetWaypoint does).
    Vector2<int> GetNextWaypoint();
    // Half of the path has been handed out: time to search again.
    bool ShouldBeUpdated() const { return mCursor >= static_cast<unsigned>(Length() / 2); }

private:
    CCollisionMap* mGrid = nullptr;
    // The grid's build the density went to.
    unsigned mGridBuild = 0;
    Vector2<int> mSize{1, 1};
    std::vector<Vector2<int>> mCells;
    unsigned mCursor = 0;
};
