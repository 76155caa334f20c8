#pragma once
// An invisible sensor: a circle that reacts to the physicals of its colliding mask that touch it. The same class
// serves a player's talk probe (finds the non-player character to talk to), a lair's spawn-point check (hit flag),
// a melee swing (applies the ability's effect to what lies in its cone) and an area effect (applies an effect to
// everything in the circle). The collision pass hands it every physical it touches (HandleCollision) and never
// pushes it; it is not kept inside the map. It ends after a number of Updates or seconds, when given one. A talk
// probe that finds a character has the game open its dialog (World::IGameHost); a world without the game only
// prints the talk's line.
//
// Made by CPhysicalManager::CreateDetector and configured by its creator; the physical manager owns it. Its death
// callbacks run from its destructor (a lair learns that its detector is gone). The effect source it acts for and
// the execution context are shared references; the physicals it collects are only valid within the step.

#include "Logic/CCallbackDispatcher.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Memory/RefCntPtr.h"

#include <limits>
#include <vector>

class CNPC;

class CDetector : public CPhysical
{
public:
    // Behaviour bits, tested in the order melee, hit, collect, apply, talk.
    enum EBehaviour
    {
        BEHAVIOUR_HIT_ONCE = 1,
        BEHAVIOUR_COLLECT = 2,
        BEHAVIOUR_APPLY_EFFECT = 4,
        BEHAVIOUR_MELEE = 8,
        BEHAVIOUR_TALK = 16,
    };

    explicit CDetector(const std::wstring& id = L"");
    ~CDetector() override;

    // The categories of physicals it reacts to.
    CDetector* SetCollidingPhysicals(int mask)
    {
        mCollidingPhysicals = mask;
        return this;
    }
    CDetector* SetBehaviour(int bits)
    {
        mBehaviour = bits;
        return this;
    }
    // The compiled effect the apply behaviour applies; negative for none.
    CDetector* SetEffectOffset(int offset)
    {
        mEffectOffset = offset;
        return this;
    }
    // The full opening of the melee cone around the detector's rotation, degrees.
    CDetector* SetMeleeAngle(float degrees)
    {
        mMeleeAngle = degrees;
        return this;
    }
    // The number of Updates it lives (1: one step); negative for no limit, 0 ends it at once.
    void SetFramesToDeath(int frames);
    // Seconds it lives; NaN for no limit, 0 ends it at once.
    void SetTimeToDeath(float seconds);
    void SetExecutionContext(Memory::RefCntPtr<CExecutionContext> context) { mContext = context; }
    // The origin the detector acts for: its own source leads on to it.
    void SetSource(Memory::RefCntPtr<CEffectSource> source);

    // Whether the physical lies within reach and within the melee cone.
    bool InMeleeRange(CPhysical* other);
    void Update(float dt) override;
    void HandleCollision(CPhysical* other);

    bool IsActive() const { return mActive; }
    bool WasHitLastStep() const { return mHitLastStep; }
    bool IsHit() const { return mHit; }
    CPhysical* GetTalkTarget() const { return mTalkTarget.Get(); }
    const std::vector<CPhysical*>& GetCollected() const { return mCollected; }
    CCallbackDispatcher& GetDeathCallbacks() { return mDeathCallbacks; }
    Memory::RefCntPtr<CEffectSource> GetOwnSource() const { return mOwnSource; }

    int mCollidingPhysicals = 0;
    int mBehaviour = 0;
    int mFramesToDeath = -1;
    float mTimeToDeath = std::numeric_limits<float>::quiet_NaN();
    int mEffectOffset = -1;
    float mMeleeAngle = 0.f;

private:
    // Marks it for deletion and stops it reacting.
    void End();
    void MakeOwnSource();

    Memory::RefCntPtr<CEffectSource> mSource;
    Memory::RefCntPtr<CEffectSource> mOwnSource;
    Memory::RefCntPtr<CExecutionContext> mContext;
    bool mActive = true;
    bool mHit = false;
    bool mHitLastStep = false;
    // A non-player character. Weak: it may die and be deleted between the pass and the next Update.
    Memory::CSafePtr<CPhysical> mTalkTarget;
    std::vector<CPhysical*> mCollected;
    std::vector<CPhysical*> mCollectedLastStep;
    CCallbackDispatcher mDeathCallbacks{this};
};
