/*
 * Gathers the cells of one region with running sums, then boils them down to a target cell and
 * drops the list. Count, sums and first cell live outside the list, so they still answer after
 * Seal. Links between regions are made in pairs.
 */
#include "Map/SearchTools/CCellRegion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

void CCellRegion::AddCell(const Vector2<int>& cell)
{
    // A region holds at most one block of cells, so the duplicate test stays short.
    if (std::find(mCells.begin(), mCells.end(), cell) != mCells.end())
        return;
    AddNewCell(cell);
}

void CCellRegion::AddNewCell(const Vector2<int>& cell)
{
    if (mCount == 0)
        mFirst = cell;
    mCells.push_back(cell);
    ++mCount;
    mSumX += cell.x;
    mSumY += cell.y;
}

Vector2<int> CCellRegion::FindTarget() const
{
    const Vector2<int> centre = GetCenter();
    if (mCells.empty() || std::find(mCells.begin(), mCells.end(), centre) != mCells.end())
        return centre;
    Vector2<int> best = mCells.front();
    int bestDistance = INT_MAX;
    for (const Vector2<int>& c : mCells) {
        const int d = std::abs(c.x - centre.x) + std::abs(c.y - centre.y);
        // The strict test keeps the first of equally near cells: (0,1), (1,0), (2,1), (1,2) have
        // the centre (1,1), all lie two steps or fewer from it at the same distance of 1, and
        // (0,1) wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

void CCellRegion::Seal()
{
    if (mSealed)
        return;
    mTarget = FindTarget();
    // Clearing would keep the memory; swapping with an empty list gives it back.
    std::vector<Vector2<int>>().swap(mCells);
    mSealed = true;
}

void CCellRegion::AddNeighbour(CCellRegion* region)
{
    if (!region || region == this)
        return;
    if (std::find(mNeighbours.begin(), mNeighbours.end(), region) != mNeighbours.end())
        return;
    // Entered before the call back, whose own call then finds it and ends the recursion.
    mNeighbours.push_back(region);
    region->AddNeighbour(this);
}

std::ostream& operator<<(std::ostream& out, const CCellRegion& region)
{
    out << region.GetRegionID() << ": ";
    for (const CCellRegion* neighbour : region.GetNeighbours())
        out << neighbour->GetRegionID() << " ";
    return out;
}
