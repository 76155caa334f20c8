/*
 * Locates a record through its owner's actor or else its flock, and only notes movement orders,
 * which the owning controller carries out.
 */
#include "Logic/AI/CActorAIData.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CActorFlock.h"
#include "Logic/CActor.h"
#include "Utils/Maths.h"

CActor* CActorAIData::GetActor() const
{
    return mOwner ? mOwner->mActor : nullptr;
}

Vector2f CActorAIData::GetPosition() const
{
    if (mOwner)
        return mOwner->mActor->GetPosition();
    return mFlock ? mFlock->GetCentre() : Vector2f(0.f, 0.f);
}

float CActorAIData::GetRadius() const
{
    return mOwner ? mOwner->mActor->GetCircleRadius() : 0.f;
}

void CActorAIData::LookTowards(const Vector2f& point)
{
    if (!mOwner)
        return;
    mTargetRotation = RotationFromVector(point - GetPosition());
    // A walk keeps its mode and sets its own facing again on its next step.
    if (mMoveMode != MOVE_TO_WAYPOINT)
        mMoveMode = MOVE_TURNING;
}

void CActorAIData::MoveTo(Vector2f point, float tolerance)
{
    mWaypoint = point;
    mWaypointTolerance = tolerance;
    mWaypointTimer = 0.f;
    mMoveMode = MOVE_TO_WAYPOINT;
    // Lets the boid-chaser scheme, which clears it beforehand, see whether the melee-chaser
    // ordered a walk.
    mMoveOrdered = true;
}
