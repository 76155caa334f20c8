/*
 * Update takes the door's state from its condition, and when that differs from mShownState, the
 * state last shown, performs the effect and swaps the animation.
 */
#include "Logic/MapObjects/CDoor.h"

#include "Logic/Conditions/CCondition.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/ZLayers.h"

CDoor::CDoor(const std::wstring& id) : CPhysical(id)
{
    mCategory = PHYSICAL_DOOR;
    mZIndex = ZLayers::DOORS;
}

// Only the state changes here; the effect and animation wait for the next Update, which compares
// it with mShownState.
void CDoor::SetOpened(bool)
{
    mState = DOOR_OPEN;
    mAutomatic = false;
}

void CDoor::SetAnimation(DoorState state, SAnimation* animation)
{
    if (state >= 0 && state < STATE_COUNT)
        mAnimations[state] = animation;
}

void CDoor::Update(float dt)
{
    CPhysical::Update(dt);
    if (mAutomatic && mCondition)
        mState = mCondition->SpecificCheck() ? DOOR_OPEN : DOOR_CLOSED;
    // mShownState starts as open, so a door already open on its first step performs no effect.
    if (mState != mShownState) {
        if (mState == DOOR_OPEN && mOnOpened)
            mOnOpened->PerformAt(mPosition, Memory::RefCntPtr<CEffectSource>(), Memory::RefCntPtr<CExecutionContext>());
        mShownState = mState;
        if (mAnimations[mState])
            CPhysical::SetAnimation(mAnimations[mState]);
    }
    StepLooks(dt);
}

void CDoor::StepLooks(float)
{
    if (mRefreshAnimation) {
        if (mAnimations[mState])
            CPhysical::SetAnimation(mAnimations[mState]);
        mRefreshAnimation = false;
    }
}
