#include "Logic/AI/CBoidChaserScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"
#include "Utils/AIGeometry.h"
#include "Utils/Check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float HEADING_LIMIT = 2.3561945f;
// Debug lines last half a step.
constexpr float DEBUG_LINE_STEPS = 0.5f;
constexpr float OBSTACLE_NEAR = 0.5f;
constexpr float OBSTACLE_PUSH = 1.5f;
// Added to every query's reach, for rounding.
constexpr float INDEX_MARGIN = 0.01f;
// The length of one logic step: between two builds of the grid a member usually walks for this long.
constexpr float LOGIC_STEP = 0.025f;
// The moves the log holds between two builds, per member and at least: a step logs each moving body once or twice
// (bullets and players too); the collision pass may fill it, and the next query builds again anyway.
constexpr std::size_t MOVES_PER_MEMBER = 8;
constexpr std::size_t MIN_MOVES_LOGGED = 4096;

std::int64_t CellKey(int x, int y)
{
    return (std::int64_t(x) << 32) ^ std::int64_t(std::uint32_t(y));
}

// A scene body as a number the members' table sorts by: bodies are only ever compared, never reached through it.
std::uintptr_t BodyKey(const CSceneBody* body)
{
    return reinterpret_cast<std::uintptr_t>(body);
}

int CellOf(float coordinate, float cell)
{
    return int(std::floor(coordinate / cell));
}

// The actor's own heading is the same for every candidate of a query: it is taken once.
bool HeadingAlike(float ownHeading, const Vector2f& own, const Vector2f& other)
{
    return std::fabs(ownHeading - AIGeometry::HeadingAngle(own - other)) < HEADING_LIMIT;
}

int ColumnOf(std::int64_t key)
{
    return int(key >> 32);
}

int RowOf(std::int64_t key)
{
    return int(std::int32_t(std::uint32_t(key)));
}

// Counting the members by column and by row pays when there are not many more columns or rows than members.
std::int64_t CountingLimit(std::size_t members)
{
    constexpr std::int64_t FEW_MEMBERS = 64;
    return 2 * std::int64_t(members) + FEW_MEMBERS;
}

} // namespace

CBoidChaserScheme::CBoidChaserScheme()
{
    mFlocks.push_back(&mMainFlock);
    std::push_heap(mFlocks.begin(), mFlocks.end(), CActorFlockComparison());
}

CBoidChaserScheme::~CBoidChaserScheme()
{
    if (CSceneBody::WatchedMoves() == &mMoves)
        CSceneBody::WatchMoves(nullptr);
}

void CBoidChaserScheme::Init(CAISchemeManager& manager)
{
    mMeleeChaser = manager.GetScheme(L"melee-chaser");
    mIdleMovement = manager.GetScheme(L"idle-movement");
}

void CBoidChaserScheme::RegisterAI(Memory::CSafePtr<CActorAI> ai)
{
    mRegistered.push_back(ai);
    mMainFlock.AddActor(ai);
}

void CBoidChaserScheme::UnregisterAI(Memory::CSafePtr<CActorAI> ai)
{
    // The AI stays in the flock until it is destroyed.
    for (size_t i = 0; i < mRegistered.size(); ++i)
        if (mRegistered[i] == ai) {
            mRegistered[i] = mRegistered.back();
            mRegistered.pop_back();
            return;
        }
}

void CBoidChaserScheme::Update(float dt)
{
    const std::vector<CActorFlock*> flocks = mFlocks;
    for (CActorFlock* flock : flocks)
        UpdateFlock(dt, flock);
    // A flock with no member asks nothing of the bodies' moves.
    if (mMainFlock.GetMembers().empty() && CSceneBody::WatchedMoves() == &mMoves)
        CSceneBody::WatchMoves(nullptr);
    for (size_t i = 0; i < mRegistered.size();) {
        if (!mRegistered[i]) {
            mRegistered[i] = mRegistered.back();
            mRegistered.pop_back();
        } else {
            ++i;
        }
    }
}

void CBoidChaserScheme::UpdateFlock(float dt, CActorFlock* flock)
{
    flock->Update(dt);
    // An empty flock has nothing to chase with.
    if (mMeleeChaser && !flock->GetMembers().empty())
        mMeleeChaser->UpdateAI(&flock->mAIData, dt);
}

void CBoidChaserScheme::BuildIndex(CActorFlock& flock)
{
    const std::vector<Memory::CSafePtr<CActorAI>>& members = flock.GetMembers();
    float range = 0.f;
    float fastest = 0.f;
    for (const Memory::CSafePtr<CActorAI>& member : members) {
        if (!member)
            continue;
        const CActor* actor = member->mActor;
        range = std::max(range, 2.f * actor->mStats.mBase[Aspects::radius]);
        fastest = std::max(
            {fastest, AIGeometry::Length(actor->GetVelocity()), actor->mStats.GetCurrAspects()[Aspects::speed]});
    }
    // Cells as wide as a query usually reaches, the members' step of walking included, so that one reads the 3 x 3
    // cells around it; how far they truly went is what the query adds to its reach (ReadMoves).
    mIndex.cell = std::max(range + 2.f * fastest * LOGIC_STEP + INDEX_MARGIN, INDEX_MARGIN);
    mIndex.unsorted.clear();
    mIndex.actors.assign(members.size(), nullptr);
    mIndex.positions.assign(members.size(), Vector2f());
    mIndex.byBody.clear();
    mIndex.builtForFlock = &flock;
    mIndex.builtForMembership = flock.GetMembership();
    int firstColumn = std::numeric_limits<int>::max(), lastColumn = std::numeric_limits<int>::min();
    int firstRow = std::numeric_limits<int>::max(), lastRow = std::numeric_limits<int>::min();
    for (size_t i = 0; i < members.size(); ++i) {
        if (!members[i])
            continue;
        const CActor* actor = members[i]->mActor;
        mIndex.actors[i] = actor;
        const Vector2f position = actor->GetPosition();
        mIndex.positions[i] = position;
        mIndex.byBody.emplace_back(BodyKey(actor), int(i));
        const int x = CellOf(position.x, mIndex.cell), y = CellOf(position.y, mIndex.cell);
        firstColumn = std::min(firstColumn, x);
        lastColumn = std::max(lastColumn, x);
        firstRow = std::min(firstRow, y);
        lastRow = std::max(lastRow, y);
        mIndex.unsorted.emplace_back(CellKey(x, y), int(i));
    }
    std::sort(mIndex.byBody.begin(), mIndex.byBody.end());
    mIndex.columnStart.clear();
    // Rows below zero sort after the others within a column (see CellKey), which counting by row would not give.
    if (mIndex.unsorted.empty() || firstRow < 0 || !SortByCounting(firstColumn, lastColumn, firstRow, lastRow)) {
        mIndex.entries = mIndex.unsorted;
        std::sort(mIndex.entries.begin(), mIndex.entries.end());
    }
    mIndex.builtAtAge = flock.GetAge();
    mIndex.builtForCount = members.size();
    mIndex.queriesSinceBuild = 0;
    // From here on every move is logged, and the index reaches as far as the members have gone.
    mMoves.mBodies.clear();
    mMoves.mBodies.reserve(std::max(MIN_MOVES_LOGGED, MOVES_PER_MEMBER * members.size()));
    mMoves.mOverflowed = false;
    CSceneBody::WatchMoves(&mMoves);
    mIndex.shift = 0.f;
    mIndex.logRead = 0;
}

void CBoidChaserScheme::ReadMoves(const std::vector<Memory::CSafePtr<CActorAI>>& members)
{
    const std::vector<const CSceneBody*>& moved = mMoves.mBodies;
    for (; mIndex.logRead < moved.size(); ++mIndex.logRead) {
        const std::uintptr_t key = BodyKey(moved[mIndex.logRead]);
        const auto at = std::lower_bound(mIndex.byBody.begin(), mIndex.byBody.end(),
                                         std::make_pair(key, std::numeric_limits<int>::min()));
        if (at == mIndex.byBody.end() || at->first != key)
            continue;
        // A member gone since the build is no longer followed (its body's pointer may name another by now).
        const size_t index = size_t(at->second);
        if (index >= members.size() || !members[index] || members[index]->mActor != mIndex.actors[index])
            continue;
        const Vector2f now = members[index]->mActor->GetPosition();
        mIndex.shift = std::max(mIndex.shift, AIGeometry::Length(now - mIndex.positions[index]));
    }
}

bool CBoidChaserScheme::SortByCounting(int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    std::vector<std::pair<std::int64_t, int>>& unsorted = mIndex.unsorted;
    const std::int64_t columns = std::int64_t(lastColumn) - firstColumn + 1;
    const std::int64_t rows = std::int64_t(lastRow) - firstRow + 1;
    if (columns > CountingLimit(unsorted.size()) || rows > CountingLimit(unsorted.size()))
        return false;
    // By row, then by column: each pass keeps the order it is given, so a cell's members stay in member order,
    // as sorting the (cell, member) pairs gives.
    std::vector<std::uint32_t>& counts = mIndex.counts;
    counts.assign(size_t(rows) + 1, 0);
    for (const auto& entry : unsorted)
        ++counts[size_t(RowOf(entry.first) - firstRow) + 1];
    for (size_t row = 1; row < counts.size(); ++row)
        counts[row] += counts[row - 1];
    mIndex.entries.resize(unsorted.size());
    for (const auto& entry : unsorted)
        mIndex.entries[counts[size_t(RowOf(entry.first) - firstRow)]++] = entry;

    std::vector<std::uint32_t>& starts = mIndex.columnStart;
    starts.assign(size_t(columns) + 1, 0);
    for (const auto& entry : mIndex.entries)
        ++starts[size_t(ColumnOf(entry.first) - firstColumn) + 1];
    for (size_t column = 1; column < starts.size(); ++column)
        starts[column] += starts[column - 1];
    counts.assign(starts.begin(), starts.end() - 1);
    for (const auto& entry : mIndex.entries)
        unsorted[counts[size_t(ColumnOf(entry.first) - firstColumn)]++] = entry;
    mIndex.entries.swap(unsorted);
    mIndex.firstColumn = firstColumn;
    return true;
}

void CBoidChaserScheme::GetNeighbours(CActorAI* ai, std::vector<CActor*>& out)
{
    out.clear();
    CActorFlock* flock = ai->mData.mFlock;
    if (!flock)
        return;
    const std::vector<Memory::CSafePtr<CActorAI>>& members = flock->GetMembers();
    // Rebuilt once per flock step, or when the members changed, or when the flock was not stepped for a round, or
    // when the moves since the build were too many to log (or another watcher took the log).
    if (flock != &mMainFlock || mIndex.builtAtAge != flock->GetAge() || mIndex.builtForCount != members.size() ||
        mIndex.queriesSinceBuild >= members.size() || mMoves.mOverflowed || CSceneBody::WatchedMoves() != &mMoves)
        BuildIndex(*flock);
    ++mIndex.queriesSinceBuild;
    ReadMoves(members);

    CActor* actor = ai->mActor;
    const Vector2f position = actor->GetPosition();
    const float range = 2.f * actor->mStats.mBase[Aspects::radius];
    // A member within range now was within range plus its move when the grid was built.
    const float query = range + mIndex.shift + INDEX_MARGIN;
    const int cx = CellOf(position.x, mIndex.cell);
    const int cy = CellOf(position.y, mIndex.cell);
    const int span = std::max(1, int(std::ceil(query / mIndex.cell)));
    mCandidates.clear();
    const float reach = range * range;
    const bool sameMembers = flock == mIndex.builtForFlock && flock->GetMembership() == mIndex.builtForMembership &&
                             mIndex.actors.size() == members.size();
    // Most of the entries a crowd's query reads lie out of range: they are dropped as they are read, so that only
    // the few in range are sorted and asked for death and heading.
    auto collect = [&](int x, std::int64_t first, std::int64_t last) {
        auto begin = mIndex.entries.begin(), end = mIndex.entries.end();
        if (!mIndex.columnStart.empty()) {
            const std::int64_t at = std::int64_t(x) - mIndex.firstColumn;
            if (at < 0 || at + 1 >= std::int64_t(mIndex.columnStart.size()))
                return;
            end = begin + mIndex.columnStart[size_t(at) + 1];
            begin += mIndex.columnStart[size_t(at)];
        }
        for (auto it = std::lower_bound(begin, end, std::make_pair(first, -1)); it != end && it->first <= last; ++it) {
            const size_t index = size_t(it->second);
            if (index >= members.size() || !members[index])
                continue;
            // An AI's actor is the one it was made for: while no member came or left, an entry that still holds
            // its member holds the one the build saw.
            const CActor* other = sameMembers ? mIndex.actors[index] : members[index]->mActor;
            if (other != actor && !(AIGeometry::LengthSquared(other->GetPosition() - position) > reach))
                mCandidates.push_back(it->second);
        }
    };
    // The cells of one column follow one another in the index (those below zero after the others): a crowd's
    // query looks up where each column's run starts instead of where each cell's does, and only within the
    // column's own entries when the column table is there.
    const int top = cy - span, bottom = cy + span;
    for (int x = cx - span; x <= cx + span; ++x) {
        if (top < 0 && bottom >= 0) {
            collect(x, CellKey(x, 0), CellKey(x, bottom));
            collect(x, CellKey(x, top), CellKey(x, -1));
        } else {
            collect(x, CellKey(x, top), CellKey(x, bottom));
        }
    }
    // Member order, as a walk over the whole flock would give.
    std::sort(mCandidates.begin(), mCandidates.end());
    const Vector2f velocity = actor->GetVelocity();
    const float heading = AIGeometry::HeadingAngle(velocity);
    for (int index : mCandidates) {
        CActor* other = members[size_t(index)]->mActor;
        if (!other->IsDead() && HeadingAlike(heading, velocity, other->GetVelocity()))
            out.push_back(other);
    }
}

void CBoidChaserScheme::Rule0_EatThePlayer(CActorAI* ai, Vector2f& point, float weight)
{
    CActor* actor = ai->mActor;
    const Vector2f away = AIGeometry::Unit(actor->GetPosition() - ai->mData.mWaypoint);
    point += away * (weight * actor->mStats.GetCurrAspects()[Aspects::speed]);
}

void CBoidChaserScheme::Rule1_MoveLikeOthers(CActorAI* ai, Vector2f& point, const std::vector<CActor*>& neighbours,
                                             float weight)
{
    if (neighbours.empty())
        return;
    Vector2f mean;
    for (const CActor* neighbour : neighbours)
        mean += neighbour->GetVelocity();
    mean /= float(neighbours.size());
    point += (mean - ai->mActor->GetVelocity()) * weight;
}

// A neighbour standing exactly on the actor gives no direction: the two distance rules leave it out.
void CBoidChaserScheme::Rule2_BeInCenter(CActorAI* ai, Vector2f& point, const std::vector<CActor*>& neighbours,
                                         float weight)
{
    const Vector2f position = ai->mActor->GetPosition();
    float sum = 0.f;
    int count = 0;
    for (const CActor* neighbour : neighbours) {
        const float length = AIGeometry::Length(neighbour->GetPosition() - position);
        if (length > 0.f) {
            sum += length;
            ++count;
        }
    }
    if (count == 0)
        return;
    const float mean = sum / float(count);
    for (const CActor* neighbour : neighbours) {
        const Vector2f d = neighbour->GetPosition() - position;
        const float length = AIGeometry::Length(d);
        if (length > 0.f)
            point += d * (weight * (length - mean) / length);
    }
}

void CBoidChaserScheme::Rule3_KeepSafeDistance(CActorAI* ai, Vector2f& point, const std::vector<CActor*>& neighbours,
                                               float weight, float safeDistance)
{
    const Vector2f position = ai->mActor->GetPosition();
    for (const CActor* neighbour : neighbours) {
        const Vector2f d = neighbour->GetPosition() - position;
        const float length = AIGeometry::Length(d);
        if (length > 0.f)
            point -= (d * (safeDistance / length) - d) * weight;
    }
}

void CBoidChaserScheme::Rule4_AvoidObstacles(CActorAI* ai, Vector2f& point, float weight, float factor)
{
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    if (!scene)
        return;
    CActor* actor = ai->mActor;
    const Vector2f position = actor->GetPosition();
    const float r = actor->GetCircleRadius();
    scene->GetPhysicalsInRadius(position, r * factor, OBSTACLE_MASK, mObstacles);
    for (const CPhysical* obstacle : mObstacles) {
        if (obstacle == actor)
            continue;
        const Vector2f d = obstacle->GetPosition() - position;
        const float length = AIGeometry::Length(d);
        if (length <= 0.f)
            continue;
        const float push = length < r * factor * OBSTACLE_NEAR ? OBSTACLE_PUSH : 1.f;
        point -= (d * (factor / length) - d) * (weight * push);
    }
}

void CBoidChaserScheme::DrawDebugLine(const char* primitiveClass, const Vector2f& from, const Vector2f& to, float dt)
{
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    drawer->DrawLine(drawer->GetClass(primitiveClass), from, to, dt * DEBUG_LINE_STEPS);
}

void CBoidChaserScheme::UpdateAI(CActorAIData* ai, float dt)
{
    BRANNOC_CHECK(ai != nullptr);
    CActorAI* owner = ai->mOwner;
    if (!owner)
        return;
    CActor* actor = owner->mActor;
    const float radius = actor->GetCircleRadius();
    ai->mMoveOrdered = false;
    if (mMeleeChaser)
        mMeleeChaser->UpdateAI(ai, dt);

    if (ai->mMoveOrdered) {
        const CActor* flockTarget = ai->mFlock ? ai->mFlock->mAIData.mTarget.Get() : nullptr;
        if (flockTarget && AIGeometry::Length(actor->GetPosition() - flockTarget->GetPosition()) < BITE_RANGE) {
            if (mDebugLines)
                DrawDebugLine("red-line", actor->GetPosition(), ai->mWaypoint, dt);
            return;
        }
        GetNeighbours(owner, mNeighbours);
        if (!mNeighbours.empty()) {
            Vector2f point = ai->mWaypoint;
            Rule0_EatThePlayer(owner, point, RULE0_WEIGHT);
            Rule1_MoveLikeOthers(owner, point, mNeighbours, RULE_WEIGHT);
            Rule2_BeInCenter(owner, point, mNeighbours, RULE_WEIGHT);
            Rule3_KeepSafeDistance(owner, point, mNeighbours, RULE_WEIGHT, SAFE_DISTANCE_RADII * radius);
            Rule4_AvoidObstacles(owner, point, RULE_WEIGHT, OBSTACLE_FACTOR);
            ai->MoveTo(point, radius);
        }
        if (mDebugLines)
            DrawDebugLine("blue-line", actor->GetPosition(), ai->mWaypoint, dt);
        return;
    }

    GetNeighbours(owner, mNeighbours);
    if (mIdleMovement)
        mIdleMovement->UpdateAI(ai, dt);
    if (!mNeighbours.empty()) {
        Vector2f point = ai->mWaypoint;
        Rule1_MoveLikeOthers(owner, point, mNeighbours, RULE_WEIGHT);
        Rule2_BeInCenter(owner, point, mNeighbours, RULE_WEIGHT);
        Rule3_KeepSafeDistance(owner, point, mNeighbours, RULE_WEIGHT, SAFE_DISTANCE_RADII * radius);
        ai->MoveTo(point, radius);
    }
    if (mDebugLines)
        DrawDebugLine("", actor->GetPosition(), ai->mWaypoint, dt);
}
