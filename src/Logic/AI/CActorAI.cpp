#include "Logic/AI/CActorAI.h"

#include "Logic/AI/CAIScheme.h"
#include "Logic/Abilities/CAIAbilityHint.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CActor.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Utils/AIGeometry.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.1415927f;
constexpr float FULL_TURN = 360.f;
// Turns smaller than this count as done.
constexpr float TURN_DONE = 1.f;
constexpr float ROTATION_REACHED = 0.0001f;

} // namespace

CActorAI::CActorAI(CActor* actor) : CActorController(actor) {}

void CActorAI::SetScheme(CAIScheme* scheme, float value)
{
    if (mScheme)
        mScheme->UnregisterAI(Memory::CSafePtr<CActorAI>(this));
    mScheme = scheme;
    if (mScheme)
        mScheme->RegisterAI(Memory::CSafePtr<CActorAI>(this));
    mSchemeValue = value;
}

void CActorAI::Update(float dt)
{
    CActorController::Update(dt);
    mData.Update(dt);
    if (!mActor->IsActive())
        return;
    // Whatever the scheme, a sleeper wakes here: a scheme that never looks for players (idle movement) would
    // otherwise leave it asleep beside one for good. Until then it decides nothing, stands and uses no ability.
    if (mData.IsAsleep()) {
        if (!NoticesPlayer()) {
            mActor->SetVelocity(Vector2f(0.f, 0.f));
            return;
        }
        mData.mAwake = true;
    }
    if (mScheme)
        mScheme->UpdateAI(&mData, dt);
    // A scheme that chose a player to fight has noticed him.
    if (mData.mTarget)
        mData.mAwake = true;
    if (mData.mPassive)
        return;
    // Only the walk below moves the actor: a push of the last step does not carry it on. The scheme above still
    // saw the velocity of the last step, which flocking compares.
    mActor->SetVelocity(Vector2f(0.f, 0.f));
    const float speed = mActor->mStats.GetCurrAspects()[Aspects::speed];
    switch (mData.mMoveMode) {
    case CActorAIData::MOVE_TO_WAYPOINT:
        Walk(dt);
        break;
    case CActorAIData::MOVE_TURNING:
        UpdateRotation(dt);
        if (std::fabs(float(mActor->GetRotation() - mData.mTargetRotation)) < ROTATION_REACHED)
            mData.mMoveMode = CActorAIData::MOVE_FREE;
        break;
    default:
        SetSpeed(speed);
        break;
    }
    UseAbilities();
}

void CActorAI::Walk(float dt)
{
    mData.mWaypointTimer += dt;
    const Vector2f position = mActor->GetPosition();
    const Vector2f d = mData.mWaypoint - position;
    const float dist = AIGeometry::Length(d);
    const Vector2f dir = AIGeometry::Unit(d);
    const float reach = mActor->GetCircleRadius() + mData.mWaypointTolerance;
    // Standing on the waypoint already (a stop in place) gives no direction: the facing stays.
    mData.TurnTowards(dist > 0.f ? RotationFromVector(dir) : mActor->GetRotation());
    UpdateRotation(dt);
    const float speed = mActor->mStats.GetCurrAspects()[Aspects::speed];
    const float step = dt * speed;
    if (step + reach > dist) {
        mData.mMoveMode = CActorAIData::MOVE_FREE;
        mActor->SetVelocity(Vector2f(0.f, 0.f));
        if (dist > reach)
            mActor->SetPosition(position + dir * (dist - reach));
        return;
    }
    SetMove(1);
    SetSpeed(CalculateSpeedModifier(mTurnAngleLeft) * speed);
}

bool CActorAI::ReachedWaypoint() const
{
    const float reach = mActor->GetCircleRadius() + mData.mWaypointTolerance;
    return AIGeometry::Length(mData.mWaypoint - mActor->GetPosition()) < reach;
}

void CActorAI::GotDamageFrom(float amount, Memory::RefCntPtr<CEffectSource> source)
{
    // Seen first as every controller sees a hurt, then the actor wakes.
    CActorController::GotDamageFrom(amount, source);
    mData.mAwake = true;
}

bool CActorAI::NoticesPlayer() const
{
    CPlayerManager* players = CPlayerManager::GetSingleton();
    const Vector2f position = mActor->GetPosition();
    for (unsigned number = 0; number < CPlayerManager::PLAYER_COUNT; ++number)
        if (const CPlayer* player = players->GetPlayerByNumber(int(number)))
            if (AIGeometry::Length(player->GetPosition() - position) < mData.mNoticeRadius)
                return true;
    return false;
}

void CActorAI::UpdateRotation(float dt)
{
    const int current = mActor->GetRotation();
    const int target = mData.mTargetRotation;
    mTurnAngleLeft = std::fabs(float(current - target));
    if (mTurnAngleLeft < TURN_DONE) {
        mTurnAngleLeft = 0.f;
        return;
    }
    // The exact angle follows a rotation set from outside (spawning, the console).
    if (int(mTrueRot) != current)
        mTrueRot = float(current);
    const float maxTurn = dt * mActor->mStats.GetCurrAspects()[Aspects::turnspeed];
    float a = float(target - current);
    if (a < 0.f)
        a = FULL_TURN + std::fmod(a, FULL_TURN);
    float b = float(current - target);
    if (b < 0.f)
        b = FULL_TURN + std::fmod(b, FULL_TURN);
    if (b > a)
        TurnBy(std::min(a, maxTurn));
    else
        TurnBy(-std::min(b, maxTurn));
}

float CActorAI::CalculateSpeedModifier(float angle)
{
    return (std::cos(PI * angle / 180.f) + 1.f) * 0.2f + 0.6f;
}

int CActorAI::ChooseAbility() const
{
    if (mAvailableSlots.empty())
        return -1;
    return mAvailableSlots[CWorld::Get().Random().Index(mAvailableSlots.size())];
}

bool CActorAI::WantsAbility(int slot, CAbility* ability, CActor* actor, CActor* player)
{
    if (const CAIAbilityHint* hint = ability->GetAIHint())
        return hint->UseAbility(actor, player);
    return ability->InMeleeRange(actor, player, actor->GetAbilityPerformer()->GetContext(slot));
}

void CActorAI::UseAbilities()
{
    CPlayerManager* players = CPlayerManager::GetSingleton();
    CAbilityPerformer* performer = mActor->GetAbilityPerformer();
    const std::vector<SAbilityInstance>& abilities = mActor->GetAbilities();
    for (unsigned number = 0; number < CPlayerManager::PLAYER_COUNT; ++number) {
        CPlayer* player = players->GetPlayerByNumber(int(number));
        if (!player)
            continue;
        // Listed again for each player: a slot just cast against the first is offered to the second only when its
        // cooldown is still over. Slots cooling down are never offered, so no attempt is spent on one.
        mAvailableSlots.clear();
        performer->GetAvailableAbilities(mAvailableSlots);
        const int slot = ChooseAbility();
        if (slot < 0)
            continue;
        // A slot whose ability failed to load costs this player's attempt.
        CAbility* ability = abilities[size_t(slot)].mAbility;
        if (!ability || !WantsAbility(slot, ability, mActor, player))
            continue;
        // Only a cast that started makes the attack sound; a busy caster would otherwise shout every step.
        if (performer->PerformAbility(slot, 0.f) == CAbilityPerformer::RESULT_PERFORMED)
            mActor->PlaySound(mActor->GetAttackSounds());
    }
}
