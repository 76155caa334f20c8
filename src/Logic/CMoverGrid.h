#pragma once
// The movers' grid of the collision pass (Collisions.cpp), which owns one and keeps it from pass to pass so that it
// allocates nothing once grown. Internal to the pass.

#include "Logic/CPhysical.h"
#include "Logic/CollisionReach.h"
#include "Map/CQuadTreeSceneNode.h"
#include "Map/CSceneNode.h"
#include "Utils/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Collisions {

// The movers' broad phase. Every moving physical of the scene is filed in a uniform grid over the map: a body in the
// bucket that holds its centre, a wider reach (an attack's cone) in every bucket it covers. A mover then meets only
// the movers of the buckets its own reach covers, widened by the largest body filed for the centres, instead of
// every mover of its cell and of the cells above it, whose number grows with the crowd near the players. One bucket
// for a body keeps a push's refiling and a search's reading short in a dense crowd.
//
// The pairs still come in the full walk's order: for the mover j of cell c, the movers of c below j from the
// last, then those of each ancestor cell upwards, each from its last. A candidate's place in that order is its
// sequence key. Only the movers the walk has passed are filed (those of the cells before c, and those of c
// before j): a mover's partners all lie among them, and a crowd's search then reads half the bodies it would
// otherwise meet, each pair being met from one side only. A push moves only the two physicals of its pair, and
// their filing follows it; after a handler, whatever changed shape or place (gGeometryWatch lists it) is filed anew
// and what the cells' lists gained is added, and the search starts again after the place reached. A reach that is
// not a number, or one that spans too many buckets, is kept in a list that every search reads.
class CMoverGrid
{
public:
    // Lists every mover of the cells afresh, and files those the walk has passed.
    void Build(std::vector<CQuadTreeSceneNode>& cells)
    {
        for (std::uint32_t bucket : mUsedBuckets) {
            mBuckets[bucket].clear();
            mWide[bucket].clear();
        }
        mUsedBuckets.clear();
        mLoose.clear();
        mEntries.clear();
        mStamps.clear();
        mWideCount = 0;
        mLargestX = mLargestY = 0.f;
        mCellIds.resize(cells.size());
        const Rect<float> map = cells[0].GetBoundingRect();
        const float width = map.Right - map.Left, height = map.Bottom - map.Top;
        const float side = std::max({1.f, width / MAX_SIDE, height / MAX_SIDE});
        const bool sized = width > 0.f && height > 0.f && width < HUGE_REACH && height < HUGE_REACH;
        mLeft = map.Left;
        mTop = map.Top;
        mScale = sized ? 1.f / side : 0.f;
        mSide = side;
        mColumns = sized ? std::max(1, static_cast<int>(std::ceil(width * mScale))) : 1;
        mRows = sized ? std::max(1, static_cast<int>(std::ceil(height * mScale))) : 1;
        const std::size_t bucketCount = static_cast<std::size_t>(mColumns) * static_cast<std::size_t>(mRows);
        if (mBuckets.size() < bucketCount) {
            mBuckets.resize(bucketCount);
            mWide.resize(bucketCount);
        }
        for (std::size_t c = 0; c < cells.size(); ++c) {
            mCellIds[c].clear();
            AddNew(cells, static_cast<int>(c));
        }
    }

    // After a handler: refiles the movers the watch lists and adds the movers the cells' lists gained. False when
    // a list lost entries (nothing in a pass removes any): the grid is then to be built afresh.
    bool Refresh(std::vector<CQuadTreeSceneNode>& cells, const std::vector<CPhysical*>& watched)
    {
        if (mCellIds.size() != cells.size())
            return false;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].mMovingPhysicals.size() < mCellIds[c].size())
                return false;
            AddNew(cells, static_cast<int>(c));
        }
        // A physical is found in the moving list of the cell its entry names, if it is a mover.
        for (CPhysical* physical : watched) {
            const int cell = physical->GetSceneNode()->mCellId;
            if (cell < 0 || static_cast<std::size_t>(cell) >= cells.size())
                continue;
            const std::vector<CSceneNode*>& list = cells[static_cast<std::size_t>(cell)].mMovingPhysicals;
            const std::vector<std::uint32_t>& ids = mCellIds[static_cast<std::size_t>(cell)];
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (list[i]->mPhysical == physical)
                    Move(ids[i], ReachOf(physical));
        }
        return true;
    }

    // The walk has come to the mover of the cell at the index: the movers before it are filed, and a mover found
    // later among them is filed when listed.
    void WalkAt(int cell, std::size_t index)
    {
        mWalkCell = cell;
        mWalkIndex = static_cast<std::uint32_t>(index);
    }
    // The walk has passed the entry.
    void Pass(std::uint32_t id)
    {
        SEntry& entry = mEntries[id];
        if (entry.mPlace.mKind != PLACE_NONE)
            return;
        SPlace place;
        PlaceOf(entry.mReach, place);
        File(id, entry.mReach, place);
    }

    std::uint32_t IdOf(int cell, std::size_t index) const { return mCellIds[static_cast<std::size_t>(cell)][index]; }
    // Whether the cell's list had that entry when last looked at.
    bool Has(int cell, std::size_t index) const
    {
        return static_cast<std::size_t>(cell) < mCellIds.size() &&
               index < mCellIds[static_cast<std::size_t>(cell)].size();
    }
    const SReach& ReachAt(std::uint32_t id) const { return mEntries[id].mReach; }
    int CellAt(std::uint32_t id) const { return mEntries[id].mCell; }
    std::uint32_t IndexAt(std::uint32_t id) const { return mEntries[id].mIndex; }

    // Files the entry anew after its physical moved.
    void Move(std::uint32_t id, const SReach& reach)
    {
        SEntry& entry = mEntries[id];
        if (SameReach(entry.mReach, reach))
            return;
        if (entry.mPlace.mKind == PLACE_NONE) {
            entry.mReach = reach;
            return;
        }
        SPlace place;
        PlaceOf(reach, place);
        if (place.mKind == entry.mPlace.mKind && place.mKind != PLACE_LOOSE && place.mX0 == entry.mPlace.mX0 &&
            place.mY0 == entry.mPlace.mY0 && place.mX1 == entry.mPlace.mX1 && place.mY1 == entry.mPlace.mY1) {
            entry.mReach = reach;
            if (place.mKind == PLACE_CENTRE) {
                Widen(reach);
                mBuckets[BucketOf(place)][entry.mSlot].mReach = reach;
            }
            return;
        }
        Unfile(id);
        File(id, reach, place);
    }

    // Files the entry anew after a push moved its physical to (x, y). A push leaves the shape as it was: the reach
    // keeps its extents, and a body mostly stays in its bucket.
    void MoveTo(std::uint32_t id, float x, float y)
    {
        SEntry& entry = mEntries[id];
        SReach reach = entry.mReach;
        reach.x = x;
        reach.y = y;
        // The mover the walk is at is not filed yet.
        if (entry.mPlace.mKind == PLACE_NONE) {
            entry.mReach = reach;
            return;
        }
        if (entry.mPlace.mKind == PLACE_CENTRE && std::abs(x) < HUGE_REACH && std::abs(y) < HUGE_REACH &&
            Clamp((x - mLeft) * mScale, mColumns) == entry.mPlace.mX0 &&
            Clamp((y - mTop) * mScale, mRows) == entry.mPlace.mY0) {
            // Its extents were filed before, so the largest reach needs no widening.
            entry.mReach = reach;
            mBuckets[BucketOf(entry.mPlace)][entry.mSlot].mReach = reach;
            return;
        }
        Move(id, reach);
    }

    // Calls visit(id, cell, index, reach) for the entries whose reach may touch the given one (each once, in no
    // order): a superset of those that are not plainly apart from it, or the first `limit` of them offered; how
    // many it offered. A crowd's search meets several bodies for each one it keeps, so the buckets hand over what
    // the test needs without a read of the entry.
    template <typename Visit> std::size_t Search(const SReach& reach, Visit&& visit, std::size_t limit)
    {
        std::size_t left = limit;
        const auto offered = [&] { return limit - left; };
        int x0, y0, x1, y1;
        // A small entry's centre lies within its reach and the largest small reach filed of the searched one's
        // centre.
        if (!Span(reach, mLargestX, mLargestY, x0, y0, x1, y1) ||
            static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1) > mEntries.size()) {
            for (std::uint32_t id = 0; id < mEntries.size(); ++id)
                if (mEntries[id].mPlace.mKind != PLACE_NONE) {
                    if (left == 0)
                        return offered();
                    --left;
                    VisitEntry(id, visit);
                }
            return offered();
        }
        for (std::uint32_t id : mLoose) {
            if (left == 0)
                return offered();
            --left;
            VisitEntry(id, visit);
        }
        const std::vector<SFiled>* const buckets = mBuckets.data();
        const std::size_t columns = static_cast<std::size_t>(mColumns);
        for (int y = y0; y <= y1; ++y) {
            const std::vector<SFiled>* const row = buckets + static_cast<std::size_t>(y) * columns;
            for (int x = x0; x <= x1; ++x) {
                // From the bucket's end: the walk files the movers of a cell in their list's order and meets them
                // from the last, so what is kept mostly comes in the order it is wanted.
                const SFiled* const first = row[x].data();
                const std::size_t size = row[x].size();
                const std::size_t taken = std::min(size, left);
                left -= taken;
                for (const SFiled *filed = first + size, *end = first + size - taken; filed != end;) {
                    --filed;
                    visit(filed->mId, filed->mCell, filed->mIndex, filed->mReach);
                }
                if (taken < size)
                    return offered();
            }
        }
        if (mWideCount == 0 || !Span(reach, 0.f, 0.f, x0, y0, x1, y1))
            return offered();
        if (++mStamp == 0) {
            std::fill(mStamps.begin(), mStamps.end(), 0);
            mStamp = 1;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (std::uint32_t id : mWide[static_cast<std::size_t>(y) * mColumns + x])
                    if (mStamps[id] != mStamp) {
                        mStamps[id] = mStamp;
                        if (left == 0)
                            return offered();
                        --left;
                        VisitEntry(id, visit);
                    }
        return offered();
    }

private:
    // A small reach is filed in the bucket of its centre, a wider one in every bucket it covers, and one too wide
    // or not a number in the loose list.
    enum EPlace
    {
        PLACE_CENTRE,
        PLACE_WIDE,
        PLACE_LOOSE,
        // Not filed: the walk has not passed it yet.
        PLACE_NONE,
    };

    struct SPlace
    {
        EPlace mKind = PLACE_LOOSE;
        int mX0 = 0, mY0 = 0, mX1 = -1, mY1 = -1;
    };

    struct SEntry
    {
        int mCell = 0;
        std::uint32_t mIndex = 0;
        SReach mReach{};
        SPlace mPlace;
        // Where in its centre's bucket a small entry is filed, so that a push refiles it without a search.
        std::uint32_t mSlot = 0;
    };

    // A body in the bucket of its centre, with a copy of what a search reads of its entry.
    struct SFiled
    {
        SReach mReach;
        std::uint32_t mId;
        int mCell;
        std::uint32_t mIndex;
    };

    // At most this many buckets a side. A reach up to SMALL_REACH buckets is small (a monster's body; an attack's
    // cone is wider), and one over LOOSE_FROM buckets goes to the loose list.
    static constexpr float MAX_SIDE = 256.f;
    static constexpr float SMALL_REACH = 1.f;
    static constexpr int LOOSE_FROM = 64;

    std::size_t BucketOf(const SPlace& place) const
    {
        return static_cast<std::size_t>(place.mY0) * static_cast<std::size_t>(mColumns) +
               static_cast<std::size_t>(place.mX0);
    }

    template <typename Visit> void VisitEntry(std::uint32_t id, Visit& visit) const
    {
        const SEntry& entry = mEntries[id];
        visit(id, entry.mCell, entry.mIndex, entry.mReach);
    }

    // Files the entries of the cell's list past those already filed.
    void AddNew(std::vector<CQuadTreeSceneNode>& cells, int cell)
    {
        const std::vector<CSceneNode*>& list = cells[static_cast<std::size_t>(cell)].mMovingPhysicals;
        std::vector<std::uint32_t>& ids = mCellIds[static_cast<std::size_t>(cell)];
        for (std::size_t i = ids.size(); i < list.size(); ++i) {
            const std::uint32_t id = static_cast<std::uint32_t>(mEntries.size());
            SEntry entry;
            entry.mCell = cell;
            entry.mIndex = static_cast<std::uint32_t>(i);
            mEntries.push_back(entry);
            mStamps.push_back(0);
            ids.push_back(id);
            const SReach reach = ReachOf(list[i]->mPhysical);
            if (cell > mWalkCell || (cell == mWalkCell && entry.mIndex >= mWalkIndex)) {
                mEntries[id].mReach = reach;
                mEntries[id].mPlace.mKind = PLACE_NONE;
                continue;
            }
            SPlace place;
            PlaceOf(reach, place);
            File(id, reach, place);
        }
    }

    // The column of a scaled coordinate, limited to the grid: a monotonic map, so that boxes that overlap have
    // spans that overlap.
    static int Clamp(float value, int count)
    {
        if (!(value >= 0.f))
            return 0;
        return value >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(value);
    }

    // The buckets the reach covers, widened by the given reach and for rounding; false when it is not a number.
    bool Span(const SReach& reach, float wideX, float wideY, int& x0, int& y0, int& x1, int& y1) const
    {
        const float wx = reach.ex + wideX, wy = reach.ey + wideY;
        const float mx = (std::abs(reach.x) + wx) * (1.f / 4096.f) + REACH_FLOOR;
        const float my = (std::abs(reach.y) + wy) * (1.f / 4096.f) + REACH_FLOOR;
        const float l = (reach.x - wx - mx - mLeft) * mScale, r = (reach.x + wx + mx - mLeft) * mScale;
        const float t = (reach.y - wy - my - mTop) * mScale, b = (reach.y + wy + my - mTop) * mScale;
        if (!(l <= r && t <= b))
            return false;
        x0 = Clamp(l, mColumns);
        x1 = Clamp(r, mColumns);
        y0 = Clamp(t, mRows);
        y1 = Clamp(b, mRows);
        return true;
    }

    void PlaceOf(const SReach& reach, SPlace& place) const
    {
        place = SPlace{};
        const float limit = SMALL_REACH * mSide;
        if (reach.ex <= limit && reach.ey <= limit && std::abs(reach.x) < HUGE_REACH &&
            std::abs(reach.y) < HUGE_REACH) {
            place.mKind = PLACE_CENTRE;
            place.mX0 = place.mX1 = Clamp((reach.x - mLeft) * mScale, mColumns);
            place.mY0 = place.mY1 = Clamp((reach.y - mTop) * mScale, mRows);
            return;
        }
        if (!(reach.ex < HUGE_REACH && reach.ey < HUGE_REACH) ||
            !Span(reach, 0.f, 0.f, place.mX0, place.mY0, place.mX1, place.mY1) ||
            (place.mX1 - place.mX0 + 1) * (place.mY1 - place.mY0 + 1) > LOOSE_FROM) {
            place = SPlace{};
            return;
        }
        place.mKind = PLACE_WIDE;
    }

    void Widen(const SReach& reach)
    {
        mLargestX = std::max(mLargestX, reach.ex);
        mLargestY = std::max(mLargestY, reach.ey);
    }

    void File(std::uint32_t id, const SReach& reach, const SPlace& place)
    {
        SEntry& entry = mEntries[id];
        entry.mReach = reach;
        entry.mPlace = place;
        if (place.mKind == PLACE_LOOSE) {
            mLoose.push_back(id);
            return;
        }
        if (place.mKind == PLACE_CENTRE) {
            Widen(reach);
            const std::size_t bucket = BucketOf(place);
            if (mBuckets[bucket].empty())
                mUsedBuckets.push_back(static_cast<std::uint32_t>(bucket));
            entry.mSlot = static_cast<std::uint32_t>(mBuckets[bucket].size());
            mBuckets[bucket].push_back({reach, id, entry.mCell, entry.mIndex});
            return;
        }
        ++mWideCount;
        for (int y = place.mY0; y <= place.mY1; ++y)
            for (int x = place.mX0; x <= place.mX1; ++x) {
                const std::uint32_t bucket = static_cast<std::uint32_t>(y * mColumns + x);
                std::vector<std::uint32_t>& list = mWide[bucket];
                if (list.empty())
                    mUsedBuckets.push_back(bucket);
                list.push_back(id);
            }
    }

    void Unfile(std::uint32_t id)
    {
        const SEntry& entry = mEntries[id];
        if (entry.mPlace.mKind == PLACE_NONE)
            return;
        auto drop = [id](std::vector<std::uint32_t>& list) {
            const auto at = std::find(list.begin(), list.end(), id);
            if (at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
        };
        if (entry.mPlace.mKind == PLACE_LOOSE) {
            drop(mLoose);
            return;
        }
        if (entry.mPlace.mKind == PLACE_CENTRE) {
            // The last of the bucket takes the entry's place.
            std::vector<SFiled>& bucket = mBuckets[BucketOf(entry.mPlace)];
            const SFiled& last = bucket.back();
            mEntries[last.mId].mSlot = entry.mSlot;
            bucket[entry.mSlot] = last;
            bucket.pop_back();
            return;
        }
        --mWideCount;
        for (int y = entry.mPlace.mY0; y <= entry.mPlace.mY1; ++y)
            for (int x = entry.mPlace.mX0; x <= entry.mPlace.mX1; ++x)
                drop(mWide[static_cast<std::size_t>(y) * mColumns + x]);
    }

    std::vector<SEntry> mEntries;
    // Per cell, the ids of its list's entries in the list's order.
    std::vector<std::vector<std::uint32_t>> mCellIds;
    // The small entries by the bucket of their centre, and the wide ones in every bucket they cover.
    std::vector<std::vector<SFiled>> mBuckets;
    std::vector<std::vector<std::uint32_t>> mWide;
    // Buckets filed into since the last build, in either kind of list (one emptied and filed again is listed
    // twice, and cleared anyway).
    std::vector<std::uint32_t> mUsedBuckets;
    std::vector<std::uint32_t> mLoose;
    std::size_t mWideCount = 0;
    // Where the walk is: the entries before it are filed.
    int mWalkCell = 0;
    std::uint32_t mWalkIndex = 0;
    // Marks the wide entries a search has already offered.
    std::vector<std::uint32_t> mStamps;
    std::uint32_t mStamp = 0;
    // The largest small reach filed since the last build, along each axis.
    float mLargestX = 0.f;
    float mLargestY = 0.f;
    float mLeft = 0.f;
    float mTop = 0.f;
    float mScale = 0.f;
    float mSide = 1.f;
    int mColumns = 1;
    int mRows = 1;
};

} // namespace Collisions
