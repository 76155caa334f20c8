/*
 * Forwards each operation to the effect manager with the stored offset and an empty focus. The two
 * ways of applying differ only in the duration they pass.
 */
#include "Logic/Effects/CEffectHandle.h"

#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CFocusObject.h"

#include <cmath>
#include <limits>

void CEffectHandle::Apply(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
                          Memory::RefCntPtr<CExecutionContext> context)
{
    // Not-a-number means no duration was given: the manager performs the effect once, or applies
    // it for 1 second if its type needs a duration.
    CEffectManager::GetSingleton()->Apply(target, mOffset, std::numeric_limits<float>::quiet_NaN(), std::move(source),
                                          std::move(context), Memory::RefCntPtr<CFocusObject>());
}

void CEffectHandle::ApplyPermanent(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
                                   Memory::RefCntPtr<CExecutionContext> context)
{
    // Infinity never counts down. It does not reach an effect nested in "timed", "chance",
    // "non-cumulative" or "check-level", which pass on a duration of their own.
    CEffectManager::GetSingleton()->Apply(target, mOffset, std::numeric_limits<float>::infinity(), std::move(source),
                                          std::move(context), Memory::RefCntPtr<CFocusObject>());
}

void CEffectHandle::PerformAt(const Vector2<float>& point, Memory::RefCntPtr<CEffectSource> source,
                              Memory::RefCntPtr<CExecutionContext> context)
{
    CEffectManager::GetSingleton()->PerformAt(point, mOffset, std::move(source), std::move(context),
                                              Memory::RefCntPtr<CFocusObject>());
}

void CEffectHandle::Serialize(std::ostream& out, int indent)
{
    CEffectManager::GetSingleton()->Serialize(mOffset, out, indent);
}
