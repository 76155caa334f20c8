/*
 * Allocates and frees slot arrays, moving one shared slot total by the count each caller passes.
 */
#include "Rendering/Particles/CParticlePool.h"

#include "Rendering/Particles/CParticle.h"
#include "Utils/Check.h"

namespace part {

CParticle* CParticlePool::Allocate(unsigned n)
{
    CParticle* slots = new CParticle[n];
    mCurrent += n;
    if (mCurrent > mPeak)
        mPeak = mCurrent;
    ++mCreated;
    return slots;
}

void CParticlePool::Release(CParticle* slots, unsigned n)
{
    BRANNOC_CHECK(slots);
    delete[] slots;
    ++mReleased;
    // Must be the n given to Allocate: releasing 50 after allocating 40 would wrap the unsigned
    // total.
    mCurrent -= n;
}

} // namespace part
