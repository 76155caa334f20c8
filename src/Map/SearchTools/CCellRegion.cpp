#include "Map/SearchTools/CCellRegion.h"

#include <algorithm>

void CCellRegion::AddCell(const Vector2<int>& cell)
{
    // A region holds at most one block of cells, so the duplicate test stays short.
    if (std::find(mCells.begin(), mCells.end(), cell) != mCells.end())
        return;
    AddNewCell(cell);
}

void CCellRegion::AddNewCell(const Vector2<int>& cell)
{
    mCells.push_back(cell);
    mSumX += cell.x;
    mSumY += cell.y;
}

void CCellRegion::AddNeighbour(CCellRegion* region)
{
    if (!region || region == this)
        return;
    if (std::find(mNeighbours.begin(), mNeighbours.end(), region) != mNeighbours.end())
        return;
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
