#pragma once
// Three affectors applied one after the other. Made from a "merge" element naming three affectors; the parts are
// separate entries of the particle manager, which owns all four.

#include "Rendering/Particles/Affectors/IAffector.h"

namespace part::affector {

class CMerge3 : public IAffector
{
public:
    CMerge3(IAffector* a, IAffector* b, IAffector* c) : m_a(a), m_b(b), m_c(c) {}
    void Modify(CParticle& particle, float dt) override
    {
        m_a->Modify(particle, dt);
        m_b->Modify(particle, dt);
        m_c->Modify(particle, dt);
    }
    std::string AffectorName() override { return "Merge3"; }

    IAffector* m_a;
    IAffector* m_b;
    IAffector* m_c;
};

} // namespace part::affector
