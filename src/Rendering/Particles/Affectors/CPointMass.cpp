#include "Rendering/Particles/Affectors/CPointMass.h"

#include "Logic/CPhysical.h"
#include "Rendering/Particles/CParticle.h"
#include "Rendering/TileSize.h"

#include <cmath>

namespace part::affector {

namespace {
}

void CPointMass::Modify(CParticle& p, float dt)
{
    for (auto it = mPhysicals.begin(); it != mPhysicals.end();) {
        if (!*it) {
            it = mPhysicals.erase(it);
            continue;
        }
        const Vector2<float>& pos = (*it)->GetPosition();
        ++it;
        Vector2<float> d(pos.x - p.mPosition.x / TILE_SIZE, pos.y - p.mPosition.y / TILE_SIZE);
        float q = d.x * d.x + d.y * d.y;
        if (q > mMaxDistance2)
            continue;
        float m = q > mMinDistance2 ? q : mMinDistance2;
        float len = std::sqrt(q);
        if (len == 0.f || m == 0.f)
            continue;
        p.mVelocity += d / len * (mStrength * dt / m);
    }
}

} // namespace part::affector
