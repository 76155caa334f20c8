#pragma once
// One A* search over waypoints (CWaypoint) priced by a cost policy (CTravelAgent): from a start to the waypoint
// equal to the goal. The search owns every waypoint it creates; the goal it returns, and the chain of parents
// back to the start, stay valid while the search lives, so the caller builds its path before letting it go.
// CPathFinder makes one per level of a path search, on the stack.

#include "Map/SearchTools/CWaypoint.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CTravelAgent;

// The open list: a binary heap with the smallest cost so far plus estimate on top. It remembers where each
// waypoint sits, so that a waypoint reached more cheaply rises in logarithmic time rather than after a search of
// the whole list.
class CWaypointPriorityQueue
{
public:
    bool Empty() const { return mHeap.empty(); }
    size_t Size() const { return mHeap.size(); }
    void Push(CWaypoint* waypoint);
    // Null when empty.
    CWaypoint* Pop();
    // The waypoint with the same hash rises to its place after its cost dropped; nothing when it is not queued.
    void Update(const CWaypoint* waypoint);

private:
    // a lies below b: its total is greater.
    static bool Greater(const CWaypoint* a, const CWaypoint* b) { return a->GetTotal() > b->GetTotal(); }
    void SiftUp(size_t i);
    void SiftDown(size_t i);
    void Place(size_t i, CWaypoint* waypoint);

    std::vector<CWaypoint*> mHeap;
    std::unordered_map<CWaypoint::Hash, size_t> mPosition;
};

class CAStarSearch
{
public:
    CAStarSearch() = default;
    ~CAStarSearch();
    CAStarSearch(const CAStarSearch&) = delete;
    CAStarSearch& operator=(const CAStarSearch&) = delete;

    // The search's waypoint equal to the goal, whose parents lead back to the start; null when none is reached.
    CWaypoint* FindPath(const CWaypoint& start, const CWaypoint& goal, const CTravelAgent& agent);

private:
    void ProcessNeighbours(CWaypoint* current);
    void ProcessNeighbour(CWaypoint* neighbour, CWaypoint* current);
    CWaypoint* GetWaypointFromDatabase(const CWaypoint* waypoint) const;

    const CWaypoint* mGoal = nullptr;
    const CTravelAgent* mAgent = nullptr;
    std::unique_ptr<CWaypoint> mStart;
    std::unordered_map<CWaypoint::Hash, std::unique_ptr<CWaypoint>> mDatabase;
    CWaypointPriorityQueue mOpen;
};
