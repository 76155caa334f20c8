#pragma once
// The nodes of the two-level path search (CAStarSearch): a waypoint carries its cost so far, its estimate to the
// goal and the waypoint it was reached from; CWaypointCell stands for one cell of the collision grid and
// CWaypointRegion for one cell region. A search clones the waypoints it keeps and owns them; the neighbours a
// waypoint lists are new objects the caller deletes. Cell waypoints read the grid they were made for, which must
// outlive them.

#include "Utils/Vector2.h"

#include <vector>

class CCollisionMap;
class CCellRegion;

class CWaypoint
{
public:
    // Unique per node of one graph. 64-bit, so the cells of the widest grid (4096 cells a side) never collide.
    using Hash = long long;

    CWaypoint() = default;
    CWaypoint(int g, int h, CWaypoint* parent) : mG(g), mH(h), mParent(parent), mOpen(true) {}
    virtual ~CWaypoint() = default;

    virtual Hash GetHash() const = 0;
    virtual std::vector<CWaypoint*> GetNeighbours() const = 0;
    virtual CWaypoint* Clone() const = 0;

    void Update(int g, int h, CWaypoint* parent)
    {
        mG = g;
        mH = h;
        mParent = parent;
        mOpen = true;
        mClosed = false;
        mUpdated = true;
    }
    bool operator==(const CWaypoint& other) const { return GetHash() == other.GetHash(); }
    long long GetTotal() const { return static_cast<long long>(mG) + mH; }

    int mG = 0;
    int mH = 0;
    CWaypoint* mParent = nullptr;
    bool mOpen = false;
    bool mClosed = false;
    bool mUpdated = false;
};

class CWaypointCell : public CWaypoint
{
public:
    CWaypointCell(const CCollisionMap* grid, const Vector2<int>& cell) : mGrid(grid), mCell(cell) {}

    Hash GetHash() const override { return static_cast<Hash>(mCell.y) * (Hash(1) << 32) + mCell.x; }
    // The eight cells around that are not blocked; a diagonal step may pass between two blocked side cells.
    std::vector<CWaypoint*> GetNeighbours() const override;
    // Whether a neighbouring cell may be stepped on: inside the grid and not blocked.
    bool CheckNeighbour(const Vector2<int>& cell) const;
    CWaypoint* Clone() const override { return new CWaypointCell(*this); }

    const Vector2<int>& GetCell() const { return mCell; }

private:
    const CCollisionMap* mGrid;
    Vector2<int> mCell;
};

class CWaypointRegion : public CWaypoint
{
public:
    explicit CWaypointRegion(const CCellRegion* region) : mRegion(region) {}

    Hash GetHash() const override;
    // Every linked region, in the region's order.
    std::vector<CWaypoint*> GetNeighbours() const override;
    CWaypoint* Clone() const override { return new CWaypointRegion(*this); }

    const CCellRegion* GetRegion() const { return mRegion; }

private:
    const CCellRegion* mRegion;
};
