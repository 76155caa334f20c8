#pragma once
// A constant drift: moves particles by three constant vectors (none of them accelerates a particle) and changes
// life, rotation and size at constant rates. Made from an "incremental" element of the particle file; owned by
// the particle manager.

#include "Rendering/Particles/Affectors/IAffector.h"
#include "Utils/Vector2.h"

namespace part::affector {

class CIncremental final : public IAffector
{
public:
    void Modify(CParticle& particle, float dt) override;
    void ModifyEach(CParticle* slots, const unsigned* indices, unsigned count, float dt) override;
    std::string AffectorName() override { return "Incremental"; }

    // Pixels per second.
    Vector2<float> mVelocity, mGravity, mForce;
    // Rates per second.
    float mLife = 0.f, mRotation = 0.f, mSize = 0.f;
};

} // namespace part::affector
