#include "Logic/AI/CTurningScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/CActor.h"

#include <cassert>

void CTurningScheme::Init(CAISchemeManager&) {}

void CTurningScheme::UpdateAI(CActorAIData* ai, float)
{
    assert(ai != nullptr);
    if (CActor* target = ai->mTarget.Get())
        ai->LookTowards(target->GetPosition());
}
