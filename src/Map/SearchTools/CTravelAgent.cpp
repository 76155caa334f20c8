/*
 * Prices steps for both search levels from the concrete waypoint behind the base pointer. A failed
 * dynamic_cast gives null, which the check catches before the waypoint is used.
 */
#include "Map/SearchTools/CTravelAgent.h"

#include "Map/CCollisionMap.h"
#include "Map/SearchTools/CCellRegion.h"
#include "Map/SearchTools/CWaypoint.h"
#include "Utils/Check.h"

#include <cstdlib>

// The distance counts both axes, so at a movement cost of 50 the diagonal from (2,3) to (3,4)
// costs (1 + 1) * 50 = 100, the same as two straight steps.
int CTravelAgentCell::GetTravelCost(const CWaypoint* from, const CWaypoint* to) const
{
    const auto* cellA = dynamic_cast<const CWaypointCell*>(from);
    const auto* cellB = dynamic_cast<const CWaypointCell*>(to);
    BRANNOC_CHECK(cellA != nullptr && cellB != nullptr);
    const Vector2<int>& a = cellA->GetCell();
    const Vector2<int>& b = cellB->GetCell();
    return (std::abs(a.x - b.x) + std::abs(a.y - b.y)) * mMovementCost;
}

int CTravelAgentCell::GetVisitCost(const CWaypoint* waypoint) const
{
    const auto* cell = dynamic_cast<const CWaypointCell*>(waypoint);
    BRANNOC_CHECK(cell != nullptr);
    return mGrid->GetDensityByCell(cell->GetCell());
}

int CTravelAgentRegion::GetTravelCost(const CWaypoint* from, const CWaypoint* to) const
{
    const auto* regionA = dynamic_cast<const CWaypointRegion*>(from);
    const auto* regionB = dynamic_cast<const CWaypointRegion*>(to);
    BRANNOC_CHECK(regionA != nullptr && regionB != nullptr);
    // Centres (10,4) and (16,12) give 6 + 8 = 14, with no movement cost multiplied in.
    const Vector2<int> a = regionA->GetRegion()->GetCenter();
    const Vector2<int> b = regionB->GetRegion()->GetCenter();
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}
