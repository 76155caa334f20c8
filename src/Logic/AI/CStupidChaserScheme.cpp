/*
 * Renews the walk order from the target's current position on each call; without a target the
 * record is left untouched.
 */
#include "Logic/AI/CStupidChaserScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/CActor.h"
#include "Utils/Check.h"

void CStupidChaserScheme::Init(CAISchemeManager&) {}

void CStupidChaserScheme::UpdateAI(CActorAIData* ai, float)
{
    BRANNOC_CHECK(ai != nullptr);
    if (CActor* target = ai->mTarget.Get())
        ai->MoveTo(target->GetPosition(), target->GetCircleRadius());
}
