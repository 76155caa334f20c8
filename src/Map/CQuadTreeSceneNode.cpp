/*
 * Files scene entries into one tree cell's three lists and keeps two version numbers that tell
 * readers when copies of the still list are out of date. Add picks the list from the body's
 * category at that moment, and Remove searches the lists again, so a category changed in between
 * does no harm. Joining or leaving the still list goes through StillEntryChanged, which always
 * renews the still version but renews the fixed version only when a wall, door or obstacle is
 * concerned. FixedPlaces compares that second version with the one it last sorted for and rebuilds
 * its sorted places only when they differ.
 */
#include "Map/CQuadTreeSceneNode.h"

#include "Map/CSceneBody.h"
#include "Map/CSceneNode.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Erasing shifts the later entries down instead of swapping in the last one, which keeps filing
// order; the order stored in each fixed place relies on that.
bool Erase(std::vector<CSceneNode*>& list, CSceneNode* entry)
{
    const auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Frees the entry itself, so it must already be out of its list, or the list must be cleared right
// after, and the caller must not touch it again.
void DestroyDoodah(CSceneNode* entry)
{
    if (entry->mDoodah)
        CDrawableManager::GetSingleton()->DestroyDrawable(entry->mDoodah);
    delete entry;
}

} // namespace

CQuadTreeSceneNode::~CQuadTreeSceneNode()
{
    ReleaseResources();
}

CQuadTreeSceneNode::CQuadTreeSceneNode(CQuadTreeSceneNode&& other) noexcept
    : mId(other.mId), mParentId(other.mParentId), mHasChildren(other.mHasChildren), mVisible(other.mVisible),
      mBoundingRect(other.mBoundingRect), mMovingPhysicals(std::move(other.mMovingPhysicals)),
      mOtherPhysicals(std::move(other.mOtherPhysicals)), mDisplayables(std::move(other.mDisplayables))
{
    // The source is left empty under new versions: its destructor then has no entries to mark or
    // destroy, and a copy made of its list no longer matches. The sorted places are not moved; the
    // new cell's places version is 0, so its first FixedPlaces call sorts them afresh.
    other.StillChanged();
    other.mFixedVersion = NextStillVersion();
    other.mMovingPhysicals.clear();
    other.mOtherPhysicals.clear();
    other.mDisplayables.clear();
}

CQuadTreeSceneNode& CQuadTreeSceneNode::operator=(CQuadTreeSceneNode&& other) noexcept
{
    if (this != &other) {
        // The entries held so far must be released before the lists are overwritten, or their
        // doodahs would leak and their physicals would never be told to leave.
        ReleaseResources();
        mId = other.mId;
        mParentId = other.mParentId;
        mHasChildren = other.mHasChildren;
        mVisible = other.mVisible;
        mBoundingRect = other.mBoundingRect;
        mMovingPhysicals = std::move(other.mMovingPhysicals);
        mOtherPhysicals = std::move(other.mOtherPhysicals);
        mDisplayables = std::move(other.mDisplayables);
        StillChanged();
        mFixedVersion = NextStillVersion();
        other.StillChanged();
        other.mFixedVersion = NextStillVersion();
        other.mMovingPhysicals.clear();
        other.mOtherPhysicals.clear();
        other.mDisplayables.clear();
    }
    return *this;
}

std::uint64_t CQuadTreeSceneNode::NextStillVersion()
{
    static std::uint64_t last = 0;
    // Incremented before it is returned, so the first version is 1 and the 0 that
    // mFixedPlacesVersion starts with never matches a real one.
    return ++last;
}

void CQuadTreeSceneNode::Add(CSceneNode* entry)
{
    entry->mCellId = mId;
    entry->mInStillList = false;
    if (entry->mBody && (entry->mBody->GetCategory() & PHYSICAL_MOVING)) {
        mMovingPhysicals.push_back(entry);
    } else if (entry->mBody) {
        mOtherPhysicals.push_back(entry);
        entry->mInStillList = true;
        // Called once the entry is in the list, so that places sorted after the new version
        // include it.
        StillEntryChanged(entry);
    } else {
        mDisplayables.push_back(entry);
    }
}

bool CQuadTreeSceneNode::Remove(CSceneNode* entry, bool destroy)
{
    for (std::vector<CSceneNode*>* list : {&mMovingPhysicals, &mOtherPhysicals}) {
        if (std::find(list->begin(), list->end(), entry) == list->end())
            continue;
        if (destroy && entry->mBody)
            entry->mBody->MarkForDelete();
        entry->mCellId = -1;
        entry->mInStillList = false;
        Erase(*list, entry);
        if (list == &mOtherPhysicals)
            StillEntryChanged(entry);
        return true;
    }
    if (!Erase(mDisplayables, entry))
        return false;
    // With destroy the entry is deleted here, which is why its cell id is reset only in the other
    // branch.
    if (destroy)
        DestroyDoodah(entry);
    else
        entry->mCellId = -1;
    return true;
}

bool CQuadTreeSceneNode::Contains(const CSceneNode* entry) const
{
    const Rect<float> r = entry->GetBoundingRect();
    const Rect<float>& cell = mBoundingRect;
    if (!(r.Left >= cell.Left && r.Right <= cell.Right && r.Top >= cell.Top && r.Bottom <= cell.Bottom))
        return false;
    if (!mHasChildren)
        return true;
    const float cx = (cell.Left + cell.Right) * 0.5f;
    const float cy = (cell.Top + cell.Bottom) * 0.5f;
    // Touching a centre line counts as straddling. In a cell from 0 to 256 on both axes the centre
    // is 128: a rectangle 120..130 by 10..20 crosses x = 128 and stays, while 100..110 by 10..20
    // reaches neither line and belongs in a child.
    return (cx >= r.Left && cx <= r.Right) || (cy >= r.Top && cy <= r.Bottom);
}

void CQuadTreeSceneNode::SetVisibility(bool visible)
{
    mVisible = visible;
    for (const std::vector<CSceneNode*>* list : {&mMovingPhysicals, &mOtherPhysicals, &mDisplayables})
        for (CSceneNode* entry : *list)
            entry->SetVisibility(visible);
}

int CQuadTreeSceneNode::GetNodesCount() const
{
    return static_cast<int>(mMovingPhysicals.size() + mOtherPhysicals.size() + mDisplayables.size());
}

void CQuadTreeSceneNode::ReleaseResources()
{
    // Players outlive maps: the map manager files them again in the next map. That holds in both lists: a player
    // whose place is the root stays in the list it was first filed in, the non-moving one.
    for (const std::vector<CSceneNode*>* list : {&mMovingPhysicals, &mOtherPhysicals}) {
        for (CSceneNode* entry : *list) {
            // Cleared for players too, since the lists are emptied below whoever was in them.
            entry->mInStillList = false;
            if (entry->mBody && entry->mBody->GetCategory() != PHYSICAL_PLAYER) {
                entry->mCellId = -1;
                entry->mBody->LeaveWithMap();
            }
        }
    }
    for (CSceneNode* entry : mDisplayables)
        DestroyDoodah(entry);
    mMovingPhysicals.clear();
    mOtherPhysicals.clear();
    mDisplayables.clear();
    StillChanged();
    mFixedVersion = NextStillVersion();
    mFixedPlaces.clear();
    mFixedApart.clear();
    mFixedEntries.clear();
}

// The search compares addresses only and needs mFixedEntries sorted, which holds once the versions
// match. A monster moving in the still list is found by neither test, so the sorted places survive
// it; a wall that turned into something else is still found by its address.
void CQuadTreeSceneNode::StillEntryChanged(const CSceneNode* entry)
{
    StillChanged();
    // Places sorted for an older version are sorted again before they are read.
    if (mFixedPlacesVersion != mFixedVersion)
        return;
    // One that had such a category when the places were sorted may have just changed it.
    if ((entry->mBody && (entry->mBody->GetCategory() & FIXED_CATEGORIES)) ||
        std::binary_search(mFixedEntries.begin(), mFixedEntries.end(), entry, std::less<const CSceneNode*>()))
        mFixedVersion = NextStillVersion();
}

const std::vector<CQuadTreeSceneNode::SFixedPlace>&
CQuadTreeSceneNode::FixedPlaces(float& widestRadius, const std::vector<SFixedPlace>*& apart)
{
    if (mFixedPlacesVersion != mFixedVersion) {
        mFixedPlaces.clear();
        mFixedApart.clear();
        mFixedEntries.clear();
        mWidestFixedRadius = 0.f;
        for (std::size_t i = 0; i < mOtherPhysicals.size(); ++i) {
            CSceneNode* entry = mOtherPhysicals[i];
            const CSceneBody* body = entry->mBody;
            if (!body || !(body->GetCategory() & FIXED_CATEGORIES))
                continue;
            const SFixedPlace place{body->GetPosition().x, body->GetCircleRadius(), static_cast<std::uint32_t>(i),
                                    entry};
            mFixedEntries.push_back(entry);
            // A NaN x would break the ordering std::sort requires, and an infinite radius would
            // make the widest radius useless as a bound.
            if (std::isfinite(place.mX) && std::isfinite(place.mRadius)) {
                mFixedPlaces.push_back(place);
                mWidestFixedRadius = std::max(mWidestFixedRadius, place.mRadius);
            } else {
                mFixedApart.push_back(place);
            }
        }
        std::sort(mFixedPlaces.begin(), mFixedPlaces.end(),
                  [](const SFixedPlace& a, const SFixedPlace& b) { return a.mX < b.mX; });
        std::sort(mFixedEntries.begin(), mFixedEntries.end(), std::less<const CSceneNode*>());
        mFixedPlacesVersion = mFixedVersion;
    }
    // The widest radius bounds a search by x: with a reach of 3 around x = 50 and a widest radius
    // of 2, only places from 45 to 55 can touch. The returned list and the one behind apart belong
    // to the cell and change at the next sort or release.
    widestRadius = mWidestFixedRadius;
    apart = &mFixedApart;
    return mFixedPlaces;
}
