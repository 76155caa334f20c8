/*
 * Expands the cheapest open waypoint again and again until the goal itself is taken from the queue
 * or the queue runs dry. Each neighbour is priced by the agent and looked up by hash: a new one is
 * cloned into the database and queued, a known one is changed only when the new route is cheaper.
 * The queue holds bare pointers to waypoints that the database and mStart own.
 */
#include "Map/SearchTools/CAStarSearch.h"

#include "Map/SearchTools/CTravelAgent.h"

#include <climits>

namespace {

// Costs add up in 64 bits and are held at the int's edge, so a dense or blocked cell never wraps to cheap.
int AddCosts(long long a, long long b, long long c)
{
    const long long sum = a + b + c;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

} // namespace

void CWaypointPriorityQueue::Place(size_t i, CWaypoint* waypoint)
{
    // The slot and its recorded position change together, or Update would lift the wrong waypoint.
    mHeap[i] = waypoint;
    mPosition[waypoint->GetHash()] = i;
}

void CWaypointPriorityQueue::SiftUp(size_t i)
{
    CWaypoint* moving = mHeap[i];
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        // Only above a parent with a strictly greater total: equal totals keep their order.
        if (!Greater(mHeap[parent], moving))
            break;
        Place(i, mHeap[parent]);
        i = parent;
    }
    Place(i, moving);
}

void CWaypointPriorityQueue::SiftDown(size_t i)
{
    CWaypoint* moving = mHeap[i];
    const size_t n = mHeap.size();
    for (;;) {
        const size_t left = 2 * i + 1;
        if (left >= n)
            break;
        const size_t right = left + 1;
        // Between two children of equal totals the second is taken.
        size_t child = left;
        if (right < n && !Greater(mHeap[right], mHeap[left]))
            child = right;
        if (!Greater(moving, mHeap[child]))
            break;
        Place(i, mHeap[child]);
        i = child;
    }
    Place(i, moving);
}

void CWaypointPriorityQueue::Push(CWaypoint* waypoint)
{
    mHeap.push_back(waypoint);
    SiftUp(mHeap.size() - 1);
}

CWaypoint* CWaypointPriorityQueue::Pop()
{
    if (mHeap.empty())
        return nullptr;
    CWaypoint* top = mHeap.front();
    mPosition.erase(top->GetHash());
    CWaypoint* last = mHeap.back();
    mHeap.pop_back();
    if (!mHeap.empty()) {
        mHeap.front() = last;
        SiftDown(0);
    }
    return top;
}

// Only lifts, so the waypoint's total must not have grown since it was queued.
void CWaypointPriorityQueue::Update(const CWaypoint* waypoint)
{
    const auto found = mPosition.find(waypoint->GetHash());
    if (found != mPosition.end())
        SiftUp(found->second);
}

CAStarSearch::~CAStarSearch() = default;

// Neither the queue nor the database is emptied first, so each search takes a fresh object.
CWaypoint* CAStarSearch::FindPath(const CWaypoint& start, const CWaypoint& goal, const CTravelAgent& agent)
{
    mGoal = &goal;
    mAgent = &agent;
    mStart.reset(start.Clone());
    mOpen.Push(mStart.get());
    while (CWaypoint* current = mOpen.Pop()) {
        // Testing on leaving the queue, not on entering it, lets a cheaper route to the goal still
        // replace a dearer one while it waits.
        if (*current == goal)
            return current;
        ProcessNeighbours(current);
        current->mClosed = true;
    }
    return nullptr;
}

void CAStarSearch::ProcessNeighbours(CWaypoint* current)
{
    for (CWaypoint* neighbour : current->GetNeighbours()) {
        ProcessNeighbour(neighbour, current);
        // The neighbours are handed over to this loop; what the search keeps is a clone.
        delete neighbour;
    }
}

void CAStarSearch::ProcessNeighbour(CWaypoint* neighbour, CWaypoint* current)
{
    const int visit = mAgent->GetVisitCost(neighbour);
    const int travel = mAgent->GetTravelCost(current, neighbour);
    const int h = mAgent->GetTravelCost(neighbour, mGoal);
    const int g = AddCosts(current->mG, travel, visit);
    CWaypoint* known = GetWaypointFromDatabase(neighbour);
    if (!known) {
        CWaypoint* w = neighbour->Clone();
        w->Update(g, h, current);
        mDatabase.emplace(w->GetHash(), std::unique_ptr<CWaypoint>(w));
        mOpen.Push(w);
        return;
    }
    // At equal cost the first route found stays: with 30 known, 30 is dropped and 28 is taken.
    if (g >= known->mG)
        return;
    // A waypoint still in the heap only has to rise; pushed again it would sit there twice with a
    // single recorded position.
    const bool wasOpen = known->mOpen && !known->mClosed;
    known->Update(g, h, current);
    if (wasOpen) {
        mOpen.Update(known);
    } else {
        // A closed waypoint reached more cheaply is searched again.
        mOpen.Push(known);
    }
}

CWaypoint* CAStarSearch::GetWaypointFromDatabase(const CWaypoint* waypoint) const
{
    const auto found = mDatabase.find(waypoint->GetHash());
    return found == mDatabase.end() ? nullptr : found->second.get();
}
