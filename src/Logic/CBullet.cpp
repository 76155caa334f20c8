/*
 * Flies a projectile from its arming to its end. Each Update moves it, charges lifetime and range,
 * spins the picture, then homes and accelerates, so a changed velocity first moves it in the next
 * step. Running out marks it for deletion, with an explosion if armed so; a collision applies the
 * hit effect and then explodes. Both effects get their source from SourceForUse, which leads back
 * to whoever fired.
 */
#include "Logic/CBullet.h"

#include "Logic/CActor.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CTargetChooser.h"
#include "Map/PhysicalCategory.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FULL_TURN = 360.f;

float Length(const Vector2<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

CBullet::CBullet(const std::wstring& id) : CPhysical(id)
{
    mCategory = PHYSICAL_BULLET;
    ++msLiving;
}

CBullet::~CBullet()
{
    --msLiving;
    // Effects still running for the bullet's own source are credited onwards to whoever fired.
    if (mOwnSource) {
        mOwnSource->Invalidate();
        mOwnSource->mSecondary.SetNext(mEmitterSource);
    }
    mTarget.Reset();
}

// The effects and the chooser are copied as bare pointers and must outlive the bullet; source and
// context are counted references it holds itself.
void CBullet::Arm(const SShot& shot)
{
    mTimeToLive = shot.timeToLive;
    mRangeLeft = shot.range;
    mAngularSpeed = shot.angularSpeed;
    mAcceleration = shot.acceleration;
    mExplodeOnFade = shot.explodeOnFade;
    mHitMask = shot.hitMask;
    mHitEffect = shot.hitEffect;
    mExplosion = shot.explosion;
    mTrackingTime = shot.trackingTime;
    mTurningSpeed = shot.turningSpeed;
    mTargetChooser = shot.targetChooser;
    mEmitterSource = shot.source;
    mContext = shot.context;
}

Memory::RefCntPtr<CEffectSource> CBullet::SourceForUse()
{
    if (mEmitterSource) {
        Memory::RefCntPtr<CEffectSource> source(new CEffectSource(CEffectSource::KIND_BULLET, this));
        source->mSecondary.SetNext(mEmitterSource);
        return source;
    }
    if (!mOwnSource)
        mOwnSource = new CEffectSource(CEffectSource::KIND_BULLET, this);
    return mOwnSource;
}

void CBullet::Update(float dt)
{
    // Taken before the base step moves the bullet, so range is charged with the distance really
    // covered.
    const Vector2<float> from = mPosition;
    CPhysical::Update(dt);
    // Flight effects tick and end with the bullet's own steps.
    mAppliedEffects.Update(dt);

    // An unlimited lifetime or range is infinity, which stays infinite however much is subtracted.
    mTimeToLive -= dt;
    if (mTimeToLive < 0.f) {
        MarkForDelete();
        if (mExplodeOnFade)
            Explode();
    }
    mRangeLeft -= Length(mPosition - from);
    if (mRangeLeft < 0.f) {
        MarkForDelete();
        if (mExplodeOnFade)
            Explode();
    }

    // Every step, spinning or not: a heading of a full turn (straight up) is kept as 0.
    const float spin = static_cast<float>(mAngularSpeed) * dt + mRotationRemainder;
    // Rotation is kept in whole degrees, so the fraction is carried over: steps of 1.44 degrees
    // turn by 1, 1, then 2. Without it a slow spin would never show.
    const float whole = std::trunc(spin);
    mRotationRemainder = spin - whole;
    int rotation = static_cast<int>(static_cast<float>(mRotation) + whole) % 360;
    // The remainder keeps the sign of a backward spin: -10 becomes 350.
    if (rotation < 0)
        rotation += 360;
    SetRotation(rotation);

    if (mTrackingTime > 0.f && mTargetChooser) {
        if (!mTarget || mTarget->IsDead()) {
            CPhysical* chosen = mTargetChooser->Choose(this, Memory::RefCntPtr<CExecutionContext>());
            if (CActor* actor = dynamic_cast<CActor*>(chosen))
                mTarget = actor;
        }
        if (mTarget)
            TurnTowards(mTarget, dt);
        mTrackingTime -= dt;
    }

    if (mAcceleration != 0.f) {
        const float speed = Length(mVelocity);
        if (speed > 0.f) {
            // Braking ends at 0 and never reverses: speed 5 at -20 over 0.1 s gives 3, a scale of
            // 0.6. Once at 0 there is no heading left to scale, so the bullet stays still.
            const float newSpeed = std::max(0.f, speed + dt * mAcceleration);
            mVelocity = mVelocity * (newSpeed / speed);
        }
    }
}

void CBullet::TurnTowards(Memory::CSafePtr<CActor> target, float dt)
{
    if (!target)
        return;
    const float heading = static_cast<float>(RotationFromVector(mVelocity));
    const float goal = static_cast<float>(RotationFromVector(target->GetPosition() - mPosition));
    if (std::fabs(heading - goal) < 1.f)
        return;
    const float most = dt * mTurningSpeed;
    float up = goal - heading;
    while (up < 0.f)
        up += FULL_TURN;
    float down = heading - goal;
    while (down < 0.f)
        down += FULL_TURN;
    // Takes the shorter way round, at most this step's share. From 350 to 10, up is 20 and down
    // 340; with 9 degrees allowed the new angle is 359. An exact half turn goes down.
    const float change = down > up ? std::min(up, most) : -std::min(down, most);
    float angle = heading + change;
    while (angle < 0.f)
        angle += FULL_TURN;
    while (angle > FULL_TURN)
        angle -= FULL_TURN;
    mVelocity = RotationToVector(angle) * Length(mVelocity);
    // A spinning bullet keeps its own picture angle; otherwise the picture follows the new
    // heading.
    if (mAngularSpeed == 0)
        SetRotation(static_cast<int>(angle));
}

void CBullet::Explode()
{
    if (mExplosion)
        mExplosion->PerformAt(mPosition, SourceForUse(), mContext);
}

void CBullet::HandleCollision(CPhysical* other)
{
    if (mSpent)
        return;
    // A category outside the mask leaves the bullet flying and unspent. Null skips this test, so
    // leaving the map still ends in an explosion.
    if (other && !(other->GetCategory() & mHitMask))
        return;
    // Set before the effects run, so a collision reported while they do returns at once.
    mSpent = true;
    if (mHitEffect && other)
        mHitEffect->Apply(other, SourceForUse(), mContext);
    Explode();
    MarkForDelete();
}
