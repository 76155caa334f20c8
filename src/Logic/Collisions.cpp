#include "Logic/Collisions.h"
#include "Logic/CMoverGrid.h"
#include "Logic/CollisionReach.h"

#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CPlayer.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/MapObjects/CItem.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Collisions {

namespace {

// How much an object that does not approach the other counts in the sharing of a push.
constexpr float IDLE_SHARE = 0.01f;

// Bumped when a pass starts and whenever a handler may have run: a handler may run console lines that move, resize
// or re-categorise any physical, so every copy of positions the pass made before it is stale. (The copies of the
// still lists follow their cells' versions instead, which every such change renews.)
std::uint64_t gSnapshotEpoch = 0;

IPairObserver* gPairObserver = nullptr;

float Dot(const Vector2<float>& a, const Vector2<float>& b)
{
    return a.x * b.x + a.y * b.y;
}

bool Matches(ECategoryMatch match, int mask, int category)
{
    switch (match) {
    case MATCH_IS:
        return category == mask;
    case MATCH_IN:
        return (category & mask) != 0;
    case MATCH_IS_NOT:
        return category != mask;
    default:
        return true;
    }
}

bool CategoriesMatch(const SPairRule& rule, int first, int second)
{
    return Matches(rule.mFirstMatch, rule.mFirst, first) && Matches(rule.mSecondMatch, rule.mSecond, second);
}

// Whether a physical is an actor depends on its class alone, and a crowd's pairs ask it of two monsters each: the
// answer is kept per class, so that the cast runs once for each class met.
struct SKnownClass
{
    const std::type_info* mType;
    bool mActor;
};
// A crowd's pairs ask mostly of one class after another of the same: the last one met is tried first, inline.
SKnownClass gLastClass{nullptr, false};

[[gnu::noinline]] CActor* AsActorOfNewClass(CPhysical* physical, const std::type_info* type)
{
    static std::vector<SKnownClass> known;
    for (const SKnownClass& entry : known)
        if (entry.mType == type) {
            gLastClass = entry;
            return entry.mActor ? static_cast<CActor*>(physical) : nullptr;
        }
    CActor* actor = dynamic_cast<CActor*>(physical);
    // A class is known by one record; the cap only guards against a type that never compares equal to itself.
    if (known.size() < 64)
        known.push_back({type, actor != nullptr});
    return actor;
}

CActor* AsActor(CPhysical* physical)
{
    const std::type_info* type = &typeid(*physical);
    if (type == gLastClass.mType)
        return gLastClass.mActor ? static_cast<CActor*>(physical) : nullptr;
    return AsActorOfNewClass(physical, type);
}

inline bool IsDeadActor(CPhysical* physical)
{
    CActor* actor = AsActor(physical);
    return actor && actor->IsDead();
}

// The movers' pass pushes the bodies of a crowd many times a step and nothing reads their drawables in between: it
// sets their positions with the drawables left behind (gDrawablesDeferred), lists each pushed body once, and moves
// the drawables of the list when it is done with the crowd or before any handler runs, whichever comes first. While
// it defers, the pushes are not watched either (gGeometryWatch): the pass refiles the pair it pushed by itself.
class CDeferredDrawables
{
public:
    // From here until a handler is about to run or End; the watch is given back to the handler.
    void Begin(std::vector<CPhysical*>* watch)
    {
        mWatch = watch;
        mActive = true;
        gGeometryWatch = nullptr;
        gDrawablesDeferred = true;
    }

    // The body pushed under the key (unique among those that may be listed until the next flush) is listed once.
    void Pushed(std::uint32_t key, CPhysical* physical)
    {
        if (key >= mListed.size())
            mListed.resize(static_cast<std::size_t>(key) + 1, 0);
        if (mListed[key] == mRound)
            return;
        mListed[key] = mRound;
        mPending.push_back(physical);
    }

    // Moves the drawables of what was pushed, and stops deferring.
    void End()
    {
        if (!mActive)
            return;
        mActive = false;
        gDrawablesDeferred = false;
        // Where CPhysical::SetPosition would have put them.
        for (CPhysical* physical : mPending) {
            const Vector2<float>& p = physical->GetPosition();
            if (CDisplayable* displayable = physical->GetDisplayable())
                displayable->SetPosition(p);
            if (CDisplayable* shadow = physical->GetShadow()) {
                const float offset = physical->GetShadowOffset();
                shadow->SetPosition(p.x + offset, p.y + offset);
            }
        }
        mPending.clear();
        if (++mRound == 0) {
            std::fill(mListed.begin(), mListed.end(), 0);
            mRound = 1;
        }
        gGeometryWatch = mWatch;
    }

private:
    std::vector<CPhysical*> mPending;
    // The round in which each key was listed.
    std::vector<std::uint32_t> mListed;
    std::uint32_t mRound = 1;
    std::vector<CPhysical*>* mWatch = nullptr;
    bool mActive = false;
};

CDeferredDrawables gDeferred;

// Runs the action; false when an object is not of the class the action needs, so that the table goes on.
bool Perform(EPairAction action, CPhysical* first, CPhysical* second, bool& separate)
{
    separate = false;
    if (action != PAIR_IGNORE && action != PAIR_SEPARATE) {
        ++gSnapshotEpoch;
        // A handler may read or move anything, drawables included.
        gDeferred.End();
    }
    switch (action) {
    case PAIR_IGNORE:
        return true;
    case PAIR_SEPARATE:
        separate = true;
        return true;
    case PAIR_DETECTOR: {
        CDetector* detector = dynamic_cast<CDetector*>(first);
        if (!detector)
            return false;
        detector->HandleCollision(second);
        return true;
    }
    case PAIR_BULLET_HITS_FIRST: {
        CBullet* bullet = dynamic_cast<CBullet*>(second);
        if (!bullet)
            return false;
        bullet->HandleCollision(first);
        return true;
    }
    case PAIR_BULLET_HITS_SECOND: {
        CBullet* bullet = dynamic_cast<CBullet*>(first);
        if (!bullet)
            return false;
        bullet->HandleCollision(second);
        return true;
    }
    case PAIR_BULLET_HITS_CLOSED_DOOR: {
        CBullet* bullet = dynamic_cast<CBullet*>(first);
        CDoor* door = dynamic_cast<CDoor*>(second);
        if (!bullet || !door)
            return false;
        if (!door->LetThrough())
            bullet->HandleCollision(second);
        return true;
    }
    case PAIR_BULLET_HITS_STANDING_OBSTACLE: {
        CBullet* bullet = dynamic_cast<CBullet*>(first);
        CObstacle* obstacle = dynamic_cast<CObstacle*>(second);
        if (!bullet || !obstacle)
            return false;
        if (!obstacle->IsDying())
            bullet->HandleCollision(second);
        return true;
    }
    case PAIR_PICK_UP_ITEM: {
        CActor* actor = dynamic_cast<CActor*>(first);
        CItem* item = dynamic_cast<CItem*>(second);
        if (!actor || !item)
            return false;
        item->Perform(actor);
        item->MarkForDelete();
        return true;
    }
    case PAIR_DOOR: {
        CDoor* door = dynamic_cast<CDoor*>(second);
        if (!door)
            return false;
        separate = !door->LetThrough();
        return true;
    }
    case PAIR_TRIGGER_REGION: {
        CPlayer* player = dynamic_cast<CPlayer*>(first);
        CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(second);
        if (!player || !region)
            return false;
        region->Trigger(player);
        return true;
    }
    }
    return false;
}

[[gnu::always_inline]] inline Vector2<float> Separation(CPhysical* first, CPhysical* second)
{
    const bool firstCircle = first->GetCollisionShape() == CPhysical::SHAPE_CIRCLE;
    const bool secondCircle = second->GetCollisionShape() == CPhysical::SHAPE_CIRCLE;
    if (firstCircle && secondCircle)
        return Maths::SeparateCircles(first->GetPosition(), first->GetCircleRadius(), second->GetPosition(),
                                      second->GetCircleRadius());
    if (secondCircle)
        return Maths::SeparateRectCircle(first->GetPosition(), first->GetRectSize(), second->GetPosition(),
                                         second->GetOldPosition(), second->GetCircleRadius());
    if (firstCircle)
        return -Maths::SeparateRectCircle(second->GetPosition(), second->GetRectSize(), first->GetPosition(),
                                          first->GetOldPosition(), first->GetCircleRadius());
    return Maths::SeparateRects(first->GetPosition(), first->GetRectSize(), second->GetPosition(),
                                second->GetRectSize());
}

// Cheap rejection before the exact separation: the two bounding squares do not overlap.
[[gnu::always_inline]] inline bool BoundsApart(const CPhysical* a, const CPhysical* b)
{
    const Vector2<float> d = a->GetPosition() - b->GetPosition();
    const Vector2<float> reach = (a->GetRectSize() + b->GetRectSize()) * 0.5f;
    const float ra = a->GetCircleRadius() + b->GetCircleRadius();
    const float rx = std::max(reach.x, ra);
    const float ry = std::max(reach.y, ra);
    // |d| >= r says the same as d >= r or d <= -r for every r, NaN too, in fewer steps.
    return (std::abs(d.x) >= rx) | (std::abs(d.y) >= ry);
}

void ClampInto(CPhysical* physical, const Rect<float>& rect)
{
    const Vector2<float> half = physical->GetRectSize() * 0.5f;
    Vector2<float> p = physical->GetPosition();
    p.x = rect.Left + half.x > p.x ? rect.Left + half.x : std::min(rect.Right - half.x, p.x);
    p.y = rect.Top + half.y > p.y ? rect.Top + half.y : std::min(rect.Bottom - half.y, p.y);
    if (p.x != physical->GetPosition().x || p.y != physical->GetPosition().y)
        physical->SetPosition(p, false);
}

// The parent of a cell; -1 for the root. Cells are filed parents first, so a parent's index is below its child's:
// anything else ends the walk.
int Parent(const std::vector<CQuadTreeSceneNode>& cells, int cell)
{
    const int parent = cells[cell].mParentId;
    return cell == 0 || parent < 0 || parent >= cell ? -1 : parent;
}

CPhysical* MovingAt(std::vector<CQuadTreeSceneNode>& cells, int cell, std::size_t i)
{
    return cells[cell].mMovingPhysicals[i]->mPhysical;
}

CPhysical* OtherAt(std::vector<CQuadTreeSceneNode>& cells, int cell, std::size_t i)
{
    return cells[cell].mOtherPhysicals[i]->mPhysical;
}

// The copy of one cell's still list, and the box that holds every reach in it.
struct SCellSnapshot
{
    std::vector<SReach> mReaches;
    float mLeft = 0.f;
    float mTop = 0.f;
    float mRight = 0.f;
    float mBottom = 0.f;
    // The size of the box's coordinates, for the margin a gap must pass to count (rounding blurs no more).
    float mBoxScale = 0.f;
    // A reach in the list is NaN: the box tells nothing.
    bool mUnbounded = false;
    // The still list's version it copies (CQuadTreeSceneNode::mStillVersion); 0: none yet.
    std::uint64_t mVersion = 0;
    // The list's indices grouped by the squares of a grid over the box (filed by their centres, row after row, in
    // rising order within each square), so that a search reads only the squares a reach can touch. mSquareStart has
    // a square's first place in mSquareItems, and one more entry for the end; both are empty when the list is
    // searched whole (short, or a reach unbounded).
    std::vector<std::uint32_t> mSquareStart;
    std::vector<std::uint32_t> mSquareItems;
    float mColumnScale = 0.f;
    float mRowScale = 0.f;
    float mLargestReachX = 0.f;
    float mLargestReachY = 0.f;
};

// Whether the gap from one side to the other is wider than anything rounding could account for.
bool GapBeyond(float from, float to, float scale)
{
    return to - from > scale * (1.f / 4096.f) + REACH_FLOOR;
}

// The grid's squares a side.
constexpr int GRID = 16;
// Shorter lists are searched whole: the grid would cost more than it saves.
constexpr std::size_t GRID_FROM = 12;

// The column or row of a coordinate; the same rounding for the entries and for the edges of a search, so that an
// entry whose centre lies within a search's edges lies within their squares.
int GridLine(float value, float origin, float scale)
{
    const float line = (value - origin) * scale;
    if (!(line >= 0.f))
        return 0;
    return line >= GRID - 1 ? GRID - 1 : static_cast<int>(line);
}

int SquareOf(const SCellSnapshot& snapshot, const SReach& reach)
{
    return GridLine(reach.y, snapshot.mTop, snapshot.mRowScale) * GRID +
           GridLine(reach.x, snapshot.mLeft, snapshot.mColumnScale);
}

void BuildGrid(SCellSnapshot& snapshot)
{
    snapshot.mSquareStart.clear();
    snapshot.mSquareItems.clear();
    const std::size_t count = snapshot.mReaches.size();
    const float width = snapshot.mRight - snapshot.mLeft;
    const float height = snapshot.mBottom - snapshot.mTop;
    if (count < GRID_FROM || snapshot.mUnbounded || !(width > 0.f && width < HUGE_REACH) ||
        !(height > 0.f && height < HUGE_REACH))
        return;
    snapshot.mColumnScale = GRID / width;
    snapshot.mRowScale = GRID / height;
    snapshot.mLargestReachX = 0.f;
    snapshot.mLargestReachY = 0.f;
    constexpr int squares = GRID * GRID;
    snapshot.mSquareStart.assign(squares + 1, 0);
    for (const SReach& reach : snapshot.mReaches) {
        ++snapshot.mSquareStart[SquareOf(snapshot, reach) + 1];
        snapshot.mLargestReachX = std::max(snapshot.mLargestReachX, reach.ex);
        snapshot.mLargestReachY = std::max(snapshot.mLargestReachY, reach.ey);
    }
    for (int q = 0; q < squares; ++q)
        snapshot.mSquareStart[q + 1] += snapshot.mSquareStart[q];
    snapshot.mSquareItems.resize(count);
    // Filled from each square's end backwards, walking the list backwards: each square ends up in rising order.
    std::vector<std::uint32_t>& fill = snapshot.mSquareStart;
    for (std::size_t i = count; i-- > 0;)
        snapshot.mSquareItems[--fill[SquareOf(snapshot, snapshot.mReaches[i]) + 1]] = static_cast<std::uint32_t>(i);
    // Each square's end has come down to its start, one place on: shift the starts into place.
    for (int q = 0; q < squares; ++q)
        fill[q] = fill[q + 1];
    fill[squares] = static_cast<std::uint32_t>(count);
}

// Kept across passes so that a pass allocates nothing once the lists have grown to their size.
std::vector<SCellSnapshot> gSnapshots;

std::vector<SCellSnapshot>& Snapshots()
{
    return gSnapshots;
}

// A still list holds only categories that nothing but a handler moves; an entry of a moving category (it changed
// since the index filed it) may be pushed by the physical response, so it is never rejected.
SReach StillReachOf(const CPhysical* physical)
{
    if (!physical || (physical->GetCategory() & PHYSICAL_MOVING)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan};
    }
    return ReachOf(physical);
}

// Copies the cell's still list afresh.
[[gnu::noinline]] const SCellSnapshot& RenewSnapshot(std::vector<CQuadTreeSceneNode>& cells, int cell)
{
    std::vector<SCellSnapshot>& snapshots = Snapshots();
    if (snapshots.size() < cells.size())
        snapshots.resize(cells.size());
    SCellSnapshot& snapshot = snapshots[cell];
    const std::vector<CSceneNode*>& list = cells[cell].mOtherPhysicals;
    snapshot.mVersion = cells[cell].mStillVersion;
    snapshot.mReaches.clear();
    snapshot.mUnbounded = false;
    float left = std::numeric_limits<float>::infinity(), top = left;
    float right = -left, bottom = -left;
    for (const CSceneNode* entry : list) {
        const SReach reach = StillReachOf(entry->mPhysical);
        snapshot.mReaches.push_back(reach);
        const float l = reach.x - reach.ex, r = reach.x + reach.ex;
        const float t = reach.y - reach.ey, b = reach.y + reach.ey;
        if (!(l <= r && t <= b)) {
            snapshot.mUnbounded = true;
            continue;
        }
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, t);
        bottom = std::max(bottom, b);
    }
    snapshot.mLeft = left;
    snapshot.mRight = right;
    snapshot.mTop = top;
    snapshot.mBottom = bottom;
    snapshot.mBoxScale = std::abs(left) + std::abs(right) + std::abs(top) + std::abs(bottom);
    BuildGrid(snapshot);
    return snapshot;
}

// Every mover asks for the copies of its cell and of each cell above it, which stay as they are from pass to pass,
// across handlers too, while nothing in the list changed: that answer is kept cheap.
[[gnu::always_inline]] inline const SCellSnapshot& SnapshotOf(std::vector<CQuadTreeSceneNode>& cells, int cell)
{
    const std::vector<SCellSnapshot>& snapshots = Snapshots();
    if (static_cast<std::size_t>(cell) < snapshots.size()) {
        const SCellSnapshot& snapshot = snapshots[static_cast<std::size_t>(cell)];
        const CQuadTreeSceneNode& node = cells[static_cast<std::size_t>(cell)];
        if (snapshot.mVersion == node.mStillVersion && snapshot.mReaches.size() == node.mOtherPhysicals.size())
            return snapshot;
    }
    return RenewSnapshot(cells, cell);
}

// The indices below `below` of the entries of the list that the reach may touch, highest first: the order in which
// the full walk meets them.
void FindCandidates(const SCellSnapshot& snapshot, const SReach& searched, std::size_t below,
                    std::vector<std::uint32_t>& out)
{
    // A copy: what is kept is written through a pointer, and the reach would otherwise be read again after each.
    const SReach reach = searched;
    out.clear();
    below = std::min(below, snapshot.mReaches.size());
    // Along one axis, the stretch the reach may touch: its own extent and the list's largest, widened for rounding
    // by a margin that grows with the numbers in play.
    const auto stretch = [](float centre, float extent, float largest, float low, float high) {
        const float span = extent + largest;
        const float margin = (std::abs(centre) + span + std::abs(low) + std::abs(high)) * (1.f / 4096.f) + REACH_FLOOR;
        return std::pair<float, float>(centre - span - margin, centre + span + margin);
    };
    const std::pair<float, float> acrossX =
        stretch(reach.x, reach.ex, snapshot.mLargestReachX, snapshot.mLeft, snapshot.mRight);
    const std::pair<float, float> acrossY =
        stretch(reach.y, reach.ey, snapshot.mLargestReachY, snapshot.mTop, snapshot.mBottom);
    const float fromX = acrossX.first, toX = acrossX.second;
    const float fromY = acrossY.first, toY = acrossY.second;
    if (snapshot.mSquareStart.empty() || !(fromX <= toX) || !(fromY <= toY)) {
        for (std::size_t k = below; k-- > 0;)
            if (!PlainlyApart(reach, snapshot.mReaches[k]))
                out.push_back(static_cast<std::uint32_t>(k));
        return;
    }
    if (GapBeyond(toX, snapshot.mLeft, 0.f) || GapBeyond(snapshot.mRight, fromX, 0.f) ||
        GapBeyond(toY, snapshot.mTop, 0.f) || GapBeyond(snapshot.mBottom, fromY, 0.f))
        return;
    const int first = GridLine(fromX, snapshot.mLeft, snapshot.mColumnScale);
    const int last = GridLine(toX, snapshot.mLeft, snapshot.mColumnScale);
    const int top = GridLine(fromY, snapshot.mTop, snapshot.mRowScale);
    const int bottom = GridLine(toY, snapshot.mTop, snapshot.mRowScale);
    const std::uint32_t* const start = snapshot.mSquareStart.data();
    const std::uint32_t* const items = snapshot.mSquareItems.data();
    const SReach* const reaches = snapshot.mReaches.data();
    for (int row = top; row <= bottom; ++row)
        for (std::uint32_t i = start[row * GRID + first], end = start[row * GRID + last + 1]; i < end; ++i) {
            const std::uint32_t k = items[i];
            if (k < below && !PlainlyApart(reach, reaches[k]))
                out.push_back(k);
        }
    std::sort(out.begin(), out.end(), std::greater<std::uint32_t>());
}

// Whether the physical's reach may touch a reach of the list: false only when it lies plainly outside the box.
[[gnu::always_inline]] inline bool MayTouch(const SCellSnapshot& snapshot, const SReach& reach)
{
    if (snapshot.mUnbounded)
        return true;
    if (snapshot.mReaches.empty())
        return false;
    const float l = reach.x - reach.ex, r = reach.x + reach.ex;
    const float t = reach.y - reach.ey, b = reach.y + reach.ey;
    if (!(l <= r && t <= b))
        return true;
    // Boxes that meet leave no gap to measure; most movers meet the boxes of their own cells.
    if ((r >= snapshot.mLeft) & (snapshot.mRight >= l) & (b >= snapshot.mTop) & (snapshot.mBottom >= t))
        return true;
    const float scale = std::abs(reach.x) + std::abs(reach.y) + reach.ex + reach.ey + snapshot.mBoxScale;
    return !(GapBeyond(r, snapshot.mLeft, scale) || GapBeyond(snapshot.mRight, l, scale) ||
             GapBeyond(b, snapshot.mTop, scale) || GapBeyond(snapshot.mBottom, t, scale));
}

struct SNearMover
{
    int mCell;
    std::size_t mIndex;
    SReach mReach;
};

// A reach widened by a quarter of its own and a sixteenth of a tile, times the given factor; not a number stays so.
SReach Widened(const SReach& reach, float factor)
{
    const float widening = factor * (0.25f * std::max(reach.ex, reach.ey) + 0.0625f);
    return {reach.x, reach.y, reach.ex + widening, reach.ey + widening};
}

// Whether the box of the reach lies inside the widened one's by more than rounding could blur: whatever is not
// plainly apart from the reach is then not plainly apart from the widened one either.
bool Covers(const SReach& widened, const SReach& reach)
{
    const float margin =
        (std::abs(widened.x) + std::abs(widened.y) + widened.ex + widened.ey) * (1.f / 4096.f) + REACH_FLOOR;
    return reach.x - reach.ex >= widened.x - widened.ex + margin &&
           reach.x + reach.ex <= widened.x + widened.ex - margin &&
           reach.y - reach.ey >= widened.y - widened.ey + margin &&
           reach.y + reach.ey <= widened.y + widened.ey - margin;
}

// The widening of a mover's search once a push carried it out of its first one, as a multiple of the first's.
constexpr float RESEARCH_WIDENING = 2.f;
// The crowd counts as dense while about one mover in eight of the last few dozen walked searched again: a second
// search adds SEARCHED_AGAIN to a score that loses a 2^CROWDING_FADE-th at each mover.
constexpr unsigned SEARCHED_AGAIN = 16;
constexpr unsigned CROWDING_FADE = 3;
constexpr unsigned CROWDED = 16;

// However many bodies share a spot, one mover's part of the pass is bounded: a search reads at most
// MAX_SEARCH_VISITS bodies and keeps the MAX_PARTNERS first in the walk's order, a mover's searches read at most
// MAX_MOVER_VISITS bodies together, and a mover resolves at most MAX_PARTNERS pairs. A body in the thickest of a
// real fight touches a handful of others and reads a few dozen, so none of these is ever reached there; in a
// crowd beyond them the pairs left over are resolved from the other side or in the passes that follow, as the
// crowd spreads.
constexpr std::size_t MAX_PARTNERS = 64;
constexpr std::size_t MAX_SEARCH_VISITS = 512;
constexpr std::size_t MAX_MOVER_VISITS = 4096;

// A candidate's place in the walk of one mover's partners: the level above the mover's cell (0 for its own), then
// the index from the last.
std::uint64_t SequenceKey(int level, std::uint32_t index)
{
    return (static_cast<std::uint64_t>(level) << 32) | (0xffffffffu - index);
}

} // namespace

// clang-format off
const SPairRule PairRules[] = {
    // Corpses are walked over and shot through.
    {MATCH_IN, ACTOR_CATEGORIES,   MATCH_IN, PHYSICAL_MOVING,      DEAD_FIRST,  PAIR_IGNORE},
    {MATCH_IN, PHYSICAL_MOVING,    MATCH_IN, ACTOR_CATEGORIES,     DEAD_SECOND, PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_DETECTOR,  MATCH_ANY, 0,                   DEAD_NONE,   PAIR_DETECTOR},
    {MATCH_IN, ACTOR_CATEGORIES,   MATCH_IS, PHYSICAL_BULLET,      DEAD_NONE,   PAIR_BULLET_HITS_FIRST},
    {MATCH_IS, PHYSICAL_MONSTER,   MATCH_IS, PHYSICAL_LAIR,        DEAD_NONE,   PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_MONSTER,   MATCH_IS, PHYSICAL_ITEM,        DEAD_NONE,   PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_LAIR,        DEAD_NONE,   PAIR_BULLET_HITS_SECOND},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_WALL,        DEAD_NONE,   PAIR_BULLET_HITS_SECOND},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_DOOR,        DEAD_NONE,   PAIR_BULLET_HITS_CLOSED_DOOR},
    {MATCH_IS, PHYSICAL_PLAYER,    MATCH_IS, PHYSICAL_ITEM,        DEAD_NONE,   PAIR_PICK_UP_ITEM},
    {MATCH_IN, PHYSICAL_MOVING,    MATCH_IS, PHYSICAL_DOOR,        DEAD_NONE,   PAIR_DOOR},
    {MATCH_IS, PHYSICAL_PLAYER,    MATCH_IS, PHYSICAL_REGION,      DEAD_NONE,   PAIR_TRIGGER_REGION},
    {MATCH_IS_NOT, PHYSICAL_PLAYER, MATCH_IS, PHYSICAL_REGION,     DEAD_NONE,   PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_OBSTACLE,    DEAD_NONE,   PAIR_BULLET_HITS_STANDING_OBSTACLE},
    {MATCH_ANY, 0,                 MATCH_ANY, 0,                   DEAD_NONE,   PAIR_SEPARATE},
};
// clang-format on
const std::size_t PairRuleCount = sizeof(PairRules) / sizeof(PairRules[0]);

std::vector<CPhysical*>* gGeometryWatch = nullptr;
bool gDrawablesDeferred = false;

namespace {

static_assert(sizeof(PairRules) / sizeof(PairRules[0]) <= 32, "the rules a pair of categories matches fit a mask");

// The rules whose categories match the pair, one bit each in the table's order. A crowd's pairs come in a handful of
// category pairs, so the answers are kept in a small table indexed by the pair.
std::uint32_t RulesMatching(int first, int second)
{
    struct SMatched
    {
        int mFirst;
        int mSecond;
        std::uint32_t mRules;
        bool mKnown;
    };
    static SMatched matched[64] = {};
    const unsigned slot =
        (static_cast<unsigned>(first) * 0x9e3779b1u ^ static_cast<unsigned>(second) * 0x85ebca6bu) >> 26;
    SMatched& entry = matched[slot];
    if (entry.mKnown && entry.mFirst == first && entry.mSecond == second)
        return entry.mRules;
    std::uint32_t rules = 0;
    for (std::size_t i = 0; i < PairRuleCount; ++i)
        if (CategoriesMatch(PairRules[i], first, second))
            rules |= std::uint32_t(1) << i;
    entry = {first, second, rules, true};
    return rules;
}

} // namespace

void SetPairObserver(IPairObserver* observer)
{
    gPairObserver = observer;
}

std::size_t FindPairRule(int firstCategory, int secondCategory, bool firstDeadActor, bool secondDeadActor)
{
    for (std::size_t i = 0; i < PairRuleCount; ++i) {
        const SPairRule& rule = PairRules[i];
        if (!CategoriesMatch(rule, firstCategory, secondCategory))
            continue;
        if ((rule.mDead == DEAD_FIRST && !firstDeadActor) || (rule.mDead == DEAD_SECOND && !secondDeadActor))
            continue;
        return i;
    }
    return PairRuleCount - 1;
}

namespace {

bool NeedToCheck(int first, int second)
{
    if (!(first & PHYSICAL_MOVING))
        return false;
    if (first == PHYSICAL_BULLET && (second == PHYSICAL_BULLET || second == PHYSICAL_ITEM))
        return false;
    return second != PHYSICAL_HOOK;
}

} // namespace

bool NeedToCheckCollision(CPhysical* first, CPhysical* second)
{
    if (!first || !second)
        return false;
    return NeedToCheck(first->GetCategory(), second->GetCategory());
}

namespace {

// What the rules make of a pair of categories. Most pairs end in a rule without a handler, chosen by the dead
// flags alone: that choice is worked out once for the four ways the flags may fall.
struct SPairPlan
{
    int mFirst = 0;
    int mSecond = 0;
    std::uint32_t mRules = 0;
    // Whether a rule of the pair asks if the first, or the second, is a dead actor.
    bool mAsksFirst = false;
    bool mAsksSecond = false;
    // By first dead * 2 + second dead: the rule that applies, when it needs no handler.
    enum EVerdict : std::uint8_t
    {
        VERDICT_IGNORE,
        VERDICT_SEPARATE,
        // The rules are walked one by one, running their handlers.
        VERDICT_WALK,
    };
    EVerdict mVerdicts[4] = {};
    bool mKnown = false;
};

[[gnu::noinline]] void LearnPlan(SPairPlan& plan, int first, int second)
{
    plan.mFirst = first;
    plan.mSecond = second;
    plan.mRules = RulesMatching(first, second);
    plan.mAsksFirst = plan.mAsksSecond = false;
    for (std::uint32_t rules = plan.mRules; rules != 0; rules &= rules - 1) {
        const EDeadSide dead = PairRules[std::countr_zero(rules)].mDead;
        plan.mAsksFirst |= dead == DEAD_FIRST;
        plan.mAsksSecond |= dead == DEAD_SECOND;
    }
    for (int flags = 0; flags < 4; ++flags) {
        const bool firstDead = (flags & 2) != 0;
        const bool secondDead = (flags & 1) != 0;
        plan.mVerdicts[flags] = SPairPlan::VERDICT_SEPARATE;
        for (std::uint32_t rules = plan.mRules; rules != 0; rules &= rules - 1) {
            const SPairRule& rule = PairRules[std::countr_zero(rules)];
            if ((rule.mDead == DEAD_FIRST && !firstDead) || (rule.mDead == DEAD_SECOND && !secondDead))
                continue;
            plan.mVerdicts[flags] = rule.mAction == PAIR_IGNORE     ? SPairPlan::VERDICT_IGNORE
                                    : rule.mAction == PAIR_SEPARATE ? SPairPlan::VERDICT_SEPARATE
                                                                    : SPairPlan::VERDICT_WALK;
            break;
        }
    }
    plan.mKnown = true;
}

// A crowd's pairs come one category pair after another of the same: the plan of the last one is kept.
[[gnu::always_inline]] inline const SPairPlan& PlanOf(int first, int second)
{
    static SPairPlan last;
    if (!last.mKnown || last.mFirst != first || last.mSecond != second)
        LearnPlan(last, first, second);
    return last;
}

// The rules of the pair one by one, in the table's order, until one applies.
void Respond(CPhysical* first, CPhysical* second, std::uint32_t rules, bool& physicalResponse)
{
    for (; rules != 0; rules &= rules - 1) {
        const SPairRule& rule = PairRules[std::countr_zero(rules)];
        if ((rule.mDead == DEAD_FIRST && !IsDeadActor(first)) || (rule.mDead == DEAD_SECOND && !IsDeadActor(second)))
            continue;
        // Most of a crowd's pairs end in one of the two actions without a handler.
        if (rule.mAction == PAIR_SEPARATE || rule.mAction == PAIR_IGNORE) {
            physicalResponse = rule.mAction == PAIR_SEPARATE;
            return;
        }
        if (Perform(rule.mAction, first, second, physicalResponse))
            return;
    }
    physicalResponse = true;
}

// LogicalResponse for the pair's categories. Whether an object is a dead actor reads it and changes nothing, so
// both flags the rules may ask are read at once.
[[gnu::always_inline]] inline void RespondByPlan(CPhysical* first, CPhysical* second, int firstCategory,
                                                 int secondCategory, bool& physicalResponse)
{
    const SPairPlan& plan = PlanOf(firstCategory, secondCategory);
    const int flags =
        (plan.mAsksFirst && IsDeadActor(first) ? 2 : 0) | (plan.mAsksSecond && IsDeadActor(second) ? 1 : 0);
    switch (plan.mVerdicts[flags]) {
    case SPairPlan::VERDICT_IGNORE:
        physicalResponse = false;
        return;
    case SPairPlan::VERDICT_SEPARATE:
        physicalResponse = true;
        return;
    default:
        Respond(first, second, plan.mRules, physicalResponse);
    }
}

// The push of a pair on one centre, where the shapes give no way out: along the way they came together (the
// second backs out the way it came in relative to the first), else to the right; as deep as the pair overlaps
// along that way. Zero when the pair has no extent to overlap with.
[[gnu::noinline]] Vector2<float> CentredSeparation(const CPhysical* first, const CPhysical* second)
{
    Vector2<float> way = second->GetOldPosition() - first->GetOldPosition();
    if (!(Dot(way, way) > 0.f))
        way = first->GetVelocity() - second->GetVelocity();
    const float length = std::sqrt(Dot(way, way));
    if (!(length > 0.f && std::isfinite(length)))
        way = Vector2<float>(1.f, 0.f);
    else
        way = way / length;
    float depth;
    if (first->GetCollisionShape() == CPhysical::SHAPE_CIRCLE &&
        second->GetCollisionShape() == CPhysical::SHAPE_CIRCLE) {
        depth = first->GetCircleRadius() + second->GetCircleRadius();
    } else {
        // Out of the rectangle the two sizes make together, through the face the way meets first.
        const Vector2<float> half = (first->GetRectSize() + second->GetRectSize()) * 0.5f;
        const float alongX = way.x != 0.f ? half.x / std::abs(way.x) : std::numeric_limits<float>::infinity();
        const float alongY = way.y != 0.f ? half.y / std::abs(way.y) : std::numeric_limits<float>::infinity();
        depth = std::min(alongX, alongY);
    }
    if (!(depth > 0.f && std::isfinite(depth)))
        return Vector2<float>();
    return way * depth;
}

} // namespace

void PhysicalResponse(CPhysical* first, CPhysical* second, const Vector2<float>& separation)
{
    Vector2<float> s = separation;
    if (s.x == 0.f && s.y == 0.f) {
        if (!(first->GetPosition() == second->GetPosition()))
            return;
        s = CentredSeparation(first, second);
    }
    // While the movers' pass defers the drawables, it watches nothing either: a push moves the position alone.
    const bool bare = gDrawablesDeferred && !gGeometryWatch;
    const auto place = [bare](CPhysical* physical, const Vector2<float>& to) {
        if (bare)
            physical->PushTo(to);
        else
            physical->SetPosition(to, false);
    };
    if (!(second->GetCategory() & PHYSICAL_MOVING)) {
        place(first, first->GetPosition() - s);
        return;
    }
    const Vector2<float> d = second->GetPosition() - first->GetPosition();
    float s1 = Dot(d, first->GetVelocity());
    float s2 = Dot(-d, second->GetVelocity());
    if (!(s1 > 0.f))
        s1 = IDLE_SHARE;
    if (!(s2 > 0.f))
        s2 = IDLE_SHARE;
    const float sum = s1 + s2;
    place(first, first->GetPosition() - s * (s1 / sum));
    place(second, second->GetPosition() + s * (s2 / sum));
}

void LogicalResponse(CPhysical* first, CPhysical* second, bool& physicalResponse)
{
    RespondByPlan(first, second, first->GetCategory(), second->GetCategory(), physicalResponse);
}

namespace {

// CheckCollision, inline where a crowd's pairs are met.
[[gnu::always_inline]] inline void ResolvePair(CPhysical* a, CPhysical* b)
{
    if (!a || !b)
        return;
    // A crowd's pairs come by the thousand: each category is read once, and again only where the observer may
    // have changed it.
    int firstCategory = a->GetCategory();
    int secondCategory = b->GetCategory();
    CPhysical* first = a;
    CPhysical* second = b;
    if (secondCategory < firstCategory) {
        std::swap(first, second);
        std::swap(firstCategory, secondCategory);
    }
    if (!NeedToCheck(firstCategory, secondCategory) || BoundsApart(first, second))
        return;
    if (gPairObserver) {
        gPairObserver->PairMet(first, second);
        firstCategory = first->GetCategory();
        secondCategory = second->GetCategory();
    }
    const Vector2<float> s = Separation(first, second);
    // Circles on one centre overlap without a way apart in their shapes, yet they touch: an item dropped right under
    // the player is picked up, an area cast at the caster's feet reaches the caster, and a solid pair is pushed
    // apart all the same (PhysicalResponse finds the way). The bounds test above has already let only pairs with
    // some extent through.
    if (s.x == 0.f && s.y == 0.f && !(first->GetPosition() == second->GetPosition()))
        return;
    bool separate = true;
    RespondByPlan(first, second, firstCategory, secondCategory, separate);
    if (separate)
        PhysicalResponse(first, second, s);
}

} // namespace

void CheckCollision(CPhysical* a, CPhysical* b)
{
    ResolvePair(a, b);
}

namespace {

// The rest of CheckStillAgainstAncestors once a handler has run: the pairs after (k, up, i) in the full walk's
// order, each physical read afresh.
void FinishStillAgainstAncestors(std::vector<CQuadTreeSceneNode>& cells, int c, std::size_t k, int up, std::size_t i)
{
    const SCellSnapshot* still = &SnapshotOf(cells, c);
    std::uint64_t epoch = gSnapshotEpoch;
    auto check = [&](std::size_t other, int cell, std::size_t mover) {
        if (other < still->mReaches.size() &&
            PlainlyApart(ReachOf(MovingAt(cells, cell, mover)), still->mReaches[other]))
            return;
        CheckCollision(OtherAt(cells, c, other), MovingAt(cells, cell, mover));
        if (epoch != gSnapshotEpoch) {
            still = &SnapshotOf(cells, c);
            epoch = gSnapshotEpoch;
        }
    };
    for (std::size_t m = i; m-- > 0;)
        check(k, up, m);
    for (int u = Parent(cells, up); u >= 0; u = Parent(cells, u))
        for (std::size_t m = cells[u].mMovingPhysicals.size(); m-- > 0;)
            check(k, u, m);
    for (++k; k < cells[c].mOtherPhysicals.size(); ++k)
        for (int u = Parent(cells, c); u >= 0; u = Parent(cells, u))
            for (std::size_t m = cells[u].mMovingPhysicals.size(); m-- > 0;)
                check(k, u, m);
}

// The still physicals of a cell against the moving ones of the cells above it, in the full walk's order: for each
// still one, the ancestors upwards, each one's movers from the last. Only the movers that may reach the cell's
// box are looked at, each through a copy of its reach that is renewed when a collision pushes it.
// The reaches of the movers of each cell, as the cells below it read them for their walls: the movers of the root
// (a crowd round the middle of the map) are read by every cell. A copy is read again once one of its movers moved
// or changed shape (the pass watches what is set, gGeometryWatch), its list grew, or a handler ran.
class CMoverReaches
{
public:
    void Start(std::size_t cellCount)
    {
        mCells.resize(cellCount);
        for (SCell& cell : mCells)
            cell.mValid = false;
        mWatched.clear();
        mEpoch = gSnapshotEpoch;
    }
    std::vector<CPhysical*>& Watched() { return mWatched; }

    // Forgets the copies what moved since the last look belongs to.
    void Forget()
    {
        if (mEpoch != gSnapshotEpoch) {
            mEpoch = gSnapshotEpoch;
            for (SCell& cell : mCells)
                cell.mValid = false;
        }
        for (CPhysical* physical : mWatched) {
            const int cell = physical->GetSceneNode()->mCellId;
            if (cell >= 0 && static_cast<std::size_t>(cell) < mCells.size()) {
                mCells[static_cast<std::size_t>(cell)].mValid = false;
                continue;
            }
            for (SCell& each : mCells)
                each.mValid = false;
        }
        mWatched.clear();
    }

    const std::vector<SReach>& Of(std::vector<CQuadTreeSceneNode>& cells, int cell)
    {
        SCell& copy = mCells[static_cast<std::size_t>(cell)];
        const std::vector<CSceneNode*>& list = cells[static_cast<std::size_t>(cell)].mMovingPhysicals;
        if (copy.mValid && copy.mReaches.size() == list.size())
            return copy.mReaches;
        copy.mReaches.clear();
        for (const CSceneNode* entry : list)
            copy.mReaches.push_back(ReachOf(entry->mPhysical));
        copy.mValid = true;
        return copy.mReaches;
    }

private:
    struct SCell
    {
        std::vector<SReach> mReaches;
        bool mValid = false;
    };
    std::vector<SCell> mCells;
    std::vector<CPhysical*> mWatched;
    std::uint64_t mEpoch = 0;
};

void CheckStillAgainstAncestors(std::vector<CQuadTreeSceneNode>& cells, int c, std::vector<SNearMover>& near,
                                CMoverReaches& movers)
{
    const SCellSnapshot& still = SnapshotOf(cells, c);
    near.clear();
    movers.Forget();
    for (int up = Parent(cells, c); up >= 0; up = Parent(cells, up)) {
        const std::vector<SReach>& reaches = movers.Of(cells, up);
        for (std::size_t i = reaches.size(); i-- > 0;)
            if (MayTouch(still, reaches[i]))
                near.push_back({up, i, reaches[i]});
    }
    if (near.empty())
        return;
    const std::uint64_t epoch = gSnapshotEpoch;
    for (std::size_t k = 0; k < still.mReaches.size(); ++k) {
        for (SNearMover& mover : near) {
            if (PlainlyApart(mover.mReach, still.mReaches[k]))
                continue;
            CheckCollision(OtherAt(cells, c, k), MovingAt(cells, mover.mCell, mover.mIndex));
            if (epoch != gSnapshotEpoch) {
                FinishStillAgainstAncestors(cells, c, k, mover.mCell, mover.mIndex);
                return;
            }
            mover.mReach = ReachOf(MovingAt(cells, mover.mCell, mover.mIndex));
        }
    }
}

} // namespace

void ClampToMap(CPhysical* physical, const Rect<float>& map, const Rect<float>* playersView)
{
    const int category = physical->GetCategory();
    if (category == PHYSICAL_BULLET) {
        const Vector2<float>& p = physical->GetPosition();
        const bool inside = p.x >= map.Left && p.x <= map.Right && p.y >= map.Top && p.y <= map.Bottom;
        if (!inside)
            if (CBullet* bullet = dynamic_cast<CBullet*>(physical)) {
                ++gSnapshotEpoch;
                bullet->HandleCollision(nullptr);
            }
        return;
    }
    if (category == PHYSICAL_DETECTOR)
        return;
    ClampInto(physical, map);
    if (category == PHYSICAL_PLAYER && playersView)
        ClampInto(physical, *playersView);
}

namespace {

// The movers against one another, in the full walk's order: for each cell, each mover against the movers of its
// own cell filed before it (from the last) and those of the cells above it (upwards, each from the last). Handlers
// may file new physicals: every list is indexed afresh and its length read again.
void CheckMovingPairs(std::vector<CQuadTreeSceneNode>& cells)
{
    static CMoverGrid grid;
    static std::vector<std::pair<std::uint64_t, std::uint32_t>> sequence;
    static std::vector<int> level;
    static std::vector<CPhysical*> watched;
    const int cellCount = static_cast<int>(cells.size());
    grid.WalkAt(0, 0);
    grid.Build(cells);
    watched.clear();
    gDeferred.Begin(&watched);
    std::uint64_t epoch = gSnapshotEpoch;
    // How many of the last movers walked had to search again, as a score.
    unsigned crowding = 0;
    level.assign(cells.size(), -1);
    for (int c = 0; c < cellCount; ++c) {
        // Only the cell and the cells above it have a level: those of the cell before are unset again.
        if (c > 0)
            for (int x = c - 1; x >= 0; x = Parent(cells, x))
                level[x] = -1;
        int depth = 0;
        for (int x = c; x >= 0; x = Parent(cells, x))
            level[x] = depth++;
        for (std::size_t j = 0; j < cells[c].mMovingPhysicals.size(); ++j) {
            grid.WalkAt(c, j);
            if (!grid.Has(c, j)) {
                // The grid may number its entries afresh: what was listed under the old numbers goes first.
                gDeferred.End();
                if (!grid.Refresh(cells, watched))
                    grid.Build(cells);
                gDeferred.Begin(&watched);
            }
            watched.clear();
            // The walk goes on from the mover just below this one in its own cell. The search is made for a
            // widened reach, so that the small pushes of the pairs found need no new one.
            std::uint64_t from = SequenceKey(0, static_cast<std::uint32_t>(j)) + 1;
            SReach mover = ReachOf(MovingAt(cells, c, j));
            SReach searched{};
            // A mover pushed out of its first reach is often pushed on: a search after that looks wider. In a
            // dense crowd most movers are pushed that far, so while the movers just walked had to search again,
            // the first search looks wider at once.
            float widening = crowding > CROWDED ? RESEARCH_WIDENING : 1.f;
            std::size_t visitsLeft = MAX_MOVER_VISITS;
            std::size_t resolved = 0;
            auto search = [&] {
                sequence.clear();
                if (visitsLeft == 0)
                    return;
                // A search for a mover already searched for is a second one; the score fades mover after mover.
                if (searched.ex != 0.f)
                    crowding += SEARCHED_AGAIN;
                else
                    crowding -= crowding >> CROWDING_FADE;
                searched = Widened(mover, widening);
                widening = RESEARCH_WIDENING;
                // A dense crowd's search reads dozens of bodies for each one it keeps: what the test of one needs
                // is copied in, so that nothing is read again after each one kept.
                const SReach box = searched;
                const int* const levels = level.data();
                const std::uint64_t first = from;
                visitsLeft -= grid.Search(
                    box,
                    [box, levels, first](std::uint32_t id, int cell, std::uint32_t index, const SReach& reach) {
                        if (PlainlyApart(box, reach))
                            return;
                        const int up = levels[cell];
                        if (up < 0)
                            return;
                        const std::uint64_t key = SequenceKey(up, index);
                        if (key < first)
                            return;
                        if (sequence.size() == MAX_PARTNERS) {
                            if (key >= sequence.back().first)
                                return;
                            sequence.pop_back();
                        }
                        // A search keeps a handful: each goes in its place at once.
                        sequence.emplace_back(key, id);
                        for (auto at = sequence.end() - 1; at != sequence.begin() && at[-1].first > key; --at)
                            std::swap(at[-1], at[0]);
                    },
                    std::min(MAX_SEARCH_VISITS, visitsLeft));
            };
            search();
            for (std::size_t next = 0; next < sequence.size();) {
                const auto [key, id] = sequence[next++];
                if (PlainlyApart(mover, grid.ReachAt(id)))
                    continue;
                const int cell = grid.CellAt(id);
                const std::uint32_t index = grid.IndexAt(id);
                CPhysical* const partner = MovingAt(cells, cell, index);
                if (resolved++ == MAX_PARTNERS)
                    break;
                ResolvePair(MovingAt(cells, c, j), partner);
                from = key + 1;
                if (epoch != gSnapshotEpoch) {
                    // A handler ran: anything may have moved, and new physicals may have been filed.
                    epoch = gSnapshotEpoch;
                    if (!grid.Refresh(cells, watched))
                        grid.Build(cells);
                    watched.clear();
                    gDeferred.Begin(&watched);
                    mover = ReachOf(MovingAt(cells, c, j));
                    search();
                    next = 0;
                    continue;
                }
                // Without a handler only the pair itself was pushed, and only its place changed.
                CPhysical* const self = MovingAt(cells, c, j);
                const std::uint32_t selfId = grid.IdOf(c, j);
                gDeferred.Pushed(id, partner);
                gDeferred.Pushed(selfId, self);
                grid.MoveTo(id, partner->GetPosition().x, partner->GetPosition().y);
                const Vector2<float>& now = self->GetPosition();
                if (now.x == mover.x && now.y == mover.y)
                    continue;
                // The push moved the mover: the partners still to come are looked for again once it leaves the
                // widened reach searched.
                grid.MoveTo(selfId, now.x, now.y);
                mover.x = now.x;
                mover.y = now.y;
                if (Covers(searched, mover))
                    continue;
                search();
                next = 0;
            }
            if (grid.Has(c, j))
                grid.Pass(grid.IdOf(c, j));
        }
    }
    gDeferred.End();
    gGeometryWatch = nullptr;
}

} // namespace

void CheckAllCollisions(CQuadTreeSceneManager& scene, const Rect<float>* playersView)
{
    std::vector<CQuadTreeSceneNode>& cells = scene.GetQuadTreeNodes();
    if (cells.empty())
        return;
    const Rect<float> map = cells[0].GetBoundingRect();
    const int cellCount = static_cast<int>(cells.size());
    ++gSnapshotEpoch;
    // The pairs one mover may touch in one list; reused from pass to pass.
    static std::vector<std::uint32_t> candidates;
    static std::vector<SNearMover> near;

    CheckMovingPairs(cells);

    static CMoverReaches movers;
    movers.Start(cells.size());
    gGeometryWatch = &movers.Watched();

    for (int c = 0; c < cellCount; ++c) {
        for (std::size_t m = 0; m < cells[c].mMovingPhysicals.size(); ++m) {
            // Kept up to date below after every pair that may have moved the mover.
            SReach mover = ReachOf(MovingAt(cells, c, m));
            for (int x = c; x >= 0; x = Parent(cells, x)) {
                const SCellSnapshot* still = &SnapshotOf(cells, x);
                if (!MayTouch(*still, mover))
                    continue;
                std::uint64_t epoch = gSnapshotEpoch;
                FindCandidates(*still, mover, cells[x].mOtherPhysicals.size(), candidates);
                for (std::size_t next = 0; next < candidates.size();) {
                    const std::size_t k = candidates[next++];
                    if (k >= cells[x].mOtherPhysicals.size())
                        continue;
                    CheckCollision(MovingAt(cells, c, m), OtherAt(cells, x, k));
                    // A push moves the mover, and a handler may have changed anything: the pairs still to come are
                    // looked for again.
                    const SReach now = ReachOf(MovingAt(cells, c, m));
                    if (epoch == gSnapshotEpoch && SameReach(now, mover))
                        continue;
                    if (epoch != gSnapshotEpoch) {
                        still = &SnapshotOf(cells, x);
                        epoch = gSnapshotEpoch;
                    }
                    mover = now;
                    FindCandidates(*still, mover, k, candidates);
                    next = 0;
                }
            }
            ClampToMap(MovingAt(cells, c, m), map, playersView);
        }
        if (Parent(cells, c) >= 0 && !cells[c].mOtherPhysicals.empty())
            CheckStillAgainstAncestors(cells, c, near, movers);
    }
    gGeometryWatch = nullptr;
}

void CheckAllCollisions()
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CQuadTreeSceneManager* scene = maps->GetSceneManager();
    if (!scene)
        return;
    Rect<float> view;
    const CCamera* camera = maps->GetCamera();
    const bool trailsPlayers = camera && camera->GetCameraTask() == CCamera::TASK_TRAIL_PLAYERS;
    if (trailsPlayers)
        view = camera->GetViewRectInGame();
    CheckAllCollisions(*scene, trailsPlayers ? &view : nullptr);
}

} // namespace Collisions
