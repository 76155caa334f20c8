/*
 * Looks the name up once and keeps the answer, even null, until SetName clears it.
 */
#include "Logic/Factory/SLazyAnimation.h"

#include "Rendering/Animations/CAnimationManager.h"

SAnimation* SLazyAnimation::Get()
{
    if (!mResolved) {
        mResolved = true;
        mAnimation = mName.empty() ? nullptr : CAnimationManager::GetSingleton()->GetAnimation(mName);
    }
    return mAnimation;
}
