#pragma once
// The two-level path search over the collision grid: first over the graph of cell regions from the start's
// region to the goal's, then over cells from the start to the next region on that route (or to the goal when
// both lie in one region). Its owner searches again once half of the path is used (CPath::ShouldBeUpdated).
// Reached through CCollisionMap::FindPath, which makes one for each search on the grid it was asked on.

#include "Utils/Vector2.h"

class CCollisionMap;
class CCellRegion;
class CPath;
class CWaypoint;
class CWaypointCell;
class CWaypointRegion;
class CAStarSearch;

class CPathFinder
{
public:
    static constexpr int CELL_MOVEMENT_COST = 50;

    explicit CPathFinder(CCollisionMap* grid) : mGrid(grid) {}

    // Between two positions in tiles for a walker of the size in tiles: *out becomes a new path the caller owns,
    // or null when there is none. Always true.
    bool FindPath(const Vector2<float>& from, const Vector2<float>& to, const Vector2<float>& size, CPath** out);

    // One level of the search inside the given search, which owns the result.
    CWaypoint* FindPath(CAStarSearch& search, const CWaypointCell& from, const CWaypointCell& to) const;
    CWaypoint* FindPath(CAStarSearch& search, const CWaypointRegion& from, const CWaypointRegion& to) const;

    // Where the cell search heads inside a region: its centre, or the region's cell nearest to it when the centre
    // of a region bent around a wall lies outside the region.
    static Vector2<int> Target(const CCellRegion& region);

private:
    CCollisionMap* mGrid;
};
