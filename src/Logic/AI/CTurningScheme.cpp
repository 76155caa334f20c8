/*
 * Turns the record towards its target's current position; without a target the record is left
 * untouched.
 */
#include "Logic/AI/CTurningScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/CActor.h"
#include "Utils/Check.h"

void CTurningScheme::Init(CAISchemeManager&) {}

void CTurningScheme::UpdateAI(CActorAIData* ai, float)
{
    BRANNOC_CHECK(ai != nullptr);
    if (CActor* target = ai->mTarget.Get())
        ai->LookTowards(target->GetPosition());
}
