#pragma once
// A spray: replaces each particle's velocity by one along a random direction (or along the particle's own
// rotation) with a magnitude drawn between the bounds and proportional to the step. Made from a "spray" element
// of the particle file; owned by the particle manager.

#include "Rendering/Particles/Affectors/IAffector.h"

namespace part::affector {

class CSprayAffector : public IAffector
{
public:
    void Modify(CParticle& particle, float dt) override;
    std::string AffectorName() override { return "Spray"; }

    float mMinX = 1.f, mMaxX = 1.f, mMinY = 1.f, mMaxY = 1.f;
    bool mRandomDirection = true;
};

} // namespace part::affector
