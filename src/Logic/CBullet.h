#pragma once
// A projectile: arrows, fireballs, spells that fly. It moves with its velocity, spins its picture, may home in on
// an actor its target chooser picks, may speed up or slow down, and ends when its lifetime or range runs out. The
// collision pass hands it what it touched (HandleCollision, null when it left the map): a physical of a category in
// its hit mask gets the hit effect, and the bullet explodes where it is and is marked for deletion.
//
// Made by CPhysicalManager::CreateBullet with "no limit" values; the bullet template gives it its look and the
// bullet emitter of an ability or effect arms it with the rest (SShot), including the source and context of
// the shot. Everything that names whoever fired is weak: the shot's source and context hold their physicals through
// safe pointers, so a bullet flies on and hits after its shooter is gone. Effects, the explosion and the target
// chooser belong to the emitter and are not owned.

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Memory/RefCntPtr.h"

#include <limits>

class CActor;
class CEffectHandle;
class CTargetChooser;

class CBullet : public CPhysical
{
public:
    // The filter of an emitter that names none: monster, lair, wall, door and obstacle.
    static constexpr int DEFAULT_HIT_MASK = 2404;

    explicit CBullet(const std::wstring& id = L"");
    ~CBullet() override;

    void Update(float dt) override;
    CAppliedEffectContainer* GetAppliedEffectContainer() override { return &mAppliedEffects; }

    // One homing turn of at most dt × turning speed towards the target; the speed stays.
    void TurnTowards(Memory::CSafePtr<CActor> target, float dt);
    // Performs the explosion effect where the bullet is; nothing without one.
    void Explode();
    // What the bullet touched, or null when it left the map. Once it has hit, it is spent: until it is deleted it
    // neither hits nor explodes again.
    void HandleCollision(CPhysical* other);

    // The source of one hit or explosion: a fresh one naming this bullet and leading on to the shot's source, or,
    // for a bullet fired without one, the bullet's own.
    Memory::RefCntPtr<CEffectSource> SourceForUse();

    // Bullets alive now (made and not yet deleted). One map holds the game's bullets, so this is the map's count;
    // emitters fire no more while it is at MAX_LIVING.
    static int LivingCount() { return msLiving; }
    // Enough for every monster of a crowded map firing fans; a flood of them (hundreds a shot with no cooldown)
    // would otherwise slow the game to a crawl and grow memory without end.
    static constexpr int MAX_LIVING = 2048;
    CActor* GetTarget() const { return mTarget.Get(); }

    // What an emitter fires a bullet with. The reach has no limit unless given; homing works while the tracking
    // time is above 0 and a target chooser is given.
    struct SShot
    {
        float timeToLive = std::numeric_limits<float>::infinity();
        float range = std::numeric_limits<float>::infinity();
        // Degrees per second.
        int angularSpeed = 0;
        // Tiles per second², along the heading.
        float acceleration = 0.f;
        bool explodeOnFade = false;
        int hitMask = 0;
        CEffectHandle* hitEffect = nullptr;
        CEffectHandle* explosion = nullptr;
        float trackingTime = -1.f;
        // Degrees per second.
        float turningSpeed = 0.f;
        CTargetChooser* targetChooser = nullptr;
        // Whoever fired, and the context of the cast that fired.
        Memory::RefCntPtr<CEffectSource> source{};
        Memory::RefCntPtr<CExecutionContext> context{};
    };
    // Gives a bullet just made what it was fired with.
    void Arm(const SShot& shot);
    // Whether it still turns towards a target.
    bool IsHoming() const { return mTrackingTime > 0.f && mTargetChooser; }

private:
    CAppliedEffectContainer mAppliedEffects{this};
    float mTimeToLive = std::numeric_limits<float>::infinity();
    float mRangeLeft = std::numeric_limits<float>::infinity();
    Memory::RefCntPtr<CEffectSource> mEmitterSource;
    int mAngularSpeed = 0;
    Memory::RefCntPtr<CExecutionContext> mContext;
    float mAcceleration = 0.f;
    bool mExplodeOnFade = false;
    int mHitMask = 0;
    float mTrackingTime = -1.f;
    float mTurningSpeed = 0.f;
    Memory::CSafePtr<CActor> mTarget;
    CTargetChooser* mTargetChooser = nullptr;
    CEffectHandle* mHitEffect = nullptr;
    CEffectHandle* mExplosion = nullptr;
    Memory::RefCntPtr<CEffectSource> mOwnSource;
    float mRotationRemainder = 0.f;
    bool mSpent = false;
    static inline int msLiving = 0;
};
