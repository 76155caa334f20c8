#pragma once
// A particle affector changes every living particle of a system once per step, after the system's own
// integration. Affectors are named in the particle file, owned by the particle manager and shared by every system
// made from a template that names them, so they keep no per-particle state. A system hands its particles over in
// one call per step, so that an affector without random draws can run them in one tight loop.

#include "Rendering/Particles/CParticle.h"

#include <string>

namespace part::affector {

class IAffector
{
public:
    virtual ~IAffector() = default;
    virtual void Modify(CParticle& particle, float dt) = 0;
    // Modify for slots[indices[0]], slots[indices[1]] and so on, in that order.
    virtual void ModifyEach(CParticle* slots, const unsigned* indices, unsigned count, float dt)
    {
        for (unsigned i = 0; i < count; ++i)
            Modify(slots[indices[i]], dt);
    }
    virtual std::string AffectorName() = 0;
};

} // namespace part::affector
