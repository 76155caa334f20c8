#include "Rendering/Particles/Affectors/CSprayAffector.h"

#include "Rendering/Particles/CParticle.h"
#include "Utils/CRandomGenerator.h"

#include <cmath>

namespace part::affector {

namespace {
// The bounds are written in the particle file as thousandths of a pixel per step.
constexpr double SPRAY_SCALE = 1000.0;
// The direction is drawn in degrees' range but handed to sine and cosine as radians: the sprays were tuned
// that way, and any angle spreads them all around anyway.
constexpr float RANDOM_DIRECTION_RANGE = 360.f;
} // namespace

void CSprayAffector::Modify(CParticle& p, float dt)
{
    CRandomGenerator& random = CRandomGenerator::Shared();
    double a = mRandomDirection ? random.Uniform(0.f, RANDOM_DIRECTION_RANGE) : p.mRotation;
    double x = random.Uniform(mMinX, mMaxX);
    double y = random.Uniform(mMinY, mMaxY);
    p.mVelocity.x = static_cast<float>(x * std::sin(a) * SPRAY_SCALE * dt);
    p.mVelocity.y = static_cast<float>(y * std::cos(a) * SPRAY_SCALE * dt);
}

} // namespace part::affector
