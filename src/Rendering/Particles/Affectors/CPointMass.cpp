#include "Rendering/Particles/Affectors/CPointMass.h"

#include "Logic/CPhysical.h"
#include "Rendering/Particles/CParticle.h"

#include <cmath>

namespace part::affector {

namespace {
constexpr float PIXELS_PER_TILE = 64.f;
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
        Vector2<float> d(pos.x - p.mPosition.x / PIXELS_PER_TILE, pos.y - p.mPosition.y / PIXELS_PER_TILE);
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
