/*
 * Moves and ages a particle by rates drawn from the shared generator.
 */
#include "Rendering/Particles/Affectors/CRandom.h"

#include "Rendering/Particles/CParticle.h"
#include "Utils/CRandomGenerator.h"

#include <algorithm>

namespace part::affector {

void CRandom::Modify(CParticle& p, float dt)
{
    CRandomGenerator& random = CRandomGenerator::Shared();
    // The order of the draws decides which number of the shared sequence each value gets, so
    // swapping these lines changes the motion for a given sequence.
    float vy = random.Uniform(mVelocityMin.y, mVelocityMax.y);
    float vx = random.Uniform(mVelocityMin.x, mVelocityMax.x);
    p.mPosition += Vector2<float>(vx, vy) * dt;
    p.mLife = std::clamp(p.mLife - dt * random.Uniform(mLifeMin, mLifeMax), -1.f, 1.f);
    p.mRotation += dt * random.Uniform(mRotationMin, mRotationMax);
    p.mSize += dt * random.Uniform(mSizeMin, mSizeMax);
}

} // namespace part::affector
