#pragma once
// A region of free cells of the collision grid inside one block of cells, reached together by one flood fill of
// the regions generator (CDynamicRegionsGenerator), with the regions it is linked to. The regions and their links
// are the coarse graph of the path search. The collision grid owns its regions; neighbours are not owned and
// links are always mutual.

#include "Utils/Vector2.h"

#include <cstddef>
#include <ostream>
#include <vector>

class CCellRegion
{
public:
    explicit CCellRegion(int id) : mId(id) {}

    int GetRegionID() const { return mId; }
    const std::vector<CCellRegion*>& GetNeighbours() const { return mNeighbours; }
    size_t GetCellCount() const { return mCount; }
    // The first cell added; (0, 0) without cells.
    Vector2<int> GetFirstCell() const { return mFirst; }
    // The integer mean of the cells; (0, 0) without cells.
    Vector2<int> GetCenter() const
    {
        const long long n = static_cast<long long>(mCount);
        return n == 0 ? Vector2<int>() : Vector2<int>(static_cast<int>(mSumX / n), static_cast<int>(mSumY / n));
    }
    // Where a path search heads for in the region: the centre when the region holds it, otherwise the first of the
    // cells nearest to it (by steps along the axes).
    Vector2<int> GetTarget() const { return mSealed ? mTarget : FindTarget(); }

    // A cell already held is not added again.
    void AddCell(const Vector2<int>& cell);
    // For a caller that knows the cell is new (the generator adds each free cell once): no duplicate test.
    void AddNewCell(const Vector2<int>& cell);
    // Room for this many cells, so that a fill adds them without moving the list.
    void Reserve(size_t cells) { mCells.reserve(cells); }
    // The region is complete: its target is found once and its list of cells let go (the largest map's regions
    // held eight million cells, 64 MB, for nothing else). No cell may be added after.
    void Seal();
    // Links both ways; a region already linked is not linked again.
    void AddNeighbour(CCellRegion* region);

private:
    int mId;
    std::vector<CCellRegion*> mNeighbours;
    Vector2<int> FindTarget() const;

    // Until Seal.
    std::vector<Vector2<int>> mCells;
    size_t mCount = 0;
    Vector2<int> mFirst;
    Vector2<int> mTarget;
    bool mSealed = false;
    // Sums of the cell coordinates, so that the centre needs no walk over the cells.
    long long mSumX = 0;
    long long mSumY = 0;
};

// The id, ": ", then each neighbour's id followed by a blank.
std::ostream& operator<<(std::ostream& out, const CCellRegion& region);
