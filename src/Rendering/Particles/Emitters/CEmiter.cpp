#include "Rendering/Particles/Emitters/CEmiter.h"

#include "Rendering/ITrackedBody.h"
#include "Rendering/Particles/CParticle.h"
#include "Rendering/TileSize.h"
#include "Utils/CRandomGenerator.h"

#include <algorithm>
#include <cmath>

namespace part::emiter {

namespace {
// Each further slot of one call costs four times the accumulated time of the previous one, so a long step does
// not flood the system with particles born at the same instant.
constexpr float FIRST_STEP_FACTOR = 2.f;
constexpr float STEP_FACTOR_GROWTH = 4.f;

sf::Uint8 DrawChannel(sf::Uint8 min, sf::Uint8 max)
{
    if (min == max)
        return min;
    // Bounds given the wrong way round still draw between them rather than past 255.
    const int low = std::min<int>(min, max);
    const int span = std::max<int>(min, max) - low;
    return static_cast<sf::Uint8>(low + CRandomGenerator::Shared().Below(span));
}
} // namespace

CEmiter::CEmiter(const SEmiterTemplate& tmpl, const Vector2<float>& position)
    : mTemplate(tmpl), mPosition(position), mMode(MODE_FIXED), mPlaced(true)
{
}

CEmiter::CEmiter(const SEmiterTemplate& tmpl) : mTemplate(tmpl), mMode(MODE_DETACHED) {}

CEmiter::CEmiter(const SEmiterTemplate& tmpl, const ITrackedBody* physical)
    : mTemplate(tmpl), mPhysical(physical), mMode(MODE_FOLLOW), mPlaced(true)
{
}

void CEmiter::SetPosition(const Vector2<float>& position)
{
    mPosition = position;
    mPhysical = nullptr;
    mMode = MODE_FIXED;
    mPlaced = true;
}

void CEmiter::SetPhysical(const ITrackedBody* physical)
{
    mPhysical = physical;
    mMode = physical ? MODE_FOLLOW : MODE_DETACHED;
    mPlaced = true;
}

void CEmiter::Detach()
{
    mPhysical = nullptr;
    mMode = MODE_DETACHED;
}

unsigned CEmiter::Emit(CParticle* slots, unsigned active, unsigned total, float dt)
{
    if (mMode == MODE_DETACHED)
        return 0;
    if (mMode == MODE_FOLLOW) {
        if (!mPhysical) {
            mMode = MODE_DETACHED;
            return 0;
        }
        mPosition = mPhysical->GetTrackedPosition();
    }

    if (active <= total) {
        mAccumulator += dt;
        // A non-positive speed would never drain the accumulator; the loader refuses it, and a speed set at run
        // time to such a value simply stops new slots from coming into use.
        if (mTemplate.mSpeed > 0.f) {
            float k = FIRST_STEP_FACTOR;
            while (mAccumulator > mTemplate.mSpeed) {
                active = std::min(active + 1, total);
                k *= STEP_FACTOR_GROWTH;
                mAccumulator -= mTemplate.mSpeed * k;
            }
        }
        if (mAccumulator < 0.f)
            mAccumulator = 0.f;
    }

    float radius = CRandomGenerator::Shared().Uniform(mTemplate.mRadiusMin, mTemplate.mRadiusMax);
    if (active == 0)
        return 0;

    for (unsigned i = 0; i < active; ++i) {
        if (slots[i].mLife <= 0.f)
            Respawn(slots[i], radius);
    }
    return active;
}

void CEmiter::Respawn(CParticle& p, float radius)
{
    const SEmiterTemplate& t = mTemplate;
    CRandomGenerator& random = CRandomGenerator::Shared();
    if (t.mCircle) {
        float a = random.Uniform(t.mAngleMin, t.mAngleMax);
        p.mPosition =
            Vector2<float>(mPosition.x + std::sin(a) * radius, mPosition.y + std::cos(a) * radius) * TILE_SIZE;
    } else {
        p.mPosition = mPosition * TILE_SIZE;
    }
    p.mSize = random.Uniform(t.mSizeMin, t.mSizeMax);
    p.mRotation = random.Uniform(t.mRotationMin, t.mRotationMax);
    p.mLife = random.Uniform(t.mLifeMin, t.mLifeMax);

    p.mColor.b = DrawChannel(t.mColorMin.b, t.mColorMax.b);
    p.mColor.g = DrawChannel(t.mColorMin.g, t.mColorMax.g);
    p.mColor.r = DrawChannel(t.mColorMin.r, t.mColorMax.r);
    p.UpdateAlphaFromLife();

    if (t.mTextureStart == t.mTextureEnd)
        p.mTexture = static_cast<unsigned>(t.mTextureStart);
    else
        p.mTexture = static_cast<unsigned>(t.mTextureStart + random.Below(t.mTextureEnd - t.mTextureStart));

    float vy = random.Uniform(t.mModsMin.mForce.y, t.mModsMax.mForce.y);
    float vx = random.Uniform(t.mModsMin.mForce.x, t.mModsMax.mForce.x);
    p.mVelocity = Vector2<float>(vx, vy);

    p.mLifeDecay = random.Uniform(t.mModsMin.mLife, t.mModsMax.mLife);
    p.mRotationSpeed = random.Uniform(t.mModsMin.mRotation, t.mModsMax.mRotation);
    p.mSizeSpeed = random.Uniform(t.mModsMin.mSize, t.mModsMax.mSize);
}

} // namespace part::emiter
