#include "Logic/AI/CIdleMovementScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAIData.h"
#include "Logic/CActor.h"

#include <cassert>

void CIdleMovementScheme::Init(CAISchemeManager& manager)
{
    mLairGuardian = manager.GetScheme(L"lair-guardian");
    mWanderer = manager.GetScheme(L"wanderer");
}

void CIdleMovementScheme::UpdateAI(CActorAIData* ai, float dt)
{
    assert(ai != nullptr);
    const CActor* actor = ai->GetActor();
    // Asleep (a notice radius and no player noticed yet): it rests where it stands until a player comes near.
    if (actor && ai->mNoticeRadius > 0.f && !ai->mAwake)
        return;
    CAIScheme* scheme = actor && actor->GetHomeLair() ? mLairGuardian : mWanderer;
    if (scheme)
        scheme->UpdateAI(ai, dt);
}
