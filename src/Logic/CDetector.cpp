/*
 * Collision handling records a hit, the physicals touched and a talk target, or applies an effect;
 * the next Update opens the dialog, counts down the lifetime and moves the records to their
 * last-step copies. Ending only marks the detector and stops it reacting, and the death callbacks
 * follow from the destructor. Effects go out under a source of its own, made on first need and
 * linked to the source its creator gave.
 */
#include "Logic/CDetector.h"

#include "Logic/CNPC.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/IGameHost.h"
#include "Map/PhysicalCategory.h"
#include "Utils/Maths.h"

#include <cmath>
#include <cstdio>

CDetector::CDetector(const std::wstring& id) : CPhysical(id)
{
    mCategory = PHYSICAL_DETECTOR;
}

CDetector::~CDetector()
{
    mDeathCallbacks.Dispatch();
    mCollected.clear();
    mCollectedLastStep.clear();
    // The source is shared by reference and was made with a pointer to this detector, so a holder
    // may keep it after the detector is gone.
    if (mOwnSource)
        mOwnSource->Invalidate();
}

void CDetector::SetFramesToDeath(int frames)
{
    mFramesToDeath = frames;
    mActive = frames != 0;
}

void CDetector::SetTimeToDeath(float seconds)
{
    mTimeToDeath = seconds;
    mActive = seconds != 0.f;
}

void CDetector::MakeOwnSource()
{
    if (mOwnSource)
        return;
    mOwnSource = new CEffectSource(CEffectSource::KIND_DETECTOR, this);
    if (mSource)
        mOwnSource->mSecondary.SetNext(mSource);
}

void CDetector::SetSource(Memory::RefCntPtr<CEffectSource> source)
{
    MakeOwnSource();
    mSource = source;
    // MakeOwnSource returns early once the source exists, so a changed origin reaches it only
    // through this link.
    mOwnSource->mSecondary.SetNext(mSource);
}

bool CDetector::InMeleeRange(CPhysical* other)
{
    // The reach compares the squared distance with the other's radius plus the square of the detector's: long
    // weapons reach a little further than their radius, and melee balance is tuned on it.
    const Vector2<float> d = other->GetPosition() - mPosition;
    const float distanceSquared = d.x * d.x + d.y * d.y;
    if (distanceSquared > other->GetCircleRadius() + mCircleRadius * mCircleRadius)
        return false;
    return Maths::CircleInAngle(mPosition, RotationToVector(static_cast<float>(mRotation)), mMeleeAngle,
                                other->GetPosition(), other->GetCircleRadius());
}

void CDetector::End()
{
    MarkForDelete();
    mActive = false;
}

void CDetector::Update(float dt)
{
    if ((mBehaviour & BEHAVIOUR_TALK) && mTalkTarget) {
        fprintf(stderr, "I want to talk to you!\n");
        if (CNPC* npc = dynamic_cast<CNPC*>(mTalkTarget.Get()))
            World::IGameHost::Get().DisplayDialog(npc->mDialogs);
    }

    // Tested before the decrement: a count of 1 drops to 0 here, the detector goes on reacting,
    // and the next Update ends it.
    if (mFramesToDeath == 0) {
        End();
        return;
    }
    if (mFramesToDeath > 0)
        --mFramesToDeath;

    // NaN, the default, fails this test and the one below, so without a time limit nothing ends or
    // counts down.
    if (mTimeToDeath < 0.f) {
        End();
        return;
    }
    if (mTimeToDeath > 0.f)
        mTimeToDeath -= dt;

    mHitLastStep = mHit;
    mHit = false;
    mTalkTarget.Reset();
    // The swap brings back the older list, hence the clear.
    mCollectedLastStep.swap(mCollected);
    mCollected.clear();

    CPhysical::Update(dt);
}

void CDetector::HandleCollision(CPhysical* other)
{
    if (!mActive || !other || !(other->GetCategory() & mCollidingPhysicals))
        return;
    if ((mBehaviour & BEHAVIOUR_MELEE) && !InMeleeRange(other))
        return;
    if (mBehaviour & BEHAVIOUR_HIT_ONCE)
        mHit = true;
    if (mBehaviour & BEHAVIOUR_COLLECT)
        mCollected.push_back(other);
    if ((mBehaviour & BEHAVIOUR_APPLY_EFFECT) && mEffectOffset >= 0) {
        MakeOwnSource();
        CEffectManager::GetSingleton()->Apply(other, mEffectOffset, std::nanf(""), mOwnSource, mContext,
                                              Memory::RefCntPtr<CFocusObject>());
    }
    if ((mBehaviour & BEHAVIOUR_TALK) && other->GetCategory() == PHYSICAL_NPC)
        mTalkTarget = other;
}
