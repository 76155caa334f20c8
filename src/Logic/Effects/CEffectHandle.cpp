#include "Logic/Effects/CEffectHandle.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"

void CEffectHandle::Apply(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
                          Memory::RefCntPtr<CExecutionContext>)
{
    if (!target)
        return;
    if (CAppliedEffectContainer* effects = target->GetAppliedEffectContainer())
        effects->AddEffect(this, source);
}
