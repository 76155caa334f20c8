#pragma once
// What an AI keeps about one actor between steps: the target, the waypoint and how the controller walks to it,
// the sub-scheme a composite scheme runs and its timer, and the flock the actor belongs to. Every AI controller
// holds one for its actor; a flock of the "boid-chaser" scheme holds one of its own with no controller, whose
// position is the flock's centre. Schemes act only through this record.

#include "Utils/Memory/CSafePtr.h"
#include "Utils/Vector2.h"

class CActor;
class CActorAI;
class CActorFlock;
class CAIScheme;

struct CActorAIData
{
    enum EMoveMode
    {
        MOVE_FREE = 0,
        MOVE_TURNING = 1,
        MOVE_TO_WAYPOINT = 2,
    };

    explicit CActorAIData(CActorAI* owner) : mOwner(owner) {}

    // The owner's actor; null for a flock's own record.
    CActor* GetActor() const;
    // The actor's position, or the flock's centre for a record without an owner.
    Vector2f GetPosition() const;
    // The actor's collision radius; 0 without an owner.
    float GetRadius() const;

    void TurnTowards(int degrees) { mTargetRotation = degrees; }
    // Faces the point; a walk in progress keeps walking. Does nothing without an owner.
    void LookTowards(const Vector2f& point);
    void MoveTo(Vector2f point, float tolerance);
    void Update(float dt) { mSubSchemeTimer += dt; }
    // A notice radius and nothing noticed yet: the controller runs no scheme and uses no ability.
    bool IsAsleep() const { return mNoticeRadius > 0.f && !mAwake; }

    CActorAI* mOwner;
    int mMoveMode = MOVE_FREE;
    // Non-zero: the scheme decides, but the controller neither walks nor casts (non-player characters).
    int mPassive = 0;
    Vector2f mWaypoint;
    // Added to the actor's collision radius to give the arrival distance; may be negative.
    float mWaypointTolerance = 0.f;
    int mTargetRotation = 0;
    Memory::CSafePtr<CActor> mTarget;
    float mWaypointTimer = 0.f;
    CAIScheme* mSubScheme = nullptr;
    float mSubSchemeTimer = 0.f;
    CActorFlock* mFlock = nullptr;
    bool mMoveOrdered = false;
    // How near a player must come before the actor first notices one; 0 notices players at any distance. Once
    // awake (a player came that near or hurt it), its scheme runs as if it had never slept. The controller wakes
    // it, whatever the scheme.
    float mNoticeRadius = 0.f;
    bool mAwake = false;
};
