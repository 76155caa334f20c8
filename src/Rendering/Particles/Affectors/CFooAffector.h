#pragma once
// The built-in affector "foo": changes nothing. Systems whose affector is missing from the particle file run with
// it, so their particles move only by their own velocity and rates. Owned by the particle manager.

#include "Rendering/Particles/Affectors/IAffector.h"

namespace part::affector {

class CFooAffector final : public IAffector
{
public:
    void Modify(CParticle&, float) override {}
    void ModifyEach(CParticle*, const unsigned*, unsigned, float) override {}
    std::string AffectorName() override { return "Foo"; }
};

} // namespace part::affector
