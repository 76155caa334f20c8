#pragma once
// A physical that acts: players, enemies, non-player characters and lairs. It owns its steering controller, its
// statistics, the logical effects running on it, its bleeder, its ability instances and the casting state that
// performs them; it plays animations by class from its template's animation set, is knocked back, takes damage
// and healing, and dies with an optional death animation, giving experience and score once and telling the quests
// of its death at the kill.
//
// Created through the physical manager, filled by its actor template (CActorTemplate::Fill); the game-flow
// controller runs Update each step. Weak references (Memory::CSafePtr<CActor>) of effect contexts, summons and
// the current boss read null once the actor is destroyed.

#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Effects/CSummonContainer.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CCallbackDispatcher.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CBleeder.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/DamageTypes.h"
#include "Utils/Memory/CSafePtrable.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CActorController;
class CAnimSet;
class CCondition;
class CLair;
class CPinnedAbilityBatch;

namespace System::Resource {
class CSound;
}

class CActor : public CPhysical, public Memory::CSafePtrable<CActor>
{
public:
    // GetState values.
    enum EState
    {
        STATE_ACTIVE = 1,
        STATE_INACTIVE = 2,
        STATE_DYING = 3,
    };
    // GetMoveAnim values, written by the controller each step.
    enum EMoveAnim
    {
        ANIM_IDLE = 0,
        ANIM_WALK = 1,
        ANIM_TURN = 2,
        ANIM_STRAFE = 3,
    };
    // Animation classes of CAnimSet.
    enum EAnimClass
    {
        CLASS_DEFAULT = 0,
        CLASS_MOVE = 1,
        CLASS_ATTACK = 2,
        CLASS_DEATH = 3,
        CLASS_STRAFE = 4,
    };

    // The drawing layer of corpses.
    static constexpr int Z_CORPSE = 80;
    // A knock-back this strong (speed × factor) keeps the actor inactive.
    static constexpr float KNOCKBACK_INACTIVE = 0.5f;
    static constexpr float KNOCKBACK_DECAY = 4.f;
    static constexpr float KNOCKBACK_FACTOR_MIN = 0.85f;
    static constexpr float KNOCKBACK_FACTOR_MAX = 1.2f;
    static constexpr float KNOCKBACK_PUSH_MIN = 1e-8f;
    static constexpr float KNOCKBACK_PUSH_MAX = 10.f;

    using SoundList = std::vector<System::Resource::CSound*>;

    explicit CActor(const std::wstring& id = L"");
    ~CActor() override;

    void Update(float dt) override;
    void Kill() override;
    // Dying, or killed without a death animation and waiting for the manager's next step. Final and inline: the
    // collision pass asks it of both bodies of each of a crowd's pairs.
    bool IsDead() final { return mState == STATE_DYING || mKilled; }
    CStats* GetStats() override { return &mStats; }
    CAppliedEffectContainer* GetAppliedEffectContainer() override { return &mAppliedEffects; }
    CBleeder* GetBleeder() override { return &mBleeder; }

    // The exported ability levels the actor's execution contexts carry; only players have them.
    virtual CPinnedAbilityBatch* GetPinnedAbilityBatch() { return nullptr; }
    // Virtual so that a stand-in casting state can take the performer's place.
    virtual CAbilityPerformer* GetAbilityPerformer() { return &mAbilityPerformer; }
    const std::vector<SAbilityInstance>& GetAbilities() const { return mAbilities; }
    // The template's abilities, or a test's.
    void SetAbilities(std::vector<SAbilityInstance> abilities) { mAbilities = std::move(abilities); }
    void AddAbility(const SAbilityInstance& instance) { mAbilities.push_back(instance); }

    // Damage after resistances; the difficulty factor weighs it (players take more, others lose less). Sources
    // are weak: the attacker behind one may be gone.
    void DoDamage(float amount, DamageTypes::EDamageType type, Memory::RefCntPtr<CEffectSource> source);
    void DoHeal(float amount);
    // A push, divided by the mass; it fades within about a quarter of a second.
    void ApplyForce(const Vector2<float>& force);
    // Keeps the animation class playing and its play position.
    void SetAnimSet(CAnimSet* set);
    CAnimSet* GetAnimSet() const { return mAnimSet; }
    void UpdateAnimations(float dt);

    // The list of that name, inserted empty when missing.
    SoundList& GetSounds(const std::string& name) { return mSounds[name]; }
    // The "attack" list, inserted empty when missing: the AI plays one of it when its actor attacks.
    SoundList& GetAttackSounds() { return GetSounds("attack"); }
    // Plays a random sound of the list (of that name) at the actor; an empty list plays nothing.
    void PlaySound(const std::string& name);
    void PlaySound(const SoundList& sounds);

    bool IsKilled() const { return mKilled; }

    // The steering of the actor: its AI or its player's controller.
    CActorController* GetController() const { return mController; }

    int GetState() const { return mState; }
    bool IsActive() const { return mState == STATE_ACTIVE; }
    // Holds the actor still until its next step decides its state again.
    void Deactivate() { mState = STATE_INACTIVE; }
    // While the condition fails the actor stays inactive; null lets it act.
    void SetCondition(CCondition* condition) { mCondition = condition; }

    int GetMoveAnim() const { return mMoveAnimState; }
    void SetMoveAnim(int anim) { mMoveAnimState = anim; }

    float GetXPValue() const { return mXPValue; }
    void SetXPValue(float xp) { mXPValue = xp; }

    // Stuns nest: the actor acts again once each stun is lifted.
    bool IsStunned() const { return mStunCount > 0; }
    void Stun() { ++mStunCount; }
    void Unstun() { mStunCount = std::max(0, mStunCount - 1); }

    // Healthcasting nests like stuns: while any runs, the actor's casts are paid with health.
    bool IsHealthcasting() const { return mHealthcastCount > 0; }
    void StartHealthcast() { ++mHealthcastCount; }
    void EndHealthcast() { mHealthcastCount = std::max(0, mHealthcastCount - 1); }

    // Levels added to the next ability the actor casts.
    int GetNextAbilityLevelBonus() const { return mNextAbilityLevelBonus; }
    void SetNextAbilityLevelBonus(int bonus) { mNextAbilityLevelBonus = bonus; }
    // The pending bonus, used up by the cast that asks for it.
    int TakeNextAbilityLevelBonus() { return std::exchange(mNextAbilityLevelBonus, 0); }

    // How strongly the last knock-back still holds the actor; it fades each step.
    float GetKnockbackFactor() const { return mKnockbackFactor; }

    // The lair that spawned the actor; null when none did or that lair has gone.
    CLair* GetHomeLair() const { return mHomeLair; }
    void SetHomeLair(CLair* lair) { mHomeLair = lair; }

protected:
    // Plays a timed action animation over that many seconds, as a cast does.
    void StartActionAnimation(SAnimation* animation, float seconds)
    {
        mActionAnimation = animation;
        mAnimDuration = mAnimTimer = seconds;
    }

private:
    // The casting state reorders, adds and levels the ability instances it performs.
    friend class CAbilityPerformer;

    // Whether the actor is a player, whose damage the difficulty raises and who gives no score.
    virtual bool IsPlayer() const { return false; }
    // Sets the animation of a class of the set in use; false when the set lacks it.
    bool SetAnimClass(int animClass);

    // The members keep the order they are built and destroyed in, whatever their access.
protected:
    // Owned; deleted with the actor. The kinds of actor choose their steering.
    CActorController* mController = nullptr;

private:
    float mAnimDuration = 0.f;
    // Seconds left of the timed animation in progress; 0 means none.
    float mAnimTimer = 0.f;
    float mXPValue = 0.f;
    int mMoveAnimState = ANIM_IDLE;
    int mState = STATE_ACTIVE;
    // Not owned: the placement's record keeps it.
    CCondition* mCondition = nullptr;
    int mStunCount = 0;
    int mHealthcastCount = 0;
    int mNextAbilityLevelBonus = 0;

public:
    CStats mStats{this};
    CAppliedEffectContainer mAppliedEffects{this};
    CBleeder mBleeder{this};
    Vector2<float> mKnockback;

private:
    float mKnockbackFactor = 0.f;
    SAnimation* mActionAnimation = nullptr;
    CAbilityPerformer mAbilityPerformer;

protected:
    // Indexed by ability slot; the player's skill tree buys and upgrades them.
    std::vector<SAbilityInstance> mAbilities;

private:
    std::map<std::string, SoundList> mSounds;

public:
    CCallbackDispatcher mDeathCallbacks{this};

private:
    // Cleared when that lair goes.
    CLair* mHomeLair = nullptr;

public:
    // What the actor summoned; they go when it goes.
    CSummonContainer mSummons{this};

protected:
    // Not owned: it belongs to the template.
    CAnimSet* mAnimSet = nullptr;
    // Set by the first Kill: from then on the actor takes no damage and gives nothing.
    bool mKilled = false;
};
