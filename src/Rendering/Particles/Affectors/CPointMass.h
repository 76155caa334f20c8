#pragma once
// A point mass pulls particles towards a list of physicals (pushes them away with a negative strength), within
// an outer radius and with the pull capped inside an inner one. Made from a "pointmass" element of the particle
// file; owned by the particle manager. The physicals are not owned: systems add the physical they follow, the
// console's "add-to-pm" adds any, and the particle manager removes a physical from every point mass when it is
// destroyed.

#include "Rendering/Particles/Affectors/IAffector.h"

#include <list>

class CPhysical;

namespace part::affector {

class CPointMass : public IAffector
{
public:
    void Modify(CParticle& particle, float dt) override;
    std::string AffectorName() override { return "PointMass"; }

    void AddPhysical(const CPhysical* physical) { mPhysicals.push_back(physical); }
    // Forgets every entry of the physical.
    void RemovePhysical(const CPhysical* physical) { mPhysicals.remove(physical); }

    float mStrength = -666.f;
    // Squared tiles.
    float mMinDistance2 = -666.f, mMaxDistance2 = -666.f;
    std::list<const CPhysical*> mPhysicals;
};

} // namespace part::affector
