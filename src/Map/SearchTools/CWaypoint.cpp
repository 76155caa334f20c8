/*
 * Expands the two search graphs: a cell's neighbours are worked out from the grid, a region's come
 * from its stored links. The new waypoints start with zero costs and no parent, leaving the search
 * to fill these in.
 */
#include "Map/SearchTools/CWaypoint.h"

#include "Map/CCollisionMap.h"
#include "Map/SearchTools/CCellRegion.h"

std::vector<CWaypoint*> CWaypointCell::GetNeighbours() const
{
    static const Vector2<int> AROUND[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    std::vector<CWaypoint*> out;
    out.reserve(8);
    for (const Vector2<int>& d : AROUND) {
        const Vector2<int> next(mCell.x + d.x, mCell.y + d.y);
        if (CheckNeighbour(next))
            out.push_back(new CWaypointCell(mGrid, next));
    }
    return out;
}

bool CWaypointCell::CheckNeighbour(const Vector2<int>& cell) const
{
    // The grid answers blocked for a cell outside it.
    return !mGrid->GetCollisionByCell(cell);
}

// The region's ID identifies the node, so separately allocated waypoints for one region compare
// equal.
CWaypoint::Hash CWaypointRegion::GetHash() const
{
    return mRegion->GetRegionID();
}

std::vector<CWaypoint*> CWaypointRegion::GetNeighbours() const
{
    std::vector<CWaypoint*> out;
    out.reserve(mRegion->GetNeighbours().size());
    for (const CCellRegion* region : mRegion->GetNeighbours())
        out.push_back(new CWaypointRegion(region));
    return out;
}
