/*
 * Moves a record toward its target in one of three ways: straight at it when close, along a shared
 * flow field when farther off, and by idling when no field or waypoint serves. The constructor
 * builds four fields, a narrow and a wide one for each of two players, and FieldFor picks among
 * them by target and radius. The fields are shared through static pointers, so one instance may
 * live at a time.
 */
#include "Logic/AI/CQuickChaserScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAIData.h"
#include "Logic/AI/CActorFlock.h"
#include "Logic/AI/CShortestPaths.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/AIGeometry.h"
#include "Utils/Check.h"

#include <iterator>
#include <type_traits>

// Borrowed pointers to fields owned by the scheme's mFields, set in its constructor and nulled in
// its destructor.
CShortestPaths* CQuickChaserScheme::mNarrowPathsToPlayer0 = nullptr;
CShortestPaths* CQuickChaserScheme::mWidePathsToPlayer0 = nullptr;
CShortestPaths* CQuickChaserScheme::mNarrowPathsToPlayer1 = nullptr;
CShortestPaths* CQuickChaserScheme::mWidePathsToPlayer1 = nullptr;

namespace {

struct SSharedField
{
    // Address of the static pointer, so that the constructor and destructor can write it through
    // the table.
    CShortestPaths** field;
    const wchar_t* target;
    float width;
};

const SSharedField FIELDS[] = {
    {&CQuickChaserScheme::mNarrowPathsToPlayer0, L"player0", CQuickChaserScheme::NARROW_WIDTH},
    {&CQuickChaserScheme::mWidePathsToPlayer0, L"player0", CQuickChaserScheme::WIDE_WIDTH},
    {&CQuickChaserScheme::mNarrowPathsToPlayer1, L"player1", CQuickChaserScheme::NARROW_WIDTH},
    {&CQuickChaserScheme::mWidePathsToPlayer1, L"player1", CQuickChaserScheme::WIDE_WIDTH},
};

} // namespace

CQuickChaserScheme::CQuickChaserScheme()
{
    // One index walks both the table and mFields, so their sizes must agree.
    static_assert(std::size(FIELDS) == std::extent_v<decltype(mFields)>);
    for (std::size_t i = 0; i < std::size(FIELDS); ++i) {
        const SSharedField& shared = FIELDS[i];
        // A second live instance would take over the shared pointers, and the first to die would
        // null them for both. The string is always true and only labels the check.
        BRANNOC_CHECK(*shared.field == nullptr && "one quickchaser at a time");
        mFields[i] = std::make_unique<CShortestPaths>();
        *shared.field = mFields[i].get();
        (*shared.field)->Initialize(shared.target, FIELD_REACH, shared.width);
        (*shared.field)->Update();
    }
}

CQuickChaserScheme::~CQuickChaserScheme()
{
    for (const SSharedField& shared : FIELDS)
        *shared.field = nullptr;
}

void CQuickChaserScheme::Init(CAISchemeManager& manager)
{
    mIdleMovement = manager.GetScheme(L"idle-movement");
    mStupidChaser = manager.GetScheme(L"stupidchaser");
}

CShortestPaths* CQuickChaserScheme::FieldFor(const CActorAIData& ai)
{
    const CActor* target = ai.mTarget.Get();
    // Without this return a null target would compare equal to the null of an absent player and
    // pick that player's field.
    if (!target)
        return nullptr;
    // A record without an owner uses the narrow field whatever its radius.
    const bool wide = ai.mOwner && ai.GetRadius() >= WIDE_RADIUS;
    CPlayerManager* players = CPlayerManager::GetSingleton();
    if (target == players->GetPlayerByNumber(0))
        return wide ? mWidePathsToPlayer0 : mNarrowPathsToPlayer0;
    if (target == players->GetPlayerByNumber(1))
        return wide ? mWidePathsToPlayer1 : mNarrowPathsToPlayer1;
    return nullptr;
}

void CQuickChaserScheme::UpdateAI(CActorAIData* ai, float dt)
{
    BRANNOC_CHECK(ai != nullptr);
    const CActor* target = ai->mTarget.Get();
    if (target && AIGeometry::Length(target->GetPosition() - ai->GetPosition()) < STRAIGHT_RANGE) {
        if (mStupidChaser)
            mStupidChaser->UpdateAI(ai, dt);
        // Returns even without a stupidchaser, so the flow field is not consulted within this
        // range.
        return;
    }
    Vector2f waypoint;
    if (CShortestPaths* field = FieldFor(*ai); field && field->GetNextWayPoint(ai, &waypoint, false)) {
        // An actor arrives with its centre on the point; a flock is there once its spread covers it.
        const float tolerance = ai->mOwner ? -ai->GetRadius() : (ai->mFlock ? ai->mFlock->GetSpread() : 0.f);
        // An owner of radius 0.5 gets a tolerance of -0.5; a record with neither owner nor flock
        // gets 0.
        ai->MoveTo(waypoint, tolerance);
        return;
    }
    if (mIdleMovement)
        mIdleMovement->UpdateAI(ai, dt);
}
