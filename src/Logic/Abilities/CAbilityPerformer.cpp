#include "Logic/Abilities/CAbilityPerformer.h"

#include "Logic/Abilities/SAbilityInstance.h"
#include "Logic/CActor.h"

int CAbilityPerformer::PerformAbility(int slot, float)
{
    const std::vector<SAbilityInstance>& abilities = mOwner->GetAbilities();
    if (slot < 0 || size_t(slot) >= abilities.size() || !abilities[size_t(slot)].mAbility)
        return RESULT_NO_ABILITY;
    return RESULT_PERFORMED;
}

void CAbilityPerformer::SetReadyingAnim(SAnimation* animation)
{
    mReadyingAnim = animation;
}

bool CAbilityPerformer::BreakFocus()
{
    return false;
}
