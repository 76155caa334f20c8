/*
 * Takes an obstacle from its kill, through its death animation, to deletion.
 */
#include "Logic/MapObjects/CObstacle.h"

#include "Map/PhysicalCategory.h"
#include "Rendering/ZLayers.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"

CObstacle::CObstacle(const std::wstring& id) : CPhysical(id), mStats(this)
{
    mCategory = PHYSICAL_OBSTACLE;
    mZIndex = ZLayers::OBSTACLES;
}

void CObstacle::Kill()
{
    // A repeated kill would otherwise start the death animation over while mDyingTime kept
    // counting.
    if (mDying)
        return;
    mDying = true;
    if (!mDeathAnimation) {
        MarkForDelete();
        return;
    }
    SetAnimation(mDeathAnimation);
    if (mDisplayable && mDisplayable->GetAnimationState())
        mDisplayable->GetAnimationState()->loop = false;
}

void CObstacle::Update(float dt)
{
    if (!mDying || !mDeathAnimation)
        return;
    mDyingTime += dt;
    // Deletion waits until the time passes the full length; without an animation, Kill has already
    // marked it.
    if (mDyingTime > mDeathAnimation->TotalLength())
        MarkForDelete();
}
