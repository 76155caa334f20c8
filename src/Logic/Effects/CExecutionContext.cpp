/*
 * Makes execution contexts from one shared pool and tells when a kept one no longer fits. Both
 * Alloc forms go through Init, which sets caster, physical, batch and aspects anew, null or
 * default where there is nothing to take. The batch pointer is stored together with its
 * generation, and reading it back depends on both.
 */
#include "Logic/Effects/CExecutionContext.h"

#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CActor.h"
#include "Logic/CPhysical.h"
#include "Logic/Stats/CStats.h"

CExecutionContext* CExecutionContext::Alloc(CActor* caster, CPhysical* physical, SAbilityInstance* instance,
                                            CPinnedAbilityBatch* batch)
{
    CExecutionContext* context = GetPool().Alloc();
    context->Init(caster, physical, instance, batch);
    return context;
}

CExecutionContext* CExecutionContext::Alloc(CActor* caster, CPhysical* physical, int level, CPinnedAbilityBatch* batch)
{
    CExecutionContext* context = GetPool().Alloc();
    // With a null instance Init leaves the caster's pending level bonus unused. The level has to
    // be set after Init, which overwrites all aspects.
    context->Init(caster, physical, nullptr, batch);
    context->mAspects.Set(Aspects::level, static_cast<float>(level));
    return context;
}

CExecutionContext::Pool& CExecutionContext::GetPool()
{
    static Pool pool;
    return pool;
}

void CExecutionContext::Init(CActor* caster, CPhysical* physical, SAbilityInstance* instance,
                             CPinnedAbilityBatch* batch)
{
    mCaster = caster;
    mPhysical = physical;
    SetPinnedBatch(batch);
    if (CStats* stats = physical ? physical->GetStats() : nullptr)
        mAspects = stats->GetCurrAspects();
    else
        mAspects = CAspectBatch();
    if (instance) {
        // A pending level bonus of a living caster lifts this one ability and is used up by it.
        const int bonus = caster ? caster->TakeNextAbilityLevelBonus() : 0;
        mAspects.Set(Aspects::level, static_cast<float>(instance->mLevel + bonus));
    }
}

bool CExecutionContext::StillValidFor(CPhysical* physical, SAbilityInstance* instance) const
{
    CStats* stats = physical ? physical->GetStats() : nullptr;
    const std::int32_t changes = stats ? stats->GetCurrAspects().GetChangeCounter() : -1;
    if (changes > mAspects.GetChangeCounter())
        return false;
    // A context made with a bonus does not pass again: level 3 with a bonus of 2 is stored as 5,
    // which differs from the instance's 3. A null instance never passes.
    return instance && static_cast<float>(instance->mLevel) == mAspects[Aspects::level];
}

CActor* CExecutionContext::GetCaster() const
{
    return static_cast<CActor*>(mCaster.Get());
}

CPinnedAbilityBatch* CExecutionContext::GetPinnedBatch() const
{
    // The stored generation is checked without following the pointer, since the batch may already
    // be destroyed.
    return mPinnedBatch && CPinnedAbilityBatch::IsAlive(mPinnedGeneration) ? mPinnedBatch : nullptr;
}

void CExecutionContext::SetPinnedBatch(CPinnedAbilityBatch* batch)
{
    mPinnedBatch = batch;
    mPinnedGeneration = batch ? batch->GetGeneration() : 0;
}
