#pragma once
// A random jitter: every step each particle moves by a velocity and changes life, rotation and size at rates
// drawn afresh between the affector's bounds. Made from a "random" element of the particle file; owned by the
// particle manager.

#include "Rendering/Particles/Affectors/IAffector.h"
#include "Utils/Vector2.h"

namespace part::affector {

class CRandom : public IAffector
{
public:
    void Modify(CParticle& particle, float dt) override;
    std::string AffectorName() override { return "Random"; }

    float mLifeMin = 0.001f, mLifeMax = 0.001f;
    float mRotationMin = 0.f, mRotationMax = 0.f;
    float mSizeMin = 0.f, mSizeMax = 0.f;
    // Pixels per second.
    Vector2<float> mVelocityMin, mVelocityMax;
};

} // namespace part::affector
