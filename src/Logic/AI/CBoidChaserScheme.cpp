#include "Logic/AI/CBoidChaserScheme.h"

#include "Logic/AI/AIGeometry.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr float HEADING_LIMIT = 2.3561945f;
// Debug lines last half a step.
constexpr float DEBUG_LINE_STEPS = 0.5f;
constexpr float OBSTACLE_NEAR = 0.5f;
constexpr float OBSTACLE_PUSH = 1.5f;
constexpr float INDEX_MARGIN = 0.01f;
// The length of one logic step: members move at most this long between two builds of the index.
constexpr float LOGIC_STEP = 0.025f;

std::int64_t CellKey(int x, int y)
{
    return (std::int64_t(x) << 32) ^ std::int64_t(std::uint32_t(y));
}

int CellOf(float coordinate, float cell)
{
    return int(std::floor(coordinate / cell));
}

bool HeadingAlike(const Vector2f& own, const Vector2f& other)
{
    return std::fabs(AIGeometry::HeadingAngle(own) - AIGeometry::HeadingAngle(own - other)) < HEADING_LIMIT;
}

} // namespace

CBoidChaserScheme::CBoidChaserScheme()
{
    mFlocks.push_back(&mMainFlock);
    std::push_heap(mFlocks.begin(), mFlocks.end(), CActorFlockComparison());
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

void CBoidChaserScheme::BuildIndex(CActorFlock& flock, float dt)
{
    const std::vector<Memory::CSafePtr<CActorAI>>& members = flock.GetMembers();
    float range = 0.f;
    float fastest = 0.f;
    for (const Memory::CSafePtr<CActorAI>& member : members) {
        if (!member)
            continue;
        CActor* actor = member->mActor;
        range = std::max(range, 2.f * actor->mStats.mBase[Aspects::radius]);
        fastest = std::max(
            {fastest, AIGeometry::Length(actor->GetVelocity()), actor->mStats.GetCurrAspects()[Aspects::speed]});
    }
    mIndex.slack = 2.f * fastest * dt + INDEX_MARGIN;
    mIndex.cell = std::max(range + mIndex.slack, INDEX_MARGIN);
    mIndex.entries.clear();
    for (size_t i = 0; i < members.size(); ++i) {
        if (!members[i])
            continue;
        const Vector2f position = members[i]->mActor->GetPosition();
        mIndex.entries.emplace_back(CellKey(CellOf(position.x, mIndex.cell), CellOf(position.y, mIndex.cell)), int(i));
    }
    std::sort(mIndex.entries.begin(), mIndex.entries.end());
    mIndex.builtAtAge = flock.GetAge();
    mIndex.builtForCount = members.size();
    mIndex.queriesSinceBuild = 0;
}

void CBoidChaserScheme::GetNeighbours(CActorAI* ai, std::vector<CActor*>& out)
{
    out.clear();
    CActorFlock* flock = ai->mData.mFlock;
    if (!flock)
        return;
    const std::vector<Memory::CSafePtr<CActorAI>>& members = flock->GetMembers();
    // Rebuilt once per flock step, or when the members changed, or when the flock was not stepped for a round.
    if (flock != &mMainFlock || mIndex.builtAtAge != flock->GetAge() || mIndex.builtForCount != members.size() ||
        mIndex.queriesSinceBuild >= members.size())
        BuildIndex(*flock, LOGIC_STEP);
    ++mIndex.queriesSinceBuild;

    CActor* actor = ai->mActor;
    const Vector2f position = actor->GetPosition();
    const float range = 2.f * actor->mStats.mBase[Aspects::radius];
    const float query = range + mIndex.slack;
    const int cx = CellOf(position.x, mIndex.cell);
    const int cy = CellOf(position.y, mIndex.cell);
    const int span = std::max(1, int(std::ceil(query / mIndex.cell)));
    mCandidates.clear();
    // The cells of one column follow one another in the index (those below zero after the others): a crowd's
    // query looks up where each column's run starts instead of where each cell's does.
    auto collect = [this](std::int64_t first, std::int64_t last) {
        auto it = std::lower_bound(mIndex.entries.begin(), mIndex.entries.end(), std::make_pair(first, -1));
        for (; it != mIndex.entries.end() && it->first <= last; ++it)
            mCandidates.push_back(it->second);
    };
    const int top = cy - span, bottom = cy + span;
    for (int x = cx - span; x <= cx + span; ++x) {
        if (top < 0 && bottom >= 0) {
            collect(CellKey(x, 0), CellKey(x, bottom));
            collect(CellKey(x, top), CellKey(x, -1));
        } else {
            collect(CellKey(x, top), CellKey(x, bottom));
        }
    }
    // Member order, as a walk over the whole flock would give.
    std::sort(mCandidates.begin(), mCandidates.end());
    const Vector2f velocity = actor->GetVelocity();
    for (int index : mCandidates) {
        if (size_t(index) >= members.size() || !members[size_t(index)])
            continue;
        CActor* other = members[size_t(index)]->mActor;
        if (other == actor || other->IsDead())
            continue;
        if (AIGeometry::LengthSquared(other->GetPosition() - position) > range * range)
            continue;
        if (HeadingAlike(velocity, other->GetVelocity()))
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
    assert(ai != nullptr);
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
