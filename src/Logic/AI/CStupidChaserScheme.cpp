#include "Logic/AI/CStupidChaserScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/CActor.h"

#include <cassert>

void CStupidChaserScheme::Init(CAISchemeManager&) {}

void CStupidChaserScheme::UpdateAI(CActorAIData* ai, float)
{
    assert(ai != nullptr);
    if (CActor* target = ai->mTarget.Get())
        ai->MoveTo(target->GetPosition(), target->GetCircleRadius());
}
