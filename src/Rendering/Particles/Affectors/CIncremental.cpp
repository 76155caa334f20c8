/*
 * Applies constant rates to particles, singly or over a list of slots.
 */
#include "Rendering/Particles/Affectors/CIncremental.h"

#include "Rendering/Particles/CParticle.h"

#include <algorithm>

namespace part::affector {

void CIncremental::Modify(CParticle& p, float dt)
{
    p.mPosition += (mVelocity + mGravity + mForce) * dt;
    // Life stays within -1 and 1; 0.1 left at rate 2 and dt 0.1 gives -0.1, a dead particle.
    p.mLife = std::clamp(p.mLife - dt * mLife, -1.f, 1.f);
    p.mRotation += dt * mRotation;
    p.mSize += dt * mSize;
}

void CIncremental::ModifyEach(CParticle* slots, const unsigned* indices, unsigned count, float dt)
{
    for (unsigned i = 0; i < count; ++i)
        CIncremental::Modify(slots[indices[i]], dt);
}

} // namespace part::affector
