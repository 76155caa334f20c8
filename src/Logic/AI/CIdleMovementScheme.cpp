/*
 * Hands each update to one of two schemes looked up in Init and orders no movement itself.
 */
#include "Logic/AI/CIdleMovementScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAIData.h"
#include "Logic/CActor.h"
#include "Utils/Check.h"

void CIdleMovementScheme::Init(CAISchemeManager& manager)
{
    mLairGuardian = manager.GetScheme(L"lair-guardian");
    mWanderer = manager.GetScheme(L"wanderer");
}

void CIdleMovementScheme::UpdateAI(CActorAIData* ai, float dt)
{
    BRANNOC_CHECK(ai != nullptr);
    const CActor* actor = ai->GetActor();
    // A null actor fails the test before its lair is asked for.
    CAIScheme* scheme = actor && actor->GetHomeLair() ? mLairGuardian : mWanderer;
    if (scheme)
        scheme->UpdateAI(ai, dt);
}
