#include "Map/CQuadTreeSceneManager.h"

#include "Map/CSceneBody.h"
#include "Map/CSceneNode.h"
#include "Map/IMapWorld.h"
#include "Map/PhysicalCategory.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>

namespace {

// The first cell of each level: (4^level - 1) / 3.
constexpr int LEVEL_START[CQuadTreeSceneManager::LEVELS] = {0, 1, 5, 21};

// The count slot of a category: its highest set bit plus 1; category 0 counts in slot 0.
int CountSlot(int category)
{
    int slot = 0;
    for (unsigned bits = static_cast<unsigned>(category); bits != 0; bits >>= 1)
        ++slot;
    return slot;
}

bool RectHolds(const Rect<float>& r, const Vector2<float>& p)
{
    return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
}

// Whether the distance is less than the reach, without a square root: the radius query runs this for every
// entry of every cell it walks.
bool WithinDistance(const Vector2<float>& a, const Vector2<float>& b, float reach)
{
    const Vector2<float> d = a - b;
    return reach > 0.f && d.x * d.x + d.y * d.y < reach * reach;
}

// Takes the entry out of one of the culling's lists, whose order does not matter. Searched from the end: what was
// added last is the likeliest to go first.
void DropFrom(std::vector<CSceneNode*>& list, CSceneNode* entry)
{
    const auto it = std::find(list.rbegin(), list.rend(), entry);
    if (it == list.rend())
        return;
    *it = list.back();
    list.pop_back();
}

// The room the list of fresh entries keeps once the culling has read it.
constexpr std::size_t FRESH_ROOM_KEPT = 4096;

// A still list this long is read through its sorted places when a query asks for walls, doors and obstacles only.
constexpr std::size_t SORTED_FROM = 32;

template <typename Test>
void CollectFrom(const std::vector<CSceneNode*>& list, int mask, std::vector<CPhysical*>& out, Test& test)
{
    for (CSceneNode* entry : list) {
        const CSceneBody* body = entry->mBody;
        if (body && (body->GetCategory() & mask) && test(body))
            out.push_back(entry->mPhysical);
    }
}

float Distance(const Vector2<float>& a, const Vector2<float>& b)
{
    const Vector2<float> d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

CQuadTreeSceneManager::~CQuadTreeSceneManager()
{
    DropResources();
}

void CQuadTreeSceneManager::Initialize(const Vector2<int>& size)
{
    DropResources();
    mSize = size;
    mScale = Vector2<float>(static_cast<float>(FINEST_SIDE) / size.x, static_cast<float>(FINEST_SIDE) / size.y);
    mNodes.resize(CELL_COUNT);
    BuildLogicalStructure();
    mGridColumns = size.x > 0 ? (size.x + GRID_TILES - 1) / GRID_TILES : 0;
    mGridRows = size.y > 0 ? (size.y + GRID_TILES - 1) / GRID_TILES : 0;
    mGrid.assign(static_cast<size_t>(mGridColumns) * static_cast<size_t>(mGridRows), {});
    mGridReach = 0.f;
    mScannedVersions.assign(CELL_COUNT, 0);
    mCountedVersions.assign(CELL_COUNT, 0);
    mStillCounts.assign(CELL_COUNT, {});
}

void CQuadTreeSceneManager::BuildLogicalStructure()
{
    CQuadTreeSceneNode& root = mNodes[0];
    root.mId = 0;
    root.mParentId = -1;
    root.mHasChildren = true;
    root.SetBoundingRect(0.f, 0.f, static_cast<float>(mSize.x), static_cast<float>(mSize.y));
    for (int level = 1; level < LEVELS; ++level) {
        const int side = 1 << level;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                const int id = LEVEL_START[level] + row * side + column;
                const int parentId = LEVEL_START[level - 1] + (row / 2) * (side / 2) + column / 2;
                const Rect<float> p = mNodes[parentId].GetBoundingRect();
                const float cx = (p.Left + p.Right) * 0.5f;
                const float cy = (p.Top + p.Bottom) * 0.5f;
                CQuadTreeSceneNode& cell = mNodes[id];
                cell.mId = id;
                cell.mParentId = parentId;
                cell.mHasChildren = level < LEVELS - 1;
                cell.SetBoundingRect(column % 2 ? cx : p.Left, row % 2 ? cy : p.Top, column % 2 ? p.Right : cx,
                                     row % 2 ? p.Bottom : cy);
            }
        }
    }
}

void CQuadTreeSceneManager::AddSceneNode(CSceneNode* entry)
{
    entry->mScene = this;
    const int cell = GetNodeIdContaining(entry);
    if (cell < 0 || cell >= static_cast<int>(mNodes.size()))
        return;
    File(entry, cell);
    ++mTotalCount;
}

void CQuadTreeSceneManager::File(CSceneNode* entry, int cell)
{
    mNodes[cell].Add(entry);
    GridSync(entry);
}

int CQuadTreeSceneManager::GridBucketOf(const CSceneNode* entry) const
{
    if (entry->mCellId < 0 || (entry->mBody && !entry->mInStillList))
        return CSceneNode::NOT_IN_GRID;
    const Rect<float> r = entry->GetBoundingRect();
    const float cx = (r.Left + r.Right) * 0.5f;
    const float cy = (r.Top + r.Bottom) * 0.5f;
    const float half = std::max(r.Right - r.Left, r.Bottom - r.Top) * 0.5f;
    // The negated forms send NaN there too.
    if (!(half <= GRID_TILES) || !(cx >= 0.f && cy >= 0.f && cx < mSize.x && cy < mSize.y))
        return CSceneNode::APART;
    const int column = std::min(static_cast<int>(cx) / GRID_TILES, mGridColumns - 1);
    const int row = std::min(static_cast<int>(cy) / GRID_TILES, mGridRows - 1);
    if (column < 0 || row < 0)
        return CSceneNode::APART;
    return row * mGridColumns + column;
}

void CQuadTreeSceneManager::GridRemoveFromBucket(CSceneNode* entry)
{
    std::vector<CSceneNode*>* list = nullptr;
    if (entry->mGridBucket == CSceneNode::APART)
        list = &mGridApart;
    else if (entry->mGridBucket >= 0 && entry->mGridBucket < static_cast<int>(mGrid.size()))
        list = &mGrid[static_cast<size_t>(entry->mGridBucket)];
    entry->mGridBucket = CSceneNode::NOT_IN_GRID;
    if (!list)
        return;
    // The order inside a bucket does not matter: the last entry takes the gap.
    const auto it = std::find(list->begin(), list->end(), entry);
    if (it == list->end())
        return;
    *it = list->back();
    list->pop_back();
}

void CQuadTreeSceneManager::GridSync(CSceneNode* entry)
{
    const int bucket = GridBucketOf(entry);
    if (bucket == CSceneNode::NOT_IN_GRID) {
        // Among the moving physicals (or in no cell): the culling decides on it every time. It may stay in the
        // fresh list, which skips it (searching that list for it could take long after a large map's load).
        if (entry->mGridBucket != CSceneNode::NOT_IN_GRID) {
            GridRemoveFromBucket(entry);
            if (entry->mDrawn)
                DropFrom(mDrawn, entry);
            entry->mDrawn = false;
        }
        return;
    }
    if (bucket != entry->mGridBucket) {
        GridRemoveFromBucket(entry);
        entry->mGridBucket = bucket;
        if (bucket == CSceneNode::APART) {
            mGridApart.push_back(entry);
        } else {
            mGrid[static_cast<size_t>(bucket)].push_back(entry);
            const Rect<float> r = entry->GetBoundingRect();
            mGridReach = std::max(mGridReach, std::max(r.Right - r.Left, r.Bottom - r.Top) * 0.5f);
        }
    }
    // Shown or hidden by the next culling, whatever it showed before (its picture may have been made since). A
    // static doodah has no picture until the culling shows it: it waits for the view in its bucket.
    const bool mayShow = entry->mBody || (entry->mDoodah && !entry->mDoodahImage);
    if (mayShow && !entry->mFresh) {
        entry->mFresh = true;
        mFresh.push_back(entry);
    }
}

void CQuadTreeSceneManager::GridForget(CSceneNode* entry)
{
    GridRemoveFromBucket(entry);
    if (entry->mDrawn)
        DropFrom(mDrawn, entry);
    if (entry->mFresh)
        DropFrom(mFresh, entry);
    entry->mDrawn = false;
    entry->mFresh = false;
}

bool CQuadTreeSceneManager::RemoveSceneNode(CSceneNode* entry, bool destroy)
{
    const int cell = entry->mCellId;
    if (cell < 0 || cell >= static_cast<int>(mNodes.size()))
        return false;
    // Before the cell's removal, which may destroy the entry.
    GridForget(entry);
    if (!mNodes[cell].Remove(entry, destroy))
        return false;
    --mTotalCount;
    return true;
}

int CQuadTreeSceneManager::GetNodeIdContaining(const CSceneNode* entry) const
{
    if (mNodes.empty())
        return -1;
    const Rect<float> r = entry->GetBoundingRect();
    // Anything reaching outside the map goes to the root; the negated form sends a NaN rectangle there too.
    if (!(r.Left >= 0.f && r.Top >= 0.f && r.Right <= mSize.x && r.Bottom <= mSize.y))
        return 0;
    const int x0 = static_cast<int>(r.Left * mScale.x);
    const int x1 = static_cast<int>(r.Right * mScale.x);
    const int y0 = static_cast<int>(r.Top * mScale.y);
    const int y1 = static_cast<int>(r.Bottom * mScale.y);
    int gx = x0 ^ x1;
    int gy = y0 ^ y1;
    int level = LEVELS - 1;
    while (gx + gy > 0) {
        gx >>= 1;
        gy >>= 1;
        --level;
    }
    if (level < 0)
        return 0;
    const int s = LEVELS - 1 - level;
    const int index = LEVEL_START[level] + (x0 >> s) + ((y0 >> s) << level);
    if (index < 0 || index >= static_cast<int>(mNodes.size()))
        return 0;
    return index;
}

void CQuadTreeSceneManager::UpdateScene()
{
    const int cellCount = static_cast<int>(mNodes.size());
    // Cells made other than by Initialize are read whole at first.
    if (mScannedVersions.size() != mNodes.size()) {
        mScannedVersions.assign(mNodes.size(), 0);
        mCountedVersions.assign(mNodes.size(), 0);
        mStillCounts.assign(mNodes.size(), {});
    }
    for (int i = 0; i < cellCount; ++i) {
        // Both lists are compacted in one pass: entries that stay keep their order, and a re-filing costs no
        // shifting of the entries behind it.
        std::vector<CSceneNode*>& moving = mNodes[i].mMovingPhysicals;
        size_t kept = 0;
        for (size_t read = 0; read < moving.size(); ++read) {
            CSceneNode* entry = moving[read];
            int target = i;
            const bool stillMoving = !entry->mBody || (entry->mBody->GetCategory() & PHYSICAL_MOVING);
            if (!stillMoving || !mNodes[i].Contains(entry))
                target = GetNodeIdContaining(entry);
            if (target == i && stillMoving)
                moving[kept++] = entry;
            else
                File(entry, target);
        }
        moving.resize(kept);

        // Still physicals stay where they are until one of them changes, which renews the cell's still version.
        if (mScannedVersions[static_cast<size_t>(i)] == mNodes[i].mStillVersion)
            continue;
        std::vector<CSceneNode*>& others = mNodes[i].mOtherPhysicals;
        kept = 0;
        for (size_t read = 0; read < others.size(); ++read) {
            CSceneNode* entry = others[read];
            int target = i;
            const bool nowMoving = entry->mBody && (entry->mBody->GetCategory() & PHYSICAL_MOVING);
            if (nowMoving || !mNodes[i].Contains(entry))
                target = GetNodeIdContaining(entry);
            // An entry whose category became a moving one joins the moving list, even in the same cell: the
            // collision pass never tests two entries of the other lists against each other.
            if (target == i && !nowMoving) {
                others[kept++] = entry;
            } else {
                mNodes[i].StillEntryChanged(entry);
                File(entry, target);
            }
        }
        others.resize(kept);
        mScannedVersions[static_cast<size_t>(i)] = mNodes[i].mStillVersion;
    }

    std::fill(std::begin(mPhysicalCounts), std::end(mPhysicalCounts), 0);
    for (int i = 0; i < cellCount; ++i) {
        const CQuadTreeSceneNode& cell = mNodes[i];
        for (const CSceneNode* entry : cell.mMovingPhysicals)
            if (entry->mBody)
                ++mPhysicalCounts[CountSlot(entry->mBody->GetCategory())];
        // A still list is counted again only when it changed.
        std::array<int, COUNT_SLOTS>& still = mStillCounts[static_cast<size_t>(i)];
        if (mCountedVersions[static_cast<size_t>(i)] != cell.mStillVersion) {
            still.fill(0);
            for (const CSceneNode* entry : cell.mOtherPhysicals)
                if (entry->mBody)
                    ++still[static_cast<size_t>(CountSlot(entry->mBody->GetCategory()))];
            mCountedVersions[static_cast<size_t>(i)] = cell.mStillVersion;
        }
        for (int slot = 0; slot < COUNT_SLOTS; ++slot)
            mPhysicalCounts[slot] += still[static_cast<size_t>(slot)];
    }
}

void CQuadTreeSceneManager::CullVisibility(const Rect<float>& view)
{
    if (mNodes.empty())
        return;
    // The cells first: which are visible, and what they hold.
    mNodes[0].mVisible = true;
    mVisibleCount = mNodes[0].GetNodesCount();
    for (size_t i = 1; i < mNodes.size(); ++i) {
        CQuadTreeSceneNode& cell = mNodes[i];
        const bool visible = mNodes[cell.mParentId].GetVisibility() && cell.GetBoundingRect().Intersects(view);
        cell.mVisible = visible;
        if (visible)
            mVisibleCount += cell.GetNodesCount();
    }
    // Of what the visible cells hold, what reaches the view is shown: the rest would be drawn out of sight.
    const Rect<float> near(view.Left - VIEW_MARGIN, view.Top - VIEW_MARGIN, view.Right + VIEW_MARGIN,
                           view.Bottom + VIEW_MARGIN);
    // The moving physicals, wherever they are.
    for (CQuadTreeSceneNode& cell : mNodes)
        for (CSceneNode* entry : cell.mMovingPhysicals)
            entry->SetVisibility(Wanted(entry, near));
    // What was shown and no longer reaches the view is hidden.
    size_t kept = 0;
    for (CSceneNode* entry : mDrawn) {
        if (Wanted(entry, near)) {
            mDrawn[kept++] = entry;
        } else {
            entry->mDrawn = false;
            entry->SetVisibility(false);
        }
    }
    mDrawn.resize(kept);
    auto show = [this](CSceneNode* entry) {
        entry->mDrawn = true;
        mDrawn.push_back(entry);
        entry->SetVisibility(true);
    };
    // What joined or moved since the last culling is shown or hidden at once.
    for (CSceneNode* entry : mFresh) {
        entry->mFresh = false;
        // Drawn already, or gone over to the moving physicals since.
        if (entry->mDrawn || entry->mGridBucket == CSceneNode::NOT_IN_GRID)
            continue;
        if (Wanted(entry, near))
            show(entry);
        else
            entry->SetVisibility(false);
    }
    // A map's load makes every entry fresh at once: the list does not keep room for all of them.
    if (mFresh.capacity() > FRESH_ROOM_KEPT)
        std::vector<CSceneNode*>().swap(mFresh);
    mFresh.clear();
    // What stays where it is and reaches the view: the buckets under it (widened by the largest entry), and those
    // apart.
    if (!mGrid.empty()) {
        auto bucket = [this](float v, int count) {
            const float b = std::floor(std::clamp(v, -1.f, static_cast<float>(count * GRID_TILES)) / GRID_TILES);
            return std::clamp(static_cast<int>(b), 0, count - 1);
        };
        const int x0 = bucket(near.Left - mGridReach, mGridColumns), x1 = bucket(near.Right + mGridReach, mGridColumns);
        const int y0 = bucket(near.Top - mGridReach, mGridRows), y1 = bucket(near.Bottom + mGridReach, mGridRows);
        for (int row = y0; row <= y1; ++row)
            for (int column = x0; column <= x1; ++column)
                for (CSceneNode* entry : mGrid[static_cast<size_t>(row * mGridColumns + column)])
                    if (!entry->mDrawn && Wanted(entry, near))
                        show(entry);
    }
    for (CSceneNode* entry : mGridApart)
        if (!entry->mDrawn && Wanted(entry, near))
            show(entry);
}

bool CQuadTreeSceneManager::Wanted(const CSceneNode* entry, const Rect<float>& near) const
{
    const int cell = entry->mCellId;
    if (cell < 0 || cell >= static_cast<int>(mNodes.size()) || !mNodes[cell].mVisible)
        return false;
    const Rect<float> r = entry->GetBoundingRect();
    // Bounds included: a point-sized entry on the view's edge counts as reaching it. The negated form keeps what
    // has no finite bounds shown while its cell is.
    return !(r.Right < near.Left || r.Left > near.Right || r.Bottom < near.Top || r.Top > near.Bottom);
}

void CQuadTreeSceneManager::StillEntryChanged(const CSceneNode* entry)
{
    const int cell = entry->mCellId;
    if (cell >= 0 && cell < static_cast<int>(mNodes.size())) {
        mNodes[cell].StillEntryChanged(entry);
        // It may have moved to another bucket of the culling's grid.
        GridSync(const_cast<CSceneNode*>(entry));
    }
}

int CQuadTreeSceneManager::GetPhysicalCount(int mask) const
{
    int count = 0;
    for (int i = 1; i <= physCategoryCount; ++i)
        if (mask & (1 << (i - 1)))
            count += mPhysicalCounts[i];
    return count;
}

bool CQuadTreeSceneManager::ContainsPhysicals(int mask) const
{
    for (int b = 0; b + 1 < COUNT_SLOTS; ++b)
        if ((mask & (1 << b)) && mPhysicalCounts[b + 1] >= 1)
            return true;
    return false;
}

void CQuadTreeSceneManager::SceneStats(int& visible, int& total) const
{
    visible = mVisibleCount;
    total = mTotalCount;
}

void CQuadTreeSceneManager::DropResources()
{
    // The physicals outlive their cells for a while (players for good): none keeps a place in the culling's lists.
    for (CQuadTreeSceneNode& cell : mNodes)
        for (const std::vector<CSceneNode*>* list : {&cell.mMovingPhysicals, &cell.mOtherPhysicals})
            for (CSceneNode* entry : *list) {
                entry->mGridBucket = CSceneNode::NOT_IN_GRID;
                entry->mDrawn = false;
                entry->mFresh = false;
            }
    mGrid.clear();
    mGridApart.clear();
    mDrawn.clear();
    mFresh.clear();
    mGridColumns = mGridRows = 0;
    mScannedVersions.clear();
    mCountedVersions.clear();
    mStillCounts.clear();
    for (CQuadTreeSceneNode& cell : mNodes)
        cell.ReleaseResources();
    mNodes.clear();
    mVisibleCount = 0;
    mTotalCount = 0;
}

void CQuadTreeSceneManager::ClearScene()
{
    DropResources();
    Map::IMapWorld::Get().DeleteMarked();
}

int CQuadTreeSceneManager::FinestCoordinate(float value, float scale)
{
    const float scaled = std::max(value * scale, 0.f);
    // Also catches NaN and numbers too large for an int.
    if (!(scaled < FINEST_SIDE))
        return FINEST_SIDE - 1;
    return static_cast<int>(scaled);
}

template <typename Visit> void CQuadTreeSceneManager::WalkLevels(int x0, int y0, int x1, int y1, Visit visit)
{
    for (int level = LEVELS - 1; level >= 0; --level) {
        const int s = LEVELS - 1 - level;
        for (int row = y0 >> s; row <= y1 >> s; ++row)
            for (int column = x0 >> s; column <= x1 >> s; ++column)
                visit(mNodes[LEVEL_START[level] + (row << level) + column]);
    }
}

// The physicals of the walked cells that match the mask and the test, in walking order: moving ones of a cell
// first when the mask asks for them, then the still ones.
template <typename Test>
void CQuadTreeSceneManager::CollectPhysicals(int x0, int y0, int x1, int y1, int mask, std::vector<CPhysical*>& out,
                                             Test test)
{
    WalkLevels(x0, y0, x1, y1, [&](CQuadTreeSceneNode& cell) {
        if (mask & PHYSICAL_MOVING)
            CollectFrom(cell.mMovingPhysicals, mask, out, test);
        if (mask & PHYSICAL_QUERIED_STILL)
            CollectFrom(cell.mOtherPhysicals, mask, out, test);
    });
}

// The same entries in the same order as reading the whole still list: the test takes nothing farther along x
// than the reach of the widest place, the window is wider than that by more than any rounding of the test, and
// the places keep their list order for the matches to be put back in.
template <typename Test>
void CQuadTreeSceneManager::CollectFixed(CQuadTreeSceneNode& cell, const Vector2<float>& centre, float radius, int mask,
                                         std::vector<CPhysical*>& out, Test test)
{
    using SFixedPlace = CQuadTreeSceneNode::SFixedPlace;
    float widest = 0.f;
    const std::vector<SFixedPlace>* apart = nullptr;
    const std::vector<SFixedPlace>& places = cell.FixedPlaces(widest, apart);
    const float reach = (radius + widest) * 1.001f + 0.01f + std::abs(centre.x) * 1e-5f;
    mFixedMatches.clear();
    auto consider = [&](const SFixedPlace& place) {
        const CSceneBody* body = place.mEntry->mBody;
        if ((body->GetCategory() & mask) && test(body))
            mFixedMatches.emplace_back(place.mOrder, place.mEntry->mPhysical);
    };
    const float low = centre.x - reach, high = centre.x + reach;
    auto it = std::lower_bound(places.begin(), places.end(), low,
                               [](const SFixedPlace& place, float x) { return place.mX < x; });
    for (; it != places.end() && it->mX <= high; ++it)
        consider(*it);
    for (const SFixedPlace& place : *apart)
        consider(place);
    std::sort(mFixedMatches.begin(), mFixedMatches.end());
    for (const auto& match : mFixedMatches)
        out.push_back(match.second);
}

void CQuadTreeSceneManager::GetPhysicalsInRadius(const Vector2<float>& centre, float radius, int mask,
                                                 std::vector<CPhysical*>& out)
{
    out.clear();
    if (mNodes.empty())
        return;
    const int x0 = FinestCoordinate(centre.x - radius, mScale.x), x1 = FinestCoordinate(centre.x + radius, mScale.x);
    const int y0 = FinestCoordinate(centre.y - radius, mScale.y), y1 = FinestCoordinate(centre.y + radius, mScale.y);
    auto test = [&](const CSceneBody* p) {
        return WithinDistance(p->GetPosition(), centre, p->GetCircleRadius() + radius);
    };
    // Walls, doors and obstacles alone: long still lists are read through their places sorted by x.
    if ((mask & ~CQuadTreeSceneNode::FIXED_CATEGORIES) == 0 && (mask & PHYSICAL_QUERIED_STILL) &&
        std::isfinite(centre.x) && std::isfinite(radius)) {
        WalkLevels(x0, y0, x1, y1, [&](CQuadTreeSceneNode& cell) {
            if (cell.mOtherPhysicals.size() < SORTED_FROM)
                CollectFrom(cell.mOtherPhysicals, mask, out, test);
            else
                CollectFixed(cell, centre, radius, mask, out, test);
        });
        return;
    }
    CollectPhysicals(x0, y0, x1, y1, mask, out, test);
}

void CQuadTreeSceneManager::GetPhysicalsBetweenPoints(const Vector2<float>& a, const Vector2<float>& b, float width,
                                                      int mask, std::vector<CPhysical*>& out)
{
    out.clear();
    if (mNodes.empty())
        return;
    const int x0 = FinestCoordinate(std::min(a.x, b.x), mScale.x), x1 = FinestCoordinate(std::max(a.x, b.x), mScale.x);
    const int y0 = FinestCoordinate(std::min(a.y, b.y), mScale.y), y1 = FinestCoordinate(std::max(a.y, b.y), mScale.y);
    CollectPhysicals(x0, y0, x1, y1, mask, out, [&](const CSceneBody* p) {
        return Maths::PointToSegment(p->GetPosition(), a, b) < p->GetCircleRadius() + width;
    });
}

CSceneNode* CQuadTreeSceneManager::GetPhysicalAt(const Vector2<float>& point, int mask)
{
    return GetPhysicalAt(point, mask, nullptr);
}

CSceneNode* CQuadTreeSceneManager::GetPhysicalAt(const Vector2<float>& point, int mask,
                                                 const std::function<bool(const CSceneNode*)>& accept)
{
    if (mNodes.empty())
        return nullptr;
    const int x = FinestCoordinate(point.x, mScale.x), y = FinestCoordinate(point.y, mScale.y);
    CSceneNode* found = nullptr;
    WalkLevels(x, y, x, y, [&](CQuadTreeSceneNode& cell) {
        for (const std::vector<CSceneNode*>* list : {&cell.mMovingPhysicals, &cell.mOtherPhysicals}) {
            for (auto it = list->rbegin(); it != list->rend() && !found; ++it)
                if ((mask == -1 || ((*it)->mBody && ((*it)->mBody->GetCategory() & mask))) &&
                    RectHolds((*it)->GetBoundingRect(), point) && (!accept || accept(*it)))
                    found = *it;
        }
    });
    return found;
}

CSceneNode* CQuadTreeSceneManager::GetDisplayableAt(const Vector2<float>& point)
{
    if (mNodes.empty())
        return nullptr;
    const int x = FinestCoordinate(point.x, mScale.x), y = FinestCoordinate(point.y, mScale.y);
    CSceneNode* best = nullptr;
    float bestDistance = 0.f;
    WalkLevels(x, y, x, y, [&](CQuadTreeSceneNode& cell) {
        for (auto it = cell.mDisplayables.rbegin(); it != cell.mDisplayables.rend(); ++it) {
            if (!RectHolds((*it)->GetBoundingRect(), point))
                continue;
            const float d = Distance((*it)->GetPosition(), point);
            if (!best || d < bestDistance) {
                best = *it;
                bestDistance = d;
            }
        }
    });
    return best;
}
