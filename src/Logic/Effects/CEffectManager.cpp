#include "Logic/Effects/CEffectManager.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/EffectTypes.h"
#include "Logic/Stats/CStats.h"

CEffectManager::CEffectManager()
{
    EffectTypes::BuildData();
}

void CEffectManager::RecalculateModifier(CPhysical* owner, EAspect aspect)
{
    CStats* stats = owner ? owner->GetStats() : nullptr;
    if (!stats || !owner->GetAppliedEffectContainer())
        return;
    const float product = 1.f;
    stats->SetCurrAspect(aspect, product * stats->mBase[aspect]);
}
