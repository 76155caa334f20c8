/*
 * Answers a path request by searching coarsely, then finely. The positions become cells and the
 * cells regions; the region search yields a route, whose second entry decides where the cell
 * search heads, and that result becomes the CPath handed out. The waypoint type passed selects the
 * FindPath overload and with it the cost policy.
 */
#include "Map/SearchTools/CPathFinder.h"

#include "Map/CCollisionMap.h"
#include "Map/SearchTools/CAStarSearch.h"
#include "Map/SearchTools/CCellRegion.h"
#include "Map/SearchTools/CPath.h"
#include "Map/SearchTools/CTravelAgent.h"
#include "Map/SearchTools/CWaypoint.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

bool CPathFinder::FindPath(const Vector2<float>& from, const Vector2<float>& to, const Vector2<float>& size,
                           CPath** out)
{
    *out = nullptr;
    // A missing grid, a cell without a region or a failed search all leave *out null, so callers
    // must test the pointer.
    if (!mGrid)
        return true;
    const Vector2<int> startCell = mGrid->GetCellByCoords(from);
    Vector2<int> goalCell = mGrid->GetCellByCoords(to);
    const CCellRegion* startRegion = mGrid->GetRegionByCell(startCell);
    const CCellRegion* goalRegion = mGrid->GetRegionByCell(goalCell);
    if (!startRegion || !goalRegion)
        return true;
    const Vector2<int> sizeInCells = mGrid->ConvertSizeToCells(size);

    CAStarSearch regionSearch;
    const CWaypoint* regionEnd = FindPath(regionSearch, CWaypointRegion(startRegion), CWaypointRegion(goalRegion));
    if (!regionEnd)
        return true;
    std::vector<const CCellRegion*> route;
    // Parents lead backwards: for a route A, B, C this collects C, B, A, so it is reversed before
    // route[1] can mean B. The path then ends at B's target, not at the requested position.
    for (const CWaypoint* w = regionEnd; w; w = w->mParent)
        route.push_back(static_cast<const CWaypointRegion*>(w)->GetRegion());
    std::reverse(route.begin(), route.end());
    if (route.size() >= 2)
        goalCell = Target(*route[1]);

    CAStarSearch cellSearch;
    const CWaypoint* cellEnd = FindPath(cellSearch, CWaypointCell(mGrid, startCell), CWaypointCell(mGrid, goalCell));
    // The waypoints belong to cellSearch, so the CPath must be built before it goes out of scope.
    if (!cellEnd)
        return true;
    *out = new CPath(mGrid, sizeInCells, static_cast<const CWaypointCell*>(cellEnd));
    return true;
}

CWaypoint* CPathFinder::FindPath(CAStarSearch& search, const CWaypointCell& from, const CWaypointCell& to) const
{
    const CTravelAgentCell agent(mGrid, CELL_MOVEMENT_COST);
    return search.FindPath(from, to, agent);
}

CWaypoint* CPathFinder::FindPath(CAStarSearch& search, const CWaypointRegion& from, const CWaypointRegion& to) const
{
    const CTravelAgentRegion agent;
    return search.FindPath(from, to, agent);
}

Vector2<int> CPathFinder::Target(const CCellRegion& region)
{
    return region.GetTarget();
}
