#pragma once
// A point mass pulls particles towards a list of world bodies (pushes them away with a negative strength), within
// an outer radius and with the pull capped inside an inner one. Made from a "pointmass" element of the particle
// file; owned by the particle manager. The physicals are not owned: systems add the physical they follow, the
// console's "add-to-pm" adds any, and the particle manager removes a physical from every point mass when it is
// destroyed.

#include "Rendering/Particles/Affectors/IAffector.h"
#include "Utils/Vector2.h"

#include <list>
#include <vector>

class ITrackedBody;

namespace part::affector {

class CPointMass : public IAffector
{
public:
    void Modify(CParticle& particle, float dt) override;
    void ModifyEach(CParticle* slots, const unsigned* indices, unsigned count, float dt) override;
    std::string AffectorName() override { return "PointMass"; }

    void AddPhysical(const ITrackedBody* physical) { mPhysicals.push_back(physical); }
    // Forgets every entry of the physical.
    void RemovePhysical(const ITrackedBody* physical) { mPhysicals.remove(physical); }

    float mStrength = -666.f;
    // Squared tiles.
    float mMinDistance2 = -666.f, mMaxDistance2 = -666.f;
    std::list<const ITrackedBody*> mPhysicals;

private:
    // Forgets the null entries.
    void DropGone();
    void Pull(CParticle& particle, const Vector2<float>& position, float dt) const;
    // The bodies' positions during one ModifyEach; kept to reuse its memory.
    std::vector<const Vector2<float>*> mPositions;
};

} // namespace part::affector
