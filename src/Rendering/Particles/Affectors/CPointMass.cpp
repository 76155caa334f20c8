/*
 * Accelerates particles towards the listed bodies. Both entry points drop null entries before they
 * read a body, then Pull adds each body's share to the velocity.
 */
#include "Rendering/Particles/Affectors/CPointMass.h"

#include "Rendering/ITrackedBody.h"
#include "Rendering/Particles/CParticle.h"
#include "Rendering/TileSize.h"

#include <cmath>

namespace part::affector {

void CPointMass::DropGone()
{
    for (auto it = mPhysicals.begin(); it != mPhysicals.end();)
        it = *it ? std::next(it) : mPhysicals.erase(it);
}

void CPointMass::Pull(CParticle& p, const Vector2<float>& pos, float dt) const
{
    // Particles are in pixels and bodies in tiles, so the particle's position is divided to make d
    // an offset in tiles.
    Vector2<float> d(pos.x - p.mPosition.x / TILE_SIZE, pos.y - p.mPosition.y / TILE_SIZE);
    float q = d.x * d.x + d.y * d.y;
    if (q > mMaxDistance2)
        return;
    // Inside the inner radius the divisor stops shrinking: with strength 8, dt 0.5 and an inner
    // square of 4, a particle one tile away gains 8 * 0.5 / 4 = 1.
    float m = q > mMinDistance2 ? q : mMinDistance2;
    float len = std::sqrt(q);
    if (len == 0.f || m == 0.f)
        return;
    p.mVelocity += d / len * (mStrength * dt / m);
}

void CPointMass::Modify(CParticle& p, float dt)
{
    DropGone();
    for (const ITrackedBody* body : mPhysicals)
        Pull(p, body->GetTrackedPosition(), dt);
}

void CPointMass::ModifyEach(CParticle* slots, const unsigned* indices, unsigned count, float dt)
{
    if (count == 0)
        return;
    DropGone();
    // The bodies stand still while particles move, so their positions are read once for the whole step.
    mPositions.clear();
    for (const ITrackedBody* body : mPhysicals)
        mPositions.push_back(&body->GetTrackedPosition());
    for (unsigned i = 0; i < count; ++i)
        for (const Vector2<float>* pos : mPositions)
            Pull(slots[indices[i]], *pos, dt);
}

} // namespace part::affector
