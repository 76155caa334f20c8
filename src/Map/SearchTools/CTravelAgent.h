#pragma once
// The cost policies of the path search: what a step between two waypoints costs, what entering one costs and
// the estimate to the goal. CTravelAgentCell prices cells of the collision grid (Manhattan steps times the
// movement cost, plus the path density of the cell entered, so that searches spread over free routes);
// CTravelAgentRegion prices cell regions by the distance of their centres. Handing a policy waypoints of the
// other kind is a programming error and stops the program.

class CWaypoint;
class CCollisionMap;

class CTravelAgent
{
public:
    virtual int GetTravelCost(const CWaypoint* from, const CWaypoint* to) const = 0;
    // The price of one straight step.
    virtual int GetMovementCost() const = 0;
    virtual int GetVisitCost(const CWaypoint* waypoint) const = 0;

protected:
    ~CTravelAgent() = default;
};

class CTravelAgentCell : public CTravelAgent
{
public:
    CTravelAgentCell(const CCollisionMap* grid, int movementCost) : mGrid(grid), mMovementCost(movementCost) {}

    int GetTravelCost(const CWaypoint* from, const CWaypoint* to) const override;
    int GetMovementCost() const override { return mMovementCost; }
    // The cell's path density; the largest int for a blocked cell.
    int GetVisitCost(const CWaypoint* waypoint) const override;

private:
    const CCollisionMap* mGrid;
    int mMovementCost;
};

class CTravelAgentRegion : public CTravelAgent
{
public:
    int GetTravelCost(const CWaypoint* from, const CWaypoint* to) const override;
    int GetMovementCost() const override { return 1; }
    int GetVisitCost(const CWaypoint*) const override { return 1; }
};
