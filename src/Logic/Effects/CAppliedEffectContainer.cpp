#include "Logic/Effects/CAppliedEffectContainer.h"

#include <algorithm>

void CAppliedEffectContainer::AddEffect(CEffectHandle* effect, Memory::RefCntPtr<CEffectSource> source)
{
    mEffects.push_back(SAppliedEffectData{effect, source});
}

void CAppliedEffectContainer::RemoveEffects(Memory::RefCntPtr<CEffectSource> source)
{
    std::erase_if(mEffects, [&](const SAppliedEffectData& data) { return data.mSource == source; });
}
