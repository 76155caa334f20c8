#pragma once
// Turns one shot into bullets: how many leave, in which directions (the single, equal, shotgun and random
// spreads), from which point and how fast, and what each bullet carries (lifetime, range, acceleration, spin,
// homing, hit filter, hit effect, explosion). Lives in an ability of class bullet, which loads it from its own
// file's root element, or in a "bullet" effect, whose compiler defers the load until the enclosing effect is
// compiled. Read-only once loaded; its effects and target chooser live for the whole run, the bullet template
// belongs to the registry.
//
// Every number is a computed value evaluated against the shot's context. Angles are whole degrees, 0 up the
// screen and growing counter-clockwise (RotationToVector).

#include "Logic/Effects/CComputedValue.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/IDefferedLoadable.h"
#include "Utils/Vector2.h"

#include <vector>

class CEffectHandle;
class CPhysical;
class CPhysicalTemplate;
class CTargetChooser;

class CBulletEmitter : public IDefferedLoadable
{
public:
    enum ESpread
    {
        SPREAD_NONE = 0,
        SPREAD_SINGLE = 1,
        SPREAD_EQUAL = 2,
        SPREAD_SHOTGUN = 3,
        SPREAD_RANDOM = 4,
    };
    // More bullets than this in one shot are refused with a warning: a count from data or a "calc" could ask for
    // millions in one step.
    static constexpr int MAX_BULLETS_PER_SHOT = 256;
    // The filter of an emitter that names none: monster, lair, wall, door and obstacle.
    static constexpr int DEFAULT_FILTER = 2404;

    CBulletEmitter();
    // The emitter owns the effects and the target chooser it read.
    ~CBulletEmitter() override;
    CBulletEmitter(const CBulletEmitter&) = delete;
    CBulletEmitter& operator=(const CBulletEmitter&) = delete;

    // Reads the keys from the children of the node; a null node reads the document's root element.
    void Load(CXml& xml, CXml::Node* node) override;

    // One shot from a point: the angle in whole degrees (0 up the screen), the radius the shooter's.
    void Shoot(const Vector2<float>& origin, int angle, float radius, Memory::RefCntPtr<CExecutionContext> context,
               Memory::RefCntPtr<CEffectSource> source);
    // One shot from a physical: its position, rotation and collision radius.
    void Shoot(CPhysical* shooter, Memory::RefCntPtr<CExecutionContext> context,
               Memory::RefCntPtr<CEffectSource> source);
    // The launch speed of one bullet, varied within ±fuzziness/2 of the speed.
    float GetSpeed(Memory::RefCntPtr<CExecutionContext> context);
    // A new bullet from the template with everything it carries set; null when the template makes no bullet.
    CPhysical* CreateBullet(Memory::RefCntPtr<CExecutionContext> context, Memory::RefCntPtr<CEffectSource> source);

    // The angles of one shot's bullets, in launch order, for the truncated width and count.
    std::vector<int> SpreadAngles(int angle, int width, int count) const;

    // The bullets of an ability carry its own effect, not the one the emitter read from the shared file root: that
    // handle goes (its compiled effect stays with the effect engine) and the emitter borrows the ability's.
    void CarryAbilityEffect(CEffectHandle* effect);

    // A shot built in code rather than read: its spread pattern, and its speed with the fuzziness around it.
    void SetSpread(int spreadType) { mSpreadType = spreadType; }
    void SetSpeed(const CComputedValue& speed, const CComputedValue& fuzziness)
    {
        mSpeed = speed;
        mSpeedFuzziness = fuzziness;
    }

    // What the emitter read, for those that check a data file.
    bool IsLoaded() const { return mLoaded; }
    const CPhysicalTemplate* GetBulletTemplate() const { return mBulletTemplate; }
    const CEffectHandle* GetHitEffect() const { return mHitEffect; }
    int GetSpreadType() const { return mSpreadType; }
    int GetHitFilter() const { return mHitFilter; }
    const CComputedValue& GetTtl() const { return mTtl; }
    const CComputedValue& GetRange() const { return mRange; }
    const CComputedValue& GetSpeedValue() const { return mSpeed; }
    const CComputedValue& GetWidth() const { return mWidth; }
    const CComputedValue& GetCount() const { return mCount; }
    const CComputedValue& GetTurningSpeed() const { return mTurningSpeed; }
    float GetExtraOffset() const { return mExtraOffset; }
    bool ExplodesOnFade() const { return mExplodeOnFade != 0; }
    int GetBulletAngularSpeed() const { return mBulletAngularSpeed; }
    // Shots asked for so far, fired or not.
    int GetShotsAsked() const { return mShots; }

private:
    CPhysicalTemplate* mBulletTemplate = nullptr;
    CEffectHandle* mHitEffect = nullptr;
    // The hit effect is the ability's, deleted by it.
    bool mHitEffectBorrowed = false;
    CComputedValue mTtl;
    CComputedValue mSpeed;
    CComputedValue mAcceleration;
    CComputedValue mRange;
    CComputedValue mWidth;
    CComputedValue mCount;
    int mSpreadType = SPREAD_NONE;
    CComputedValue mSpeedFuzziness;
    float mExtraOffset = 0.f;
    CEffectHandle* mExplosionEffect = nullptr;
    int mBulletAngularSpeed = 0;
    int mExplodeOnFade = 0;
    CEffectHandle* mFlightEffect = nullptr;
    int mHitFilter = 0;
    CComputedValue mTimeForTracking;
    CComputedValue mTurningSpeed;
    CTargetChooser* mTargetChooser = nullptr;

    bool mLoaded = false;
    int mShots = 0;
};
