/*
 * Turns a shot into armed, moving bullets. Load reads the settings, many of them as computed
 * values that are evaluated with the context of each shot. Shoot then asks SpreadAngles for the
 * directions, and for each one CreateBullet makes and arms a bullet, which Shoot places and sets
 * in motion. Bullets get plain pointers to the hit effect, explosion and target chooser; handing
 * them over does not pass on ownership.
 */
#include "Logic/Effects/CBulletEmitter.h"

#include "Logic/CBullet.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CComputedValueFactory.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CTargetChooser.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/PhysicalCategory.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Maths.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct SSpreadWord
{
    const char* mWord;
    int mType;
};

const SSpreadWord SPREAD_WORDS[] = {
    {"single", CBulletEmitter::SPREAD_SINGLE},
    {"equal", CBulletEmitter::SPREAD_EQUAL},
    {"shotgun", CBulletEmitter::SPREAD_SHOTGUN},
    {"random", CBulletEmitter::SPREAD_RANDOM},
};

// 0 to 359.
int Normalise(int angle)
{
    // The remainder keeps the sign of the angle: -30 stays -30 here and becomes 330 below.
    int result = angle % 360;
    if (result < 0)
        result += 360;
    return result;
}

// A float truncated towards zero, kept within int; not a number reads 0.
int Truncate(float value)
{
    if (!std::isfinite(value))
        return 0;
    // This is the largest float that fits an int; converting a larger one would be undefined
    // behaviour.
    if (value >= 2147483520.f)
        return 2147483520;
    if (value <= -2147483520.f)
        return -2147483520;
    return static_cast<int>(value);
}

// A random offset within the width (not negative): 0 to width - 1.
int RandomOffset(int width)
{
    return CWorld::Get().Random().Below(width);
}

} // namespace

CBulletEmitter::CBulletEmitter() = default;

CBulletEmitter::~CBulletEmitter()
{
    // A borrowed hit effect belongs to the caller of CarryAbilityEffect; the other effects and the
    // chooser are the emitter's own.
    if (!mHitEffectBorrowed)
        delete mHitEffect;
    delete mExplosionEffect;
    delete mFlightEffect;
    delete mTargetChooser;
}

void CBulletEmitter::CarryAbilityEffect(CEffectHandle* effect)
{
    // Handing over the effect already held only turns it into a borrowed one; without the
    // comparison it would be deleted and then stored.
    if (mHitEffect != effect && !mHitEffectBorrowed)
        delete mHitEffect;
    mHitEffect = effect;
    mHitEffectBorrowed = true;
}

void CBulletEmitter::Load(CXml& xml, CXml::Node* node)
{
    mLoaded = true;
    auto child = [&](const char* name) { return xml.GetChild(node, name); };
    auto value = [&](const char* name, float def) { return CComputedValueFactory::Parse(xml, child(name), def); };
    auto integer = [&](const char* name) {
        CXml::Node* element = child(name);
        // A missing element reads 0, which for "explode-on-fade" means no.
        return element ? xml.GetInt(element, "value", 0) : 0;
    };
    auto effect = [&](const char* name) -> CEffectHandle* {
        CXml::Node* element = child(name);
        return element ? CEffectManager::GetSingleton()->LoadEffect(xml, element) : nullptr;
    };

    mRange = value("range", 10000.f);
    mTtl = value("ttl", 10000.f);
    mSpeed = value("speed", 1.f);
    mAcceleration = value("acceleration", 0.f);
    mCount = value("count", 1.f);
    mWidth = value("width", 1.f);
    mExplodeOnFade = integer("explode-on-fade");
    CXml::Node* extra = child("extra-offset");
    mExtraOffset = extra ? xml.GetFloat(extra, "value", 0.f) : 0.f;
    mBulletAngularSpeed = integer("bullet-angular-speed");
    CXml::Node* filter = child("filter");
    mHitFilter = filter ? ParsePhysicalFilter(xml.GetString(filter, "value")) : DEFAULT_FILTER;
    if (CXml::Node* bullet = child("bullet")) {
        const std::string file = xml.GetString(bullet, "value");
        // Without a template the emitter still counts its shots, but Shoot creates nothing.
        if (!file.empty())
            mBulletTemplate = System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(file);
    }
    mHitEffect = effect("effect");
    mExplosionEffect = effect("explosion");
    mFlightEffect = effect("flight-effect");
    // Tracking needs a chooser: without one its two elements are not read, and both values are
    // reset to empty ones.
    if (CXml::Node* chooser = child("target-chooser")) {
        mTargetChooser = new CTargetChooser;
        mTargetChooser->Load(xml, chooser);
        mTimeForTracking = value("time-for-tracking", 1.f);
        mTurningSpeed = value("turning-speed", 100.f);
    } else {
        mTimeForTracking = CComputedValue();
        mTurningSpeed = CComputedValue();
    }
    if (CXml::Node* spread = child("spread-type")) {
        const std::string word = xml.GetString(spread, "value");
        // An unknown word is reported and leaves SPREAD_NONE, with which SpreadAngles picks a
        // pattern from count and width.
        mSpreadType = SPREAD_NONE;
        for (const SSpreadWord& candidate : SPREAD_WORDS)
            if (word == candidate.mWord)
                mSpreadType = candidate.mType;
        if (mSpreadType == SPREAD_NONE)
            fprintf(stderr, "Unable to parse bullet emitter spread type: %s\n", word.c_str());
    }
    mSpeedFuzziness = value("speed-fuzziness", 0.f);
}

std::vector<int> CBulletEmitter::SpreadAngles(int angle, int width, int count) const
{
    std::vector<int> angles;
    int pattern = mSpreadType;
    // Three bullets spread equally, one with width 0 flies straight, and one with width 30 goes
    // somewhere random within it. A count of 0 or less takes the equal pattern, whose loop then
    // yields no angle.
    if (pattern == SPREAD_NONE)
        pattern = count != 1 ? SPREAD_EQUAL : width == 0 ? SPREAD_SINGLE : SPREAD_RANDOM;
    // Only these two patterns loop over the count; single and random give one angle whatever it
    // is.
    if ((pattern == SPREAD_EQUAL || pattern == SPREAD_SHOTGUN) && count > MAX_BULLETS_PER_SHOT) {
        fprintf(stderr, "WARNING: bullet emitter asked for %d bullets in one shot; firing %d\n", count,
                MAX_BULLETS_PER_SHOT);
        count = MAX_BULLETS_PER_SHOT;
    }
    // Keeps the sign of the width: angle 90, width -40 and three bullets start at 110 and step by
    // -20 to 90 and 70.
    const int start = angle - width / 2;
    // A negative width spreads the random patterns as wide as its size, around the same angle.
    const int size = width >= 0 ? width : width == INT_MIN ? INT_MAX : -width;
    // With angle 90 and a width of 40 or -40 this is 70, and the offsets 0 to 39 reach 70 to 109.
    const int randomStart = angle - size / 2;
    switch (pattern) {
    case SPREAD_SINGLE:
        angles.push_back(angle);
        break;
    case SPREAD_RANDOM:
        angles.push_back(Normalise(randomStart + RandomOffset(size)));
        break;
    case SPREAD_SHOTGUN:
        for (int k = 0; k < count; ++k)
            angles.push_back(Normalise(randomStart + RandomOffset(size)));
        break;
    default: {
        // Angle 90, width 60 and four bullets give a start of 60 and a step of 20: 60, 80, 100,
        // 120. The division drops fractions, so a width of 50 steps by 16 and ends 2 degrees
        // short. The test for one bullet avoids dividing by zero.
        const int step = count > 1 ? width / (count - 1) : 0;
        for (int k = 0; k < count; ++k)
            angles.push_back(Normalise(start + k * step));
        break;
    }
    }
    return angles;
}

void CBulletEmitter::Shoot(const Vector2<float>& origin, int angle, float radius,
                           Memory::RefCntPtr<CExecutionContext> context, Memory::RefCntPtr<CEffectSource> source)
{
    // Counts calls, not bullets: a shot without a template or stopped by the bullet limit counts
    // too.
    ++mShots;
    // Width and count are evaluated once and hold for the whole shot, while speed, range and time
    // to live are evaluated again for each bullet.
    const int width = Truncate(mWidth.Evaluate(context));
    const int count = Truncate(mCount.Evaluate(context));
    if (!mBulletTemplate)
        return;
    const float distance = radius + mExtraOffset;
    for (int direction : SpreadAngles(angle, width, count)) {
        CPhysical* bullet = CreateBullet(context, source);
        // Ends the whole shot, not just this bullet; those already created fly on.
        if (!bullet)
            return;
        const Vector2<float> heading = RotationToVector(static_cast<float>(direction));
        // A radius of 16 and an extra offset of 4 start the bullet 20 from the origin, along its
        // own heading rather than the shooter's.
        bullet->SetPosition(origin + heading * distance, false);
        bullet->SetVelocity(heading * GetSpeed(context));
        bullet->SetRotation(direction);
        // Applied last, when the bullet already has its position, velocity and rotation.
        if (mFlightEffect)
            mFlightEffect->Apply(bullet, source, context);
    }
}

void CBulletEmitter::Shoot(CPhysical* shooter, Memory::RefCntPtr<CExecutionContext> context,
                           Memory::RefCntPtr<CEffectSource> source)
{
    if (!shooter) {
        ++mShots;
        return;
    }
    Shoot(shooter->GetPosition(), shooter->GetRotation(), shooter->GetCircleRadius(), std::move(context),
          std::move(source));
}

float CBulletEmitter::GetSpeed(Memory::RefCntPtr<CExecutionContext> context)
{
    const float fuzziness = mSpeedFuzziness.Evaluate(context);
    const float u = CWorld::Get().Random().Fraction();
    const float speed = mSpeed.Evaluate(context);
    // The spread is centred on the plain speed: with speed 10 and fuzziness 0.2, a u of 0 gives 9,
    // 0.5 gives 10 and a u near 1 comes close to 11. Each bullet draws its own u.
    return speed * (1.f + fuzziness * u - 0.5f * fuzziness);
}

CPhysical* CBulletEmitter::CreateBullet(Memory::RefCntPtr<CExecutionContext> context,
                                        Memory::RefCntPtr<CEffectSource> source)
{
    const float ttl = mTtl.Evaluate(context);
    const float range = mRange.Evaluate(context);
    const float acceleration = mAcceleration.Evaluate(context);
    if (!mBulletTemplate)
        return nullptr;
    // The limit covers the living bullets of every emitter together. The static flag makes the
    // warning appear once per run, not at each refused bullet.
    if (CBullet::LivingCount() >= CBullet::MAX_LIVING) {
        static bool warned = false;
        if (!warned)
            fprintf(stderr, "WARNING: %d bullets are flying; no more are fired until some of them land\n",
                    CBullet::MAX_LIVING);
        warned = true;
        return nullptr;
    }
    CPhysical* created = mBulletTemplate->Create(L"");
    auto* bullet = dynamic_cast<CBullet*>(created);
    // The cast also gives null when nothing was created, so both failures end here.
    if (!bullet) {
        // A template of another kind: what it made goes again, and nothing flies.
        if (created) {
            created->MarkForDelete();
            fprintf(stderr, "WARNING: bullet emitter: template %s makes no bullets\n",
                    mBulletTemplate->mFileName.c_str());
        }
        return nullptr;
    }
    CBullet::SShot shot;
    shot.timeToLive = ttl;
    shot.range = range;
    shot.angularSpeed = mBulletAngularSpeed;
    shot.acceleration = acceleration;
    shot.explodeOnFade = mExplodeOnFade != 0;
    shot.hitMask = mHitFilter;
    shot.hitEffect = mHitEffect;
    shot.explosion = mExplosionEffect;
    shot.trackingTime = mTimeForTracking.Evaluate(context);
    shot.turningSpeed = mTurningSpeed.Evaluate(context);
    shot.targetChooser = mTargetChooser;
    shot.source = source;
    shot.context = context;
    // Arm gets the complete shot before the caller sets position and velocity, so it must not
    // count on either.
    bullet->Arm(shot);
    return bullet;
}
