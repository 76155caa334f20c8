#pragma once
// Two affectors applied one after the other. Made from a "merge" element naming two affectors; the parts are
// separate entries of the particle manager, which owns all three.

#include "Rendering/Particles/Affectors/IAffector.h"

namespace part::affector {

class CMerge : public IAffector
{
public:
    CMerge(IAffector* a, IAffector* b) : m_a(a), m_b(b) {}
    void Modify(CParticle& particle, float dt) override
    {
        m_a->Modify(particle, dt);
        m_b->Modify(particle, dt);
    }
    std::string AffectorName() override { return "Merge"; }

    IAffector* m_a;
    IAffector* m_b;
};

} // namespace part::affector
