#include "Logic/Effects/CAppliedEffect.h"

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"

CAppliedEffect::CAppliedEffect()
{
    ++InstancesCount;
}

CAppliedEffect::~CAppliedEffect()
{
    --InstancesCount;
}

CAppliedEffect* CAppliedEffect::Alloc()
{
    return GetPool().Alloc();
}

CAppliedEffect::Pool& CAppliedEffect::GetPool()
{
    // Lives for the whole run, as the world's singletons do: effects still applied when the program ends stay
    // reachable instead of pointing into a pool that is already gone.
    static Pool* pool = new Pool;
    return *pool;
}

void CAppliedEffect::Invalidate()
{
    mValid = false;
    if (mOwnSource) {
        // Drops the own source's reference to this effect, which would keep both alive.
        mOwnSource->Invalidate();
        if (mSource)
            mOwnSource->mSecondary.SetNext(mSource);
    }
    mOwnSource.Reset();
    mSource.Reset();
}
