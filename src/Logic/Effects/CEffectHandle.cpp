#include "Logic/Effects/CEffectHandle.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectManager.h"

void CEffectHandle::Apply(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
                          Memory::RefCntPtr<CExecutionContext>)
{
    if (!target)
        return;
    if (CAppliedEffectContainer* effects = target->GetAppliedEffectContainer())
        effects->AddEffect(this, source);
}

void CEffectHandle::Serialize(std::ostream& out, int indent)
{
    CEffectManager::GetSingleton()->Serialize(mOffset, out, indent);
}
