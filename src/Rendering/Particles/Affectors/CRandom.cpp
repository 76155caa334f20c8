#include "Rendering/Particles/Affectors/CRandom.h"

#include "Rendering/Effects/EffectRandom.h"
#include "Rendering/Particles/CParticle.h"

#include <algorithm>

namespace part::affector {

void CRandom::Modify(CParticle& p, float dt)
{
    float vy = EffectRandom::Uniform(mVelocityMin.y, mVelocityMax.y);
    float vx = EffectRandom::Uniform(mVelocityMin.x, mVelocityMax.x);
    p.mPosition += Vector2<float>(vx, vy) * dt;
    p.mLife = std::clamp(p.mLife - dt * EffectRandom::Uniform(mLifeMin, mLifeMax), -1.f, 1.f);
    p.mRotation += dt * EffectRandom::Uniform(mRotationMin, mRotationMax);
    p.mSize += dt * EffectRandom::Uniform(mSizeMin, mSizeMax);
}

} // namespace part::affector
