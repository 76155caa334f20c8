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

int CAbilityPerformer::AddAbility(const SAbilityInstance& instance, int animClass)
{
    if (!instance.mAbility)
        return -1;
    std::vector<SAbilityInstance>& abilities = mOwner->GetAbilities();
    abilities.push_back(instance);
    mAnimClasses.push_back(animClass);
    mAbilitiesChanged = true;
    return static_cast<int>(abilities.size()) - 1;
}

void CAbilityPerformer::AdvanceAbilityLevel(int slot)
{
    std::vector<SAbilityInstance>& abilities = mOwner->GetAbilities();
    if (slot >= 0 && std::size_t(slot) < abilities.size())
        ++abilities[std::size_t(slot)].mLevel;
}
